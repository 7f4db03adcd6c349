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
  // Recognition cuts the text at its first line break and says why a text is left alone. A
  // text with a range then goes to the program's own list generation, as ExpandRange hands
  // it on. The list buffer need only start empty, not be cleared whole as ExpandRange does:
  // BuildList appends after its first NUL and ends each line it writes with one, so the list
  // is the same, without clearing 32 KB for every line.
  expansion->reason = ExamineRange(g_clipText, &expansion->spec);
  expansion->listed = false;
  if (expansion->reason != RANGE_FOUND) return;
  ClipSinkClear();
  g_listBuf[0] = '\0';
  BuildList(nullptr, g_clipText, expansion->spec);
  expansion->listed = ClipSinkTaken(&expansion->list);
}
