// POSIX systems have no ANSI code page: the locale's character set stands in for it.
#include "cli/system_code_page.h"

#include <locale.h>
#include <signal.h>

#include "platform/posix/ansi_code_page.h"

void PrepareStdio() { signal(SIGPIPE, SIG_IGN); }

UINT SystemCodePage(const char** charset) {
  setlocale(LC_ALL, "");
  *charset = PosixLocaleCharset();
  return GetACP();
}
