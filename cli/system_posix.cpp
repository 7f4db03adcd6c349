// POSIX systems have no ANSI code page: the locale's character set stands in for it.
#include "cli/system.h"

#include <errno.h>
#include <fcntl.h>
#include <locale.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/ansi_code_page.h"

const char SYSTEM_LINE_END[] = "\n";

// A filter whose reader has gone away ends by SIGPIPE, silently, and its shell sees that
// it did not finish; whoever started us may have set the signal aside, so it is set back.
void PrepareStdio() { signal(SIGPIPE, SIG_DFL); }

int WriteOutput(const char* bytes, int length, const char** why) {
  while (length > 0) {
    const ssize_t wrote = write(STDOUT_FILENO, bytes, length);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0 && errno == EPIPE) return WRITE_READER_GONE;
    if (wrote < 0) {
      *why = strerror(errno);
      return WRITE_FAILED;
    }
    bytes += wrote;
    length -= static_cast<int>(wrote);
  }
  return WRITE_DONE;
}

const int STDIN_FD = STDIN_FILENO;

int OpenInput(const char* path) { return open(path, O_RDONLY); }

int ReadInput(int fd, char* buffer, int size) {
  for (;;) {
    const ssize_t got = read(fd, buffer, size);
    if (got >= 0 || errno != EINTR) return static_cast<int>(got);
  }
}

void CloseInput(int fd) { close(fd); }

bool InputIsRegularFile(int fd) {
  struct stat status;
  return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

UINT SystemCodePage(const char** charset) {
  setlocale(LC_ALL, "");
  *charset = PosixLocaleCharset();
  return GetACP();
}
