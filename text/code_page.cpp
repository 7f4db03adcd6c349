// Choosing the active code page: which bytes lead a double-byte character, which may stand
// second, which are single-byte capitals and what they lower to.
#include <cstring>

#include "text/text.h"

CodePageRules TextCodePage;
CodePageRules TextAnsiCodePage;
CodePageRules TextUtf8CodePage;

namespace {

constexpr WCHAR BLANK = ' ';
constexpr int ASCII_CASE_SHIFT = 'a' - 'A';

// An inclusive byte range; a range whose last byte is 0 is unused.
struct ByteRange {
  BYTE first;
  BYTE last;
};

constexpr int TABLE_RANGES_MAX = 3;

struct BuiltInCodePage {
  UINT codePage;
  ByteRange lead[TABLE_RANGES_MAX];
  ByteRange trail[TABLE_RANGES_MAX];
  ByteRange kana;
  LCID caseLocale;
};

// The double-byte code pages whose byte classes we know without asking the platform.
constexpr BuiltInCodePage BUILT_IN[] = {
    {932, {{0x81, 0x9F}, {0xE0, 0xFC}}, {{0x40, 0x7E}, {0x80, 0xFC}}, {0xA1, 0xDF}, 1041},
    {936, {{0x81, 0xFE}}, {{0x40, 0xFE}}, {}, 2052},
    {949, {{0x81, 0xFE}}, {{0x41, 0xFE}}, {}, 1042},
    {950, {{0x81, 0xFE}}, {{0x40, 0x7E}, {0xA1, 0xFE}}, {}, 1028},
    {1361, {{0x81, 0xD3}, {0xD8, 0xDE}, {0xE0, 0xF9}}, {{0x31, 0x7E}, {0x81, 0xFE}}, {}, 0},
};

// Any multi-byte code page outside the table: every byte but the terminator and 0xFF may
// stand second.
constexpr ByteRange GENERIC_TRAIL = {0x01, 0xFE};

void MarkRange(CodePageRules& rules, ByteRange range, unsigned char flag) {
  if (range.last == 0) return;
  for (int b = range.first; b <= range.last; ++b) rules.byteClass[b] |= flag;
}

void TakeBuiltIn(CodePageRules& rules, const BuiltInCodePage& row) {
  for (const ByteRange& r : row.lead) MarkRange(rules, r, BC_LEAD);
  for (const ByteRange& r : row.trail) MarkRange(rules, r, BC_TRAIL);
  MarkRange(rules, row.kana, BC_KANA);
  rules.isDoubleByte = true;
  rules.codePage = row.codePage;
  rules.caseLocale = row.caseLocale;
}

// A code page outside the table: what the platform reports of it.
void TakeFromPlatform(CodePageRules& rules, UINT codePage) {
  CPINFO info;
  if (!GetCPInfo(codePage, &info)) return;  // unknown: code page 0, single-byte
  rules.codePage = codePage;
  if (info.MaxCharSize <= 1) return;
  rules.isDoubleByte = true;
  for (int i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2)
    MarkRange(rules, {info.LeadByte[i], info.LeadByte[i + 1]}, BC_LEAD);
  MarkRange(rules, GENERIC_TRAIL, BC_TRAIL);
}

// The byte of a capital's lower-case form, or the capital's own byte when the code page has
// no single byte for it: a best-fit or default character would be another letter.
unsigned char LowerByte(UINT codePage, WCHAR lower, int capital) {
  char bytes[CHAR_BYTES_MAX];
  WCHAR back;
  bool single =
      WideCharToMultiByte(codePage, 0, &lower, 1, bytes, CHAR_BYTES_MAX, nullptr, nullptr) == 1 &&
      MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, 1, &back, 1) == 1 &&
      back == lower;
  return static_cast<unsigned char>(single ? bytes[0] : capital);
}

// Single-byte capitals and their lower forms. Each byte value is taken as a character of the
// code page on its own (the terminator and lead bytes are none alone) and typed and lowered as
// a wide character, so that the answer is codePage's whatever the system's code page is.
void TakeCaseClasses(CodePageRules& rules, UINT codePage) {
  WCHAR wide[BYTE_VALUES];
  bool isChar[BYTE_VALUES];
  bool anyChar = false;
  for (int b = 0; b < BYTE_VALUES; ++b) {
    char byte = static_cast<char>(b);
    isChar[b] = b != 0 && !(rules.byteClass[b] & BC_LEAD) &&
                MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, &byte, 1, &wide[b], 1) == 1;
    if (!isChar[b]) wide[b] = BLANK;
    anyChar = anyChar || isChar[b];
  }
  WORD types[BYTE_VALUES];
  WCHAR lower[BYTE_VALUES];
  bool described =
      anyChar && GetStringTypeW(CT_CTYPE1, wide, BYTE_VALUES, types) &&
      LCMapStringW(rules.caseLocale, LCMAP_LOWERCASE, wide, BYTE_VALUES, lower, BYTE_VALUES) ==
          BYTE_VALUES;
  for (int b = 0; b < BYTE_VALUES; ++b) {
    // A to Z lower to a to z on every code page, whatever a locale's own rule says (Turkish
    // lowers I to a dotless i): the control words are ASCII.
    bool ascii = b >= 'A' && b <= 'Z';
    bool upper = ascii || (described && isChar[b] && (types[b] & C1_UPPER));
    if (!upper) continue;
    rules.byteClass[b] |= BC_UPPER;
    rules.caseMap[b] = ascii ? static_cast<unsigned char>(b + ASCII_CASE_SHIFT)
                             : LowerByte(codePage, lower[b], b);
  }
}

}  // namespace

void TextSetCodePageTo(UINT codePage) {
  CodePageRules& rules = TextCodePage;
  std::memset(&rules, 0, sizeof rules);
  const BuiltInCodePage* row = nullptr;
  for (const BuiltInCodePage& r : BUILT_IN)
    if (r.codePage == codePage) row = &r;
  if (row)
    TakeBuiltIn(rules, *row);
  else
    TakeFromPlatform(rules, codePage);
  TakeCaseClasses(rules, codePage);
}

void TextSetCodePage() {
  TextSetCodePageTo(CP_UTF8);
  TextUtf8CodePage = TextCodePage;
  TextSetCodePageTo(GetACP());
  TextAnsiCodePage = TextCodePage;
}

void TextUseUtf8(bool utf8) { TextCodePage = utf8 ? TextUtf8CodePage : TextAnsiCodePage; }

// Where the ANSI code page is UTF-8 itself, its rules are UTF-8's, and a text in them is ANSI.
bool TextUsesUtf8() {
  return TextCodePage.codePage == CP_UTF8 && TextAnsiCodePage.codePage != CP_UTF8;
}
