// The ANSI code page of a POSIX system, which has none of its own: the character set of the
// locale stands in for it, unless someone has set one.
#pragma once

#include "platform/win32.h"

// What GetACP reports from now on; 0 goes back to the locale's character set.
void PosixSetAnsiCodePage(UINT codePage);
// The locale's character set as the C library names it, for messages.
const char* PosixLocaleCharset();
