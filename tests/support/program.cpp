/*
 * Drives the program on the simulated desktop. ResetProgram puts the desktop, clipboard, code page
 * and globals back to load time, Start runs WinMain through the simulator, and the accessors read
 * what the desktop shows.
 */
#include "tests/support/program.h"

#include <cstring>

#include "app/app.h"
#include "app/modes.h"
#include "expand/expand.h"
#include "res/resource.h"
#include "text/text.h"
#include "watch/watch.h"

namespace {

constexpr UINT HOME_CODE_PAGE = 932;
constexpr DWORD TICK_MS = 1000;
constexpr int32_t LOAD_TIME_TICK = 1;

int RunWinMain() {
  char commandLine[] = "";
  return WinMain(nullptr, nullptr, commandLine, SW_SHOWNORMAL);
}

}  // namespace

void ResetProgram() {
  SimDesktopReset();
  SimClipboardReset();
  SimSetAnsiCodePage(HOME_CODE_PAGE);
  TextSetCodePage();
  // The first tick, run during start-up, takes this to 2.
  g_tick = LOAD_TIME_TICK;
  g_mode = 0;
  std::memset(g_clipText, 0, sizeof g_clipText);
  std::memset(g_lastText, 0, sizeof g_lastText);
  std::memset(g_msgBuf, 0, sizeof g_msgBuf);
  std::memset(g_listBuf, 0, sizeof g_listBuf);
}

void Program::Start() { SimStartProgram(RunWinMain); }

// Tick(3) advances the clock 3000 ms.
void Program::Tick(int count) { SimAdvance(static_cast<DWORD>(count) * TICK_MS); }

std::string Program::Clipboard() const {
  std::string text;
  return SimClipboardText(&text) ? text : std::string();
}

std::string Program::Text() const { return SimControlText(IDC_TEXT); }

int Program::ButtonsShown() const {
  return SimControlShown(IDC_OK) + SimControlShown(IDCANCEL);
}
