// The code page services of a POSIX system under their Win32 names. Conversions go through
// glibc's iconv, and case through glibc's wide-character tables (towlower_l and iswupper_l in
// the C.UTF-8 locale), so every code page that iconv knows works, not only the 932 that the
// program is written for.
#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win32.h"

namespace {

constexpr const char* WIDE_NAME = "UTF-16LE";  // WCHAR as Windows lays it out
constexpr const char* CASE_LOCALE_NAME = "C.UTF-8";  // the "C" locale only knows ASCII case

constexpr int BYTE_VALUES = 256;
constexpr int NAME_SIZE = 16;
constexpr UINT DOUBLE_BYTE = 2;
constexpr UINT LONGEST_CHAR = 4;  // reported for code pages with characters beyond two bytes
constexpr BYTE DEFAULT_CHAR = '?';
constexpr WCHAR REPLACEMENT = 0xFFFD;  // what a byte that begins no character becomes
constexpr int LEAD_RANGES_MAX = MAX_LEADBYTES / 2 - 1;  // leaves room for the closing pair
constexpr size_t CONVERT_FAILED = static_cast<size_t>(-1);

struct CodePageName {
  UINT codePage;
  const char* name;
};

// Code pages that iconv knows by another name than "CP" and the number.
constexpr CodePageName ICONV_NAMES[] = {
    {65001, "UTF-8"},  {20127, "ANSI_X3.4-1968"}, {20932, "EUC-JP"}, {51949, "EUC-KR"},
    {20866, "KOI8-R"}, {21866, "KOI8-U"},
};
// The ISO 8859 parts, numbered from here.
constexpr UINT ISO_8859_BASE = 28590;
constexpr UINT ISO_8859_PARTS = 16;

// The locales the program hands to the case mapping: the system default (0) and those of
// the double-byte code pages it knows.
constexpr LCID KNOWN_LOCALES[] = {0, 1041, 2052, 1042, 1028};

UINT ActualCodePage(UINT codePage) {
  return codePage == CP_ACP ? GetACP() : codePage;
}

bool KnownLocale(LCID locale) {
  for (LCID known : KNOWN_LOCALES) {
    if (known == locale) return true;
  }
  return false;
}

bool Opened(iconv_t conversion) {
  return conversion != reinterpret_cast<iconv_t>(-1);
}

// From the code page to WCHARs when toWide, else back; check the result with Opened.
iconv_t OpenConversion(UINT codePage, bool toWide) {
  char name[NAME_SIZE];
  snprintf(name, sizeof name, "CP%u", codePage);
  if (codePage > ISO_8859_BASE && codePage <= ISO_8859_BASE + ISO_8859_PARTS) {
    snprintf(name, sizeof name, "ISO-8859-%u", codePage - ISO_8859_BASE);
  }
  for (const CodePageName& known : ICONV_NAMES) {
    if (known.codePage == codePage) snprintf(name, sizeof name, "%s", known.name);
  }
  return toWide ? iconv_open(WIDE_NAME, name) : iconv_open(name, WIDE_NAME);
}

// Opening a conversion loads iconv's tables, which costs many times the conversion of a whole
// list, so the conversions stay open. A program needs four at most (the ANSI code page and
// UTF-8, both ways); a test that goes through many code pages has the oldest closed. The
// ANSI code page may change between calls, so they are known by its number.
struct KeptConversion {
  UINT codePage;  // 0: the slot is free (no code page 0 opens)
  bool toWide;
  iconv_t conversion;
};

constexpr int CONVERSIONS_KEPT = 8;

KeptConversion g_kept[CONVERSIONS_KEPT];
int g_nextSlot;  // the slot that the next conversion opened takes

// The conversion as OpenConversion makes it; good until the next call, which may close it.
iconv_t Conversion(UINT codePage, bool toWide) {
  codePage = ActualCodePage(codePage);
  for (const KeptConversion& kept : g_kept) {
    if (kept.codePage == codePage && kept.toWide == toWide) return kept.conversion;
  }
  iconv_t conversion = OpenConversion(codePage, toWide);
  if (!Opened(conversion)) return conversion;
  KeptConversion& slot = g_kept[g_nextSlot];
  if (slot.codePage != 0) iconv_close(slot.conversion);
  slot = {codePage, toWide, conversion};
  g_nextSlot = (g_nextSlot + 1) % CONVERSIONS_KEPT;
  return conversion;
}

// Where a conversion that only counts puts its output. iconv pays about as much for a call
// that runs out of room as for converting a few kilobytes, so the room holds the Unicode form
// of the longest list (two bytes for each of its 32,758) in one go. These services run on one
// thread at a time, so one buffer serves every call.
constexpr int SCRATCH_BYTES = 1 << 16;
char g_scratch[SCRATCH_BYTES];

// What stands in for input that a conversion cannot take, where it is not strict: into wide
// characters, the replacement character for a byte that begins no character, as Windows
// converts without MB_ERR_INVALID_CHARS; into a code page, its default character for a code
// unit that it cannot hold, as Windows converts.
struct Substitute {
  const void* bytes;
  size_t size;
  size_t inputStep;  // the input bytes that it stands for
};
constexpr Substitute WIDE_SUBSTITUTE = {&REPLACEMENT, sizeof REPLACEMENT, 1};
constexpr Substitute NARROW_SUBSTITUTE = {&DEFAULT_CHAR, sizeof DEFAULT_CHAR, sizeof(WCHAR)};

// Converts every input byte. Strictly (no substitute), an invalid or incomplete sequence, or
// a character the target cannot hold, fails (errno EILSEQ or EINVAL); otherwise the substitute
// stands in for it, and *substituted counts it. With no out, only counts. Returns the output
// bytes, or CONVERT_FAILED. Code pages with combining marks (1255, 1258) hold a character
// back until they see whether a mark follows: once the input is taken, a call without input
// gives it.
size_t Convert(iconv_t conversion, const void* in, size_t inBytes, void* out, size_t outBytes,
               const Substitute* substitute = nullptr, size_t* substituted = nullptr) {
  iconv(conversion, nullptr, nullptr, nullptr, nullptr);
  char* inPos = static_cast<char*>(const_cast<void*>(in));
  size_t total = 0;
  for (;;) {
    char* outPos = out ? static_cast<char*>(out) + total : g_scratch;
    size_t room = out ? outBytes - total : sizeof g_scratch;
    size_t before = room;
    const bool flush = inBytes == 0;
    size_t result = flush ? iconv(conversion, nullptr, nullptr, &outPos, &room)
                          : iconv(conversion, &inPos, &inBytes, &outPos, &room);
    total += before - room;
    if (result != CONVERT_FAILED) {
      if (flush) return total;
      continue;
    }
    if (errno == E2BIG && !out) continue;
    if (!substitute || errno == E2BIG || inBytes < substitute->inputStep) return CONVERT_FAILED;
    if (out && outBytes - total < substitute->size) return CONVERT_FAILED;
    if (out) memcpy(static_cast<char*>(out) + total, substitute->bytes, substitute->size);
    total += substitute->size;
    inPos += substitute->inputStep;
    inBytes -= substitute->inputStep;
    if (substituted) ++*substituted;
  }
}

// Whether some second byte leaves the character begun by lead still unfinished.
bool GoesOnAfterTwo(iconv_t toWide, BYTE lead) {
  WCHAR wide[LONGEST_CHAR];
  for (int second = 0; second < BYTE_VALUES; second++) {
    BYTE pair[DOUBLE_BYTE] = {lead, static_cast<BYTE>(second)};
    if (Convert(toWide, pair, sizeof pair, wide, sizeof wide) == CONVERT_FAILED &&
        errno == EINVAL) {
      return true;
    }
  }
  return false;
}

// Made at its first use. Whatever runs these services runs them on one thread at a time, so
// a plain global does what a function's static would, without the guard that would tie
// quenlix-expand to the C++ runtime library.
locale_t g_caseLocale;

locale_t CaseLocale() {
  if (!g_caseLocale) g_caseLocale = newlocale(LC_CTYPE_MASK, CASE_LOCALE_NAME, locale_t{});
  return g_caseLocale;
}

int TextLength(LPCSTR text, int length) {
  return length < 0 ? static_cast<int>(strlen(text)) + 1 : length;
}

int TextLength(LPCWSTR text, int length) {
  if (length >= 0) return length;
  int count = 0;
  while (text[count] != 0) count++;
  return count + 1;
}

// Whether bytes convert back to exactly the text they were converted from.
bool ConvertsBack(UINT codePage, LPCSTR bytes, size_t length, LPCWSTR text, int units) {
  WCHAR* back = static_cast<WCHAR*>(malloc(units * sizeof *back));
  if (!back) return false;
  int got = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, static_cast<int>(length),
                                back, units);
  bool same = got == units && memcmp(back, text, units * sizeof *back) == 0;
  free(back);
  return same;
}

}  // namespace

// The byte lengths come from asking iconv about each byte: one that begins a character but
// does not end it is a lead byte. Lead-byte ranges describe double-byte code pages only, so a
// code page with longer characters (UTF-8) reports its size and no ranges.
BOOL GetCPInfo(UINT codePage, LPCPINFO info) {
  iconv_t toWide = Conversion(codePage, true);
  if (!Opened(toWide)) return FALSE;
  bool lead[BYTE_VALUES];
  bool anyLead = false;
  bool longer = false;
  for (int value = 0; value < BYTE_VALUES; value++) {
    BYTE byte = static_cast<BYTE>(value);
    WCHAR wide[LONGEST_CHAR];
    lead[value] = Convert(toWide, &byte, 1, wide, sizeof wide) == CONVERT_FAILED && errno == EINVAL;
    anyLead = anyLead || lead[value];
    longer = longer || (lead[value] && GoesOnAfterTwo(toWide, byte));
  }

  memset(info, 0, sizeof *info);
  info->DefaultChar[0] = DEFAULT_CHAR;
  info->MaxCharSize = !anyLead ? 1 : longer ? LONGEST_CHAR : DOUBLE_BYTE;
  if (info->MaxCharSize != DOUBLE_BYTE) return TRUE;
  int ranges = 0;
  for (int value = 0; value < BYTE_VALUES; value++) {
    if (!lead[value] || (value > 0 && lead[value - 1])) continue;
    if (ranges == LEAD_RANGES_MAX) return FALSE;
    int last = value;
    while (last + 1 < BYTE_VALUES && lead[last + 1]) last++;
    info->LeadByte[2 * ranges] = static_cast<BYTE>(value);
    info->LeadByte[2 * ranges + 1] = static_cast<BYTE>(last);
    ranges++;
  }
  return TRUE;
}

// Only the upper-case type is reported; the program asks for nothing else. A surrogate, half
// of a character beyond the first plane, has no type.
BOOL GetStringTypeW(DWORD infoType, LPCWSTR src, int srcLen, LPWORD charType) {
  locale_t caseLocale = CaseLocale();
  if (infoType != CT_CTYPE1 || !caseLocale) return FALSE;
  srcLen = TextLength(src, srcLen);
  for (int i = 0; i < srcLen; i++) charType[i] = iswupper_l(src[i], caseLocale) ? C1_UPPER : 0;
  return TRUE;
}

// Characters beyond the first plane (surrogate pairs) keep their case.
int LCMapStringW(LCID locale, DWORD flags, LPCWSTR src, int srcLen, LPWSTR dst, int dstLen) {
  locale_t caseLocale = CaseLocale();
  if (flags != LCMAP_LOWERCASE || !KnownLocale(locale) || !caseLocale) return 0;
  srcLen = TextLength(src, srcLen);
  if (dstLen == 0) return srcLen;
  if (dstLen < srcLen) return 0;
  for (int i = 0; i < srcLen; i++) dst[i] = static_cast<WCHAR>(towlower_l(src[i], caseLocale));
  return srcLen;
}

// Strict with MB_ERR_INVALID_CHARS; without it, what begins no character is replaced.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcLen, LPWSTR dst,
                        int dstLen) {
  srcLen = TextLength(src, srcLen);
  if (srcLen == 0) return 0;
  iconv_t toWide = Conversion(codePage, true);
  if (!Opened(toWide)) return 0;
  size_t bytes = Convert(toWide, src, srcLen, dstLen ? dst : nullptr, dstLen * sizeof *dst,
                         (flags & MB_ERR_INVALID_CHARS) ? nullptr : &WIDE_SUBSTITUTE);
  return bytes == CONVERT_FAILED ? 0 : static_cast<int>(bytes / sizeof *dst);
}

namespace {

// One character, a code unit or a surrogate pair, as the code page holds it exactly: its
// bytes, or CONVERT_FAILED when the code page has no such character, or only a look-alike of
// it that converts back to another.
size_t ExactChar(UINT codePage, LPCWSTR unit, int units, char* out) {
  size_t length = Convert(Conversion(codePage, false), unit, units * sizeof *unit, out,
                          LONGEST_CHAR);
  if (length == CONVERT_FAILED || !ConvertsBack(codePage, out, length, unit, units))
    return CONVERT_FAILED;
  return length;
}

// Character by character, each that the code page holds only as a look-alike, or not at all,
// becoming the default character, once for each of its code units.
size_t ConvertExactly(UINT codePage, LPCWSTR src, int srcLen, LPSTR dst, int dstLen,
                      size_t* defaults) {
  size_t total = 0;
  for (int at = 0; at < srcLen;) {
    const int units = at + 1 < srcLen && IS_SURROGATE_PAIR(src[at], src[at + 1]) ? 2 : 1;
    char bytes[LONGEST_CHAR];
    size_t length = ExactChar(codePage, src + at, units, bytes);
    if (length == CONVERT_FAILED) {
      length = units;
      memset(bytes, DEFAULT_CHAR, length);
      *defaults += units;
    }
    if (dstLen) {
      if (total + length > static_cast<size_t>(dstLen)) return CONVERT_FAILED;
      memcpy(dst + total, bytes, length);
    }
    total += length;
    at += units;
  }
  return total;
}

}  // namespace

// A code unit that the code page cannot hold becomes its default character, "?", and
// *usedDefaultChar tells; where a conversion into UTF-8 asks for WC_ERR_INVALID_CHARS, an
// unpaired surrogate fails it instead. iconv's tables map a few characters one way only
// (U+301C to code page 932's 81 60, which is U+FF5E): with WC_NO_BEST_FIT_CHARS such a
// look-alike becomes the default character too, as Windows then keeps only what converts back.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcLen, LPSTR dst,
                        int dstLen, LPCSTR, LPBOOL usedDefaultChar) {
  srcLen = TextLength(src, srcLen);
  if (srcLen == 0) return 0;
  iconv_t back = Conversion(codePage, false);
  if (!Opened(back)) return 0;
  size_t defaults = 0;
  size_t bytes = Convert(back, src, srcLen * sizeof *src, dstLen ? dst : nullptr, dstLen,
                         (flags & WC_ERR_INVALID_CHARS) ? nullptr : &NARROW_SUBSTITUTE, &defaults);
  // The whole text at once is the quick way; a text with some character that does not convert
  // back, or one only counted, is taken again one character at a time.
  if (bytes != CONVERT_FAILED && (flags & WC_NO_BEST_FIT_CHARS) &&
      (!dstLen || !ConvertsBack(codePage, dst, bytes, src, srcLen))) {
    defaults = 0;
    bytes = ConvertExactly(codePage, src, srcLen, dst, dstLen, &defaults);
  }
  if (usedDefaultChar) *usedDefaultChar = defaults > 0;
  return bytes == CONVERT_FAILED ? 0 : static_cast<int>(bytes);
}
