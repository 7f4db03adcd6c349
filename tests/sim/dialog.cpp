// The dialog and its controls: built from the module's template as the dialog manager builds
// them, shown and hidden, given texts, and clicked or keyed by the user. One dialog lives at a
// time; a handle that is not the live dialog or one of its controls is refused, never
// followed. Where the program relies on the dialog manager, it acts as Windows documents:
// on the procedure's answer to WM_INITDIALOG, and on the controls' styles.
#include <string>

#include "tests/sim/desktop.h"
#include "tests/sim/sim_control.h"

struct WindowRecord {
  int id;
  WORD classAtom;  // controls only
  DWORD style;     // controls only, as the template gives it
  bool shown;      // its own visibility flag, whatever its parent's
  bool active;     // the dialog only
  std::u16string text;
};

namespace {

// The styles and the class that the dialog manager acts on.
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD BS_TYPEMASK = 0x0000000F;
constexpr DWORD BS_PUSHBUTTON = 0x00000000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x00000001;
constexpr WORD BUTTON_CLASS = 0x0080;

constexpr int ANSWERED_MESSAGES_MAX = 8;

struct Answer {
  UINT message;
  INT_PTR answer;
};

WindowRecord g_dialog;
WindowRecord g_controls[TEMPLATE_CONTROLS_MAX];
int g_controlCount;
bool g_live;
DLGPROC g_dialogProc;
bool g_ending;
INT_PTR g_endResult;
int g_showCalls;
WindowRecord* g_focus;  // the control with the keyboard focus, or nullptr
Answer g_answers[ANSWERED_MESSAGES_MAX];  // the latest answer to each message, since creation
int g_answerCount;

WindowRecord* FindWindow(HWND window) {
  if (!g_live) return nullptr;
  if (window == &g_dialog) return &g_dialog;
  for (int i = 0; i < g_controlCount; ++i)
    if (window == &g_controls[i]) return &g_controls[i];
  return nullptr;
}

WindowRecord* FindControl(int id) {
  if (!g_live) return nullptr;
  for (int i = 0; i < g_controlCount; ++i)
    if (g_controls[i].id == id) return &g_controls[i];
  return nullptr;
}

DWORD ButtonType(const WindowRecord* control) { return control->style & BS_TYPEMASK; }

bool IsPushButton(const WindowRecord* control) {
  return control->classAtom == BUTTON_CLASS &&
         (ButtonType(control) == BS_PUSHBUTTON || ButtonType(control) == BS_DEFPUSHBUTTON);
}

bool IsDefaultPushButton(const WindowRecord* control) {
  return control->classAtom == BUTTON_CLASS && ButtonType(control) == BS_DEFPUSHBUTTON;
}

bool Enabled(const WindowRecord* control) { return !(control->style & WS_DISABLED); }

// The control that WM_INITDIALOG offers the focus to: the first in template order that
// shows, is enabled and is a tab stop.
WindowRecord* FirstTabStop() {
  for (int i = 0; i < g_controlCount; ++i) {
    WindowRecord* control = &g_controls[i];
    if (control->shown && Enabled(control) && (control->style & WS_TABSTOP)) return control;
  }
  return nullptr;
}

// Hands a message to the dialog procedure. Its answer is all that the dialog manager learns
// of how the message was handled, so it is noted for the tests to read.
INT_PTR Deliver(UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR answer = g_dialogProc(&g_dialog, message, wParam, lParam);
  int i = 0;
  while (i < g_answerCount && g_answers[i].message != message) ++i;
  if (i == g_answerCount) {
    if (i == ANSWERED_MESSAGES_MAX) return answer;  // more kinds than the table holds
    ++g_answerCount;
  }
  g_answers[i] = Answer{message, answer};
  return answer;
}

// The command a push button sends its dialog: the id in the low word, BN_CLICKED (0) in the
// high word, the button's handle in lParam.
bool PostButtonCommand(WindowRecord* button) {
  return SimPostMessage(WM_COMMAND, static_cast<WPARAM>(button->id) & 0xFFFF,
                        reinterpret_cast<LPARAM>(button));
}

}  // namespace

// ---- The desktop's side ------------------------------------------------------------------

HWND DialogCreate(LPCWSTR templateName, DLGPROC proc, LPARAM init) {
  DialogTemplate source;
  if (g_live || !DialogTemplateLoad(templateName, &source)) return nullptr;
  g_dialog = WindowRecord{0, 0, 0, false, false, u""};  // not visible until shown
  g_controlCount = source.count;
  for (int i = 0; i < g_controlCount; ++i) {
    const ControlTemplate& item = source.controls[i];
    g_controls[i] = WindowRecord{item.id, item.classAtom, item.style,
                                 (item.style & WS_VISIBLE) != 0, false, item.text};
  }
  g_live = true;
  g_dialogProc = proc;
  g_ending = false;
  g_endResult = 0;
  g_showCalls = 0;
  g_focus = nullptr;
  g_answerCount = 0;
  // TRUE asks the dialog manager to give the focus to the control offered in wParam; FALSE
  // leaves the focus alone.
  WindowRecord* offered = FirstTabStop();
  if (Deliver(WM_INITDIALOG, reinterpret_cast<WPARAM>(offered), init)) g_focus = offered;
  return &g_dialog;
}

HWND DialogLive() { return g_live ? &g_dialog : nullptr; }

bool DialogEnding() { return g_live && g_ending; }

INT_PTR DialogResult() { return g_endResult; }

void DialogDestroy() {
  if (!g_live) return;
  Deliver(WM_DESTROY, 0, 0);  // the window still lives while it hears of its end
  DialogForget();
}

void DialogForget() {
  TimersKillWindow(&g_dialog);
  MessagesDrop(&g_dialog);
  ListenerRemove(&g_dialog);
  g_live = false;
  g_dialog.shown = false;
  g_dialog.active = false;
}

void DialogDispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_live && window == &g_dialog) Deliver(message, wParam, lParam);
}

// ---- Win32 -------------------------------------------------------------------------------

BOOL EndDialog(HWND window, INT_PTR result) {
  if (!g_live || window != &g_dialog) return FALSE;
  g_ending = true;
  g_endResult = result;
  return TRUE;
}

HWND GetDlgItem(HWND window, int id) {
  if (!g_live || window != &g_dialog) return nullptr;
  return FindControl(id);
}

// Returns whether the window was visible before, as the real call does.
BOOL ShowWindow(HWND window, int command) {
  WindowRecord* target = FindWindow(window);
  if (!target) return FALSE;
  BOOL wasShown = target->shown;
  if (command == SW_SHOWNORMAL) {
    target->shown = true;
    if (target == &g_dialog) {
      target->active = true;
      ++g_showCalls;
    }
  } else if (command == SW_HIDE) {
    target->shown = false;
    target->active = false;
  }
  return wasShown;
}

BOOL SetDlgItemTextW(HWND window, int id, LPCWSTR text) {
  WindowRecord* control = GetDlgItem(window, id);
  if (!control) return FALSE;
  control->text = text;
  return TRUE;
}

// A dialog procedure's BOOL answer only tells the dialog manager whether to run its default
// handling; the sender gets the dialog's DWLP_MSGRESULT, which only SetWindowLongPtr sets and
// the program never calls, so 0. (The few messages whose result is the answer itself, such as
// WM_INITDIALOG, are never sent by the program.)
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  constexpr LRESULT MSG_RESULT_UNSET = 0;
  if (!g_live || window != &g_dialog) return 0;
  Deliver(message, wParam, lParam);
  return MSG_RESULT_UNSET;
}

// ---- Tests' side -------------------------------------------------------------------------

bool SimClick(int id) {
  WindowRecord* button = FindControl(id);
  if (!button || !IsPushButton(button) || !Enabled(button) || !button->shown || !g_dialog.shown)
    return false;
  g_focus = button;  // a click leaves the focus on the button
  return PostButtonCommand(button);
}

bool SimFocusControl(int id) {
  WindowRecord* button = FindControl(id);
  if (!button || !IsPushButton(button) || !Enabled(button) || !button->shown ||
      !g_dialog.active)
    return false;
  g_focus = button;
  return true;
}

// The dialog manager turns Esc into IDCANCEL, whether or not a cancel button shows.
bool SimKeyEscape() {
  if (!g_live || !g_dialog.active) return false;
  WindowRecord* cancel = FindControl(IDCANCEL);
  return SimPostMessage(WM_COMMAND, IDCANCEL, reinterpret_cast<LPARAM>(cancel));
}

// Enter presses the focused push button while it shows, else the default push button, shown
// or not, else IDOK.
bool SimKeyEnter() {
  if (!g_live || !g_dialog.active) return false;
  if (g_focus && g_focus->shown && IsPushButton(g_focus)) return PostButtonCommand(g_focus);
  for (int i = 0; i < g_controlCount; ++i)
    if (IsDefaultPushButton(&g_controls[i])) return PostButtonCommand(&g_controls[i]);
  return SimPostMessage(WM_COMMAND, IDOK, 0);
}

HWND SimDialog() { return DialogLive(); }
bool SimWindowShown() { return g_live && g_dialog.shown; }
bool SimWindowActive() { return g_live && g_dialog.active; }
int SimWindowShowCalls() { return g_showCalls; }
INT_PTR SimDialogResult() { return g_endResult; }

int SimFocusedControl() { return g_live && g_focus ? g_focus->id : 0; }

bool SimDialogAnswer(UINT message, INT_PTR* answer) {
  for (int i = 0; i < g_answerCount; ++i) {
    if (g_answers[i].message != message) continue;
    *answer = g_answers[i].answer;
    return true;
  }
  return false;
}

bool SimControlShown(int id) {
  const WindowRecord* control = FindControl(id);
  return control && control->shown;
}

std::u16string SimControlTextW(int id) {
  const WindowRecord* control = FindControl(id);
  return control ? control->text : std::u16string();
}

std::string SimControlText(int id) { return NarrowAsWindows(CP_ACP, SimControlTextW(id)); }
