// Named mutexes and the last error. A name lives in its session's namespace (the "Local\"
// one that the program asks for) for as long as some handle to it is open, and a process's
// handles close when it ends, however it ends. Nothing waits on these mutexes, so only their
// names are kept: a handle records the name it was made or opened with, and a name exists
// while a live handle records it.
#include <string>

#include "tests/sim/desktop.h"
#include "tests/sim/sim_control.h"

namespace {

constexpr DWORD NO_ERROR_CODE = 0;
constexpr DWORD ERROR_INVALID_HANDLE_CODE = 6;
constexpr int HANDLE_SLOTS = 32;
// The holder of the handles that a test opens as some other process would.
constexpr int OTHER_PROCESS = -1;

struct Handle {
  bool live;
  int process;
  int session;
  std::u16string name;  // empty for a mutex without a name
};

Handle g_handles[HANDLE_SLOTS];
// Windows keeps the last error per thread, and the test's thread and each program's are
// threads of their own.
thread_local DWORD t_lastError = NO_ERROR_CODE;

bool NameExists(int session, const std::u16string& name) {
  for (const Handle& handle : g_handles)
    if (handle.live && handle.session == session && handle.name == name) return true;
  return false;
}

Handle* FreeSlot() {
  for (Handle& handle : g_handles)
    if (!handle.live) return &handle;
  return nullptr;
}

Handle* Live(HANDLE object) {
  for (Handle& handle : g_handles)
    if (&handle == object && handle.live) return &handle;
  return nullptr;
}

Handle* Open(int process, int session, const std::u16string& name) {
  const bool exists = !name.empty() && NameExists(session, name);
  Handle* handle = FreeSlot();
  if (!handle) return nullptr;
  *handle = Handle{true, process, session, name};
  t_lastError = exists ? ERROR_ALREADY_EXISTS : NO_ERROR_CODE;
  return handle;
}

}  // namespace

// Ownership is not kept: the program only asks whether the name was there before it.
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL, LPCWSTR name) {
  const int process = ProcessCalling();
  return Open(process, ProcessSession(process), name ? std::u16string(name) : u"");
}

DWORD GetLastError() { return t_lastError; }

BOOL CloseHandle(HANDLE object) {
  Handle* handle = Live(object);
  if (!handle) {
    t_lastError = ERROR_INVALID_HANDLE_CODE;
    return FALSE;
  }
  *handle = Handle{};
  return TRUE;
}

void HandlesCloseProcess(int process) {
  for (Handle& handle : g_handles)
    if (handle.live && handle.process == process) handle = Handle{};
}

void HandlesReset() {
  for (Handle& handle : g_handles) handle = Handle{};
}

void SimHoldMutex(const std::u16string& name, int session, bool held) {
  if (held) {
    Open(OTHER_PROCESS, session, name);
    return;
  }
  for (Handle& handle : g_handles)
    if (handle.live && handle.process == OTHER_PROCESS && handle.session == session &&
        handle.name == name)
      handle = Handle{};
}

bool SimMutexExists(const std::u16string& name, int session) { return NameExists(session, name); }
