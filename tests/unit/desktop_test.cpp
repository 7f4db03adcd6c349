// The simulated desktop's dialog manager, held to what Windows documents of it: a wrong answer
// of the program can only fail a test where the double acts on it as Windows does. Its dialogs
// are built from the program's own template, compiled from res/quenlix.rc.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "res/resource.h"
#include "tests/sim/sim_control.h"
#include "tests/support/program.h"

namespace {

const char CANCEL_TEXT[] = "\xB7\xAC\xDD\xBE\xD9";  // "ｷｬﾝｾﾙ" in code page 932

// A dialog procedure that shows its dialog on WM_INITDIALOG, answers every message with
// g_answer and keeps the last command it was sent.
INT_PTR g_answer;
WPARAM g_lastCommand;

INT_PTR CALLBACK Probe(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) ShowWindow(dialog, SW_SHOWNORMAL);
  if (message == WM_COMMAND) g_lastCommand = wParam;
  return g_answer;
}

class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgram();
    g_lastCommand = 0;
  }
  void TearDown() override { SimDesktopReset(); }
};

TEST_F(DesktopTest, InitDialogAnsweredTrueFocusesTheFirstTabStopFalseLeavesTheFocusAlone) {
  const struct {
    INT_PTR answer;
    int focus;
  } cases[] = {{TRUE, IDC_OK}, {FALSE, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    ResetProgram();
    g_answer = c.answer;
    ASSERT_NE(SimCreateDialogForTest(IDD_MAIN, Probe), nullptr);
    EXPECT_EQ(SimFocusedControl(), c.focus);
  }
}

TEST_F(DesktopTest, ASentMessageGetsTheDialogsMessageResultNotTheProceduresAnswer) {
  g_answer = TRUE;
  HWND dialog = SimCreateDialogForTest(IDD_MAIN, Probe);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(SendMessageA(dialog, WM_TIMER, 0, 0), 0);
  INT_PTR answer = FALSE;
  ASSERT_TRUE(SimDialogAnswer(WM_TIMER, &answer));
  EXPECT_EQ(answer, TRUE);
}

TEST_F(DesktopTest, TheStatusWindowIsBuiltFromItsTemplate) {
  g_answer = FALSE;  // no focus: Enter goes to the default push button
  EXPECT_EQ(SimCreateDialogForTest("NoSuchDialog", Probe), nullptr);
  ASSERT_NE(SimCreateDialogForTest("iddialog", Probe), nullptr);  // names match in any case
  const struct {
    int id;
    const char* text;
    bool pushButton;
  } controls[] = {{IDC_OK, "OK", true}, {IDC_TEXT, " ", false}, {IDCANCEL, CANCEL_TEXT, true}};
  for (const auto& control : controls) {
    SCOPED_TRACE(control.id);
    EXPECT_TRUE(SimControlShown(control.id));
    EXPECT_EQ(SimControlText(control.id), control.text);
    EXPECT_EQ(SimFocusControl(control.id), control.pushButton);
  }
  SimDesktopReset();
  ASSERT_NE(SimCreateDialogForTest(IDD_MAIN, Probe), nullptr);
  ASSERT_TRUE(SimKeyEnter());
  EXPECT_EQ(g_lastCommand, static_cast<WPARAM>(IDC_OK));
}

}  // namespace

// The clipboard, held to what Windows documents of its text formats: a text placed in one of
// CF_TEXT and CF_UNICODETEXT is offered in the other too, after the format placed, converted
// with the code page of CF_LOCALE, which a text placed without one takes from the keyboard
// layout active when the clipboard is closed.
TEST_F(DesktopTest, AClipboardTextIsOfferedInTheOtherTextFormatThroughTheLocalesCodePage) {
  constexpr LANGID JAPANESE = 0x0411;
  constexpr LANGID ENGLISH = 0x0409;
  // A, 〜 (not in code page 932), ～, 한, 😀 and é
  const std::u16string unicode = u"A\u301C\uFF5E\uD55C\U0001F600\u00E9";
  struct Case {
    const char* name;
    LANGID keyboard;
    bool placedAsUnicode;
    std::string text;         // CF_TEXT
    std::u16string pasted;    // CF_UNICODETEXT
  };
  const Case cases[] = {
      {"Unicode, Japanese keyboard: ? for what 932 lacks, é best-fits to e", JAPANESE, true,
       "A?\x81\x60???e", unicode},
      {"Unicode, English keyboard: code page 1252", ENGLISH, true, "A?~???\xE9", unicode},
      // 画像 in code page 932, read back as code page 1252: mojibake
      {"CF_TEXT alone, English keyboard", ENGLISH, false, "\x89\xE6\x91\x9C",
       u"\u2030\u00E6\u2018\u0153"},
      {"CF_TEXT alone, Japanese keyboard", JAPANESE, false, "\x89\xE6\x91\x9C", u"\u753B\u50CF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimClipboardReset();
    SimSetKeyboardLayout(c.keyboard);
    if (c.placedAsUnicode)
      SimClipboardCopyUnicode(c.pasted);
    else
      SimClipboardCopyText(c.text);
    const UINT placed = c.placedAsUnicode ? CF_UNICODETEXT : CF_TEXT;
    const UINT made = c.placedAsUnicode ? CF_TEXT : CF_UNICODETEXT;
    EXPECT_EQ(SimClipboardFormats(), (std::vector<UINT>{placed, made, CF_LOCALE}));
    std::string text;
    std::u16string pasted;
    LCID locale = 0;
    EXPECT_TRUE(SimClipboardText(&text));
    EXPECT_TRUE(SimClipboardUnicode(&pasted));
    EXPECT_TRUE(SimClipboardLocale(&locale));
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(pasted, c.pasted);
    EXPECT_EQ(locale, c.keyboard);
  }
}

// Registered formats as Windows documents them: ids from 0xC000 up, one id for a name in any
// case, 0 for a name no format can have, kept for the session.
TEST_F(DesktopTest, ARegisteredFormatKeepsItsIdForItsNameInAnyCase) {
  constexpr UINT REGISTERED_LOWEST = 0xC000;
  constexpr int ATOM_NAME_MAX = 255;
  const UINT exclude = RegisterClipboardFormatW(u"ExcludeClipboardContentFromMonitorProcessing");
  const UINT ignore = RegisterClipboardFormatW(u"Clipboard Viewer Ignore");
  EXPECT_GE(exclude, REGISTERED_LOWEST);
  EXPECT_GE(ignore, REGISTERED_LOWEST);
  EXPECT_NE(exclude, ignore);
  EXPECT_EQ(RegisterClipboardFormatW(u"EXCLUDECLIPBOARDCONTENTFROMMONITORPROCESSING"), exclude);
  EXPECT_EQ(RegisterClipboardFormatW(u"clipboard viewer ignore"), ignore);
  EXPECT_EQ(RegisterClipboardFormatW(u""), 0u);
  EXPECT_NE(RegisterClipboardFormatW(std::u16string(ATOM_NAME_MAX, u'n').c_str()), 0u);
  EXPECT_EQ(RegisterClipboardFormatW(std::u16string(ATOM_NAME_MAX + 1, u'n').c_str()), 0u);
  SimClipboardReset();
  EXPECT_EQ(RegisterClipboardFormatW(u"Clipboard Viewer Ignore"), ignore);
}

// Placed after the text, before the formats made of it, and fetched as placed; its block is
// one more of the clipboard's, which SimLiveBlocks counts as its one content.
TEST_F(DesktopTest, ATextCopiedWithARegisteredFormatOffersItInPlacementOrder) {
  const std::u16string name = u"CanIncludeInClipboardHistory";
  const std::string data("\0\0\0\0", 4);
  const UINT registered = RegisterClipboardFormatW(name.c_str());
  struct Case {
    bool unicode;
    std::vector<UINT> formats;
  };
  const Case cases[] = {
      {false, {CF_TEXT, registered, CF_UNICODETEXT, CF_LOCALE}},
      {true, {CF_UNICODETEXT, registered, CF_TEXT, CF_LOCALE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unicode);
    SimClipboardReset();
    if (c.unicode)
      SimClipboardCopyUnicodeWithFormat(u"a://b/img1-3.jpg", name, data);
    else
      SimClipboardCopyTextWithFormat("a://b/img1-3.jpg", name, data);
    ASSERT_TRUE(OpenClipboard(nullptr));
    std::vector<UINT> formats;
    for (UINT f = EnumClipboardFormats(0); f != 0; f = EnumClipboardFormats(f))
      formats.push_back(f);
    EXPECT_EQ(formats, c.formats);
    HANDLE block = GetClipboardData(registered);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(GlobalSize(block), data.size());
    EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(block)), data.size()), data);
    GlobalUnlock(block);
    CloseClipboard();
    std::string text;
    EXPECT_TRUE(SimClipboardText(&text));
    EXPECT_EQ(text, "a://b/img1-3.jpg");
    EXPECT_EQ(SimLiveBlocks(), 1);
  }
  SimClipboardReset();
  EXPECT_EQ(SimLiveBlocks(), 0);
}

// A refusal asked for one format waits for that format's hand-over, and refuses that one only.
TEST_F(DesktopTest, ARefusalOfOneFormatRefusesItsNextHandOverOnly) {
  static int writer;
  ASSERT_TRUE(OpenClipboard(reinterpret_cast<HWND>(&writer)));
  EmptyClipboard();
  SimFailSetData(CF_LOCALE);
  HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 1);
  HGLOBAL locale = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(LCID));
  EXPECT_EQ(SetClipboardData(CF_TEXT, text), text);
  EXPECT_EQ(SetClipboardData(CF_LOCALE, locale), nullptr);
  EXPECT_EQ(SetClipboardData(CF_LOCALE, locale), locale);
  CloseClipboard();
  // the formats placed, then the one made of them
  EXPECT_EQ(SimClipboardFormats(), (std::vector<UINT>{CF_TEXT, CF_LOCALE, CF_UNICODETEXT}));
  SimClipboardReset();
}

namespace {

// What a dialog procedure of the test's own was handed, in order: the messages a window of
// the program would handle, and the ids of the timers among them.
struct Heard {
  UINT message;
  WPARAM wParam;
};
std::vector<Heard> g_heard;
UINT_PTR g_writingTimer;  // a timer on whose message the dialog writes the clipboard

// Puts a one-byte text on the clipboard as its owner, as the program's write does.
void WriteClipboard(HWND owner) {
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 2);
  static_cast<char*>(GlobalLock(text))[0] = 'a';
  GlobalUnlock(text);
  EXPECT_EQ(SetClipboardData(CF_TEXT, text), text);
  CloseClipboard();
}

INT_PTR CALLBACK Listener(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_CLIPBOARDUPDATE || message == WM_TIMER) g_heard.push_back({message, wParam});
  if (message == WM_TIMER && wParam == g_writingTimer) WriteClipboard(dialog);
  if (message == WM_COMMAND) EndDialog(dialog, 0);
  return TRUE;
}

class ListenerTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    g_heard.clear();
    g_writingTimer = 0;
    dialog_ = SimCreateDialogForTest(IDD_MAIN, Listener);
    ASSERT_NE(dialog_, nullptr);
    ASSERT_TRUE(AddClipboardFormatListener(dialog_));
  }
  HWND dialog_ = nullptr;
};

constexpr Heard UPDATE = {WM_CLIPBOARDUPDATE, 0};

bool operator==(const Heard& a, const Heard& b) {
  return a.message == b.message && a.wParam == b.wParam;
}

}  // namespace

// One message for each change, whoever made it: each copy of another program, and each close
// of the clipboard on what its opener placed, the listener's own writes included. An open and
// close that changed nothing tells nobody, and a window that asks twice still listens once.
TEST_F(ListenerTest, EachChangeOfTheClipboardPostsOneUpdateToEachListenerOwnWritesIncluded) {
  static int otherWindow;
  ASSERT_TRUE(AddClipboardFormatListener(dialog_));
  EXPECT_EQ(SimClipboardListeners(), 1);
  const struct {
    const char* name;
    void (*change)(HWND dialog);
    size_t updates;
  } cases[] = {
      {"a text copied", [](HWND) { SimClipboardCopyText("a"); }, 1},
      {"a Unicode text copied", [](HWND) { SimClipboardCopyUnicode(u"a"); }, 1},
      {"an image copied", [](HWND) { SimClipboardCopyImage(); }, 1},
      {"a text offered without data", [](HWND) { SimClipboardOfferTextWithoutData(); }, 1},
      {"two copies", [](HWND) { SimClipboardCopyText("a"), SimClipboardCopyText("b"); }, 2},
      {"the listener's own write", [](HWND dialog) { WriteClipboard(dialog); }, 1},
      {"another window's write", [](HWND) { WriteClipboard(reinterpret_cast<HWND>(&otherWindow)); },
       1},
      {"an emptying", [](HWND dialog) { OpenClipboard(dialog), EmptyClipboard(), CloseClipboard(); },
       1},
      {"a read", [](HWND dialog) { OpenClipboard(dialog), CloseClipboard(); }, 0},
      {"a copy at the next open",
       [](HWND dialog) {
         SimClipboardCopyAtOpen(1, "a");
         OpenClipboard(dialog), CloseClipboard();
       },
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_heard.clear();
    c.change(dialog_);
    EXPECT_TRUE(g_heard.empty());  // posted: handled at the window's next turn
    SimAdvance(0);
    EXPECT_EQ(g_heard, std::vector<Heard>(c.updates, UPDATE));
  }
}

// Windows makes up WM_TIMER only when no posted message waits: an update posted while a timer's
// message is handled comes before another timer due at the same moment.
TEST_F(ListenerTest, UpdatesComeBeforeTimersDueAtTheSameMoment) {
  constexpr UINT_PTR FIRST = 1, SECOND = 2;
  constexpr UINT PERIOD = 100;
  g_writingTimer = FIRST;
  ASSERT_TRUE(SetTimer(dialog_, FIRST, PERIOD, nullptr));
  ASSERT_TRUE(SetTimer(dialog_, SECOND, PERIOD, nullptr));
  SimClipboardCopyText("a");
  SimAdvance(PERIOD);
  const std::vector<Heard> expected = {UPDATE, {WM_TIMER, FIRST}, UPDATE, {WM_TIMER, SECOND}};
  EXPECT_EQ(g_heard, expected);
}

TEST_F(ListenerTest, ADestroyedWindowListensNoMore) {
  ASSERT_TRUE(SimPostMessage(WM_COMMAND, IDOK, 0));
  EXPECT_EQ(SimDialog(), nullptr);
  EXPECT_EQ(SimClipboardListeners(), 0);
  g_heard.clear();
  SimClipboardCopyText("a");
  SimAdvance(0);
  EXPECT_TRUE(g_heard.empty());
}

// ---- Named mutexes ---------------------------------------------------------------------

namespace {

const std::u16string MUTEX_NAME = u"Local\\DesktopTest";
constexpr int OTHER_SESSION = 1;
DWORD g_entryError;  // what GetLastError told the entry after its CreateMutexW
bool g_destroyed;    // whether the entry's dialog heard WM_DESTROY

INT_PTR CALLBACK EndsOnCommand(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_COMMAND) EndDialog(dialog, 0);
  if (message == WM_DESTROY) g_destroyed = true;
  return TRUE;
}

// A program that makes or opens the mutex, keeps its handle open and waits in its dialog.
int MutexEntry() {
  CreateMutexW(nullptr, FALSE, MUTEX_NAME.c_str());
  g_entryError = GetLastError();
  DialogBoxParamW(nullptr, WIDE_TEXT(IDD_MAIN), nullptr, EndsOnCommand, 0);
  return 0;
}

}  // namespace

TEST_F(DesktopTest, AMutexNameExistsWhileAHandleToItIsOpen) {
  HANDLE first = CreateMutexW(nullptr, FALSE, MUTEX_NAME.c_str());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetLastError(), 0u);
  HANDLE second = CreateMutexW(nullptr, FALSE, MUTEX_NAME.c_str());
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_TRUE(CloseHandle(first));
  EXPECT_TRUE(SimMutexExists(MUTEX_NAME, 0));
  EXPECT_TRUE(CloseHandle(second));
  EXPECT_FALSE(SimMutexExists(MUTEX_NAME, 0));
  EXPECT_FALSE(CloseHandle(second));
  CreateMutexW(nullptr, FALSE, MUTEX_NAME.c_str());
  EXPECT_EQ(GetLastError(), 0u);
}

// A name is the session's: another process's handle in the same session makes it exist; one
// in another session does not.
TEST_F(DesktopTest, AMutexNameIsKeptPerSessionAndTheLastErrorPerThread) {
  const struct {
    int heldIn;
    int startedIn;
    DWORD error;
  } cases[] = {{0, 0, ERROR_ALREADY_EXISTS},
               {0, OTHER_SESSION, 0},
               {OTHER_SESSION, OTHER_SESSION, ERROR_ALREADY_EXISTS},
               {OTHER_SESSION, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.heldIn << " " << c.startedIn);
    ResetProgram();
    SimHoldMutex(MUTEX_NAME, c.heldIn, true);
    CreateMutexW(nullptr, FALSE, u"Local\\TheTestsOwn");  // the test's thread: no error
    SimSetSession(c.startedIn);
    SimStartProgram(MutexEntry);
    EXPECT_EQ(g_entryError, c.error);
    EXPECT_EQ(GetLastError(), 0u);
  }
}

// However the program ends, its handles close with it; a test's own hold outlives it.
TEST_F(DesktopTest, AProgramsMutexGoesWhenItEnds) {
  const struct {
    const char* name;
    void (*end)();
  } cases[] = {{"it ends itself", [] { SimPostMessage(WM_COMMAND, IDOK, 0); }}, {"stopped", SimStopProgram}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetProgram();
    SimStartProgram(MutexEntry);
    EXPECT_EQ(g_entryError, 0u);
    EXPECT_TRUE(SimMutexExists(MUTEX_NAME, 0));
    c.end();
    EXPECT_TRUE(SimProgramEnded());
    EXPECT_FALSE(SimMutexExists(MUTEX_NAME, 0));
  }
  SimHoldMutex(MUTEX_NAME, 0, true);
  SimStartProgram(MutexEntry);
  SimStopProgram();
  EXPECT_TRUE(SimMutexExists(MUTEX_NAME, 0));
  SimHoldMutex(MUTEX_NAME, 0, false);
  EXPECT_FALSE(SimMutexExists(MUTEX_NAME, 0));
}

// Ended from outside, a program hears nothing and runs no more of its code, yet its window,
// timers, listening and handles go with it.
TEST_F(DesktopTest, AProgramEndedFromOutsideHearsNothingAndLeavesNothing) {
  constexpr int END_TASK_EXIT_CODE = 1;  // what Task Manager ends a task with
  g_destroyed = false;
  SimStartProgram(MutexEntry);
  HWND dialog = SimDialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(SetTimer(dialog, 1, 100, nullptr));
  ASSERT_TRUE(AddClipboardFormatListener(dialog));
  SimEndTask();
  EXPECT_TRUE(SimProgramEnded());
  EXPECT_EQ(SimExitCode(), END_TASK_EXIT_CODE);
  EXPECT_FALSE(g_destroyed);
  EXPECT_EQ(SimDialog(), nullptr);
  EXPECT_FALSE(SimTimerArmed(dialog, 1, nullptr));
  EXPECT_EQ(SimClipboardListeners(), 0);
  EXPECT_FALSE(SimMutexExists(MUTEX_NAME, 0));
}

// ---- Processes ---------------------------------------------------------------------------

namespace {

// Two processes of the test's own, each with a dialog whose one timer has a period of its own;
// each notes which process was handed a WM_TIMER, and when.
struct Tick {
  int process;
  DWORD when;
  bool operator==(const Tick& other) const {
    return process == other.process && when == other.when;
  }
};
std::vector<Tick> g_ticks;
constexpr UINT FIRST_PERIOD = 300, SECOND_PERIOD = 200;

template <int PROCESS, UINT PERIOD>
INT_PTR CALLBACK TimedDialog(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) SetTimer(dialog, 1, PERIOD, nullptr);
  if (message == WM_TIMER) g_ticks.push_back({PROCESS, SimNow()});
  return TRUE;
}

template <int PROCESS, UINT PERIOD>
int TimedEntry() {
  return static_cast<int>(
      DialogBoxParamW(nullptr, WIDE_TEXT(IDD_MAIN), nullptr, TimedDialog<PROCESS, PERIOD>, 0));
}

}  // namespace

TEST_F(DesktopTest, TwoProcessesEachHaveADialogAndGetTheirTimersInTimeOrder) {
  g_ticks.clear();
  SimStartProgram(TimedEntry<0, FIRST_PERIOD>);
  const int second = SimStartProcess(TimedEntry<1, SECOND_PERIOD>);
  ASSERT_EQ(second, 1);
  HWND firstDialog = SimDialog();
  SimSelectProcess(second);
  HWND secondDialog = SimDialog();
  ASSERT_NE(firstDialog, nullptr);
  ASSERT_NE(secondDialog, nullptr);
  EXPECT_NE(firstDialog, secondDialog);
  SimAdvance(600);
  // at 600 both fall due: the one armed first goes first
  const std::vector<Tick> expected = {{1, 200}, {0, 300}, {1, 400}, {0, 600}, {1, 600}};
  EXPECT_EQ(g_ticks, expected);
  SimStopProgram();  // the second's window only
  EXPECT_TRUE(SimProgramEnded());
  SimSelectProcess(0);
  EXPECT_FALSE(SimProgramEnded());
  EXPECT_EQ(SimDialog(), firstDialog);
}

// The program itself, restarted or run twice over: each process starts from its load-time
// globals, so what a fresh start shows, whatever the other run did meanwhile, and the
// clipboard, its number and the registered formats outlive a run.
TEST_F(DesktopTest, ARestartedProgramStartsAfreshOnTheSameClipboard) {
  constexpr int TICKS = 10;
  Program p;
  SimClipboardTellSequence(true);
  const UINT format = RegisterClipboardFormatW(u"DesktopTest");
  SimClipboardCopyText("x");
  p.Start();
  const auto seen = [&p] { return std::make_pair(p.Shown(), p.Text()); };
  const auto fresh = seen();
  p.Tick(TICKS);
  const auto later = seen();
  ASSERT_NE(later, fresh);  // else the test shows nothing
  const DWORD sequence = GetClipboardSequenceNumber();
  p.Restart();
  EXPECT_FALSE(p.Ended());
  EXPECT_EQ(seen(), fresh);
  EXPECT_EQ(p.Clipboard(), "x");
  EXPECT_EQ(GetClipboardSequenceNumber(), sequence);
  EXPECT_EQ(RegisterClipboardFormatW(u"DesktopTest"), format);
  EXPECT_TRUE(SimMutexExists(u"Local\\Quenlix.Running", 0));
  p.Tick(TICKS);
  EXPECT_EQ(seen(), later);
  // and a second run beside it, in a session of its own
  SimSetSession(OTHER_SESSION);
  const int another = p.StartAnother();
  ASSERT_NE(another, NO_PROCESS);
  SimSelectProcess(another);
  EXPECT_EQ(seen(), fresh);
  SimSelectProcess(0);
  EXPECT_TRUE(p.Ended());
}
