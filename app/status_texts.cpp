// The status texts in the user's language, and how they reach the window: through the Unicode
// API, so that they read right whatever the system's code page.
#include "app/status_texts.h"

namespace {

// Room for the longest status text in code units.
constexpr int STATUS_TEXT_UNITS_MAX = 64;

constexpr StatusTexts JAPANESE = {
    // "%s %s を起動しました。" (... has started)
    "%s %s \x82\xF0\x8B\x4E\x93\xAE\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42",
    // "\"%s\" %s": the mode word in plain double quotes, a blank, its ending
    "\"%s\" %s",
    // "展開モード" (expansion mode)
    "\x93\x57\x8A\x4A\x83\x82\x81\x5B\x83\x68",
    // "です。" (is on)
    "\x82\xC5\x82\xB7\x81\x42",
    // "を一時停止します。" (is paused)
    "\x82\xF0\x88\xEA\x8E\x9E\x92\xE2\x8E\x7E\x82\xB5\x82\xDC\x82\xB7\x81\x42",
    // "%s を終了しますか" (quit ...?)
    "%s \x82\xF0\x8F\x49\x97\xB9\x82\xB5\x82\xDC\x82\xB7\x82\xA9",
    // "%s は既に起動しています。" (... is already running)
    "%s \x82\xCD\x8A\xF9\x82\xC9\x8B\x4E\x93\xAE\x82\xB5\x82\xC4\x82\xA2\x82\xDC\x82\xB7"
    "\x81\x42",
    nullptr,  // the template's "ｷｬﾝｾﾙ"
};

// The version text ends in its own blank.
constexpr StatusTexts ENGLISH = {
    "%s %shas started.", "%s %s", "Expansion mode", "is on.", "is paused.", "Quit %s?",
    "%s is already running.", "Cancel",
};

}  // namespace

const StatusTexts* g_statusTexts = &JAPANESE;

void StatusTextsChoose() {
  bool japanese = PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE;
  g_statusTexts = japanese ? &JAPANESE : &ENGLISH;
}

void ShowStatusText(HWND window, int id, const char* text) {
  WCHAR wide[STATUS_TEXT_UNITS_MAX] = {};
  MultiByteToWideChar(STATUS_TEXT_CODE_PAGE, 0, text, -1, wide, STATUS_TEXT_UNITS_MAX);
  SetDlgItemTextW(window, id, wide);
}
