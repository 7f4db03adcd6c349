// The program's own thread and the dialog's modal loop. WinMain runs on a thread of its own,
// so that a test can speak to the program while it sits in its modal loop. The two threads
// strictly alternate: the program runs only while the test waits for it, so no other state of
// the desktop needs a lock. A dialog made with SimCreateDialogForTest has no loop and no thread:
// the test's own calls drive it.
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "tests/sim/desktop.h"
#include "tests/sim/sim_control.h"

namespace {

constexpr INT_PTR DIALOG_FAILED = -1;

std::mutex g_turnLock;
std::condition_variable g_turnChanged;
bool g_programTurn;  // whose turn it is; read and written under g_turnLock

std::thread g_program;
std::thread::id g_programId;
bool g_finished;
int g_exitCode;
bool g_stopRequested;
DWORD g_until;  // how far the clock runs in the program's present turn

constexpr int PROGRAM_PROCESS = 0;
constexpr int FIRST_SESSION = 0;
int g_nextSession = FIRST_SESSION;
int g_session = FIRST_SESSION;  // the program's

bool Running() { return g_program.joinable() && !g_finished; }

// Hands the dialog its posted messages and, whenever none waits, the earliest timer due by
// limit, as Windows makes up WM_TIMER only for a queue without posted messages; stops as soon
// as the dialog is ending.
void Pump(DWORD limit) {
  PostedMessage posted;
  HWND window;
  UINT_PTR id;
  while (!DialogEnding()) {
    if (MessageTake(DialogLive(), &posted))
      DialogDispatch(DialogLive(), posted.message, posted.wParam, posted.lParam);
    else if (TimerTakeDue(limit, &window, &id))
      DialogDispatch(window, WM_TIMER, id, 0);
    else
      break;
  }
}

// The test's side: lets the program run until it waits for its next message, or ends.
void RunProgramTurn() {
  std::unique_lock<std::mutex> lock(g_turnLock);
  g_programTurn = true;
  g_turnChanged.notify_all();
  g_turnChanged.wait(lock, [] { return !g_programTurn; });
}

// The program's side: hands the turn back and waits for the next one.
void AwaitProgramTurn() {
  std::unique_lock<std::mutex> lock(g_turnLock);
  g_programTurn = false;
  g_turnChanged.notify_all();
  g_turnChanged.wait(lock, [] { return g_programTurn; });
}

void ProgramMain(int (*entry)()) {
  g_programId = std::this_thread::get_id();
  int code = entry();
  HandlesCloseProcess(PROGRAM_PROCESS);
  std::lock_guard<std::mutex> lock(g_turnLock);
  g_exitCode = code;
  g_finished = true;
  g_programTurn = false;
  g_turnChanged.notify_all();
}

// Lets the dialog, on whichever thread it lives, handle what is pending and due by limit.
void Drive(DWORD limit) {
  if (Running()) {
    g_until = limit;
    RunProgramTurn();
  } else {
    Pump(limit);
    if (DialogEnding()) DialogDestroy();
  }
  ClockAdvanceTo(limit);
}

}  // namespace

// The modal loop waits for the test between messages, so only the program thread may run it.
INT_PTR DialogBoxParamW(HINSTANCE, LPCWSTR templateName, HWND, DLGPROC proc, LPARAM init) {
  if (std::this_thread::get_id() != g_programId) return DIALOG_FAILED;
  if (!DialogCreate(templateName, proc, init)) return DIALOG_FAILED;
  for (;;) {
    Pump(g_until);
    if (DialogEnding()) break;
    AwaitProgramTurn();
    if (g_stopRequested) break;  // the session ends: the window is destroyed under the program
  }
  INT_PTR result = DialogResult();
  DialogDestroy();
  return result;
}

void SimStartProgram(int (*entry)()) {
  SimStopProgram();
  g_finished = false;
  g_stopRequested = false;
  g_exitCode = 0;
  g_session = g_nextSession;
  g_until = SimNow();
  std::unique_lock<std::mutex> lock(g_turnLock);
  g_programTurn = true;
  g_program = std::thread(ProgramMain, entry);
  g_turnChanged.wait(lock, [] { return !g_programTurn; });
}

void SimStopProgram() {
  if (Running()) {
    g_stopRequested = true;
    RunProgramTurn();
  }
  if (g_program.joinable()) g_program.join();
}

bool SimProgramEnded() { return g_finished; }

int SimExitCode() { return g_exitCode; }

HWND SimCreateDialogForTest(const char* templateName, DLGPROC proc) {
  if (Running()) return nullptr;
  // The tests name templates in ASCII.
  std::u16string name(templateName, templateName + strlen(templateName));
  return DialogCreate(name.c_str(), proc, 0);
}

void SimDesktopReset() {
  SimStopProgram();
  LocalesReset();
  g_finished = false;
  DialogForget();
  TimersReset();
  MessagesReset();
  ListenersReset();
  HandlesReset();
  g_nextSession = FIRST_SESSION;
}

int ProcessCalling() { return PROGRAM_PROCESS; }

int ProcessSession(int) { return g_session; }

void SimSetSession(int session) { g_nextSession = session; }

void SimAdvance(DWORD milliseconds) { Drive(SimNow() + milliseconds); }

void SimAdvanceTo(DWORD when) { Drive(when); }

bool SimPostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!MessagePost(DialogLive(), message, wParam, lParam)) return false;
  Drive(SimNow());
  return true;
}
