// How a test (or a tool built on the simulated desktop) steers it: what the "system" reports
// and what "other programs" do to the clipboard. The program's own sources never include this.
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

// Code page services, locales and languages.
void SimSetAnsiCodePage(UINT codePage);  // what GetACP reports from now on (start: the locale's)
// The user's UI language and the active keyboard layout, whose locale the clipboard takes for
// a text placed without CF_LOCALE; both Japanese (0x0411) after SimDesktopReset.
void SimSetUiLanguage(LANGID language);
void SimSetKeyboardLayout(LANGID language);

// Clipboard, as other programs use it. Every call here leaves the clipboard closed unless
// it says otherwise.
void SimClipboardReset();  // empty, closed, no owner, no failures; registered names stay
void SimClipboardCopyText(const std::string& bytes);  // another program copies a text
// Another program copies a text just before the nth OpenClipboard from now that finds the
// clipboard free, as if it got there first: with nth 2, between a poll's read and its write.
void SimClipboardCopyAtOpen(int nth, const std::string& bytes);
// Another program copies a text just after the nth CloseClipboard from now, as if it had
// waited for the clipboard to be free: with nth 2, right after a poll's write.
void SimClipboardCopyAtClose(int nth, const std::string& bytes);
void SimClipboardEmptyByOther();  // another program opens, empties and closes the clipboard
// Another program copies bytes without a terminator: its block ends with the last of them.
void SimClipboardCopyUnterminated(const std::string& bytes);
// Another program copies a text as Unicode programs do: CF_UNICODETEXT alone, and the
// clipboard makes CF_TEXT and CF_LOCALE of it when it is closed.
void SimClipboardCopyUnicode(const std::u16string& text);
// Another program places a CF_UNICODETEXT block of exactly these bytes, terminated or not,
// of an odd size or not.
void SimClipboardCopyUnicodeBlock(const std::string& block);
// Another program copies a text as SimClipboardCopyText and SimClipboardCopyUnicode do, and
// places after it the registered format named formatName (registered as
// RegisterClipboardFormatW does; none for an empty name) holding exactly the bytes of data,
// as a password manager marks a secret.
void SimClipboardCopyTextWithFormat(const std::string& bytes, const std::u16string& formatName,
                                    const std::string& data);
void SimClipboardCopyUnicodeWithFormat(const std::u16string& text,
                                       const std::u16string& formatName,
                                       const std::string& data);
void SimClipboardCopyImage();                         // another program copies an image
void SimClipboardOfferTextWithoutData();              // CF_TEXT offered, no data behind it
void SimClipboardHoldOpen(bool held);                 // another program holds it open
bool SimClipboardText(std::string* bytes);            // the CF_TEXT bytes, if there is a text
bool SimClipboardUnicode(std::u16string* text);       // what a Unicode program pastes
bool SimClipboardLocale(LCID* locale);                // CF_LOCALE, if there is a text
// The formats in the order that EnumClipboardFormats gives them.
std::vector<UINT> SimClipboardFormats();
HWND SimClipboardOwner();
bool SimClipboardIsOpen();
int SimClipboardOpenCount();  // successful OpenClipboard calls since the last reset
int SimClipboardFormatQueries();  // IsClipboardFormatAvailable calls since the last reset
int SimInvalidateCount();     // InvalidateRect calls since the last reset
// Whether GetClipboardSequenceNumber tells the clipboard's sequence number, which changes with
// every change of its content and every emptying, or 0, as it does after a reset.
void SimClipboardTellSequence(bool told);

// Windows listening through AddClipboardFormatListener; each change of the clipboard's content
// (a close on what was placed or emptied since the open, or another program's copy above) posts
// WM_CLIPBOARDUPDATE to each.
int SimClipboardListeners();

// Global memory.
void SimFailNextAlloc();      // the next GlobalAlloc returns no block
void SimFailNextLock();       // the next GlobalLock returns no pointer
void SimFailNextSetData();    // the next SetClipboardData refuses the block
void SimFailSetData(UINT format);  // the next SetClipboardData of that format refuses it
// Blocks allocated and not yet freed; the clipboard's, all formats of its one content, count
// as one.
int SimLiveBlocks();

// ---- Windows, dialogs and timers ----------------------------------------------------------
// The desktop's dialogs are built from the program's own resources, compiled from its .rc.
// No dialog, no timers, the clock at 0; a running program is stopped first.
void SimDesktopReset();

// Running the program: entry (WinMain, say) runs on a program thread; the test thread and the
// program thread strictly alternate, so the program runs only inside the Sim* calls below,
// each of which returns once the program waits for its next message or has ended.
//
// Several programs may run at once, each a process with its own thread, dialog, timers and
// message queue. The one that SimStartProgram starts is process 0; SimStartProcess starts
// another on an entry of the test's own, SimLoadProcess on a copy of the program's module
// (built to be loaded as a process of its own, with globals of its own at their load-time
// values); each returns its number, NO_PROCESS when no more can run. The calls below about a
// program, its window and its input speak of the selected process: 0 until another is selected.
constexpr int NO_PROCESS = -1;
void SimStartProgram(int (*entry)());  // process 0; returns after WM_INITDIALOG (and what it runs)
int SimStartProcess(int (*entry)());
int SimLoadProcess(const char* modulePath);
void SimSelectProcess(int process);
void SimStopProgram();  // the window is destroyed under a running program
// The program is ended from outside, as Task Manager ends a task: it gets no message and runs
// none of its code again; its window, timers and handles go, and it exits with code 1.
void SimEndTask();
bool SimProgramEnded();
int SimExitCode();  // entry's result once ended
// The dialog without a modal loop or a thread (for benchmarks and direct calls): created from
// the template and sent WM_INITDIALOG; the Sim* calls below then drive it on the calling
// thread. nullptr while a program runs or a dialog lives.
HWND SimCreateDialogForTest(const char* templateName, DLGPROC proc);

// The virtual clock: each timer that falls due posts WM_TIMER with its id to its window, in
// time order, and the message is handled fully before the next; periodic until killed.
DWORD SimNow();
void SimAdvance(DWORD milliseconds);
void SimAdvanceTo(DWORD when);
bool SimTimerArmed(HWND window, UINT_PTR id, DWORD* due);

// The user, and other programs. Each returns whether the input reached the dialog.
bool SimClick(int id);         // a click on a shown push button of a shown dialog
bool SimFocusControl(int id);  // moves the focus to a shown push button of the active dialog
bool SimKeyEscape();           // Esc on the active dialog: IDCANCEL
bool SimKeyEnter();            // Enter on the active dialog: the focused push button, else the
                               // default push button
bool SimPostMessage(UINT message, WPARAM wParam, LPARAM lParam);  // to the dialog

// What the user sees.
HWND SimDialog();          // the live dialog, or nullptr
bool SimWindowShown();     // the dialog itself
bool SimWindowActive();
int SimWindowShowCalls();  // ShowWindow calls with SW_SHOWNORMAL on the dialog since it was made
bool SimControlShown(int id);  // the control's own visibility, shown even in a hidden dialog
std::string SimControlText(int id);      // as GetWindowTextA gives it, in the ANSI code page
std::u16string SimControlTextW(int id);  // as GetWindowTextW gives it
INT_PTR SimDialogResult();  // EndDialog's result
int SimFocusedControl();    // the id of the control with the keyboard focus, 0 for none

// Named mutexes, kept per desktop session; programs start in session 0 unless a test says
// otherwise. A test holds (or lets go of) a handle to a named mutex as another process would.
void SimSetSession(int session);  // the session the next program starts in
void SimHoldMutex(const std::u16string& name, int session, bool held);
bool SimMutexExists(const std::u16string& name, int session);  // some handle to it is open

// What the dialog procedure last answered to a message, as the dialog manager received it;
// false when the dialog made last has not been handed that message.
bool SimDialogAnswer(UINT message, INT_PTR* answer);
