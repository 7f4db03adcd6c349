// The mode switch and the status texts that announce it.
#include "app/modes.h"

#include "app/status_texts.h"
#include "res/resource.h"
#include "text/text.h"
#include "watch/watch.h"

int32_t g_mode;

int SetClipMode(int32_t request, HWND window) {
  const StatusTexts& texts = *g_statusTexts;
  if (request == MODE_EXPAND) {
    g_mode = MODE_EXPAND;
    BytesFormat(g_msgBuf, texts.modeFormat, texts.modeWord, texts.onEnding);
  } else if (request == MODE_PAUSE) {
    g_mode = MODE_PAUSE;
    BytesFormat(g_msgBuf, texts.modeFormat, texts.modeWord, texts.pausedEnding);
  } else {
    BytesFormat(g_msgBuf, texts.quitFormat, PRODUCT_NAME);  // the mode stays as it was
  }
  ShowStatusText(window, IDC_TEXT, g_msgBuf);
  return 0;
}

void ShowQuitButtons(HWND window, int command) {
  ShowWindow(GetDlgItem(window, IDC_OK), command);
  ShowWindow(GetDlgItem(window, IDCANCEL), command);
}
