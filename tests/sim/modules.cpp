// Programs loaded as processes of their own. The program's module is loaded once for each
// process, from a copy of its file under a name of its own, so that the loader maps it anew
// and the process gets globals of its own at their load-time values; the module binds its own
// symbols to itself and takes the desktop's calls from the test executable.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "tests/sim/desktop.h"

namespace {

// What the module's C run-time start-up is called: it hands WinMain its arguments.
constexpr const char STARTUP_NAME[] = "SimProcessStartup";
constexpr size_t COPY_CHUNK = 1 << 16;

// Copies the file at path to a new temporary file; writes its name to copy.
bool CopyFile(const char* path, char* copy) {
  int from = open(path, O_RDONLY | O_CLOEXEC);
  if (from < 0) return false;
  int to = mkstemp(copy);
  bool copied = to >= 0;
  char chunk[COPY_CHUNK];
  for (ssize_t got; copied && (got = read(from, chunk, sizeof chunk)) != 0;)
    copied = got > 0 && write(to, chunk, got) == got;
  if (to >= 0) close(to);
  close(from);
  if (!copied && to >= 0) unlink(copy);
  return copied;
}

}  // namespace

void* ModuleLoad(const char* path, int (**startup)()) {
  char copy[] = "/tmp/quenlix-process-XXXXXX";
  if (!CopyFile(path, copy)) return nullptr;
  void* module = dlopen(copy, RTLD_NOW | RTLD_LOCAL);
  unlink(copy);  // the mapping stays while the module is loaded
  if (!module) return nullptr;
  *startup = reinterpret_cast<int (*)()>(dlsym(module, STARTUP_NAME));
  if (*startup) return module;
  dlclose(module);
  return nullptr;
}

void ModuleUnload(void* module) { dlclose(module); }
