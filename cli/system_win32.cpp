// Windows: texts are in the ANSI code page, exactly as Quenlix.exe reads the clipboard.
#include "cli/system.h"

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <sys/stat.h>

const char SYSTEM_LINE_END[] = "\r\n";

// Output goes to the system directly; only input passes through the C runtime, which would
// otherwise turn CR LF into LF and stop reading at a Ctrl-Z.
void PrepareStdio() { _setmode(_fileno(stdin), _O_BINARY); }

// Written with the system's own call: the C runtime reports a pipe whose reader has gone as
// EINVAL, like any fault, where the system's codes tell them apart (Wine reports such a pipe
// as not connected).
int WriteOutput(const char* bytes, int length, const char** why) {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  while (length > 0) {
    DWORD wrote = 0;
    if (!WriteFile(output, bytes, length, &wrote, nullptr)) {
      const DWORD error = GetLastError();
      if (error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE ||
          error == ERROR_PIPE_NOT_CONNECTED)
        return WRITE_READER_GONE;
      *why = error == ERROR_DISK_FULL ? "the disk is full" : "the system refused the write";
      return WRITE_FAILED;
    }
    bytes += wrote;
    length -= static_cast<int>(wrote);
  }
  return WRITE_DONE;
}

const int STDIN_FD = 0;

int OpenInput(const char* path) { return _open(path, _O_RDONLY | _O_BINARY); }

int ReadInput(int fd, char* buffer, int size) { return _read(fd, buffer, size); }

void CloseInput(int fd) { _close(fd); }

bool InputIsRegularFile(int fd) {
  struct _stat status;
  return _fstat(fd, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
}

UINT SystemCodePage(const char** charset) {
  *charset = "the ANSI code page";
  return GetACP();
}
