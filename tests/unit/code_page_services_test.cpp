// The POSIX code page services, as the text rules rely on them.
#include <gtest/gtest.h>
#include <locale.h>

#include <string>
#include <vector>

#include "platform/posix/ansi_code_page.h"
#include "tests/sim/sim_control.h"
#include "tests/support/code_page.h"

namespace {

TEST(CodePageServicesTest, CodePageInfoGivesSizeAndLeadByteRanges) {
  struct Case {
    UINT codePage;
    UINT maxCharSize;
    std::vector<BYTE> leadBytes;  // pairs of first and last byte
  };
  const Case cases[] = {
      {932, 2, {0x81, 0x9F, 0xE0, 0xFC}},
      {936, 2, {0x81, 0xFE}},
      {1252, 1, {}},
      {20127, 1, {}},  // ASCII and ISO 8859-1, known to iconv by their own names
      {28591, 1, {}},
      {65001, 4, {}},  // longer than double-byte: no ranges
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codePage);
    CPINFO info;
    ASSERT_TRUE(GetCPInfo(c.codePage, &info));
    EXPECT_EQ(info.MaxCharSize, c.maxCharSize);
    std::vector<BYTE> leadBytes = c.leadBytes;
    leadBytes.resize(MAX_LEADBYTES, 0);
    EXPECT_EQ(std::vector<BYTE>(info.LeadByte, info.LeadByte + MAX_LEADBYTES), leadBytes);
  }
  CPINFO info;
  EXPECT_FALSE(GetCPInfo(4242, &info));
}

// Every ANSI code page of Windows works as the system's: its size is known, and a character
// of it converts both ways. The samples are checked against the code pages' published
// tables. Where lead bytes are reported, the sample's first byte is one of them (iconv and
// Windows differ on the user-defined ranges, so only the sample is held to them).
TEST(CodePageServicesTest, EveryAnsiCodePageConvertsAsTheSystemsOwn) {
  struct Case {
    UINT codePage;
    UINT maxCharSize;
    const char* bytes;
    char16_t wide;
  };
  const Case cases[] = {
      {874, 1, "\xA1", u'\u0E01'},        {1250, 1, "\x8A", u'\u0160'},
      {1251, 1, "\xC0", u'\u0410'},       {1252, 1, "\x80", u'\u20AC'},
      {1253, 1, "\xC1", u'\u0391'},       {1254, 1, "\xDD", u'\u0130'},
      {1255, 1, "\xE0", u'\u05D0'},       {1256, 1, "\xC7", u'\u0627'},
      {1257, 1, "\xC0", u'\u0104'},       {1258, 1, "\xC3", u'\u0102'},
      {932, 2, "\x82\xA0", u'\u3042'},    {936, 2, "\xB0\xA1", u'\u554A'},
      {949, 2, "\xB0\xA1", u'\uAC00'},    {950, 2, "\xA4\x40", u'\u4E00'},
      {1361, 2, "\x88\x61", u'\uAC00'},   {65001, 4, "\xE2\x98\x83", u'\u2603'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codePage);
    ScopedCodePage ansi(c.codePage);
    CPINFO info;
    ASSERT_TRUE(GetCPInfo(CP_ACP, &info));
    EXPECT_EQ(info.MaxCharSize, c.maxCharSize);
    const BYTE lead = static_cast<BYTE>(c.bytes[0]);
    bool isLead = false;
    for (int i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2)
      isLead = isLead || (lead >= info.LeadByte[i] && lead <= info.LeadByte[i + 1]);
    EXPECT_EQ(isLead, c.maxCharSize == 2);

    const int length = static_cast<int>(std::string(c.bytes).size());
    WCHAR wide[2] = {};
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, c.bytes, length, wide, 2), 1);
    EXPECT_EQ(wide[0], c.wide);
    char back[4] = {};
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, 1, back, 4, nullptr,
                                  nullptr),
              length);
    EXPECT_EQ(std::string(back, length), c.bytes);
  }
}

// Without a code page set, the locale's character set is the ANSI code page; one it cannot
// name has none.
TEST(CodePageServicesTest, AnsiCodePageIsTheLocalesCharacterSetUnlessSet) {
  struct Case {
    const char* locale;
    UINT codePage;
  };
  const Case cases[] = {{"C.UTF-8", 65001}, {"C", 20127}};
  PosixSetAnsiCodePage(0);
  for (const Case& c : cases) {
    ASSERT_NE(setlocale(LC_CTYPE, c.locale), nullptr) << c.locale;
    EXPECT_EQ(GetACP(), c.codePage) << c.locale;
  }
  setlocale(LC_CTYPE, "C");
  {
    ScopedCodePage codePage(1252);
    EXPECT_EQ(GetACP(), 1252u);
  }
  EXPECT_EQ(GetACP(), HOME_CODE_PAGE);
}

// One double-byte character there and back, as TextLower converts it.
TEST(CodePageServicesTest, ConversionRejectsIncompleteAndInvalidSequences) {
  struct Case {
    const char* bytes;
    std::u16string wide;  // empty: the conversion fails
  };
  const Case cases[] = {
      {"\x82\x60", u"\uFF21"},
      {"a\x82\xA0", u"a\u3042"},
      {"\x82", u""},
      {"\x82 ", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    WCHAR wide[8];
    int len = static_cast<int>(std::string(c.bytes).size());
    int got = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, c.bytes, len, wide, 8);
    EXPECT_EQ(std::u16string(wide, got), c.wide);
    if (got == 0) continue;
    char back[8];
    EXPECT_EQ(WideCharToMultiByte(932, 0, wide, got, back, 8, nullptr, nullptr), len);
    EXPECT_EQ(std::string(back, len), c.bytes);
  }
}

// What a code page cannot hold becomes its default character, one for each code unit, and the
// caller is told; into UTF-8 with WC_ERR_INVALID_CHARS an unpaired surrogate fails instead.
TEST(CodePageServicesTest, NarrowingUsesTheDefaultCharacterForWhatIsMissing) {
  struct Case {
    UINT codePage;
    DWORD flags;
    std::u16string wide;
    std::string bytes;  // empty: the conversion fails
    BOOL usedDefault;
  };
  const Case cases[] = {
      {932, 0, u"a\U0001F600b", "a??b", TRUE},
      {1252, 0, u"x\u0416", "x?", TRUE},
      {1252, 0, u"caf\u00E9", "caf\xE9", FALSE},
      {1251, 0, u"a\xD800", "a?", TRUE},
      {CP_UTF8, WC_ERR_INVALID_CHARS, u"a\xD800", "", FALSE},
      // Exactly: a character that the code page holds only as a look-alike of another (U+301C
      // for 932's U+FF5E) becomes the default character too, and the conversion succeeds.
      {932, WC_NO_BEST_FIT_CHARS, u"a\u301Cb", "a?b", TRUE},
      {932, WC_NO_BEST_FIT_CHARS, u"\uFF5E\U0001F600", "\x81\x60??", TRUE},
      {1252, WC_NO_BEST_FIT_CHARS, u"caf\u00E9", "caf\xE9", FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    char out[8];
    BOOL usedDefault = !c.usedDefault;
    int got = WideCharToMultiByte(c.codePage, c.flags, c.wide.data(),
                                  static_cast<int>(c.wide.size()), out, sizeof out, nullptr,
                                  c.codePage == CP_UTF8 ? nullptr : &usedDefault);
    EXPECT_EQ(std::string(out, got), c.bytes);
    if (c.codePage != CP_UTF8) EXPECT_EQ(usedDefault, c.usedDefault);
    // only counted, the same length
    EXPECT_EQ(WideCharToMultiByte(c.codePage, c.flags, c.wide.data(),
                                  static_cast<int>(c.wide.size()), nullptr, 0, nullptr, nullptr),
              got);
  }
}

TEST(CodePageServicesTest, WideLowerCaseUnderTheProgramsLocales) {
  const WCHAR capitals[] = u"A\uFF21\u0391\u0410\u3042";
  const std::u16string lowered = u"a\uFF41\u03B1\u0430\u3042";
  for (LCID locale : {0u, 1041u}) {
    WCHAR out[8];
    int got = LCMapStringW(locale, LCMAP_LOWERCASE, capitals, 5, out, 8);
    EXPECT_EQ(std::u16string(out, got), lowered) << locale;
  }
}

}  // namespace
