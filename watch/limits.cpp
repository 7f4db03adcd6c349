// How much of a text a read keeps and a write puts on the clipboard. A limit counts bytes;
// where the text is in UTF-8 it also keeps characters whole, since half of one is no text.
#include "text/text.h"
#include "watch/watch.h"

namespace {

int Kept(const char* text, int length, int limit) {
  if (length <= limit) return length;
  return TextCodePage.codePage == CP_UTF8 ? TextUtf8Cut(text, limit) : limit;
}

}  // namespace

int ClipReadLength(const char* text, int length) { return Kept(text, length, CLIP_READ_MAX); }

int ClipWriteLength(const char* text, int length) { return Kept(text, length, CLIP_WRITE_MAX); }
