// The windows that asked to hear of the clipboard's changes. Each change of its content posts
// WM_CLIPBOARDUPDATE to every one of them, the writer's own window included, as on Windows;
// a window listens once however often it asks, and until it is destroyed. As with timers, any
// handle may listen: a made-up one's messages simply reach no window.
#include <vector>

#include "tests/sim/desktop.h"
#include "tests/sim/sim_control.h"

namespace {

std::vector<HWND> g_listeners;

bool Listening(HWND window) {
  for (HWND listener : g_listeners)
    if (listener == window) return true;
  return false;
}

}  // namespace

BOOL AddClipboardFormatListener(HWND window) {
  if (!window) return FALSE;
  if (!Listening(window)) g_listeners.push_back(window);
  return TRUE;
}

void ListenersTellChange() {
  for (HWND listener : g_listeners) MessagePost(listener, WM_CLIPBOARDUPDATE, 0, 0);
}

void ListenerRemove(HWND window) {
  for (auto at = g_listeners.begin(); at != g_listeners.end();)
    at = *at == window ? g_listeners.erase(at) : at + 1;
}

void ListenersReset() { g_listeners.clear(); }

int SimClipboardListeners() { return static_cast<int>(g_listeners.size()); }
