// Windows: texts are in the ANSI code page, exactly as Quenlix.exe reads the clipboard.
#include "cli/system.h"

#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>

const char SYSTEM_LINE_END[] = "\r\n";

void PrepareStdio() {
  // The C runtime would otherwise turn LF into CR LF and stop reading at a Ctrl-Z.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}

// A pipe whose reader has closed it fails a write with "the pipe is being closed", which the
// C runtime reports as EINVAL; the system's own code says what happened.
bool OutputReaderGone() {
  return errno == EPIPE || _doserrno == ERROR_NO_DATA || _doserrno == ERROR_BROKEN_PIPE;
}

const int STDIN_FD = 0;

int OpenInput(const char* path) { return _open(path, _O_RDONLY | _O_BINARY); }

int ReadInput(int fd, char* buffer, int size) { return _read(fd, buffer, size); }

void CloseInput(int fd) { _close(fd); }

UINT SystemCodePage(const char** charset) {
  *charset = "the ANSI code page";
  return GetACP();
}
