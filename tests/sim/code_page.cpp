// The simulated system's ANSI code page: the POSIX code page services, with the code page
// that the test chooses in place of the locale's.
#include "platform/posix/ansi_code_page.h"
#include "tests/sim/sim_control.h"

void SimSetAnsiCodePage(UINT codePage) { PosixSetAnsiCodePage(codePage); }
