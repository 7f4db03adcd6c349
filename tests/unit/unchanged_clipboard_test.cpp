// The clipboard's sequence number, as the simulated desktop keeps it the way Windows
// documents it.
#include <gtest/gtest.h>

#include "tests/sim/sim_control.h"
#include "watch/watch.h"

namespace {

constexpr DWORD NO_NUMBER = 0;  // what a system without the number tells

HWND Window() {
  static int window;
  return reinterpret_cast<HWND>(&window);
}

// ---- The desktop's number ------------------------------------------------------------------

TEST(SequenceNumber, ChangesWithTheContentAndWithEveryEmptyingAndOnlyThen) {
  const struct {
    const char* name;
    void (*act)();
    bool changes;
  } cases[] = {
      {"another program copies a text", [] { SimClipboardCopyText("other"); }, true},
      {"another program copies the same text", [] { SimClipboardCopyText("before"); }, true},
      {"another program copies an image", SimClipboardCopyImage, true},
      {"the clipboard is emptied",
       [] {
         OpenClipboard(Window());
         EmptyClipboard();
         CloseClipboard();
       },
       true},
      {"a text is read",
       [] {
         OpenClipboard(Window());
         GetClipboardData(CF_TEXT);
         CloseClipboard();
       },
       false},
      {"another program holds it open, and lets go",
       [] {
         SimClipboardHoldOpen(true);
         OpenClipboard(Window());
         SimClipboardHoldOpen(false);
       },
       false},
      {"a write finds no memory",
       [] {
         SimFailNextAlloc();
         PutClipText(Window(), "list");
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SimClipboardReset();
    SimClipboardCopyText("before");
    SimClipboardTellSequence(true);
    const DWORD before = GetClipboardSequenceNumber();
    EXPECT_NE(before, NO_NUMBER);
    c.act();
    EXPECT_EQ(GetClipboardSequenceNumber() != before, c.changes);
    EXPECT_NE(GetClipboardSequenceNumber(), NO_NUMBER);
  }
  SimClipboardReset();
}

// Within one open: the emptying counts, then the accepted hand-over, not a refused one.
TEST(SequenceNumber, ChangesWithEachHandOverThatTheClipboardAccepts) {
  SimClipboardReset();
  SimClipboardTellSequence(true);
  ASSERT_TRUE(OpenClipboard(Window()));
  const DWORD opened = GetClipboardSequenceNumber();
  EmptyClipboard();
  const DWORD emptied = GetClipboardSequenceNumber();
  EXPECT_NE(emptied, opened);
  SimFailNextSetData();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 1);
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr);
  EXPECT_EQ(GetClipboardSequenceNumber(), emptied);
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
  EXPECT_NE(GetClipboardSequenceNumber(), emptied);
  CloseClipboard();
  SimClipboardReset();
}

TEST(SequenceNumber, IsZeroAfterAResetUntilATestAsksForIt) {
  SimClipboardReset();
  SimClipboardCopyText("text");
  EXPECT_EQ(GetClipboardSequenceNumber(), NO_NUMBER);
  SimClipboardTellSequence(true);
  EXPECT_NE(GetClipboardSequenceNumber(), NO_NUMBER);
  SimClipboardTellSequence(false);
  EXPECT_EQ(GetClipboardSequenceNumber(), NO_NUMBER);
  SimClipboardTellSequence(true);
  SimClipboardReset();
  EXPECT_EQ(GetClipboardSequenceNumber(), NO_NUMBER);
}

}  // namespace
