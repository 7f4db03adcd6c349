// The program's entry: it opens the status window modally and ends when the window does.
#include "app/app.h"
#include "res/resource.h"
#include "text/text.h"

namespace {

constexpr int EXIT_CODE = 0;
// One run of the program watches a desktop session; the "Local" namespace is the session's, so
// another user's session runs its own.
constexpr WCHAR RUNNING_NAME[] = WIDE_TEXT("Local\\Quenlix.Running");

// Every text operation must see the system's code page, so the text rules are set up while
// the program is loaded, before WinMain runs.
struct TextRulesAtLoad {
  TextRulesAtLoad() { TextSetCodePage(); }
} textRulesAtLoad;

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // The name lives while this run holds it; it goes with the process, however that ends.
  HANDLE running = CreateMutexW(nullptr, FALSE, RUNNING_NAME);
  const LPARAM start = GetLastError() == ERROR_ALREADY_EXISTS ? START_ALREADY_RUNNING
                                                               : START_WATCHING;
  // A Unicode dialog, so that its texts are not narrowed to the system's code page.
  DialogBoxParamW(instance, WIDE_TEXT(IDD_MAIN), nullptr, MainDlgProc, start);
  if (running) CloseHandle(running);
  return EXIT_CODE;
}
