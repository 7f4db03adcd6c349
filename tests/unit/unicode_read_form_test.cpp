// The form a Unicode copy is read in: the ANSI code page's where it holds the first line
// exactly, else UTF-8. "Exactly" is what WC_NO_BEST_FIT_CHARS with used-default tells: a
// character that the code page lacks, or holds only as a look-alike of another, converts to
// the default character, and the conversion still succeeds.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program.h"
#include "text/text.h"
#include "watch/watch.h"

namespace {

TEST(UnicodeReadForm, AFirstLineTheAnsiCodePageLacksIsReadInUtf8) {
  struct Case {
    const char* name;
    std::u16string copied;
    UINT form;
    std::string read;  // by hand: code page 932's bytes, or UTF-8's
  };
  const Case cases[] = {
      {"画像: in 932", u"\u753B\u50CF", 932, "\x89\xE6\x91\x9C"},
      {"〜: only a look-alike in 932", u"a\u301C", CP_UTF8, "a\xE3\x80\x9C"},
      {"é: none in 932", u"caf\u00E9", CP_UTF8, "caf\xC3\xA9"},
      {"😀: none in 932", u"\U0001F600", CP_UTF8, "\xF0\x9F\x98\x80"},
      {"😀 on the second line only", u"a\r\n\U0001F600", 932, "a\r\n??"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetProgram();  // code page 932
    char buf[CLIP_TEXT_SIZE] = {};
    ASSERT_TRUE(ClipTextFromUnicode(c.copied.c_str(), c.copied.size(), buf));
    EXPECT_EQ(TextCodePage.codePage, c.form);
    EXPECT_EQ(std::string(buf), c.read);
  }
}

}  // namespace
