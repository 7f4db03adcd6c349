// The program as a user meets it: the status window's countdown tick by tick, the answers to
// the quit question, the messages the window takes, its texts, and what the polls make of the
// texts that other programs copy.
#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "app/modes.h"
#include "res/resource.h"
#include "tests/support/program.h"
#include "tests/support/status_texts.h"
#include "watch/watch.h"

namespace {

constexpr int32_t WATCHING = 4;  // the countdown's limit: every tick polls
constexpr int QUIT_QUESTION_TICKS = 32770;
constexpr DWORD POLL_PERIOD = 1000;

const std::string ADDRESS = "a://b/img01-03.jpg";
const std::string ADDRESS_LIST =
    "a://b/img01.jpg\r\n"
    "a://b/img02.jpg\r\n"
    "a://b/img03.jpg\r\n";

// What one tick did, as seen from outside.
struct TickRow {
  const char* tick;
  bool shown;
  bool read;  // the clipboard, which holds a text, was opened
  int32_t countdownAfter;
};

void ExpectTick(Program& p, const TickRow& row) {
  SCOPED_TRACE(row.tick);
  int opens = p.Opens();
  p.Tick();
  EXPECT_EQ(p.Shown(), row.shown);
  EXPECT_EQ(p.Opens() > opens, row.read);
  EXPECT_EQ(g_tick, row.countdownAfter);
}

// Started and past the start-up text: the first poll (tick 4) has run.
void StartWatching(Program& p) {
  p.Start();
  p.Tick(3);
}

// Copies a control word at a poll and lets its countdown run out.
void CopyControlWord(Program& p, const std::string& word) {
  p.Copy(word);
  p.Tick(4);
}

// ---- Timer cycle -----------------------------------------------------------------------

TEST(TimerCycle, StartShowsTheWindowForTwoTicksAndFirstReadsTheClipboardAtTickFour) {
  Program p;
  p.Copy("hello");
  p.Start();  // tick 1
  EXPECT_TRUE(p.Shown());
  EXPECT_EQ(p.Opens(), 1);  // what was copied before the start is seen, not acted upon
  EXPECT_EQ(g_tick, 2);
  const TickRow rows[] = {
      {"tick 2", true, false, 3},
      {"tick 3", false, false, WATCHING},
      {"tick 4", false, true, WATCHING},
      {"tick 5", false, true, WATCHING},
  };
  for (const TickRow& row : rows) ExpectTick(p, row);
}

TEST(TimerCycle, AModeWordShowsItsTextAtOnceForTwoTicksWithoutReading) {
  Program p;
  StartWatching(p);
  p.Copy("clip 0");
  const TickRow rows[] = {
      {"T", true, true, 2},
      {"T+1", true, false, 3},
      {"T+2", false, false, WATCHING},
      {"T+3", false, true, WATCHING},
  };
  for (const TickRow& row : rows) ExpectTick(p, row);
  EXPECT_EQ(p.Text(), PAUSE_TEXT);
  EXPECT_EQ(g_mode, MODE_PAUSE);
}

TEST(TimerCycle, AnyTimerMessageIsATickThatArmsThePollTimerAgain) {
  const UINT_PTR ids[] = {0, 7, ID_POLL_TIMER, 0xFFFF};
  for (UINT_PTR id : ids) {
    SCOPED_TRACE(id);
    Program p;
    p.Start();  // tick 1 leaves the countdown at 2
    ASSERT_TRUE(SimPostMessage(WM_TIMER, id, 0));
    EXPECT_EQ(g_tick, 3);
    EXPECT_TRUE(p.Shown());
    DWORD due = 0;
    EXPECT_TRUE(SimTimerArmed(SimDialog(), ID_POLL_TIMER, &due));
    EXPECT_EQ(due, SimNow() + POLL_PERIOD);
  }
}

// ---- The quit question ------------------------------------------------------------------

TEST(QuitQuestion, OkOrEnterQuitsCancelOrEscGoesOnInTheModeBefore) {
  struct Answer {
    const char* name;
    bool (*give)();
    bool quits;
  };
  const Answer answers[] = {
      {"click OK", [] { return SimClick(IDC_OK); }, true},
      {"Enter", SimKeyEnter, true},
      {"click cancel", [] { return SimClick(IDCANCEL); }, false},
      {"Esc", SimKeyEscape, false},
      {"Enter on the focused cancel button",
       [] { return SimFocusControl(IDCANCEL) && SimKeyEnter(); }, false},
  };
  for (const Answer& answer : answers) {
    SCOPED_TRACE(answer.name);
    Program p;
    StartWatching(p);
    CopyControlWord(p, "clip 0");
    p.Copy("clip end");
    p.Tick();
    ASSERT_TRUE(p.Shown());
    ASSERT_EQ(p.Text(), QUIT_TEXT);
    ASSERT_EQ(p.ButtonsShown(), 2);
    ASSERT_TRUE(answer.give());
    EXPECT_EQ(p.Ended(), answer.quits);
    if (answer.quits) {
      EXPECT_EQ(p.ExitCode(), 0);
      continue;
    }
    EXPECT_FALSE(p.Shown());
    EXPECT_EQ(p.ButtonsShown(), 0);
    EXPECT_EQ(g_mode, MODE_PAUSE);
    // The next tick polls; the word still on the clipboard is no longer new.
    ExpectTick(p, {"after the answer", false, true, WATCHING});
  }
}

TEST(QuitQuestion, ItsButtonsSayOkAndCancelInHalfWidthKatakana) {
  Program p;
  StartWatching(p);
  p.Copy("clip end");
  p.Tick();
  ASSERT_EQ(p.ButtonsShown(), 2);
  EXPECT_EQ(SimControlText(IDC_OK), "OK");
  EXPECT_EQ(SimControlText(IDCANCEL), "\xB7\xAC\xDD\xBE\xD9");  // "ｷｬﾝｾﾙ"
}

TEST(QuitQuestion, LeftUnansweredItShowsFor32770TicksThenItsButtonsComeBackWithTheNextText) {
  Program p;
  StartWatching(p);
  p.Copy("clip end");
  p.Tick();  // T
  int opens = p.Opens();
  int shows = SimWindowShowCalls();
  p.Copy("clip 0");  // not read while the question shows
  for (int k = 1; k < QUIT_QUESTION_TICKS; ++k) {
    p.Tick();
    if (!p.Shown() || SimWindowShowCalls() != shows + k) {
      ADD_FAILURE() << "not shown again at T+" << k;
      break;
    }
  }
  EXPECT_EQ(p.Opens(), opens);
  EXPECT_EQ(g_mode, MODE_EXPAND);

  ExpectTick(p, {"T+32770", false, false, WATCHING});
  EXPECT_EQ(p.ButtonsShown(), 2);
  ExpectTick(p, {"T+32771", true, true, 2});  // the copied "clip 0", read at last
  EXPECT_EQ(p.Text(), PAUSE_TEXT);
  EXPECT_EQ(p.ButtonsShown(), 2);
  EXPECT_TRUE(SimClick(IDC_OK));
  EXPECT_TRUE(p.Ended());
}

// ---- The status window's messages and texts ----------------------------------------------

// The dialog manager acts on what the procedure answers (on WM_INITDIALOG it sets the default
// focus only for TRUE), so each row's answer is held to the message table.
TEST(StatusWindow, EachMessageIsAnsweredAsTheMessageTableSays) {
  const struct {
    const char* name;
    UINT message;
    WPARAM wParam;
    INT_PTR answer;
  } rows[] = {
      {"WM_INITDIALOG, at start", WM_INITDIALOG, 0, TRUE},
      {"WM_TIMER", WM_TIMER, ID_POLL_TIMER, FALSE},
      {"IDCANCEL", WM_COMMAND, IDCANCEL, FALSE},
      {"command 1002", WM_COMMAND, IDC_OK, TRUE},
      {"IDOK", WM_COMMAND, IDOK, FALSE},
      {"an unknown command", WM_COMMAND, 1001, FALSE},
      {"WM_CLOSE", WM_CLOSE, 0, FALSE},
      {"WM_DESTROY", WM_DESTROY, 0, FALSE},
      {"an unknown message", 0x0400, 0, FALSE},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Program p;
    p.Start();
    if (row.message != WM_INITDIALOG) ASSERT_TRUE(SimPostMessage(row.message, row.wParam, 0));
    INT_PTR answer = -1;
    ASSERT_TRUE(SimDialogAnswer(row.message, &answer));
    EXPECT_EQ(answer, row.answer);
  }
}

// The start-up's TRUE lets the dialog manager give the focus to the template's first tab
// stop, the OK button, although the start hides it at once.
TEST(StatusWindow, StartLeavesTheFocusOnTheOkButton) {
  Program p;
  p.Start();
  EXPECT_EQ(SimFocusedControl(), IDC_OK);
}

// Enter reaches the default push button, OK, even while it is hidden; and command 1002 ends
// the program however it comes.
TEST(StatusWindow, EnterWhileAModeTextShowsEndsTheProgram) {
  Program p;
  StartWatching(p);
  p.Copy("clip 0");
  p.Tick();
  ASSERT_TRUE(p.Shown());
  ASSERT_EQ(p.Text(), PAUSE_TEXT);
  ASSERT_EQ(p.ButtonsShown(), 0);
  ASSERT_TRUE(SimKeyEnter());
  EXPECT_TRUE(p.Ended());
  EXPECT_EQ(p.ExitCode(), 0);
}

TEST(StatusWindow, QuitMessagesEndTheProgramWithExitCodeZero) {
  const struct {
    const char* name;
    UINT message;
    WPARAM wParam;
  } quits[] = {
      {"command 1002 while the OK button is hidden", WM_COMMAND, IDC_OK},
      {"command 1002 with a notification code", WM_COMMAND, (1u << 16) | IDC_OK},
      {"WM_CLOSE", WM_CLOSE, 0},
      {"WM_DESTROY", WM_DESTROY, 0},
  };
  for (const auto& quit : quits) {
    SCOPED_TRACE(quit.name);
    Program p;
    StartWatching(p);
    ASSERT_EQ(p.ButtonsShown(), 0);
    ASSERT_TRUE(SimPostMessage(quit.message, quit.wParam, 0));
    EXPECT_TRUE(p.Ended());
    EXPECT_EQ(SimDialogResult(), 1);
    EXPECT_EQ(p.ExitCode(), 0);
  }
}

TEST(StatusWindow, OtherCommandsAndMessagesDoNothing) {
  const struct {
    const char* name;
    UINT message;
    WPARAM wParam;
  } ignored[] = {
      {"IDOK", WM_COMMAND, IDOK},
      {"an unknown command", WM_COMMAND, 1001},
      {"an unknown message", 0x0400, 0},
  };
  for (const auto& message : ignored) {
    SCOPED_TRACE(message.name);
    Program p;
    p.Start();
    int opens = p.Opens();
    ASSERT_TRUE(SimPostMessage(message.message, message.wParam, 0));
    EXPECT_FALSE(p.Ended());
    EXPECT_TRUE(p.Shown());
    EXPECT_EQ(g_tick, 2);
    EXPECT_EQ(p.Text(), START_TEXT);
    EXPECT_EQ(p.Opens(), opens);
  }
}

TEST(StatusWindow, EscWhileAStatusTextShowsEndsTheCountdownEarly) {
  Program p;
  p.Copy("hello");
  p.Start();
  ASSERT_TRUE(SimKeyEscape());
  EXPECT_FALSE(p.Shown());
  EXPECT_EQ(p.ButtonsShown(), 0);
  ExpectTick(p, {"the tick after Esc", false, true, WATCHING});
}

TEST(StatusTexts, EachOccasionShowsItsExactBytes) {
  const struct {
    const char* copied;  // nullptr: the start
    const std::string& text;
    size_t length;
    int buttons;
  } cases[] = {
      {nullptr, START_TEXT, 32, 0},
      {"clip 1", EXPAND_TEXT, 19, 0},  // expansion was on already: shown again all the same
      {"clip 0", PAUSE_TEXT, 31, 0},
      {"clip end", QUIT_TEXT, 22, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.copied ? c.copied : "start");
    Program p;
    if (c.copied) {
      StartWatching(p);
      p.Copy(c.copied);
      p.Tick();
    } else {
      p.Start();
    }
    EXPECT_TRUE(p.Shown());
    EXPECT_TRUE(SimWindowActive());
    EXPECT_EQ(p.Text(), c.text);
    EXPECT_EQ(p.Text().size(), c.length);
    EXPECT_EQ(p.ButtonsShown(), c.buttons);
  }
}

// ---- What the polls make of copied texts --------------------------------------------------

// What the clipboard holds at the start was copied before: it is seen, not expanded, with or
// without the clipboard's number; copied again once the program runs, it is expanded.
TEST(Polling, AnAddressOnTheClipboardAtStartStaysUntilItIsCopiedAgain) {
  for (bool told : {false, true}) {
    SCOPED_TRACE(told ? "sequence number told" : "no sequence number");
    Program p;
    SimClipboardTellSequence(told);
    p.Copy(ADDRESS);
    p.Start();
    p.Tick(5);
    EXPECT_EQ(p.Clipboard(), ADDRESS);
    EXPECT_EQ(std::string(g_lastText), ADDRESS);
    p.Copy(ADDRESS);
    p.Tick();
    EXPECT_EQ(p.Clipboard(), told ? ADDRESS_LIST : ADDRESS);
  }
}

// The list's first line holds the second range, but the list is the program's own: it stays.
TEST(Polling, ATextWithTwoRangesIsExpandedOnce) {
  Program p;
  StartWatching(p);
  p.Copy("a://b/10-12/img01-03.jpg");
  const char* list =
      "a://b/10-12/img01.jpg\r\na://b/10-12/img02.jpg\r\na://b/10-12/img03.jpg\r\n";
  const struct {
    const char* poll;
    int opens;  // a read, a write when a list is put on the clipboard, and the read of the
                // list that the program is told of
  } polls[] = {{"first", 3}, {"second", 1}, {"third", 1}, {"fourth", 1}};
  for (const auto& poll : polls) {
    SCOPED_TRACE(poll.poll);
    int opens = p.Opens();
    p.Tick();
    EXPECT_EQ(p.Clipboard(), list);
    EXPECT_EQ(p.Opens() - opens, poll.opens);
  }
}

TEST(Polling, AFailedWriteIsDoneAgainAtTheNextPoll) {
  Program p;
  StartWatching(p);
  p.Copy(ADDRESS);
  SimFailNextAlloc();  // no memory for the list's block
  p.Tick();
  EXPECT_EQ(p.Clipboard(), ADDRESS);
  p.Tick();
  EXPECT_EQ(p.Clipboard(), ADDRESS_LIST);
}

TEST(Polling, PauseModeLeavesAddressesAlone) {
  Program p;
  StartWatching(p);
  CopyControlWord(p, "clip 0");
  p.Copy(ADDRESS);
  p.Tick();
  EXPECT_EQ(p.Clipboard(), ADDRESS);
  EXPECT_EQ(SimClipboardOwner(), nullptr);  // read, and nothing written
  EXPECT_EQ(std::string(g_lastText), ADDRESS);
}

TEST(Polling, ATextCopiedAndReplacedDuringACountdownIsNeverSeen) {
  Program p;
  StartWatching(p);
  p.Copy("clip 0");
  p.Tick();  // T
  p.Copy("clip 1");
  p.Tick();  // T+1
  p.Copy("hello");
  p.Tick(2);  // T+2, then the poll at T+3
  EXPECT_EQ(g_mode, MODE_PAUSE);
  EXPECT_FALSE(p.Shown());
  EXPECT_EQ(std::string(g_lastText), "hello");
}

TEST(Polling, AnImageLeavesEverythingAloneAndTheSameTextAfterItIsNoLongerNew) {
  Program p;
  StartWatching(p);
  CopyControlWord(p, "clip 0");
  SimClipboardCopyImage();
  int opens = p.Opens();
  p.Tick();
  EXPECT_EQ(p.Opens(), opens);
  std::string text;
  EXPECT_FALSE(SimClipboardText(&text));
  EXPECT_EQ(std::string(g_lastText), "clip 0");

  p.Copy("clip 0");
  ExpectTick(p, {"the same word again", false, true, WATCHING});
}

TEST(Polling, TextsThatDifferOnlyAfterTheirFirst1014BytesAreTheSame) {
  const std::string head = "clip 0" + std::string(CLIP_READ_MAX - 6, 'a');
  Program p;
  StartWatching(p);
  CopyControlWord(p, head + "X");
  ASSERT_EQ(g_mode, MODE_PAUSE);
  p.Copy(head + "Y");
  ExpectTick(p, {"the second text", false, true, WATCHING});
}

TEST(Polling, AnEmptyTextAtTheFirstPollIsUnchanged) {
  Program p;
  p.Copy("");
  StartWatching(p);
  EXPECT_EQ(p.Opens(), 2);  // the start's read and the first poll's
  EXPECT_EQ(std::string(g_msgBuf), START_TEXT);  // no lower-cased copy was made over it
}

}  // namespace
