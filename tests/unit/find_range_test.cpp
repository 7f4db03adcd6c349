// Range recognition: which copied texts carry a range, and what it is made of.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "expand/expand.h"
#include "tests/support/code_page.h"
#include "text/text.h"
#include "watch/watch.h"

// Field by field, so that a failing row names the field.
static bool operator==(const RangeSpec& a, const RangeSpec& b) {
  return a.sepIndex == b.sepIndex && a.startLen == b.startLen &&
         a.startHasLetter == b.startHasLetter && a.endLen == b.endLen &&
         a.itemCount == b.itemCount && a.letterSteps == b.letterSteps;
}

static void PrintTo(const RangeSpec& s, std::ostream* os) {
  *os << "{sepIndex " << s.sepIndex << ", startLen " << s.startLen << ", startHasLetter "
      << s.startHasLetter << ", endLen " << s.endLen << ", itemCount " << s.itemCount
      << ", letterSteps " << s.letterSteps << "}";
}

namespace {

constexpr UINT CP_WESTERN = 1252;

class FindRangeTest : public ::testing::Test {
 protected:
  ScopedCodePage shiftJis_{HOME_CODE_PAGE};

  // Recognition on the text as a read leaves it: in a zero-filled current-text buffer.
  bool Find(const std::string& copied, RangeSpec* spec) {
    std::memset(text_, 0, sizeof text_);
    std::memcpy(text_, copied.data(), copied.size());
    return FindRange(text_, spec);
  }

  char text_[CLIP_TEXT_SIZE];
};

TEST_F(FindRangeTest, CharKindClasses) {
  struct Case {
    char byte;
    int kind;
  };
  const Case cases[] = {
      {'0', CK_DIGIT},  {'5', CK_DIGIT},   {'9', CK_DIGIT},   {'/', CK_OTHER},
      {':', CK_OTHER},  {'A', CK_LETTER},  {'Q', CK_LETTER},  {'Z', CK_LETTER},
      {'a', CK_LETTER}, {'q', CK_LETTER},  {'z', CK_LETTER},  {'U', CK_LETTER},
      {'u', CK_LETTER}, {'R', CK_VOLUME},  {'S', CK_VOLUME},  {'T', CK_VOLUME},
      {'r', CK_VOLUME}, {'s', CK_VOLUME},  {'t', CK_VOLUME},  {'@', CK_OTHER},
      {'[', CK_OTHER},  {'`', CK_OTHER},   {'{', CK_OTHER},   {'-', CK_OTHER},
      {'~', CK_OTHER},  {'\0', CK_OTHER},  {'\r', CK_OTHER},  {'\x80', CK_OTHER},
      {'\xB0', CK_OTHER}, {'\xC1', CK_OTHER}, {'\xF2', CK_OTHER}, {'\xFF', CK_OTHER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.byte)));
    EXPECT_EQ(CharKind(c.byte), c.kind);
  }
}

struct Accepted {
  std::string copied;
  RangeSpec spec;  // sepIndex, startLen, startHasLetter, endLen, itemCount, letterSteps
};

TEST_F(FindRangeTest, AcceptedRanges) {
  const Accepted cases[] = {
      {"a://b/img01-03.jpg", {11, 2, false, 2, 3, 0}},
      {"a://b/img01~03.jpg", {11, 2, false, 2, 3, 0}},
      {"a://b/img001-120.jpg", {12, 3, false, 3, 120, 0}},
      {"a://b/img05-05.jpg", {11, 2, false, 2, 1, 0}},
      // Abbreviated ends: 95 to 105, 123 to 145, 123 to 223, and reversed 3 to 101.
      {"a://b/img095-05.jpg", {12, 3, false, 2, 11, 0}},
      {"a://b/x123-45.jpg", {10, 3, false, 2, 23, 0}},
      {"a://b/x123-23.jpg", {10, 3, false, 2, 101, 0}},
      {"a://b/img03-01.jpg", {11, 2, false, 2, 99, 0}},
      {"a://b/img1-999.jpg", {10, 1, false, 3, 999, 0}},
      // Letter ranges.
      {"a://b/a01-c03.jpg", {9, 3, true, 3, 3, 2}},
      {"a://b/A01-c02.jpg", {9, 3, true, 3, 2, 34}},
      {"a://b/a1-b.jpg", {8, 2, true, 1, 2, 1}},
      // Volume letters outside the volume rule have offset 0.
      {"a://b/r001-t003.jpg", {10, 4, true, 4, 3, 0}},
      // The volume rule.
      {"a://b/file.r00-05", {14, 3, false, 2, 6, 0}},
      {"a://b/file.r95-05", {14, 3, false, 2, 11, 0}},
      {"a://b/file.r05-05", {14, 3, false, 2, 101, 0}},
      {"a://b/file.r00-s05", {14, 3, false, 3, 106, 0}},
      {"a://b/file.r05-r03", {14, 3, false, 3, 999, 0}},
      // The exclusion of .htm is case-sensitive.
      {"a://b/page1-3.HTM", {11, 1, false, 1, 3, 0}},
      // Cut at the first line break, whichever of CR and LF it starts with.
      {"a://b/img01-03.jpg\r\nb/x7-9", {11, 2, false, 2, 3, 0}},
      {"a://b/img01-03.jpg\nb/x7-9", {11, 2, false, 2, 3, 0}},
      {"a://b/img01-03.jpg\rb/x7-9", {11, 2, false, 2, 3, 0}},
      // A line break at index 0 stays, and the range moves one byte on.
      {"\na://b/img01-03.jpg", {12, 2, false, 2, 3, 0}},
      // Nine bytes each side at most: 234567890 to 123456789 with d 9 counts on to the next
      // thousand million: 10^9 - 234567890 + 123456789 + 1.
      {"a://b/x1234567890-1234567899", {17, 9, false, 9, 888888900, 0}},
      // The second byte 0x41 (A) of a double-byte character serves as the start letter.
      {"a://b/\x83\x41" "1-b3.jpg", {9, 2, true, 2, 3, 33}},
      // A later ~ that is the second byte of a double-byte character is no separator.
      {"a://b/img01-03\x81\x7E.jpg", {11, 2, false, 2, 3, 0}},
  };
  for (const Accepted& c : cases) {
    SCOPED_TRACE(c.copied);
    RangeSpec spec = {};
    ASSERT_TRUE(Find(c.copied, &spec));
    EXPECT_EQ(spec, c.spec);
  }
}

// Each text with the first test that turns it down, as ExamineRange names it.
TEST_F(FindRangeTest, TextsLeftAlone) {
  struct Case {
    std::string copied;
    int reason;
  };
  const Case cases[] = {
      {"a://b/a01-C02.jpg", RANGE_FALLING_LETTERS},
      // The end letter b finds the g of img as its start letter: g to b falls.
      {"a://b/img01-b03.jpg", RANGE_FALLING_LETTERS},
      {"a://b/a-c.jpg", RANGE_NO_DIGIT_BESIDE},
      {"a://b/page-1.htm", RANGE_EXCLUDED_PAGE},
      {"a://b/page1-3.html", RANGE_EXCLUDED_PAGE},
      {"a://b/x.cgi?p=1-3", RANGE_EXCLUDED_PAGE},
      // The last separator has no digit beside it.
      {"a://b/img01-03.jpg?k=x-y", RANGE_NO_DIGIT_BESIDE},
      {"a://b/img-03.jpg", RANGE_NO_START},
      {"a://b/img01-.jpg", RANGE_NO_END},
      {"a://b/1-b3.jpg", RANGE_NO_START_LETTER},
      {"img01-03.jpg\na://b/", RANGE_NO_ADDRESS},     // the address is on the second line
      {"\r\na://b/img01-03.jpg", RANGE_NO_SEPARATOR},  // the cut at index 1 leaves only the CR
      {"-12 a://b/", RANGE_NO_START},                  // separator at index 0
      {"-12 b/", RANGE_NO_ADDRESS},                    // the address test comes first
      {"a://b/img13.jpg", RANGE_NO_SEPARATOR},
      // A volume letter at the end has offset 0: -1 step.
      {"a://b/b001-t003.jpg", RANGE_FALLING_LETTERS},
      {"a://b/img1\x81\x7E" "3.jpg", RANGE_NO_SEPARATOR},  // its ~ is a second byte
      {"a://b/img1\x81-3.jpg", RANGE_NO_SEPARATOR},         // so is its -
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copied);
    RangeSpec spec = {};
    EXPECT_FALSE(Find(c.copied, &spec));
    std::memset(text_, 0, sizeof text_);
    std::memcpy(text_, c.copied.data(), c.copied.size());
    EXPECT_EQ(ExamineRange(text_, &spec), c.reason);
    EXPECT_EQ(spec, RangeSpec{}) << "a text left alone leaves the record as it was";
  }
}

TEST_F(FindRangeTest, TheTextKeepsOnlyItsFirstLine) {
  struct Case {
    std::string copied;
    std::string kept;
  };
  const Case cases[] = {
      {"a://b/img01-03.jpg\r\nb/x7-9", "a://b/img01-03.jpg"},
      {"img01-03.jpg\na://b/", "img01-03.jpg"},
      {"\na://b/img01-03.jpg", "\na://b/img01-03.jpg"},
      {"\r\na://b/img01-03.jpg", "\r"},
      // A LF after a lead byte is no valid second byte, so it breaks the line too.
      {"a://b/\x82\na1-3", "a://b/\x82"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copied);
    RangeSpec spec;
    Find(c.copied, &spec);
    EXPECT_EQ(std::string(text_), c.kept);
    // Only the line break itself is overwritten; the bytes after it stay as they were.
    std::string buffer = c.copied;
    if (c.kept.size() < c.copied.size()) buffer[c.kept.size()] = '\0';
    EXPECT_EQ(std::string(text_, c.copied.size()), buffer);
  }
}

// Where every byte counts as single-byte, a CR or LF is a character of its own all the same:
// the text is cut there, and a range in a later line is not seen.
TEST_F(FindRangeTest, SingleByteCodePageCutsAtTheFirstLineBreak) {
  ScopedCodePage western(CP_WESTERN);
  ASSERT_FALSE(TextCodePage.isDoubleByte);
  const std::string cases[] = {"a://b/img01-03.jpg\r\nb/x7-9", "a://b/img01-03.jpg\nb/x7-9",
                               "a://b/img01-03.jpg\rb/x7-9"};
  for (const std::string& copied : cases) {
    RangeSpec spec = {};
    ASSERT_TRUE(Find(copied, &spec));
    EXPECT_EQ(spec, (RangeSpec{11, 2, false, 2, 3, 0}));
    EXPECT_EQ(std::string(text_), "a://b/img01-03.jpg");
  }
}

}  // namespace
