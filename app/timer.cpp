// The timer cycle, the program's main loop. The poll timer is killed when a tick starts and
// armed again when it ends, so ticks never overlap and the period counts from the end of the
// previous tick, however long a tick's work takes.
#include "app/app.h"

#include "expand/expand.h"
#include "watch/watch.h"

int32_t g_tick = 1;  // the program starts with a countdown: the start-up text shows
const int32_t g_tickLimit = 4;
DWORD g_restSequence = CLIP_SEQUENCE_NONE;

namespace {

// One step of the countdown: the window shows until the last step, which hides it.
void CountdownStep(HWND dialog) {
  ShowWindow(dialog, g_tick == g_tickLimit - 1 ? SW_HIDE : SW_SHOWNORMAL);
  ++g_tick;
}

// A read at an unchanged sequence number would find the very text that the last read left
// nothing to do with, and so would do nothing again: such a poll does not open the clipboard,
// which another program may want at that moment (and Wine keeps a little memory for good at
// every fetch of a process's own data). The program's own list is no new copy either: the poll
// rests on the number its write left. A read that failed and a list that could not be written
// leave something to do: the next poll reads again, as does every poll where the system keeps
// no number.
void Poll(HWND dialog) {
  const DWORD sequence = GetClipboardSequenceNumber();
  if (sequence != CLIP_SEQUENCE_NONE && sequence == g_restSequence) return;
  const int got = GetClipText(dialog, g_clipText);
  const int check = got == CLIP_DONE ? CheckClip(dialog, &g_tick) : CHECK_NOTHING;
  // A control word has just started a countdown: show its text in this same tick.
  if (g_tick < g_tickLimit) CountdownStep(dialog);
  DWORD rest = got == CLIP_FAILED ? CLIP_SEQUENCE_NONE : sequence;
  if (check == CHECK_EXPAND) {
    const int expanded = ExpandRange(dialog);
    if (expanded == EXPAND_DONE) {
      CheckListWritten(g_listBuf);
      rest = GetClipboardSequenceNumber();
    }
    if (expanded == EXPAND_NOT_WRITTEN) {
      // The copied text is still there, or a newer copy is: either is new at the next poll.
      CheckForget();
      rest = CLIP_SEQUENCE_NONE;
    }
  }
  g_restSequence = rest;
}

}  // namespace

void TimerTick(HWND dialog) {
  KillTimer(dialog, ID_POLL_TIMER);
  if (g_tick < g_tickLimit) {
    CountdownStep(dialog);  // no clipboard read while a status text or question shows
  } else {
    Poll(dialog);
  }
  SetTimer(dialog, ID_POLL_TIMER, POLL_PERIOD_MS, nullptr);
}
