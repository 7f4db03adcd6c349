// GetACP on POSIX: the Windows number of the locale's character set (LC_CTYPE, as the caller
// set it up with setlocale), or of the code page set in its place.
#include "platform/posix/ansi_code_page.h"

#include <langinfo.h>
#include <strings.h>

namespace {

struct CharsetCodePage {
  const char* charset;
  UINT codePage;
};

// The character sets that the C libraries name in CODESET, with their Windows numbers: every
// ANSI code page that a Windows may have among them, Thai and Johab included.
constexpr CharsetCodePage CHARSET_CODE_PAGES[] = {
    {"UTF-8", 65001},          {"UTF8", 65001},           {"ANSI_X3.4-1968", 20127},
    {"US-ASCII", 20127},       {"TIS-620", 874},          {"TIS620", 874},
    {"CP874", 874},            {"WINDOWS-874", 874},      {"SHIFT_JIS", 932},
    {"SHIFT-JIS", 932},        {"SJIS", 932},             {"CP932", 932},
    {"WINDOWS-31J", 932},      {"EUC-JP", 20932},         {"GBK", 936},
    {"CP936", 936},            {"CP949", 949},            {"UHC", 949},
    {"EUC-KR", 51949},         {"BIG5", 950},             {"CP950", 950},
    {"JOHAB", 1361},           {"CP1361", 1361},          {"CP1250", 1250},
    {"CP1251", 1251},          {"CP1252", 1252},          {"CP1253", 1253},
    {"CP1254", 1254},          {"CP1255", 1255},          {"CP1256", 1256},
    {"CP1257", 1257},          {"CP1258", 1258},          {"ISO-8859-1", 28591},
    {"ISO-8859-2", 28592},     {"ISO-8859-3", 28593},     {"ISO-8859-4", 28594},
    {"ISO-8859-5", 28595},     {"ISO-8859-6", 28596},     {"ISO-8859-7", 28597},
    {"ISO-8859-8", 28598},     {"ISO-8859-9", 28599},     {"ISO-8859-13", 28603},
    {"ISO-8859-15", 28605},    {"KOI8-R", 20866},         {"KOI8-U", 21866},
};

UINT g_setCodePage = 0;

}  // namespace

void PosixSetAnsiCodePage(UINT codePage) { g_setCodePage = codePage; }

const char* PosixLocaleCharset() { return nl_langinfo(CODESET); }

// 0 when the locale's character set has no Windows number that we know.
UINT GetACP() {
  if (g_setCodePage != 0) return g_setCodePage;
  const char* charset = PosixLocaleCharset();
  for (const CharsetCodePage& known : CHARSET_CODE_PAGES) {
    if (strcasecmp(charset, known.charset) == 0) return known.codePage;
  }
  return 0;
}
