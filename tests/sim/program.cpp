// The programs' own threads and the dialog's modal loop. Each process runs its entry on a
// thread of its own, so that a test can speak to a program while it sits in its modal loop.
// The test's thread and the programs' strictly alternate: one runs at a time, the others wait
// for their turn, so no other state of the desktop needs a lock. Whenever the clock moves, each
// process is handed what falls due for it in time order. A dialog made with
// SimCreateDialogForTest has no loop and no thread: the test's own calls drive it.
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "tests/sim/desktop.h"
#include "tests/sim/sim_control.h"

namespace {

constexpr INT_PTR DIALOG_FAILED = -1;
constexpr int TEST_THREAD = -1;  // whose turn it is when no program runs
constexpr int PROGRAM_PROCESS = 0;
constexpr int FIRST_SESSION = 0;
// What a process ended from outside exits with: the code Task Manager gives TerminateProcess.
constexpr int END_TASK_EXIT_CODE = 1;

struct Process {
  std::thread thread;
  void* module;  // the copy of the program's module it runs, or none
  bool finished;
  bool stopRequested;  // its window is to be destroyed under it
  bool killed;         // ended from outside: it runs no more of its code
  int exitCode;
  int session;
  DWORD until;  // how far the clock runs in its present turn
};

std::mutex g_turnLock;
std::condition_variable g_turnChanged;
int g_turn = TEST_THREAD;  // read and written under g_turnLock

Process g_processes[PROCESSES_MAX];
int g_processCount = 1;  // process 0 and those started after it
int g_selected = PROGRAM_PROCESS;
int g_nextSession = FIRST_SESSION;
thread_local int t_process = TEST_THREAD;  // the process whose code runs on this thread

bool Running(int process) {
  const Process& p = g_processes[process];
  return p.thread.joinable() && !p.finished;
}

bool Valid(int process) { return process >= 0 && process < g_processCount; }

// Hands the process's dialog its posted messages and, whenever none waits, its earliest timer
// due by limit, as Windows makes up WM_TIMER only for a queue without posted messages; stops as
// soon as the dialog is ending.
void Pump(int process, DWORD limit) {
  PostedMessage posted;
  HWND window;
  UINT_PTR id;
  while (!DialogEnding()) {
    if (MessageTake(DialogLive(), &posted))
      DialogDispatch(DialogLive(), posted.message, posted.wParam, posted.lParam);
    else if (TimerTakeDue(process, limit, &window, &id))
      DialogDispatch(window, WM_TIMER, id, 0);
    else
      break;
  }
}

// The test's side: lets the process run until it waits for its next message, or ends.
void RunTurn(int process) {
  std::unique_lock<std::mutex> lock(g_turnLock);
  g_turn = process;
  g_turnChanged.notify_all();
  g_turnChanged.wait(lock, [] { return g_turn == TEST_THREAD; });
}

// A process ended from outside never runs again: its thread hands the turn back and sleeps
// for good, its stack and module left as they were.
[[noreturn]] void Vanish(std::unique_lock<std::mutex>& lock) {
  g_turn = TEST_THREAD;
  g_turnChanged.notify_all();
  lock.unlock();
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

// The program's side: hands the turn back and waits for its next one.
void AwaitTurn() {
  std::unique_lock<std::mutex> lock(g_turnLock);
  g_turn = TEST_THREAD;
  g_turnChanged.notify_all();
  g_turnChanged.wait(lock, [] { return g_turn == t_process; });
  if (g_processes[t_process].killed) Vanish(lock);
}

void ProcessMain(int process, int (*entry)()) {
  t_process = process;
  {
    // Runs only once the starting test waits.
    std::unique_lock<std::mutex> lock(g_turnLock);
    g_turnChanged.wait(lock, [process] { return g_turn == process; });
  }
  int code = entry();
  HandlesCloseProcess(process);
  std::lock_guard<std::mutex> lock(g_turnLock);
  g_processes[process].exitCode = code;
  g_processes[process].finished = true;
  g_turn = TEST_THREAD;
  g_turnChanged.notify_all();
}

// Lets the process handle what is pending for it and due by limit, on its own thread or, for a
// dialog without one, on the test's.
void Serve(int process, DWORD limit) {
  g_processes[process].until = limit;
  if (Running(process)) {
    RunTurn(process);
    return;
  }
  t_process = process;
  Pump(process, limit);
  if (DialogEnding()) DialogDestroy();
  t_process = TEST_THREAD;
}

// The process with a posted message waiting, else the one whose timer falls due first by limit,
// and when: false when nothing is left by limit.
bool NextDue(DWORD limit, int* process, DWORD* when) {
  for (int p = 0; p < g_processCount; ++p) {
    t_process = p;
    const bool waiting = MessageWaiting(DialogLive());
    t_process = TEST_THREAD;
    if (waiting) {
      *process = p;
      *when = SimNow();
      return true;
    }
  }
  return TimerEarliest(limit, process, when);
}

// Each process in turn handles what falls due for it, in time order, until limit.
void Drive(DWORD limit) {
  int process;
  DWORD when;
  while (NextDue(limit, &process, &when)) Serve(process, when);
  ClockAdvanceTo(limit);
}

void Join(Process& p) {
  if (p.thread.joinable()) p.thread.join();
  if (p.module) ModuleUnload(p.module);
  p.module = nullptr;
}

// Starts entry as the process, which must not run, and returns once it waits for its first
// message or has ended.
void Start(int process, int (*entry)(), void* module) {
  Process& p = g_processes[process];
  Join(p);
  p.module = module;
  p.finished = false;
  p.stopRequested = false;
  p.killed = false;
  p.exitCode = 0;
  p.session = g_nextSession;
  p.until = SimNow();
  p.thread = std::thread(ProcessMain, process, entry);
  RunTurn(process);
}

// The window is destroyed under a running process, which then ends as its code goes on.
void Stop(int process) {
  Process& p = g_processes[process];
  if (Running(process)) {
    p.stopRequested = true;
    RunTurn(process);
  }
  Join(p);
}

}  // namespace

// The modal loop waits for the test between messages, so only a program's thread may run it.
INT_PTR DialogBoxParamW(HINSTANCE, LPCWSTR templateName, HWND, DLGPROC proc, LPARAM init) {
  if (t_process == TEST_THREAD || !g_processes[t_process].thread.joinable())
    return DIALOG_FAILED;
  if (!DialogCreate(templateName, proc, init)) return DIALOG_FAILED;
  const Process& self = g_processes[t_process];
  for (;;) {
    Pump(t_process, self.until);
    if (DialogEnding()) break;
    AwaitTurn();
    if (self.stopRequested) break;  // the session ends: the window is destroyed under it
  }
  INT_PTR result = DialogResult();
  DialogDestroy();
  return result;
}

int ProcessCalling() { return t_process != TEST_THREAD ? t_process : g_selected; }

int ProcessSession(int process) { return g_processes[process].session; }

void SimStartProgram(int (*entry)()) {
  Stop(PROGRAM_PROCESS);
  Start(PROGRAM_PROCESS, entry, nullptr);
}

int SimStartProcess(int (*entry)()) {
  if (g_processCount == PROCESSES_MAX) return NO_PROCESS;
  const int process = g_processCount++;
  Start(process, entry, nullptr);
  return process;
}

int SimLoadProcess(const char* modulePath) {
  if (g_processCount == PROCESSES_MAX) return NO_PROCESS;
  int (*entry)();
  void* module = ModuleLoad(modulePath, &entry);
  if (!module) return NO_PROCESS;
  const int process = g_processCount++;
  Start(process, entry, module);
  return process;
}

void SimSelectProcess(int process) {
  if (Valid(process)) g_selected = process;
}

void SimStopProgram() { Stop(g_selected); }

void SimEndTask() {
  Process& p = g_processes[g_selected];
  if (!Running(g_selected)) return;
  p.killed = true;
  RunTurn(g_selected);  // it hands the turn back without running any of its own code
  p.thread.detach();
  p.module = nullptr;  // its code stays loaded under its sleeping thread
  p.finished = true;
  p.exitCode = END_TASK_EXIT_CODE;
  DialogForget();
  HandlesCloseProcess(g_selected);
}

bool SimProgramEnded() { return g_processes[g_selected].finished; }

int SimExitCode() { return g_processes[g_selected].exitCode; }

HWND SimCreateDialogForTest(const char* templateName, DLGPROC proc) {
  if (Running(g_selected)) return nullptr;
  // The tests name templates in ASCII.
  std::u16string name(templateName, templateName + strlen(templateName));
  return DialogCreate(name.c_str(), proc, 0);
}

void SimDesktopReset() {
  for (int process = 0; process < g_processCount; ++process) {
    g_selected = process;
    Stop(process);
    DialogForget();
    g_processes[process].finished = false;
  }
  g_processCount = 1;
  g_selected = PROGRAM_PROCESS;
  LocalesReset();
  TimersReset();
  MessagesReset();
  ListenersReset();
  HandlesReset();
  g_nextSession = FIRST_SESSION;
}

void SimSetSession(int session) { g_nextSession = session; }

void SimAdvance(DWORD milliseconds) { Drive(SimNow() + milliseconds); }

void SimAdvanceTo(DWORD when) { Drive(when); }

bool SimPostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!MessagePost(DialogLive(), message, wParam, lParam)) return false;
  Drive(SimNow());
  return true;
}
