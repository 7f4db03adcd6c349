// Unicode into a code page as Windows converts it for a program that did not ask for exact
// conversion: a character that the code page lacks becomes a look-alike where the best-fit
// table has one, else the default character.
#include "tests/sim/desktop.h"

namespace {

constexpr char DEFAULT_CHAR = '?';
constexpr int CHAR_BYTES_MAX = 4;
// What converts both ways; the look-alikes are this table's, not those of the platform's.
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

}  // namespace

std::string NarrowAsWindows(UINT codePage, const std::u16string& text) {
  int units = static_cast<int>(text.size());
  std::string out(text.size() * CHAR_BYTES_MAX, '\0');
  int whole = units == 0 ? 0
                         : WideCharToMultiByte(codePage, EXACT, text.data(), units, &out[0],
                                               static_cast<int>(out.size()), nullptr, nullptr);
  out.resize(whole);
  if (whole > 0 || units == 0) return out;
  for (size_t at = 0; at < text.size();) {
    int taken = IsPair(text, at) ? 2 : 1;
    char bytes[CHAR_BYTES_MAX];
    int length = WideCharToMultiByte(codePage, EXACT, &text[at], taken, bytes, CHAR_BYTES_MAX,
                                     nullptr, nullptr);
    if (length > 0)
      out.append(bytes, length);
    else if (taken == 1)
      out += LookAlike(codePage, text[at]);
    else
      out.append(taken, DEFAULT_CHAR);  // each half of a pair, as Windows does
    at += taken;
  }
  return out;
}
