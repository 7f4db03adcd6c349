// One text through the program's own recognition and list generation, as if it had been
// copied alone.
#pragma once

#include "cli/clip_sink.h"
#include "expand/expand.h"

struct Expansion {
  int reason;          // RANGE_FOUND, or why recognition left the text alone
  RangeSpec spec;      // the range, when one was found
  bool listed;         // the list reached the clipboard; false when it is too long for it
  ClipSinkList list;   // that list
};

// Fills g_clipText with text as a clipboard read does: the text ends at its first NUL byte,
// at most CLIP_READ_MAX bytes of it are kept, and every byte after it is zero. Returns the
// length kept.
int ReadClipText(const char* text, int length);
// Expands g_clipText as the program's expander does, and says why when it is left alone.
void ExpandClipText(Expansion* expansion);
