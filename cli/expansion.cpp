#include "cli/expansion.h"

#include <string.h>

#include "watch/watch.h"

int ReadClipText(const char* text, int length) {
  if (length > CLIP_READ_MAX) length = CLIP_READ_MAX;
  const char* nul = static_cast<const char*>(memchr(text, '\0', length));
  if (nul != nullptr) length = static_cast<int>(nul - text);
  memset(g_clipText, 0, CLIP_TEXT_SIZE);
  memcpy(g_clipText, text, length);
  return length;
}

void ExpandClipText(Expansion* expansion) {
  // Recognition alone, on a copy, says why a text is left alone, and spares such a text the
  // expander's emptying of its whole list buffer: most lines of a file carry no range.
  char probe[CLIP_TEXT_SIZE];
  memcpy(probe, g_clipText, CLIP_TEXT_SIZE);
  expansion->reason = ExamineRange(probe, &expansion->spec);
  expansion->listed = false;
  if (expansion->reason != RANGE_FOUND) return;
  ClipSinkClear();
  ExpandRange(nullptr);
  expansion->listed = ClipSinkTaken(&expansion->list);
}
