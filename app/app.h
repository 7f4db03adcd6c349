// The application shell: the status window's procedure and the timer cycle that drives the
// program.
#pragma once

#include <cstdint>

#include "platform/win32.h"

constexpr UINT_PTR ID_POLL_TIMER = 500;
constexpr UINT POLL_PERIOD_MS = 1000;
// A copy may be made in steps (the clipboard emptied, then each format placed): a change is
// read once the clipboard has been quiet this long.
constexpr UINT_PTR ID_QUIET_TIMER = 501;
constexpr UINT QUIET_PERIOD_MS = 30;

// What WinMain tells the status window at its start.
constexpr LPARAM START_WATCHING = 0;
constexpr LPARAM START_ALREADY_RUNNING = 1;

// The status window's countdown: below the limit a tick only shows or hides the window; at
// the limit it polls the clipboard.
extern int32_t g_tick;
extern const int32_t g_tickLimit;

// Another run of the program watches this desktop session: this one only says so and ends.
extern bool g_alreadyRunning;

INT_PTR CALLBACK MainDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// One tick of the timer cycle.
void TimerTick(HWND dialog);
// The system told of a clipboard change: it is read after the quiet, unless a countdown runs,
// after which the next poll finds it.
void ClipboardChanged(HWND dialog);
// The quiet after a change is over: a tick reads it now.
void QuietOver(HWND dialog);
// Ends the status window, and with it the program.
void QuitProgram(HWND dialog);
