// The clipboard's sequence number and the polls that leave an unchanged clipboard alone: the
// desktop's number as Windows documents it; a program that opens the clipboard only when the
// number has moved or a failure left something to do; and random use that looks the same to
// the user with the number as without it.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/modes.h"
#include "res/resource.h"
#include "tests/sim/sim_control.h"
#include "tests/support/program.h"
#include "tests/support/session.h"
#include "watch/watch.h"

namespace {

constexpr int32_t WATCHING = 4;  // the countdown's limit: every tick polls
constexpr DWORD NO_NUMBER = 0;   // what a system without the number tells
constexpr int REST_TICKS = 10000;
constexpr int FAILED_POLLS = 3;
const std::string ADDRESS = "a://b/img01-03.jpg";
const std::string ADDRESS_LIST =
    "a://b/img01.jpg\r\n"
    "a://b/img02.jpg\r\n"
    "a://b/img03.jpg\r\n";
const std::string TWO_RANGES = "a://b/10-12/img01-03.jpg";
const std::string TWO_RANGES_LIST =
    "a://b/10-12/img01.jpg\r\n"
    "a://b/10-12/img02.jpg\r\n"
    "a://b/10-12/img03.jpg\r\n";
// 912-byte lines: with its final volume line the list would pass the list buffer.
const std::string TOO_LONG = "a://b/" + std::string(900, 'x') + ".r00-s99";
const std::u16string UNPAIRED = u"https://example.com/\xD800img1-3.jpg";
const std::u16string SNOWMAN_ADDRESS = u"https://example.com/\u2603img1-3.jpg";

HWND Window() {
  static int window;
  return reinterpret_cast<HWND>(&window);
}

// A fresh program on a desktop that tells the number, or tells 0, with text on the clipboard;
// started, and past its first poll.
constexpr DWORD HALF_POLL_PERIOD_MS = 500;

void StartWatching(Program& p, bool told, const std::string& text) {
  SimClipboardTellSequence(told);
  p.Start();
  p.Tick(3);
  p.Copy(text);
  p.Tick();  // read at once, and acted upon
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

// ---- The program's polls -------------------------------------------------------------------

// Counted from the first poll on. With the number, nothing is read again, not even the
// program's own list; without it, every poll reads as it always did, and finds the list
// it wrote unchanged.
TEST(UnchangedClipboard, TenThousandTicksOpenItOnlyForWhatChangedAndEveryTimeWithoutTheNumber) {
  const struct {
    const char* name;
    const std::string& copied;
    int opensTold;    // none: the program's own list is no new copy
    int opensUntold;  // a read at every poll
    const std::string& clipboard;
    int32_t mode;
  } cases[] = {
      {"another program's text", "hello", 0, REST_TICKS, "hello", MODE_EXPAND},
      // The first poll wrote the list; read back, it is the text last seen.
      {"an address", ADDRESS, 0, REST_TICKS, ADDRESS_LIST, MODE_EXPAND},
      // Its mode text shows for two ticks, which never read.
      {"a mode word", "clip 0", 0, REST_TICKS - 2, "clip 0", MODE_PAUSE},
      // The range left in the list's first line is the program's own: the list stays.
      {"an address with two ranges", TWO_RANGES, 0, REST_TICKS, TWO_RANGES_LIST, MODE_EXPAND},
  };
  for (const auto& c : cases) {
    for (bool told : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (told ? ", number told" : ", no number"));
      Program p;
      StartWatching(p, told, c.copied);
      const int opens = p.Opens();
      p.Tick(REST_TICKS);
      EXPECT_EQ(p.Opens() - opens, told ? c.opensTold : c.opensUntold);
      EXPECT_EQ(p.Clipboard(), c.clipboard);
      EXPECT_EQ(g_mode, c.mode);
      EXPECT_EQ(g_tick, WATCHING);
      EXPECT_FALSE(p.Shown());
    }
  }
}

// A text the program reads and can do nothing with is read once, like any other, until the
// clipboard changes; then the same text copied again is read once more.
TEST(UnchangedClipboard, ATextThatComesToNothingIsReadOnceUntilTheClipboardChanges) {
  const struct {
    const char* name;
    void (*copy)();
    int opens;  // the read, and the write of a list
    bool kept;  // the copy stays on the clipboard
  } cases[] = {
      {"another program's text", [] { SimClipboardCopyText("hello"); }, 1, true},
      {"a range whose list is too long for its buffer", [] { SimClipboardCopyText(TOO_LONG); },
       1, true},
      {"a Unicode text with an unpaired surrogate", [] { SimClipboardCopyUnicode(UNPAIRED); },
       1, true},
      {"a Unicode address beyond the code page",
       [] { SimClipboardCopyUnicode(SNOWMAN_ADDRESS); }, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Program p;
    StartWatching(p, true, "before");
    for (const char* changed : {"first copy", "copied again after another text"}) {
      SCOPED_TRACE(changed);
      c.copy();
      std::u16string copied;
      ASSERT_TRUE(SimClipboardUnicode(&copied));
      int opens = p.Opens();
      p.Tick(REST_TICKS);
      EXPECT_EQ(p.Opens() - opens, c.opens);
      std::u16string after;
      ASSERT_TRUE(SimClipboardUnicode(&after));
      EXPECT_EQ(after == copied, c.kept);
      p.Copy("another");
      opens = p.Opens();
      p.Tick(REST_TICKS);
      EXPECT_EQ(p.Opens() - opens, 1);
    }
  }
}

// Each failure lasts FAILED_POLLS polls, at every one of which the read is tried again (it
// asks whether the clipboard offers text); the poll after the failure ends makes the list.
TEST(UnchangedClipboard, AFailedReadOrWriteIsTriedAgainAtEveryPoll) {
  const struct {
    const char* name;
    void (*fail)();   // before each failing poll
    void (*endFailure)();
  } failures[] = {
      {"held open by another program", [] { SimClipboardHoldOpen(true); },
       [] { SimClipboardHoldOpen(false); }},
      {"the text's data cannot be locked", SimFailNextLock, [] {}},
      {"no memory for the list", SimFailNextAlloc, [] {}},
  };
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.name);
    Program p;
    StartWatching(p, true, "hello");
    // Halfway between polls, so that the read after the quiet is the only one of its tick.
    SimAdvance(HALF_POLL_PERIOD_MS);
    p.Copy(ADDRESS);
    for (int poll = 1; poll <= FAILED_POLLS; ++poll) {
      SCOPED_TRACE(poll);
      failure.fail();
      const int queries = SimClipboardFormatQueries();
      p.Tick();
      EXPECT_GT(SimClipboardFormatQueries(), queries);
      EXPECT_EQ(p.Clipboard(), ADDRESS);
    }
    failure.endFailure();
    p.Tick();
    EXPECT_EQ(p.Clipboard(), ADDRESS_LIST);
    EXPECT_EQ(SimClipboardOwner(), SimDialog());
  }
}

// The hand-over is refused after the clipboard was emptied: the address is gone, the program
// looks for a text at every poll and expands the same address copied again.
TEST(UnchangedClipboard, ARefusedListLeavesTheClipboardEmptyAndTheSameAddressCopiedAgainExpands) {
  Program p;
  StartWatching(p, true, "hello");
  p.Copy(ADDRESS);
  SimFailNextSetData();
  p.Tick();
  std::string text;
  EXPECT_FALSE(SimClipboardText(&text));
  for (int poll = 1; poll <= FAILED_POLLS; ++poll) {
    const int queries = SimClipboardFormatQueries();
    p.Tick();
    EXPECT_GT(SimClipboardFormatQueries(), queries);
  }
  p.Copy(ADDRESS);
  p.Tick();
  EXPECT_EQ(p.Clipboard(), ADDRESS_LIST);
}

// Nothing changes for the user, but the copy is read, once.
TEST(UnchangedClipboard, AnotherProgramsCopyOfTheSameTextIsReadOnce) {
  const struct {
    const char* name;
    const std::string& copied;
    const std::string& clipboard;
  } cases[] = {
      {"another program's text", "hello", "hello"},
      {"the program's own list", ADDRESS, ADDRESS_LIST},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Program p;
    StartWatching(p, true, c.copied);
    p.Tick();  // the list, if any, read back
    const std::string last = g_lastText;
    p.Copy(c.clipboard);
    int opens = p.Opens();
    p.Tick();
    EXPECT_EQ(p.Opens(), opens + 1);
    opens = p.Opens();
    p.Tick(REST_TICKS);
    EXPECT_EQ(p.Opens(), opens);
    EXPECT_EQ(p.Clipboard(), c.clipboard);
    EXPECT_EQ(std::string(g_lastText), last);
    EXPECT_FALSE(p.Shown());
  }
}

// ---- The same use with the number and without it -----------------------------------------

constexpr uint64_t USE_SEED = 14;
constexpr int USE_EVENTS = 40000;

// What the user sees after an event, and what the program keeps: the clipboard and its owner,
// the window, its text and buttons, the mode, the countdown and the last text.
std::string Moment(const Program& p) {
  std::string clipboard;
  const bool hasText = SimClipboardText(&clipboard);
  return std::to_string(hasText) + ":" + clipboard + "|" +
         std::to_string(SimClipboardOwner() == SimDialog()) + "|" +
         std::to_string(p.Shown()) + "|" + p.Text() + "|" + std::to_string(p.ButtonsShown()) +
         "|" + std::to_string(g_mode) + "|" + std::to_string(g_tick) + "|" + g_lastText;
}

// A Unicode copy as the program reads it on code page 932.
std::string AsRead(const UnicodeCopy& copied) {
  if (copied.ansi932) return copied.ansi932;
  char utf8[CLIP_TEXT_SIZE * 4] = {};
  WideCharToMultiByte(CP_UTF8, 0, copied.text.data(), static_cast<int>(copied.text.size()), utf8,
                      sizeof utf8 - 1, nullptr, nullptr);
  return std::string(utf8).substr(0, CLIP_READ_MAX);
}

// Seeded random use: mostly ticks, texts (Unicode ones too) and images copied, the clipboard
// held open, failed allocations and hand-overs, answers to the quit question, new runs when
// one ends. The text that the program saw last is never copied again: where the system numbers
// its changes that is a new copy, and without the number it cannot be told for one, so there
// the two differ by design; a tick takes its place. A lock that is to fail comes with a copy, so that the read of that copy takes it,
// with the number or without it. Adds the opens to *opens. With the number, a text that comes
// to nothing (a list too long for its buffer, a text that is not valid UTF-16) is read at
// most once until the clipboard changes.
std::vector<std::string> RandomUse(bool told, int* opens) {
  std::mt19937_64 random(USE_SEED);
  auto below = [&random](int n) { return static_cast<int>(random() % static_cast<uint64_t>(n)); };
  std::vector<std::string> moments;
  Program p;
  SimClipboardTellSequence(told);
  p.Start();
  int opensAtCopy = -1;  // the opens when a text that comes to nothing was copied, else -1
  bool reported = false;
  bool lockFails = false;  // a failing lock waits for the next read, which it makes fail
  for (int event = 0; event < USE_EVENTS; ++event) {
    int pick = below(100);
    const int text = below(CANNED_TEXT_COUNT);
    const int unicode = below(UNICODE_TEXT_COUNT);
    const int control = below(CONTROL_TEXT_COUNT);
    std::string read;  // the text this event copies, as the program reads it
    if ((pick >= 70 && pick < 75) || pick == 89) read = CANNED_TEXTS[text];
    if (pick >= 75 && pick < 78) read = AsRead(UNICODE_TEXTS[unicode]);
    if (pick >= 78 && pick < 81) read = CONTROL_TEXTS[control];
    if (!read.empty() && read == g_lastText) pick = 0;  // a tick instead
    const int opensBefore = p.Opens();
    bool comesToNothing = false;
    if (pick < 70) {
      p.Tick();
    } else if (pick < 75) {
      p.Copy(CANNED_TEXTS[text]);
      comesToNothing = CANNED_TEXTS[text] == TOO_LONG;
    } else if (pick < 78) {
      SimClipboardCopyUnicode(UNICODE_TEXTS[unicode].text);
      comesToNothing = UNICODE_TEXTS[unicode].text == UNPAIRED;
    } else if (pick < 81) {
      p.Copy(CONTROL_TEXTS[control]);
    } else if (pick < 82) {
      SimClipboardCopyImage();
    } else if (pick < 83) {
      SimClipboardOfferTextWithoutData();
    } else if (pick < 87) {
      SimClipboardHoldOpen(pick < 85);
    } else if (pick < 88) {
      SimFailNextAlloc();
    } else if (pick < 89) {
      SimFailNextSetData();
    } else if (pick < 90) {
      p.Copy(CANNED_TEXTS[text]);
      SimFailNextLock();
    } else if (pick < 95) {
      SimClick(IDCANCEL);
    } else if (pick < 98) {
      SimKeyEscape();
    } else {
      SimClick(IDC_OK);
    }
    if (pick == 89) lockFails = true;
    if (pick < 70 && p.Opens() > opensBefore) lockFails = false;
    const bool changes = (pick >= 70 && pick < 83) || pick == 89;  // copies and offers
    if (changes) opensAtCopy = comesToNothing && !lockFails ? opensBefore : -1;
    if (told && !reported && opensAtCopy >= 0 && p.Opens() - opensAtCopy > 1) {
      ADD_FAILURE() << "event " << event << ": a text that comes to nothing was read "
                    << p.Opens() - opensAtCopy << " times";
      reported = true;
    }
    moments.push_back(Moment(p));
    if (p.Ended()) {
      *opens += p.Opens();
      ResetProgram();
      SimClipboardTellSequence(told);
      p.Start();
      opensAtCopy = -1;
      lockFails = false;
    }
  }
  *opens += p.Opens();
  return moments;
}

TEST(UnchangedClipboard, RandomUseLooksTheSameWithTheNumberAndWithout) {
  int opensUntold = 0;
  int opensTold = 0;
  const std::vector<std::string> untold = RandomUse(false, &opensUntold);
  const std::vector<std::string> told = RandomUse(true, &opensTold);
  ASSERT_EQ(told.size(), untold.size());
  for (size_t event = 0; event < told.size(); ++event) {
    if (told[event] != untold[event]) {
      ADD_FAILURE() << "after event " << event << ":\n  with the number:    " << told[event]
                    << "\n  without the number: " << untold[event];
      break;
    }
  }
  EXPECT_LT(opensTold, opensUntold);
}

}  // namespace
