// What a copy means around the copy itself: only copies made while the program runs count, a
// list is known by its text wherever it comes from (a restart, a second program, the clipboard
// history), each copy is answered as soon as the program is told of it, and where the system
// numbers the clipboard's changes every change is a copy.
#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "res/resource.h"
#include "tests/sim/sim_control.h"
#include "tests/support/code_page.h"
#include "tests/support/program.h"

namespace {

constexpr int TICKS_TO_FIRST_POLL = 3;
constexpr DWORD STEP_MS = 10;  // well inside the quiet
const std::u16string RUNNING_NAME = u"Local\\Quenlix.Running";
const std::string ADDRESS = "a://b/img01-03.jpg";
const std::string LIST = "a://b/img01.jpg\r\na://b/img02.jpg\r\na://b/img03.jpg\r\n";

std::string Numbered(const std::string& prefix, int from, int to, const std::string& suffix) {
  std::string lines;
  for (int n = from; n <= to; ++n) lines += prefix + std::to_string(n) + suffix + "\r\n";
  return lines;
}

std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

void Watching(Program& p, bool told) {
  SimClipboardTellSequence(told);
  p.Start();
  p.Tick(TICKS_TO_FIRST_POLL);
}

// Another program copies, and the quiet after the change passes: the program has answered.
void CopyAndSettle(Program& p, const std::string& text) {
  p.Copy(text);
  SimAdvance(QUIET_PERIOD_MS);
}

void CopyUnicodeAndSettle(const std::u16string& text) {
  SimClipboardCopyUnicode(text);
  SimAdvance(QUIET_PERIOD_MS);
}

std::u16string Pasted() {
  std::u16string text;
  return SimClipboardUnicode(&text) ? text : std::u16string();
}

// ---- Every kind of list, after a restart ----------------------------------------------------

struct Kind {
  const char* name;
  std::u16string address;  // copied as a Unicode program copies it
  std::u16string first;    // the list's first line
};

const Kind KINDS[] = {
    {"a plain range", u"a://b/img01-03.jpg", u"a://b/img01.jpg"},
    {"cut at 500 lines", u"a://b/img1-999.jpg", u"a://b/img1.jpg"},
    {"cut by the read", u"a://b/" + std::u16string(300, u'x') + u"1-9.jpg",
     u"a://b/" + std::u16string(300, u'x') + u"1.jpg"},
    {"letter passes", u"a://b/a01-c03.jpg", u"a://b/a01.jpg"},
    {"a split archive", u"a://b/file.r00-s05", u"a://b/file.r00"},
    {"a short end", u"a://b/img095-05.jpg", u"a://b/img095.jpg"},
    {"a dated folder", u"https://example.com/2021-05-04/img01-20.jpg",
     u"https://example.com/2021-05-04/img01.jpg"},
    {"two ranges", u"a://b/10-12/img01-03.jpg", u"a://b/10-12/img01.jpg"},
    {"in UTF-8", u"a://b/\U0001F600img1-3.jpg", u"a://b/\U0001F600img1.jpg"},
};

// The list stays through a restart, with the clipboard's number and without; its address copied
// again is the way back there too, and after another copy it is expanded again.
TEST(CopyEvents, EveryKindOfListStaysThroughARestartAndItsAddressIsTheWayBack) {
  for (const Kind& kind : KINDS) {
    for (bool told : {false, true}) {
      SCOPED_TRACE(std::string(kind.name) + (told ? ", number told" : ", no number"));
      Program p;
      Watching(p, told);
      CopyUnicodeAndSettle(kind.address);
      const std::u16string list = Pasted();
      ASSERT_EQ(list.substr(0, kind.first.size() + 2), kind.first + u"\r\n");
      p.EndTask();
      p.Restart();
      p.Tick(TICKS_TO_FIRST_POLL + 2);
      EXPECT_EQ(Pasted(), list);
      CopyUnicodeAndSettle(kind.address);
      p.Tick(2);
      EXPECT_EQ(Pasted(), kind.address);
      CopyAndSettle(p, "hello");
      CopyUnicodeAndSettle(kind.address);
      EXPECT_EQ(Pasted(), list);
    }
  }
}

// ---- Cases of one shape: a program watching, with the number told or not ------------------

struct Case {
  const char* name;
  void (*run)(Program& p);
};

// The clipboard history gives back a list as its text alone, in one form.
void ListBackAsUnicodeOnly(Program& p) {
  CopyAndSettle(p, "hello");
  CopyUnicodeAndSettle(Wide(LIST));
  p.Tick(2);
  EXPECT_EQ(Pasted(), Wide(LIST));
  CopyAndSettle(p, ADDRESS);
  EXPECT_EQ(p.Clipboard(), ADDRESS);
}

void ListBackAsAnsiOnly(Program& p) {
  CopyAndSettle(p, "hello");
  CopyAndSettle(p, LIST);
  p.Tick(2);
  EXPECT_EQ(p.Clipboard(), LIST);
  CopyAndSettle(p, ADDRESS);
  EXPECT_EQ(p.Clipboard(), ADDRESS);
}

// An editor drops the line end after the last line.
void ListBackWithoutItsLastLineEnd(Program& p) {
  const std::string edited = LIST.substr(0, LIST.size() - 2);
  CopyAndSettle(p, edited);
  p.Tick(2);
  EXPECT_EQ(p.Clipboard(), edited);
}

// The same text copied again and again after its list stays as copied.
void AddressAgainAndAgain(Program& p) {
  CopyAndSettle(p, ADDRESS);
  EXPECT_EQ(p.Clipboard(), LIST);
  for (int again = 0; again < 3; ++again) {
    CopyAndSettle(p, ADDRESS);
    p.Tick();
    EXPECT_EQ(p.Clipboard(), ADDRESS);
  }
}

// Told of each change, the program reads it after the quiet, long before the next poll.
void AnsweredAfterTheQuiet(Program& p) {
  const int opens = p.Opens();
  p.Copy(ADDRESS);
  SimAdvance(QUIET_PERIOD_MS - 1);
  EXPECT_EQ(p.Opens(), opens);
  SimAdvance(1);
  EXPECT_EQ(p.Clipboard(), LIST);
}

// A copy made in two steps is read once, when the second is done.
void ACopyInTwoStepsIsReadOnce(Program& p) {
  const int opens = p.Opens();
  p.Copy("a://b/x1-2.jpg");
  SimAdvance(STEP_MS);
  p.Copy(ADDRESS);
  SimAdvance(QUIET_PERIOD_MS);
  EXPECT_EQ(p.Clipboard(), LIST);
  EXPECT_EQ(p.Opens() - opens, 2);  // the read and the write
}

// While a status text shows, a change waits for the first poll after the countdown.
void AChangeWaitsForTheCountdown(Program& p) {
  CopyAndSettle(p, "clip 1");
  EXPECT_TRUE(p.Shown());
  const int opens = p.Opens();
  CopyAndSettle(p, ADDRESS);
  EXPECT_EQ(p.Opens(), opens);
  p.Tick(2);  // the mode text shows, then hides
  EXPECT_EQ(p.Clipboard(), ADDRESS);
  p.Tick();  // the first poll after it
  EXPECT_EQ(p.Clipboard(), LIST);
}

// The way back ends with any other copy, where the system numbers them.
void OtherCopyEndsTheWayBack(Program& p, void (*other)()) {
  CopyAndSettle(p, ADDRESS);
  CopyAndSettle(p, ADDRESS);
  EXPECT_EQ(p.Clipboard(), ADDRESS);
  other();
  p.Tick();
  CopyAndSettle(p, ADDRESS);
  EXPECT_EQ(p.Clipboard(), LIST);
}

const Case TOLD_CASES[] = {
    {"another text ends the way back",
     [](Program& p) { OtherCopyEndsTheWayBack(p, [] { SimClipboardCopyText("hello"); }); }},
    {"an image ends the way back",
     [](Program& p) { OtherCopyEndsTheWayBack(p, SimClipboardCopyImage); }},
    {"a marked copy ends the way back",
     [](Program& p) {
       OtherCopyEndsTheWayBack(p, [] {
         SimClipboardCopyTextWithFormat("secret", u"ExcludeClipboardContentFromMonitorProcessing",
                                        std::string(4, '\0'));
       });
     }},
    {"an offer never given ends the way back",
     [](Program& p) { OtherCopyEndsTheWayBack(p, SimClipboardOfferTextWithoutData); }},
    {"an emptied clipboard ends the way back",
     [](Program& p) { OtherCopyEndsTheWayBack(p, SimClipboardEmptyByOther); }},
    // Each copy of a control word is an order: clip end copied again after Cancel asks again.
    {"clip end again after Cancel asks again",
     [](Program& p) {
       CopyAndSettle(p, "clip end");
       EXPECT_EQ(p.ButtonsShown(), 2);
       SimClick(IDCANCEL);
       EXPECT_FALSE(p.Shown());
       CopyAndSettle(p, "clip end");
       EXPECT_TRUE(p.Shown());
       EXPECT_EQ(p.ButtonsShown(), 2);
     }},
    // Another program copies just as the write closes the clipboard: the write's number was
    // taken before, so the copy is read and answered.
    {"a copy at the close of the write is read",
     [](Program& p) {
       SimClipboardCopyAtClose(2, "a://b/x1-2.jpg");  // the read's close, then the write's
       CopyAndSettle(p, ADDRESS);
       SimAdvance(QUIET_PERIOD_MS);
       EXPECT_EQ(p.Clipboard(), "a://b/x1.jpg\r\na://b/x2.jpg\r\n");
     }},
};

const Case EVERY_CASES[] = {
    {"a list back as Unicode only", ListBackAsUnicodeOnly},
    {"a list back as ANSI only", ListBackAsAnsiOnly},
    {"a list back without its last line end", ListBackWithoutItsLastLineEnd},
    {"the address again and again", AddressAgainAndAgain},
    {"answered after the quiet", AnsweredAfterTheQuiet},
    {"a copy in two steps", ACopyInTwoStepsIsReadOnce},
    {"a change waits for the countdown", AChangeWaitsForTheCountdown},
};

TEST(CopyEvents, CasesWithTheNumberAndWithout) {
  for (const Case& c : EVERY_CASES) {
    for (bool told : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (told ? ", number told" : ", no number"));
      Program p;
      Watching(p, told);
      c.run(p);
    }
  }
}

TEST(CopyEvents, CasesWhereTheSystemNumbersTheChanges) {
  for (const Case& c : TOLD_CASES) {
    SCOPED_TRACE(c.name);
    Program p;
    Watching(p, true);
    c.run(p);
  }
}

// Without the number the same text is no new copy: clip end does not ask again after Cancel.
TEST(CopyEvents, WithoutTheNumberTheSameTextIsNoNewCopy) {
  Program p;
  Watching(p, false);
  CopyAndSettle(p, "clip end");
  SimClick(IDCANCEL);
  CopyAndSettle(p, "clip end");
  p.Tick();
  EXPECT_FALSE(p.Shown());
}

// ---- Bytes and their form ----------------------------------------------------------------

// The same bytes read in the code page and in UTF-8 are two texts: on 1252 "clip 1 \xE2\x98\x83"
// copied as bytes, then "clip 1 " and a snowman copied as Unicode (read in UTF-8, whose bytes
// are the same), is a control word copied twice.
TEST(CopyEvents, TheSameBytesInAnotherFormAreANewCopy) {
  Program p;
  ScopedCodePage western(1252);
  Watching(p, false);
  CopyAndSettle(p, "clip 1 \xE2\x98\x83");
  EXPECT_TRUE(p.Shown());
  p.Tick(3);
  EXPECT_FALSE(p.Shown());
  CopyUnicodeAndSettle(u"clip 1 \u2603");
  EXPECT_TRUE(p.Shown());
}

// A list in UTF-8 whose read ends inside a character is recorded as a read takes it back, so
// its address copied again is the way back: here the read limit falls on the third byte of the
// emoji of the list's 52nd line.
TEST(CopyEvents, AUtf8ListCutInsideACharacterIsStillTheWayBack) {
  const std::u16string address = u"a://b/xx\U0001F600img1-99.jpg";
  Program p;
  Watching(p, true);
  CopyUnicodeAndSettle(address);
  const std::u16string list = Pasted();
  const std::u16string first = u"a://b/xx\U0001F600img1.jpg\r\n";
  ASSERT_EQ(list.substr(0, first.size()), first);
  CopyUnicodeAndSettle(address);
  p.Tick();
  EXPECT_EQ(Pasted(), address);
}

// ---- The start ---------------------------------------------------------------------------

// What the clipboard holds at the start was copied before: no order, no expansion.
TEST(CopyEvents, WhatTheClipboardHoldsAtTheStartIsSeenNotActedUpon) {
  for (const char* before : {"clip end", "CLIP 0", "a://b/img01-03.jpg"}) {
    for (bool told : {false, true}) {
      SCOPED_TRACE(std::string(before) + (told ? ", number told" : ", no number"));
      Program p;
      SimClipboardTellSequence(told);
      p.Copy(before);
      p.Start();
      p.Tick(TICKS_TO_FIRST_POLL + 3);
      EXPECT_FALSE(p.Shown());
      EXPECT_EQ(p.ButtonsShown(), 0);
      EXPECT_EQ(p.Clipboard(), before);
      EXPECT_EQ(SimClipboardOwner(), nullptr);
    }
  }
}

// A second start in the same session says so, ends with its countdown and touches nothing;
// another user's session runs its own.
TEST(CopyEvents, ASecondStartSaysSoAndEnds) {
  Program p;
  SimHoldMutex(RUNNING_NAME, 0, true);
  p.Copy(ADDRESS);
  p.Start();
  EXPECT_TRUE(p.Shown());
  EXPECT_EQ(SimControlTextW(IDC_TEXT), u"Quenlix \u306F\u65E2\u306B\u8D77\u52D5\u3057\u3066\u3044\u307E\u3059\u3002");
  EXPECT_EQ(SimClipboardListeners(), 0);
  p.Tick(2);
  EXPECT_TRUE(p.Ended());
  EXPECT_EQ(p.ExitCode(), 0);
  EXPECT_EQ(p.Opens(), 0);
  EXPECT_EQ(p.Clipboard(), ADDRESS);
  SimHoldMutex(RUNNING_NAME, 0, false);
}

TEST(CopyEvents, AnotherSessionRunsItsOwn) {
  Program p;
  SimHoldMutex(RUNNING_NAME, 0, true);
  SimSetSession(1);
  Watching(p, true);
  CopyAndSettle(p, ADDRESS);
  EXPECT_EQ(p.Clipboard(), LIST);
  SimHoldMutex(RUNNING_NAME, 0, false);
}

// ---- Two programs on one clipboard ---------------------------------------------------------

// Two runs that both watch one clipboard (each in a session of its own, as an older version or
// a clipboard manager would beside this one): each takes the other's list for a list, and the
// address copied again is the way back for both.
TEST(CopyEvents, TwoProgramsOnOneClipboardLeaveEachOthersListsAlone) {
  const struct {
    std::string address;
    std::string list;
  } cases[] = {
      {"a://b/10-12/img01-03.jpg",
       "a://b/10-12/img01.jpg\r\na://b/10-12/img02.jpg\r\na://b/10-12/img03.jpg\r\n"},
      {"https://example.com/2021-05-04/img01-20.jpg",
       Numbered("https://example.com/2021-05-04/img0", 1, 9, ".jpg") +
           Numbered("https://example.com/2021-05-04/img", 10, 20, ".jpg")},
  };
  Program p;
  Watching(p, true);
  SimSetSession(1);
  const int other = p.StartAnother();
  ASSERT_NE(other, NO_PROCESS);
  p.Tick(TICKS_TO_FIRST_POLL);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    CopyAndSettle(p, c.address);
    SimAdvance(QUIET_PERIOD_MS);  // the other's write, if it came first, is told of too
    p.Tick(3);
    EXPECT_EQ(p.Clipboard(), c.list);
    CopyAndSettle(p, c.address);
    p.Tick(3);
    EXPECT_EQ(p.Clipboard(), c.address);
    CopyAndSettle(p, "hello");
  }
  for (int process : {0, other}) {
    SimSelectProcess(process);
    EXPECT_FALSE(p.Ended());
  }
  SimSelectProcess(0);
}

}  // namespace
