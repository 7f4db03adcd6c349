// The timer cycle, the program's main loop. The poll timer is killed when a tick starts and
// armed again when it ends, so ticks never overlap and the period counts from the end of the
// previous tick, however long a tick's work takes. The system tells of each clipboard change
// too: after a short quiet the change is read at once, unless a countdown runs.
#include "app/app.h"

#include "expand/expand.h"
#include "watch/watch.h"

int32_t g_tick = 1;  // the program starts with a countdown: the start-up text shows
const int32_t g_tickLimit = 4;
bool g_alreadyRunning;

namespace {

// One step of the countdown: the window shows until the last step, which hides it.
void CountdownStep(HWND dialog) {
  ShowWindow(dialog, g_tick == g_tickLimit - 1 ? SW_HIDE : SW_SHOWNORMAL);
  ++g_tick;
}

// What the list made of a candidate means for change detection.
void AfterExpansion(ExpandResult expanded) {
  switch (expanded) {
    case EXPAND_DONE:
      CheckListWritten(g_listBuf);
      break;
    case EXPAND_IS_LIST:
      CheckListSeen(g_listBuf);
      break;
    case EXPAND_WAY_BACK:
      break;  // the list on the clipboard stays the one whose address is copied
    case EXPAND_LEFT_ALONE:
      CheckOtherCopy();
      break;
    case EXPAND_NOT_WRITTEN:
      // The copied text is still there, or a newer copy is: either is new at the next poll.
      CheckForget();
      break;
  }
}

// A poll at an unchanged sequence number would find the copy already acted upon: it does not
// open the clipboard, which another program may want at that moment (and Wine keeps a little
// memory for good at every fetch of a process's own data). A read that failed leaves
// something to do: the next poll reads again, as does every poll where the system keeps no
// number.
void Poll(HWND dialog) {
  if (CheckUnchanged()) return;
  const ClipResult got = GetClipText(dialog, g_clipText);
  if (got != CLIP_DONE) {
    CheckNoText(got);
    return;
  }
  const CheckResult check = CheckClip(dialog, &g_tick);
  // A control word has just started a countdown: show its text in this same tick.
  if (g_tick < g_tickLimit) CountdownStep(dialog);
  if (check == CHECK_EXPAND) AfterExpansion(ExpandRange(dialog));
}

}  // namespace

void TimerTick(HWND dialog) {
  KillTimer(dialog, ID_POLL_TIMER);
  if (g_tick < g_tickLimit) {
    CountdownStep(dialog);  // no clipboard read while a status text or question shows
  } else if (!g_alreadyRunning) {
    Poll(dialog);
  }
  // A second start has said that the program already runs: it ends with its countdown.
  if (g_alreadyRunning && g_tick == g_tickLimit) {
    QuitProgram(dialog);
    return;
  }
  SetTimer(dialog, ID_POLL_TIMER, POLL_PERIOD_MS, nullptr);
}

void ClipboardChanged(HWND dialog) {
  if (g_tick == g_tickLimit && !g_alreadyRunning)
    SetTimer(dialog, ID_QUIET_TIMER, QUIET_PERIOD_MS, nullptr);
}

void QuietOver(HWND dialog) {
  KillTimer(dialog, ID_QUIET_TIMER);
  if (g_tick == g_tickLimit) TimerTick(dialog);
}
