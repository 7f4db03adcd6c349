// quenlix-expand must never touch the system clipboard, yet it runs the very expander that
// Quenlix runs, and that expander hands its list to PutClipText. So the command links the
// engine without watch/clipboard.cpp and supplies PutClipText here. The list stays where the
// expander built it; what the clipboard would hold of it is only a length.
#include "cli/clip_sink.h"

#include "text/text.h"
#include "watch/watch.h"

namespace {

ClipSinkList g_sinkList;
bool g_sinkTaken;

}  // namespace

int PutClipText(HWND, const char* text) {
  const int length = BytesLength(text);
  g_sinkList = {text, length, length > CLIP_WRITE_MAX ? CLIP_WRITE_MAX : length};
  g_sinkTaken = true;
  return CLIP_DONE;
}

void ClipSinkClear() { g_sinkTaken = false; }

bool ClipSinkTaken(ClipSinkList* list) {
  *list = g_sinkList;
  return g_sinkTaken;
}
