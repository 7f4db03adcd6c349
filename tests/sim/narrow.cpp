// Unicode into a code page as Windows converts it for a program that did not ask for exact
// conversion: a character that the code page lacks becomes a look-alike where the best-fit
// table has one, else the default character.
#include "tests/sim/desktop.h"

namespace {

constexpr char DEFAULT_CHAR = '?';
constexpr int NARROW_CHAR_MAX = 4;
// What converts both ways, and tells where it could not; the look-alikes are this table's,
// not those of the platform's.
constexpr DWORD EXACT = WC_NO_BEST_FIT_CHARS;

struct BestFit {
  UINT codePage;
  WCHAR character;
  char lookAlike;
};

// A few rows of Windows' best-fit tables: Latin accents on code page 932; Greek and the
// full-width tilde on 1252.
constexpr BestFit BEST_FITS[] = {
    {932, u'\u00E0', 'a'}, {932, u'\u00E1', 'a'}, {932, u'\u00E7', 'c'}, {932, u'\u00E8', 'e'},
    {932, u'\u00E9', 'e'}, {932, u'\u00EA', 'e'}, {932, u'\u00F1', 'n'}, {932, u'\u00F6', 'o'},
    {932, u'\u00FC', 'u'}, {1252, u'\u03A9', 'O'}, {1252, u'\uFF5E', '~'},
};

bool IsPair(const std::u16string& text, size_t at) {
  return at + 1 < text.size() && IS_SURROGATE_PAIR(text[at], text[at + 1]);
}

char LookAlike(UINT codePage, WCHAR character) {
  for (const BestFit& row : BEST_FITS)
    if (row.codePage == codePage && row.character == character) return row.lookAlike;
  return DEFAULT_CHAR;
}

// The text converted exactly; usedDefault tells whether something became the default character.
std::string Exactly(UINT codePage, const std::u16string& text, BOOL* usedDefault) {
  *usedDefault = FALSE;
  if (text.empty()) return std::string();
  std::string out(text.size() * NARROW_CHAR_MAX, '\0');
  out.resize(WideCharToMultiByte(codePage, EXACT, text.data(), static_cast<int>(text.size()),
                                 &out[0], static_cast<int>(out.size()), nullptr, usedDefault));
  return out;
}

}  // namespace

// The whole text at once, and only where that needed the default character, again one
// character at a time: a lone code unit there may have a look-alike; each half of a pair keeps
// its default character, as Windows does.
std::string NarrowAsWindows(UINT codePage, const std::u16string& text) {
  BOOL usedDefault;
  std::string whole = Exactly(codePage, text, &usedDefault);
  if (!usedDefault) return whole;
  std::string out;
  for (size_t at = 0; at < text.size();) {
    const size_t taken = IsPair(text, at) ? 2 : 1;
    std::string bytes = Exactly(codePage, text.substr(at, taken), &usedDefault);
    out += usedDefault && taken == 1 ? std::string(1, LookAlike(codePage, text[at])) : bytes;
    at += taken;
  }
  return out;
}
