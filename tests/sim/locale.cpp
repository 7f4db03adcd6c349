// The simulated system's locales and the user's languages: the system locale, which follows
// the ANSI code page; the user's UI language; the keyboard layout, whose locale the clipboard
// takes for a text placed without one; and the code page of each locale.
#include "tests/sim/desktop.h"
#include "tests/sim/sim_control.h"

namespace {

constexpr LANGID JAPANESE = 0x0411;
constexpr LCID ENGLISH_US = 0x0409;
constexpr LCID LANGUAGE_MASK = 0xFFFF;

struct LocaleCodePageRow {
  LCID locale;
  UINT codePage;
};

// The ANSI code page of each locale that tests use; the first locale of a code page is the
// system's when that code page is the ANSI one.
constexpr LocaleCodePageRow LOCALE_CODE_PAGES[] = {
    {0x0411, 932}, {0x0409, 1252}, {0x0412, 949}, {0x0804, 936}, {0x0404, 950}, {0x0419, 1251},
};

LANGID g_uiLanguage = JAPANESE;
LANGID g_keyboard = JAPANESE;

}  // namespace

LCID GetSystemDefaultLCID() {
  UINT codePage = GetACP();
  for (const LocaleCodePageRow& row : LOCALE_CODE_PAGES)
    if (row.codePage == codePage) return row.locale;
  return ENGLISH_US;
}

LANGID GetUserDefaultUILanguage() { return g_uiLanguage; }

UINT LocaleCodePage(LCID locale) {
  for (const LocaleCodePageRow& row : LOCALE_CODE_PAGES)
    if (row.locale == (locale & LANGUAGE_MASK)) return row.codePage;
  return GetACP();
}

LCID KeyboardLocale() { return g_keyboard; }

void LocalesReset() {
  g_uiLanguage = JAPANESE;
  g_keyboard = JAPANESE;
}

void SimSetUiLanguage(LANGID language) { g_uiLanguage = language; }

void SimSetKeyboardLayout(LANGID language) { g_keyboard = language; }
