// The simulated desktop's dialog manager, held to what Windows documents of it: a wrong answer
// of the program can only fail a test where the double acts on it as Windows does. Its dialogs
// are built from the program's own template, compiled from res/quenlix.rc.
#include <gtest/gtest.h>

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
