// What the simulated desktop's dialog, timers and program thread share between their files.
// Neither the program nor the tests include this: they see platform/win32.h and sim_control.h.
#pragma once

#include <string>

#include "platform/win32.h"

// ---- The module's resources (resources.cpp) ----------------------------------------------
// The program's resource file, compiled from its .rc at build time and linked in
// (module_resources.cpp, written by embed_resources.cmake).
extern const unsigned char MODULE_RESOURCES[];
extern const DWORD MODULE_RESOURCES_SIZE;

constexpr int TEMPLATE_CONTROLS_MAX = 8;
struct ControlTemplate {
  int id;
  WORD classAtom;  // one of the dialog manager's own classes; 0 for a class given by name
  DWORD style;
  std::u16string text;  // empty when the title is a resource number
};
struct DialogTemplate {
  int count;
  ControlTemplate controls[TEMPLATE_CONTROLS_MAX];  // in template order
};
// Reads the dialog template of that name (in any case, as FindResource matches it). False
// when there is none, or it is no well-formed DLGTEMPLATEEX of at most TEMPLATE_CONTROLS_MAX
// controls.
bool DialogTemplateLoad(LPCWSTR name, DialogTemplate* out);

// ---- The dialog (dialog.cpp) ------------------------------------------------------------
// Creates the dialog from the module's template of that name and sends it WM_INITDIALOG.
// Returns nullptr when there is no such template or a dialog already lives: the desktop holds
// one at a time.
HWND DialogCreate(LPCWSTR templateName, DLGPROC proc, LPARAM init);
// The live dialog, or nullptr.
HWND DialogLive();
// Whether EndDialog was called on the live dialog, and with which result.
bool DialogEnding();
INT_PTR DialogResult();
// Destroys the live dialog: delivers WM_DESTROY, then forgets it.
void DialogDestroy();
// Drops the live dialog without a message, with its timers, its posted messages and its place
// among the clipboard's listeners (between tests, and when its process is ended from outside).
void DialogForget();
// Hands a message to the dialog procedure when window is the live dialog; a message for any
// other window goes nowhere.
void DialogDispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Timers and the clock (timer.cpp) ----------------------------------------------------
// Takes the process's earliest timer due at or before until: moves the clock to its due time,
// arms it for its next period and returns its window and id. False when none is due.
bool TimerTakeDue(int process, DWORD until, HWND* window, UINT_PTR* id);
// Which process's timer falls due first at or before until, and when; false when none does.
bool TimerEarliest(DWORD until, int* process, DWORD* due);
void TimersKillWindow(HWND window);
void TimersReset();  // no timers, clock at 0
void ClockAdvanceTo(DWORD when);  // never backwards

// ---- Posted messages (messages.cpp) -----------------------------------------------------
struct PostedMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
// Queues a message for window; false for no window.
bool MessagePost(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Takes the oldest message queued for window; false when none waits.
bool MessageTake(HWND window, PostedMessage* out);
bool MessageWaiting(HWND window);
void MessagesDrop(HWND window);  // the window is gone: so are its messages
void MessagesReset();

// ---- Clipboard listeners (clipboard_listeners.cpp) ---------------------------------------
// The clipboard's content changed: posts WM_CLIPBOARDUPDATE to every listener.
void ListenersTellChange();
void ListenerRemove(HWND window);
void ListenersReset();

// ---- Processes (program.cpp), their modules (modules.cpp), their handles (named_objects.cpp)
constexpr int PROCESSES_MAX = 8;
// The process whose thread calls; on the test's own thread, the process the test speaks of.
int ProcessCalling();
// The desktop session that a process runs in.
int ProcessSession(int process);
// Closes every handle the process holds, as its end does.
void HandlesCloseProcess(int process);
void HandlesReset();  // every handle closed, none held by a test
// Loads a copy of the module of its own, with globals of its own, and finds its start-up
// routine; nullptr when it cannot.
void* ModuleLoad(const char* path, int (**startup)());
void ModuleUnload(void* module);

// ---- Locales and languages (locale.cpp) --------------------------------------------------
// The ANSI code page of a locale; the system's for one the desktop does not know.
UINT LocaleCodePage(LCID locale);
// The locale of the active keyboard layout.
LCID KeyboardLocale();
// The user's UI language and the keyboard layout back to Japanese.
void LocalesReset();

// ---- Conversions (narrow.cpp) ------------------------------------------------------------
// Text in codePage as Windows makes it for a program that did not ask for exact conversion:
// what the code page lacks becomes a best-fit look-alike or the default character.
std::string NarrowAsWindows(UINT codePage, const std::u16string& text);
