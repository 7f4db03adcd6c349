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

// Each process has its dialog; the calls act on the calling process's.
struct Dialog {
  WindowRecord dialog;
  WindowRecord controls[TEMPLATE_CONTROLS_MAX];
  int controlCount;
  bool live;
  DLGPROC dialogProc;
  bool ending;
  INT_PTR endResult;
  int showCalls;
  WindowRecord* focus;  // the control with the keyboard focus, or nullptr
  Answer answers[ANSWERED_MESSAGES_MAX];  // the latest answer to each message, since creation
  int answerCount;
};

Dialog g_dialogs[PROCESSES_MAX];

Dialog& Own() { return g_dialogs[ProcessCalling()]; }

WindowRecord* FindWindow(HWND window) {
  if (!Own().live) return nullptr;
  if (window == &Own().dialog) return &Own().dialog;
  for (int i = 0; i < Own().controlCount; ++i)
    if (window == &Own().controls[i]) return &Own().controls[i];
  return nullptr;
}

WindowRecord* FindControl(int id) {
  if (!Own().live) return nullptr;
  for (int i = 0; i < Own().controlCount; ++i)
    if (Own().controls[i].id == id) return &Own().controls[i];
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
  for (int i = 0; i < Own().controlCount; ++i) {
    WindowRecord* control = &Own().controls[i];
    if (control->shown && Enabled(control) && (control->style & WS_TABSTOP)) return control;
  }
  return nullptr;
}

// Hands a message to the dialog procedure. Its answer is all that the dialog manager learns
// of how the message was handled, so it is noted for the tests to read.
INT_PTR Deliver(UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR answer = Own().dialogProc(&Own().dialog, message, wParam, lParam);
  int i = 0;
  while (i < Own().answerCount && Own().answers[i].message != message) ++i;
  if (i == Own().answerCount) {
    if (i == ANSWERED_MESSAGES_MAX) return answer;  // more kinds than the table holds
    ++Own().answerCount;
  }
  Own().answers[i] = Answer{message, answer};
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
  if (Own().live || !DialogTemplateLoad(templateName, &source)) return nullptr;
  Own().dialog = WindowRecord{0, 0, 0, false, false, u""};  // not visible until shown
  Own().controlCount = source.count;
  for (int i = 0; i < Own().controlCount; ++i) {
    const ControlTemplate& item = source.controls[i];
    Own().controls[i] = WindowRecord{item.id, item.classAtom, item.style,
                                 (item.style & WS_VISIBLE) != 0, false, item.text};
  }
  Own().live = true;
  Own().dialogProc = proc;
  Own().ending = false;
  Own().endResult = 0;
  Own().showCalls = 0;
  Own().focus = nullptr;
  Own().answerCount = 0;
  // TRUE asks the dialog manager to give the focus to the control offered in wParam; FALSE
  // leaves the focus alone.
  WindowRecord* offered = FirstTabStop();
  if (Deliver(WM_INITDIALOG, reinterpret_cast<WPARAM>(offered), init)) Own().focus = offered;
  return &Own().dialog;
}

HWND DialogLive() { return Own().live ? &Own().dialog : nullptr; }

bool DialogEnding() { return Own().live && Own().ending; }

INT_PTR DialogResult() { return Own().endResult; }

void DialogDestroy() {
  if (!Own().live) return;
  Deliver(WM_DESTROY, 0, 0);  // the window still lives while it hears of its end
  DialogForget();
}

void DialogForget() {
  TimersKillWindow(&Own().dialog);
  MessagesDrop(&Own().dialog);
  ListenerRemove(&Own().dialog);
  Own().live = false;
  Own().dialog.shown = false;
  Own().dialog.active = false;
}

void DialogDispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (Own().live && window == &Own().dialog) Deliver(message, wParam, lParam);
}

// ---- Win32 -------------------------------------------------------------------------------

BOOL EndDialog(HWND window, INT_PTR result) {
  if (!Own().live || window != &Own().dialog) return FALSE;
  Own().ending = true;
  Own().endResult = result;
  return TRUE;
}

HWND GetDlgItem(HWND window, int id) {
  if (!Own().live || window != &Own().dialog) return nullptr;
  return FindControl(id);
}

// Returns whether the window was visible before, as the real call does.
BOOL ShowWindow(HWND window, int command) {
  WindowRecord* target = FindWindow(window);
  if (!target) return FALSE;
  BOOL wasShown = target->shown;
  if (command == SW_SHOWNORMAL) {
    target->shown = true;
    if (target == &Own().dialog) {
      target->active = true;
      ++Own().showCalls;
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
  if (!Own().live || window != &Own().dialog) return 0;
  Deliver(message, wParam, lParam);
  return MSG_RESULT_UNSET;
}

// ---- Tests' side -------------------------------------------------------------------------

bool SimClick(int id) {
  WindowRecord* button = FindControl(id);
  if (!button || !IsPushButton(button) || !Enabled(button) || !button->shown || !Own().dialog.shown)
    return false;
  Own().focus = button;  // a click leaves the focus on the button
  return PostButtonCommand(button);
}

bool SimFocusControl(int id) {
  WindowRecord* button = FindControl(id);
  if (!button || !IsPushButton(button) || !Enabled(button) || !button->shown ||
      !Own().dialog.active)
    return false;
  Own().focus = button;
  return true;
}

// The dialog manager turns Esc into IDCANCEL, whether or not a cancel button shows.
bool SimKeyEscape() {
  if (!Own().live || !Own().dialog.active) return false;
  WindowRecord* cancel = FindControl(IDCANCEL);
  return SimPostMessage(WM_COMMAND, IDCANCEL, reinterpret_cast<LPARAM>(cancel));
}

// Enter presses the focused push button while it shows, else the default push button, shown
// or not, else IDOK.
bool SimKeyEnter() {
  if (!Own().live || !Own().dialog.active) return false;
  if (Own().focus && Own().focus->shown && IsPushButton(Own().focus)) return PostButtonCommand(Own().focus);
  for (int i = 0; i < Own().controlCount; ++i)
    if (IsDefaultPushButton(&Own().controls[i])) return PostButtonCommand(&Own().controls[i]);
  return SimPostMessage(WM_COMMAND, IDOK, 0);
}

HWND SimDialog() { return DialogLive(); }
bool SimWindowShown() { return Own().live && Own().dialog.shown; }
bool SimWindowActive() { return Own().live && Own().dialog.active; }
int SimWindowShowCalls() { return Own().showCalls; }
INT_PTR SimDialogResult() { return Own().endResult; }

int SimFocusedControl() { return Own().live && Own().focus ? Own().focus->id : 0; }

bool SimDialogAnswer(UINT message, INT_PTR* answer) {
  for (int i = 0; i < Own().answerCount; ++i) {
    if (Own().answers[i].message != message) continue;
    *answer = Own().answers[i].answer;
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
