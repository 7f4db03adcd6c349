// The status window's procedure: start-up, the timer cycle's messages, the two buttons of
// the quit question and the closing of the window.
#include "app/app.h"
#include "app/modes.h"
#include "app/status_texts.h"
#include "expand/expand.h"
#include "res/resource.h"
#include "text/text.h"
#include "watch/watch.h"

namespace {

constexpr INT_PTR DIALOG_RESULT = 1;

// What the clipboard holds at the start was copied before: it is seen, not acted upon. A list
// there is known for one, so that its address copied again stays as copied.
void SeeClipboard(HWND dialog) {
  const ClipResult got = GetClipText(dialog, g_clipText);
  CheckStart(got);
  if (got == CLIP_DONE && IsListText(g_clipText)) CheckListSeen(g_listBuf);
}

void StartUp(HWND dialog, LPARAM start) {
  g_mode = MODE_EXPAND;
  g_clipText[0] = 0;
  g_alreadyRunning = start == START_ALREADY_RUNNING;
  StatusTextsChoose();
  if (g_alreadyRunning) {
    BytesFormat(g_msgBuf, g_statusTexts->runningFormat, PRODUCT_NAME);
  } else {
    BytesFormat(g_msgBuf, g_statusTexts->startFormat, PRODUCT_NAME, PRODUCT_VERSION);
    AddClipboardFormatListener(dialog);
    SeeClipboard(dialog);
  }
  ShowStatusText(dialog, IDC_TEXT, g_msgBuf);
  if (g_statusTexts->cancel) ShowStatusText(dialog, IDCANCEL, g_statusTexts->cancel);
  ShowQuitButtons(dialog, SW_HIDE);
  // The first tick runs at once, inside this message: it shows the window and arms the timer.
  SendMessageA(dialog, WM_TIMER, 0, 0);
}

// The quit question is answered "no", or a status text is sent away: watching goes on at the
// next tick, in the mode that held before.
void Cancel(HWND dialog) {
  g_tick = g_tickLimit;
  ShowWindow(dialog, SW_HIDE);
  ShowQuitButtons(dialog, SW_HIDE);
}

}  // namespace

void QuitProgram(HWND dialog) {
  KillTimer(dialog, ID_POLL_TIMER);
  EndDialog(dialog, DIALOG_RESULT);
}

INT_PTR CALLBACK MainDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      StartUp(dialog, lParam);
      return TRUE;  // the dialog manager sets the default focus
    case WM_TIMER:  // every timer message but the quiet's is a tick, whatever its id
      if (wParam == ID_QUIET_TIMER)
        QuietOver(dialog);
      else
        TimerTick(dialog);
      return FALSE;
    case WM_CLIPBOARDUPDATE:
      ClipboardChanged(dialog);
      return FALSE;
    case WM_COMMAND:
      // Only the command id counts: a click, the Enter key or a message from elsewhere alike,
      // whether the button shows or not.
      switch (LOWORD(wParam)) {
        case IDCANCEL:
          Cancel(dialog);
          return FALSE;
        case IDC_OK:
          QuitProgram(dialog);
          return TRUE;
        default:
          return FALSE;
      }
    case WM_CLOSE:
    case WM_DESTROY:
      QuitProgram(dialog);
      return FALSE;
    default:
      return FALSE;
  }
}
