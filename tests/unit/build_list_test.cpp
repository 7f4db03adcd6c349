// List generation, end to end as a poll runs it: a text copied by another program is read
// from the clipboard, expanded, and the list is read back from the clipboard.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "expand/expand.h"
#include "tests/sim/sim_control.h"
#include "tests/support/code_page.h"
#include "text/text.h"
#include "watch/watch.h"

namespace {

const HWND kWindow = reinterpret_cast<HWND>(1);

// ---- Expected lists, written from the description of each case -------------------------

std::string Line(const std::string& text) { return text + "\r\n"; }

// prefix + n + suffix for n = from to to, n written with at least width digits.
std::string Numbered(const std::string& prefix, long from, long to, int width,
                     const std::string& suffix) {
  std::string lines;
  for (long n = from; n <= to; ++n) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%0*ld", width, n);
    lines += Line(prefix + digits + suffix);
  }
  return lines;
}

// For each letter from first to last by byte value, the numbers from to to.
std::string Lettered(const std::string& prefix, char first, char last, int from, int to,
                     int width, const std::string& suffix) {
  std::string lines;
  for (char letter = first; letter <= last; ++letter)
    lines += Numbered(prefix + letter, from, to, width, suffix);
  return lines;
}

// Volume names: a letter and two digits, the letter moving on after 99.
std::string Volumes(const std::string& prefix, char letter, int from, int count) {
  std::string lines;
  for (int n = from; n < from + count; ++n) {
    char name[8];
    std::snprintf(name, sizeof name, "%c%02d", letter + n / 100, n % 100);
    lines += Line(prefix + name);
  }
  return lines;
}

std::string Repeat(char c, int count) { return std::string(static_cast<size_t>(count), c); }

std::string FirstLine(const std::string& list) { return list.substr(0, list.find("\r\n")); }

// ---- The poll ------------------------------------------------------------------------------

class ExpandTest : public ::testing::Test {
 protected:
  void SetUp() override { SimClipboardReset(); }
  void TearDown() override { SimClipboardReset(); }

  ScopedCodePage shiftJis_{HOME_CODE_PAGE};

  // Another program copies text; the poll reads it, the watch records it as the last text
  // and hands it to the expander, and records a list that went on the clipboard.
  static int CopyAndExpand(const std::string& copied) {
    SimClipboardCopyText(copied);
    return ExpandFromClipboard();
  }

  static int ExpandFromClipboard() {
    EXPECT_EQ(GetClipText(kWindow, g_clipText), CLIP_DONE);
    BytesCopy(g_lastText, g_clipText);
    const int result = ExpandRange(kWindow);
    if (result == EXPAND_DONE) CheckListWritten(g_listBuf);
    return result;
  }

  static std::string Clipboard() {
    std::string bytes;
    EXPECT_TRUE(SimClipboardText(&bytes));
    return bytes;
  }
};

struct Expanded {
  std::string copied;
  std::string list;  // the clipboard afterwards
};

std::vector<Expanded> ExpandedCases() {
  const std::string img01to03 = Numbered("a://b/img", 1, 3, 2, ".jpg");
  const std::string x85 = "a://b/" + Repeat('x', 85);
  const std::string x250 = "a://b/" + Repeat('x', 250);
  const std::string x996 = "a://b/" + Repeat('x', 996);
  return {
      {"a://b/img01-03.jpg", img01to03},
      {"a://b/img01~03.jpg", img01to03},
      {"a://b/img1-3.jpg", Numbered("a://b/img", 1, 3, 1, ".jpg")},
      {"a://b/img001-120.jpg", Numbered("a://b/img", 1, 120, 3, ".jpg")},
      {"a://b/img05-05.jpg", Line("a://b/img05.jpg")},
      {"a://b/img8-12.jpg", Numbered("a://b/img", 8, 12, 1, ".jpg")},
      {"a://b/img98-102.jpg", Numbered("a://b/img", 98, 102, 2, ".jpg")},
      {"a://b/img095-05.jpg", Numbered("a://b/img", 95, 105, 3, ".jpg")},
      {"a://b/x123-45.jpg", Numbered("a://b/x", 123, 145, 3, ".jpg")},
      {"a://b/img03-01.jpg", Numbered("a://b/img", 3, 101, 2, ".jpg")},
      {"a://b/page1-3.HTM", Numbered("a://b/page", 1, 3, 1, ".HTM")},
      // Letter ranges: A to c passes through the six bytes [ \ ] ^ _ ` between Z and a.
      {"a://b/a01-c03.jpg", Lettered("a://b/", 'a', 'c', 1, 3, 2, ".jpg")},
      {"a://b/A01-C02.jpg", Lettered("a://b/", 'A', 'C', 1, 2, 2, ".jpg")},
      {"a://b/A01-c02.jpg", Lettered("a://b/", 'A', 'c', 1, 2, 2, ".jpg")},
      {"a://b/a8-b10.jpg", Lettered("a://b/", 'a', 'b', 8, 10, 1, ".jpg")},
      {"a://b/a1-b.jpg", Lettered("a://b/", 'a', 'b', 1, 2, 1, ".jpg")},
      // Split archives, with the first volume's name last.
      {"a://b/file.r00-05", Volumes("a://b/file.", 'r', 0, 6) + Line("a://b/file.rar")},
      {"a://b/file.R00-05", Volumes("a://b/file.", 'R', 0, 6) + Line("a://b/file.rar")},
      {"a://b/file.r00-s05", Volumes("a://b/file.", 'r', 0, 106) + Line("a://b/file.rar")},
      {"a://b/file.r95-05", Volumes("a://b/file.", 'r', 95, 11)},
      {"a://b/file.r05-r03", Volumes("a://b/file.", 'r', 5, 500)},
      {"a://b/file.part1.r00-02",
       Volumes("a://b/file.part1.", 'r', 0, 3) + Line("a://b/file.part1.rar")},
      // The volume mark anywhere in the line makes a final line of the range's last bytes.
      {"a://b/r00/img01-03.jpg",
       Numbered("a://b/r00/img", 1, 3, 2, ".jpg") + Line("a://b/r00/imrar.jpg")},
      {"a://b/r001-t003.jpg", Numbered("a://b/r", 1, 3, 3, ".jpg") + Line("a://b/srar.jpg")},
      {"a://b/r001-c003.jpg",
       Lettered("a://b/", 'r', 't', 1, 3, 3, ".jpg") + Line("a://b/urar.jpg")},
      {"a://b/x.r0001-0003", Numbered("a://b/x.r", 1, 3, 4, "") + Line("a://b/x.r1rar")},
      // The separator at index 1 or 2: only the last bytes of rar have a place.
      {"1-3://r00", Numbered("", 1, 3, 1, "://r00") + Line("r://r00")},
      {"12-3://r00", Numbered("", 12, 13, 2, "://r00") + Line("ar://r00")},
      // A counter of r, a full stop and 5 counts the full stop on like a digit.
      {"a://b/r.5-05", Numbered("a://b/r.", 5, 9, 1, "") + Numbered("a://b/r/", 0, 9, 1, "") +
                           Numbered("a://b/r", 0, 85, 2, "")},
      // Caps: 500 lines; and no line once the list has reached 31744 bytes.
      {"a://b/img1-999.jpg", Numbered("a://b/img", 1, 500, 1, ".jpg")},
      {x85 + "1-400.jpg", Numbered(x85, 1, 319, 1, ".jpg")},
      // Only the first line counts, and a line break at index 0 begins every line.
      {"a://b/img01-03.jpg\r\nmore text", img01to03},
      {"\na://b/img01-03.jpg", Numbered("\na://b/img", 1, 3, 2, ".jpg")},
      {"a://b/img01-03.jpg a://b/img07-09.jpg",
       Numbered("a://b/img01-03.jpg a://b/img", 7, 9, 2, ".jpg")},
      // Growing counters move the rest of the line.
      {"a://b/999999999-01", Numbered("a://b/", 999999999, 1000000001, 9, "")},
      {x250 + "9-10.jpg", Numbered(x250, 9, 10, 1, ".jpg")},
      // 1014 bytes, the longest text a read keeps.
      {x996 + "img01-03.jpg", Numbered(x996 + "img", 1, 3, 2, ".jpg")},
  };
}

TEST_F(ExpandTest, CopiedRangesBecomeLists) {
  for (const Expanded& c : ExpandedCases()) {
    SCOPED_TRACE(c.copied.substr(0, 60));
    EXPECT_EQ(CopyAndExpand(c.copied), EXPAND_DONE);
    EXPECT_EQ(Clipboard(), c.list);
    EXPECT_EQ(SimClipboardOwner(), kWindow);
    // The list as the next read takes it back, and the text it came from.
    EXPECT_EQ(std::string(g_lastText), c.list.substr(0, CLIP_READ_MAX));
    EXPECT_EQ(std::string(g_clipRecord.listed), c.list.substr(0, CLIP_READ_MAX));
  }
}

// The lists at the caps, as BuildList makes them from what a read kept, against figures
// counted by hand: the line a list stops at, its length, where its last line starts.
TEST_F(ExpandTest, ListsAtTheCapsHaveTheFiguresCountedByHand) {
  const std::string x85 = "a://b/" + Repeat('x', 85);
  const std::string x996 = "a://b/" + Repeat('x', 996);
  struct Case {
    std::string copied;
    int lines;
    int length;
    int lastStart;
    std::string lastLine;
  };
  const Case cases[] = {
      // 91-byte lines plus digits, .jpg and CR LF: 1 to 9 make 882 bytes, 10 to 99 make 9792,
      // 100 to 318 make 31692, still below the append limit; 319 makes 31792 and is the last.
      {x85 + "1-400.jpg", 319, 31792, 31692, x85 + "319.jpg"},
      // 500 lines of 16 bytes, r05 to w04 (r05 + 499 is the fifth letter after r, 04).
      {"a://b/file.r05-r03", LIST_LINES_MAX, 8000, 7984, "a://b/file.w04"},
      // 1 to 9 at 16 bytes, 10 to 99 at 17, 100 to 500 at 18: 144 + 1530 + 7218.
      {"a://b/img1-999.jpg", LIST_LINES_MAX, 8892, 8874, "a://b/img500.jpg"},
      // 1015 bytes: the read keeps 1014, up to .jpg; three lines of 1011 bytes and CR LF.
      {x996 + "img01-03.jpgX", 3, 3039, 2026, x996 + "img03.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copied.substr(0, 60));
    SimClipboardCopyText(c.copied);
    ASSERT_EQ(GetClipText(kWindow, g_clipText), CLIP_DONE);
    RangeSpec spec;
    ASSERT_EQ(ExamineRange(g_clipText, &spec), RANGE_FOUND);
    ListMade list;
    BuildList(g_clipText, spec, &list);
    EXPECT_TRUE(list.fits);
    EXPECT_EQ(list.lines, c.lines);
    EXPECT_EQ(list.length, c.length);
    EXPECT_EQ(list.lineStarts[list.lines - 1], c.lastStart);
    EXPECT_EQ(std::string(g_listBuf + c.lastStart), Line(c.lastLine));
  }
}

// Every list of two lines or more, put back on the clipboard by another program (the clipboard
// history, a clipboard manager, an editor that drops the line end after the last line), is
// known for the list it is: it is not expanded, and the list recognised is the list itself.
TEST_F(ExpandTest, ListsAreKnownByTheirText) {
  for (const Expanded& c : ExpandedCases()) {
    if (c.list.find("\r\n") + 2 == c.list.size()) continue;  // one line is an address
    const std::string asRead = c.list.substr(0, CLIP_READ_MAX);
    std::vector<std::string> copies = {asRead};
    if (c.list.size() <= CLIP_READ_MAX) copies.push_back(c.list.substr(0, c.list.size() - 2));
    for (const std::string& copied : copies) {
      SCOPED_TRACE(copied.substr(0, 60));
      EXPECT_EQ(CopyAndExpand(copied), EXPAND_IS_LIST);
      EXPECT_EQ(std::string(g_listBuf).substr(0, CLIP_READ_MAX), asRead);
      EXPECT_EQ(Clipboard(), copied);
      EXPECT_EQ(SimClipboardOwner(), nullptr);
    }
  }
}

// Volume counters that count through the bytes before their digits ("t/9" goes on as "t00"):
// the list made, copied back, is known by the count of its lines.
TEST_F(ExpandTest, VolumeCountersThroughOtherBytesAreKnownToo) {
  for (const std::string& address : {"x.net/0-21", "x.net/1-29Z", "x/.net/1-68"}) {
    SCOPED_TRACE(address);
    ASSERT_EQ(CopyAndExpand(address), EXPAND_DONE);
    const std::string list = Clipboard();
    EXPECT_EQ(CopyAndExpand(list), EXPAND_IS_LIST);
    EXPECT_EQ(std::string(g_listBuf).substr(0, CLIP_READ_MAX), list.substr(0, CLIP_READ_MAX));
  }
}

// Texts that are no list: an address with a line end after it, lines that no one address
// makes, a list with a line more, less, or changed.
TEST_F(ExpandTest, TextsLikeListsAreNoLists) {
  const std::string img1to3 = Numbered("a://b/img", 1, 3, 1, ".jpg");
  const std::string cases[] = {
      "a://b/img1-3.jpg\r\n",
      "a://b/img1-3.jpg\r\nsee above",
      "a://b/img1-3.jpg\r\na://b/x7-9.jpg\r\n",
      img1to3 + "a://b/img5.jpg\r\n",
      img1to3 + "a://b/img4.jpg\r\nmore",
      Line("a://b/img1.jpg") + Line("a://b/img3.jpg"),
      img1to3.substr(0, img1to3.size() - 3),
      Numbered("a://b/img", 1, 3, 1, ".JPG").replace(0, 1, "A"),
  };
  for (const std::string& copied : cases) {
    SCOPED_TRACE(copied);
    SimClipboardCopyText(copied);
    ASSERT_EQ(GetClipText(kWindow, g_clipText), CLIP_DONE);
    EXPECT_FALSE(IsListText(g_clipText));
  }
}

TEST_F(ExpandTest, TextsWithoutRangeStayOnTheClipboard) {
  const std::string cases[] = {
      "a://b/page1-3.html",
      "a://b/x.cgi?p=1-3",
      "a://b/img01-03.jpg?k=x-y",
      "a://b/a01-C02.jpg",
      "\r\na://b/img01-03.jpg",
  };
  for (const std::string& copied : cases) {
    SCOPED_TRACE(copied);
    std::memset(g_listBuf, 'z', sizeof g_listBuf);  // an earlier list is dropped all the same
    EXPECT_EQ(CopyAndExpand(copied), EXPAND_LEFT_ALONE);
    EXPECT_EQ(Clipboard(), copied);
    EXPECT_EQ(SimClipboardOwner(), nullptr);
    EXPECT_EQ(std::string(g_lastText), copied);
    EXPECT_EQ(g_listBuf[0], '\0');
    EXPECT_EQ(g_listBuf[LIST_BUF_SIZE - 1], '\0');
  }
}

// The list comes back at the next poll as the very text that change detection saw last, so it
// is no new copy, a second range in its first line or not.
TEST_F(ExpandTest, TheListReadBackIsTheLastText) {
  const std::string cases[] = {"a://b/img01-03.jpg", "a://b/vol12-13/img01-05.jpg",
                               "a://b/" + Repeat('x', 1000) + "1-9"};
  for (const std::string& copied : cases) {
    SCOPED_TRACE(copied.substr(0, 40));
    EXPECT_EQ(CopyAndExpand(copied), EXPAND_DONE);
    ASSERT_EQ(GetClipText(kWindow, g_clipText), CLIP_DONE);
    EXPECT_STREQ(g_clipText, g_lastText);
  }
}

// A list that would reach the size of the list buffer with its final volume line does not
// go on the clipboard; one byte less does, cut to what a write puts there.
TEST_F(ExpandTest, FinalVolumeLineAtTheEndOfTheListBuffer) {
  const std::string x900 = "a://b/" + Repeat('x', 900);
  const std::string r00 = "a://b/R00/" + Repeat('x', 593);
  const std::string r00Short = "a://b/R00/" + Repeat('x', 551);
  struct Case {
    std::string copied;
    std::string numbered;  // the numbered lines
    std::string final;     // the final volume line
    size_t size;           // the list with its final line, worked out by hand
  };
  const Case cases[] = {
      // 35 lines of 912 bytes pass 31744; a 36th would make 32832.
      {x900 + ".r00-s99", Volumes(x900 + ".", 'r', 0, 35), Line(x900 + ".rar"), 32832},
      // 1 to 9 at 606 bytes, 10 to 53 at 607: 32162; the final line of 606 makes 32768.
      {r00 + "1-400", Numbered(r00, 1, 53, 1, ""),
       Line("a://b/R00/" + Repeat('x', 591) + "rar"), 32768},
      // 8 and 9 at 564 bytes, 10 to 64 at 565: 32203; the final line of 564 makes 32767.
      {r00Short + "8-400", Numbered(r00Short, 8, 64, 1, ""),
       Line("a://b/R00/" + Repeat('x', 549) + "rar"), 32767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    ASSERT_EQ(c.numbered.size() + c.final.size(), c.size);
    if (c.size < static_cast<size_t>(LIST_BUF_SIZE)) {
      EXPECT_EQ(CopyAndExpand(c.copied), EXPAND_DONE);
      EXPECT_EQ(std::string(g_listBuf), c.numbered + c.final);
      EXPECT_EQ(Clipboard(), (c.numbered + c.final).substr(0, CLIP_WRITE_MAX));
    } else {
      // Reading the text again would only make the same list again.
      EXPECT_EQ(CopyAndExpand(c.copied), EXPAND_LEFT_ALONE);
      EXPECT_EQ(std::string(g_listBuf), c.numbered);
      EXPECT_EQ(Clipboard(), c.copied);
      EXPECT_EQ(std::string(g_lastText), c.copied);
    }
  }
}

// What list generation hands back besides the list: where each line starts, which lines are
// numbered, and whether the list may go on the clipboard. A reader that takes the lines from
// it, as quenlix-expand does, gets each address whole, a LF inside it or not.
TEST(BuildList, SaysWhereEachLineStarts) {
  const std::string x85 = "a://b/" + Repeat('x', 85);
  const std::string x900 = "a://b/" + Repeat('x', 900);
  struct Case {
    UINT codePage;
    std::string copied;
    std::string lines;  // every line that went into the buffer, each with its CR LF
    int numbered;
    bool fits;
  };
  const Case cases[] = {
      {932, "a://b/img01-03.jpg", Numbered("a://b/img", 1, 3, 2, ".jpg"), 3, true},
      {932, "a://b/file.r00-05", Volumes("a://b/file.", 'r', 0, 6) + Line("a://b/file.rar"), 6,
       true},
      // The volume counter's middle byte, a tab, counts on to a LF.
      {1252, "a://b/r\t8-11",
       Line("a://b/r\t8") + Line("a://b/r\t9") + Line("a://b/r\n0") + Line("a://b/r\n1"), 4,
       true},
      {932, x85 + "1-400.jpg", Numbered(x85, 1, 319, 1, ".jpg"), 319, true},
      // The final volume line does not fit: the lines before it are all there is.
      {932, x900 + ".r00-s99", Volumes(x900 + ".", 'r', 0, 35), 35, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copied.substr(0, 60));
    ScopedCodePage codePage(c.codePage);
    std::memset(g_clipText, 0, CLIP_TEXT_SIZE);
    std::memcpy(g_clipText, c.copied.data(), c.copied.size());
    RangeSpec spec;
    ASSERT_EQ(ExamineRange(g_clipText, &spec), RANGE_FOUND);
    ListMade list;
    BuildList(g_clipText, spec, &list);
    EXPECT_EQ(list.numbered, c.numbered);
    EXPECT_EQ(list.fits, c.fits);
    EXPECT_EQ(std::string(g_listBuf, static_cast<size_t>(list.length) + 1), c.lines + '\0');
    std::string joined;
    ASSERT_GE(list.lines, 1);
    EXPECT_EQ(list.lineStarts[0], 0);
    for (int i = 0; i < list.lines; ++i) {
      const int end = list.lineStarts[i + 1] - LIST_LINE_END_LEN;
      EXPECT_EQ(std::string(g_listBuf + end, LIST_LINE_END_LEN), "\r\n");
      joined += Line(std::string(g_listBuf + list.lineStarts[i], g_listBuf + end));
    }
    EXPECT_EQ(list.lineStarts[list.lines], list.length);
    EXPECT_EQ(joined, c.lines);
  }
}

// A write that fails leaves the copied text; the list stays built, its first line recorded.
TEST_F(ExpandTest, FailedWriteLeavesTheCopiedText) {
  struct Case {
    const char* name;
    void (*fail)();
  };
  const Case cases[] = {
      {"clipboard held open", [] { SimClipboardHoldOpen(true); }},
      {"no memory", [] { SimFailNextAlloc(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimClipboardReset();
    SimClipboardCopyText("a://b/img01-03.jpg");
    ASSERT_EQ(GetClipText(kWindow, g_clipText), CLIP_DONE);
    c.fail();
    EXPECT_EQ(ExpandRange(kWindow), EXPAND_NOT_WRITTEN);
    SimClipboardHoldOpen(false);
    EXPECT_EQ(Clipboard(), "a://b/img01-03.jpg");
    EXPECT_EQ(std::string(g_listBuf), Numbered("a://b/img", 1, 3, 2, ".jpg"));
    EXPECT_EQ(SimLiveBlocks(), 1);  // only the copied text's
  }
}

}  // namespace
