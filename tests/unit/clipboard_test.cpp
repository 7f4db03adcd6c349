// Clipboard access: what a read leaves in the current text and what a write leaves on the
// clipboard, with every failure the shared clipboard can throw at them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/sim/sim_control.h"
#include "tests/support/code_page.h"
#include "text/text.h"
#include "watch/watch.h"

namespace {

constexpr unsigned char STALE = 0xA5;  // what the buffer held before a read
const std::string DOUBLE_BYTE_A = "\x82\xA0";  // a kana under code page 932: lead byte 0x82
const std::string PREVIOUS = "a://b/before.jpg";
const std::string LIST = "a://b/img01.jpg\r\na://b/img02.jpg\r\n";

HWND Window() {
  static int window;
  return reinterpret_cast<HWND>(&window);
}

// n bytes of text with digits, letters and a line break, so that no byte is in the wrong place.
std::string Text(size_t n) {
  static const char PATTERN[] = "a://b/img0123456789.jpg\r\n";
  std::string text;
  while (text.size() < n) text += PATTERN[text.size() % (sizeof PATTERN - 1)];
  return text;
}

class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SimClipboardReset();
    memset(buf_, STALE, sizeof buf_);
  }
  void TearDown() override { SimClipboardReset(); }

  // The buffer holds text, then zeros up to its end.
  void ExpectBuffer(const std::string& text) {
    ASSERT_LT(text.size(), sizeof buf_);
    EXPECT_EQ(std::string(buf_, text.size()), text);
    for (size_t i = text.size(); i < sizeof buf_; i++) {
      ASSERT_EQ(buf_[i], 0) << "byte " << i;
    }
  }

  std::string ClipboardText() {
    std::string text;
    EXPECT_TRUE(SimClipboardText(&text));
    return text;
  }

  char buf_[CLIP_TEXT_SIZE];
};

// A text that another program put there without a terminator ends with its block: the read
// takes no byte from beyond it.
TEST_F(ClipboardTest, ReadKeepsAtMostItsLimitAndZerosTheRest) {
  struct Case {
    const char* name;
    void (*copy)(const std::string&);
    std::string copied;
    std::string read;
  };
  const auto text = SimClipboardCopyText;
  const auto unterminated = SimClipboardCopyUnterminated;
  const std::string lastIsLead = Text(CLIP_READ_MAX - 1) + DOUBLE_BYTE_A;
  const Case cases[] = {
      {"empty text", text, "", ""},
      {"short address", text, "a://b/img01-03.jpg", "a://b/img01-03.jpg"},
      {"double-byte text", text, "\x82\x60\x82\x61-\x81\x7E", "\x82\x60\x82\x61-\x81\x7E"},
      {"one byte below the limit", text, Text(CLIP_READ_MAX - 1), Text(CLIP_READ_MAX - 1)},
      {"exactly the limit", text, Text(CLIP_READ_MAX), Text(CLIP_READ_MAX)},
      {"one byte over", text, Text(CLIP_READ_MAX + 1), Text(CLIP_READ_MAX)},
      {"far over", text, Text(5000), Text(CLIP_READ_MAX)},
      {"lead byte as last kept byte", text, lastIsLead, lastIsLead.substr(0, CLIP_READ_MAX)},
      {"bytes after the terminator", text, std::string("ab\0cd", 5), "ab"},
      {"unterminated, empty block", unterminated, "", ""},
      {"unterminated address", unterminated, "a://b/img01-03.jpg", "a://b/img01-03.jpg"},
      {"unterminated, below the limit", unterminated, Text(CLIP_READ_MAX - 1),
       Text(CLIP_READ_MAX - 1)},
      {"unterminated, exactly the limit", unterminated, Text(CLIP_READ_MAX),
       Text(CLIP_READ_MAX)},
      {"unterminated, over the limit", unterminated, Text(CLIP_READ_MAX + 1),
       Text(CLIP_READ_MAX)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimClipboardReset();
    memset(buf_, STALE, sizeof buf_);
    c.copy(c.copied);

    EXPECT_EQ(GetClipText(Window(), buf_), CLIP_DONE);
    ExpectBuffer(c.read);
    EXPECT_EQ(SimClipboardOpenCount(), 1);
    EXPECT_FALSE(SimClipboardIsOpen());
    EXPECT_EQ(SimInvalidateCount(), 1);
    EXPECT_EQ(ClipboardText(), c.copied.c_str());  // a read takes nothing away
  }
}

TEST_F(ClipboardTest, ReadThatFindsNoTextLeavesTheBufferAllZero) {
  struct Case {
    const char* name;
    void (*arrange)();
    int opens;  // an open the read must not even try counts as none
  };
  const Case cases[] = {
      {"empty clipboard", [] {}, 0},
      {"an image, no text", [] { SimClipboardCopyImage(); }, 0},
      {"held open by another program",
       [] {
         SimClipboardCopyText(PREVIOUS);
         SimClipboardHoldOpen(true);
       },
       0},
      {"text offered without data", [] { SimClipboardOfferTextWithoutData(); }, 1},
      {"data that cannot be locked",
       [] {
         SimClipboardCopyText(PREVIOUS);
         SimFailNextLock();
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimClipboardReset();
    memset(buf_, STALE, sizeof buf_);
    c.arrange();

    EXPECT_EQ(GetClipText(Window(), buf_), CLIP_FAILED);
    ExpectBuffer("");
    EXPECT_EQ(SimClipboardOpenCount(), c.opens);
    EXPECT_FALSE(SimClipboardIsOpen());
    EXPECT_EQ(SimInvalidateCount(), 0);
  }
}

TEST_F(ClipboardTest, ReadsOnceMoreWhenTheOtherProgramLetsGo) {
  SimClipboardCopyText(PREVIOUS);
  SimClipboardHoldOpen(true);
  EXPECT_EQ(GetClipText(Window(), buf_), CLIP_FAILED);

  SimClipboardHoldOpen(false);
  EXPECT_EQ(GetClipText(Window(), buf_), CLIP_DONE);
  ExpectBuffer(PREVIOUS);
}

TEST_F(ClipboardTest, WritePutsAtMostItsLimitAndReplacesEveryFormat) {
  struct Case {
    const char* name;
    std::string text;
    std::string written;
  };
  const std::string lastIsLead = Text(CLIP_WRITE_MAX - 1) + DOUBLE_BYTE_A;
  const Case cases[] = {
      {"empty text", "", ""},
      {"a list", LIST, LIST},
      {"exactly the limit", Text(CLIP_WRITE_MAX), Text(CLIP_WRITE_MAX)},
      {"one byte over", Text(CLIP_WRITE_MAX + 1), Text(CLIP_WRITE_MAX)},
      {"lead byte as last written byte", lastIsLead, lastIsLead.substr(0, CLIP_WRITE_MAX)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimClipboardReset();
    SimClipboardCopyImage();

    EXPECT_EQ(PutClipText(Window(), c.text.c_str()), CLIP_DONE);
    EXPECT_EQ(ClipboardText(), c.written);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_EQ(SimClipboardOwner(), Window());
    EXPECT_FALSE(SimClipboardIsOpen());
    EXPECT_EQ(SimLiveBlocks(), 1);  // the clipboard's, nothing left over
  }
}

// A UTF-8 list longer than a write's limit keeps every character that ends within the
// limit's 32,758 bytes and none of one that the limit would split: bytes 0 to 32,757 are
// kept at most. On 932 the list is in UTF-8 because the code page cannot hold its text; on
// 65001 UTF-8 is the code page, and its CF_TEXT is cut the same.
TEST_F(ClipboardTest, AUtf8ListIsCutAtTheWriteLimitWhereACharacterEnds) {
  const std::string snowman = "\xE2\x98\x83";    // U+2603, three bytes
  const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600, four bytes, a surrogate pair
  const std::string eAcute = "\xC3\xA9";        // U+00E9, two bytes
  struct Case {
    const char* name;
    std::string list;
    std::string written;        // worked out by hand from where each character lies
    std::u16string writtenWide;
  };
  const Case cases[] = {
      {"bytes 32,756 to 32,758: left out", std::string(32756, 'x') + snowman + "yz",
       std::string(32756, 'x'), std::u16string(32756, u'x')},
      {"bytes 32,755 to 32,757: kept, the last byte at the limit",
       std::string(32755, 'x') + snowman + "yz", std::string(32755, 'x') + snowman,
       std::u16string(32755, u'x') + u"\u2603"},
      {"a pair at bytes 32,755 to 32,758: left out", std::string(32755, 'x') + emoji + "y",
       std::string(32755, 'x'), std::u16string(32755, u'x')},
      {"bytes 32,757 and 32,758: left out", std::string(32757, 'x') + eAcute + "y",
       std::string(32757, 'x'), std::u16string(32757, u'x')},
  };
  for (UINT codePage : {932u, 65001u}) {
    ScopedCodePage scoped(codePage);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (codePage == 932 ? ", on 932" : ", on 65001"));
      ASSERT_GT(c.list.size(), static_cast<size_t>(CLIP_WRITE_MAX));
      SimClipboardReset();
      TextUseUtf8(true);
      EXPECT_EQ(PutClipText(Window(), c.list.c_str()), CLIP_DONE);
      TextUseUtf8(false);
      std::u16string wide;
      ASSERT_TRUE(SimClipboardUnicode(&wide));
      EXPECT_EQ(wide, c.writtenWide);
      if (codePage == 65001) EXPECT_EQ(ClipboardText(), c.written);
    }
  }
}

TEST_F(ClipboardTest, WriteThatFailsLeavesNoBlockBehind) {
  struct Case {
    const char* name;
    void (*arrange)();
    HWND writer;
    bool keepsPrevious;  // else the clipboard was emptied before the hand-over failed
    int opens;
  };
  const Case cases[] = {
      {"held open by another program", [] { SimClipboardHoldOpen(true); }, Window(), true, 0},
      {"no memory for the block", [] { SimFailNextAlloc(); }, Window(), true, 0},
      {"block that cannot be locked", [] { SimFailNextLock(); }, Window(), true, 0},
      {"hand-over refused", [] { SimFailNextSetData(); }, Window(), false, 1},
      // Emptied by a writer without a window, the clipboard has no owner to take data from.
      {"writer without a window", [] {}, nullptr, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimClipboardReset();
    SimClipboardCopyText(PREVIOUS);
    c.arrange();

    EXPECT_EQ(PutClipText(c.writer, LIST.c_str()), CLIP_FAILED);
    std::string text;
    if (c.keepsPrevious) {
      EXPECT_TRUE(SimClipboardText(&text));
      EXPECT_EQ(text, PREVIOUS);
      EXPECT_EQ(SimClipboardOwner(), nullptr);
      EXPECT_EQ(SimLiveBlocks(), 1);  // the previous text's
    } else {
      EXPECT_FALSE(SimClipboardText(&text));
      EXPECT_EQ(SimLiveBlocks(), 0);
    }
    EXPECT_EQ(SimClipboardOpenCount(), c.opens);
    EXPECT_FALSE(SimClipboardIsOpen());
  }
}

TEST_F(ClipboardTest, WrittenTextReadsBack) {
  ASSERT_EQ(PutClipText(Window(), LIST.c_str()), CLIP_DONE);
  EXPECT_EQ(GetClipText(Window(), buf_), CLIP_DONE);
  ExpectBuffer(LIST);
  EXPECT_EQ(SimLiveBlocks(), 1);
}

}  // namespace
