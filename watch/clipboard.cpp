// The program's only contact with the clipboard: one read or one write of CF_TEXT, with the
// clipboard open for just that span and closed on every path that opened it.
#include <cstring>

#include "watch/watch.h"

int GetClipText(HWND window, char* buf) {
  memset(buf, 0, CLIP_TEXT_SIZE);
  if (!IsClipboardFormatAvailable(CF_TEXT)) return CLIP_FAILED;
  // A failed open needs no test of its own: the fetch below then finds no data.
  OpenClipboard(window);
  HANDLE data = GetClipboardData(CF_TEXT);
  const char* text = data ? static_cast<const char*>(GlobalLock(data)) : nullptr;
  if (!text) {
    CloseClipboard();
    return CLIP_FAILED;
  }
  // Another program may have left its text without a terminator, so the search for it stays
  // within the block and the read limit. Windows may report a block larger than was asked
  // for; the bytes it adds are still the block's. A text that fills the span loses its
  // terminator here, or had none; the zero fill supplies it.
  SIZE_T blockSize = GlobalSize(data);
  size_t span = blockSize < CLIP_READ_MAX ? blockSize : CLIP_READ_MAX;
  const char* end = static_cast<const char*>(memchr(text, 0, span));
  memcpy(buf, text, end ? static_cast<size_t>(end - text) + 1 : span);
  GlobalUnlock(data);
  CloseClipboard();
  InvalidateRect(window, nullptr, TRUE);
  return CLIP_DONE;
}

int PutClipText(HWND window, const char* text) {
  int length = lstrlenA(text);
  if (length > CLIP_WRITE_MAX) length = CLIP_WRITE_MAX;
  // One byte more than the text, left zero: the terminator.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, length + 1);
  if (!block) return CLIP_FAILED;
  char* bytes = static_cast<char*>(GlobalLock(block));
  if (!bytes) {
    GlobalFree(block);
    return CLIP_FAILED;
  }
  memcpy(bytes, text, length);
  GlobalUnlock(block);
  if (!OpenClipboard(window)) {
    GlobalFree(block);
    return CLIP_FAILED;
  }
  EmptyClipboard();
  // Once accepted the block is the clipboard's; a refused one is still ours to free.
  bool accepted = SetClipboardData(CF_TEXT, block) != nullptr;
  CloseClipboard();
  if (!accepted) {
    GlobalFree(block);
    return CLIP_FAILED;
  }
  return CLIP_DONE;
}
