// The C run-time start-up of the program's module, as the simulated desktop loads it for each
// process after the first: it calls WinMain with what Windows hands a program started without
// arguments.
#include "platform/win32.h"

extern "C" int SimProcessStartup() {
  char commandLine[] = "";
  return WinMain(nullptr, nullptr, commandLine, SW_SHOWNORMAL);
}
