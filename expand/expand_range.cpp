// The expander's entry: recognition, then generation of the list.
#include <cstring>

#include "expand/expand.h"
#include "watch/watch.h"

ExpandResult ExpandRange(HWND window) {
  // A list is never expanded again, whoever put it on the clipboard.
  if (IsListText(g_clipText)) return EXPAND_IS_LIST;
  std::memset(g_listBuf, 0, sizeof g_listBuf);  // nothing of the lists that recognition tried
  RangeSpec spec;
  if (!FindRange(g_clipText, &spec)) return EXPAND_LEFT_ALONE;
  ListMade list;
  BuildList(g_clipText, spec, &list);
  // A list too long for its buffer leaves the copied text on the clipboard: reading it again
  // would make the same list.
  if (!list.fits) return EXPAND_LEFT_ALONE;
  if (CheckIsListed(g_listBuf)) return EXPAND_WAY_BACK;
  return PutClipText(window, g_listBuf) == CLIP_DONE ? EXPAND_DONE : EXPAND_NOT_WRITTEN;
}
