// Posted messages: each window's queue, oldest first. Windows hands a thread its posted
// messages before it makes up a WM_TIMER, so the pump takes these first; a queue dies with its
// window.
#include <deque>

#include "tests/sim/desktop.h"

namespace {

struct Posted {
  HWND window;
  PostedMessage message;
};

std::deque<Posted> g_queue;

}  // namespace

bool MessagePost(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!window) return false;
  g_queue.push_back(Posted{window, PostedMessage{message, wParam, lParam}});
  return true;
}

bool MessageTake(HWND window, PostedMessage* out) {
  for (auto at = g_queue.begin(); at != g_queue.end(); ++at) {
    if (at->window != window) continue;
    *out = at->message;
    g_queue.erase(at);
    return true;
  }
  return false;
}

bool MessageWaiting(HWND window) {
  for (const Posted& posted : g_queue)
    if (posted.window == window) return true;
  return false;
}

void MessagesDrop(HWND window) {
  for (auto at = g_queue.begin(); at != g_queue.end();)
    at = at->window == window ? g_queue.erase(at) : at + 1;
}

void MessagesReset() { g_queue.clear(); }
