// The program's only contact with the clipboard: one read or one write of its text, with the
// clipboard open for just that span and closed on every path that opened it.
#include <cstring>

#include "text/text.h"
#include "watch/watch.h"

namespace {

struct Offer {
  UINT format;
  HGLOBAL block;
};

constexpr int WRITE_FORMATS_MAX = 3;

// The text format to read is the one that was placed on the clipboard, which comes before those
// that Windows makes of it: a copy's own bytes are what the user copied, while a CF_TEXT made
// from a Unicode text has lost what the code page of the clipboard's locale lacks. Zero for a
// copy that carries a privacy mark, wherever the mark stands.
UINT TextFormatToRead() {
  UINT text = 0;
  for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
    if (IsPrivacyMark(format)) return 0;
    if (text == 0 && (format == CF_TEXT || format == CF_UNICODETEXT)) text = format;
  }
  return text != 0 ? text : CF_TEXT;
}

// Another program may have left its text without a terminator, so the search for it stays
// within the block, and goes one byte past the read limit, which tells whether the text goes
// on there. Windows may report a block larger than was asked for; the bytes it adds are still
// the block's. The zero fill terminates what is kept.
ClipResult ReadAnsi(char* buf) {
  HANDLE data = GetClipboardData(CF_TEXT);
  const char* text = data ? static_cast<const char*>(GlobalLock(data)) : nullptr;
  if (!text) return CLIP_FAILED;
  TextUseUtf8(false);
  SIZE_T blockSize = GlobalSize(data);
  size_t span = blockSize < CLIP_READ_MAX + 1 ? blockSize : CLIP_READ_MAX + 1;
  const char* end = static_cast<const char*>(memchr(text, 0, span));
  int length = static_cast<int>(end ? end - text : span);
  memcpy(buf, text, ClipReadLength(text, length));
  GlobalUnlock(data);
  return CLIP_DONE;
}

// The same guard in code units: an odd last byte is no unit.
ClipResult ReadUnicode(char* buf) {
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  const WCHAR* text = data ? static_cast<const WCHAR*>(GlobalLock(data)) : nullptr;
  if (!text) return CLIP_FAILED;
  bool read = ClipTextFromUnicode(text, GlobalSize(data) / sizeof(WCHAR), buf);
  GlobalUnlock(data);
  return read ? CLIP_DONE : CLIP_IGNORED;
}

ClipResult ReadText(char* buf) {
  switch (TextFormatToRead()) {
    case CF_TEXT:
      return ReadAnsi(buf);
    case CF_UNICODETEXT:
      return ReadUnicode(buf);
    default:
      return CLIP_IGNORED;
  }
}

// A copy made since the read is the user's newest: it is read at the next poll, never written
// over. Where the system keeps no number, the write goes on.
bool HoldsWhatWasRead() {
  DWORD sequence = GetClipboardSequenceNumber();
  return sequence == CLIP_SEQUENCE_NONE || sequence == g_clipRecord.readSequence;
}

// A movable, zero-filled block of size bytes, locked for filling; nullptr when there is no
// memory for it.
HGLOBAL LockedBlock(SIZE_T size, void** into) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (!block) return nullptr;
  *into = GlobalLock(block);
  if (*into) return block;
  GlobalFree(block);
  return nullptr;
}

HGLOBAL CopyBlock(SIZE_T size, const void* bytes, SIZE_T count) {
  void* into;
  HGLOBAL block = LockedBlock(size, &into);
  if (!block) return nullptr;
  memcpy(into, bytes, count);
  GlobalUnlock(block);
  return block;
}

// The text's bytes; one byte more, left zero, is the terminator.
HGLOBAL TextBlock(const char* text, int length) { return CopyBlock(length + 1, text, length); }

// The text in code units, converted from codePage; one unit more, left zero, ends it.
HGLOBAL UnicodeBlock(UINT codePage, const char* text, int length) {
  int units = length > 0 ? MultiByteToWideChar(codePage, 0, text, length, nullptr, 0) : 0;
  if (length > 0 && units == 0) return nullptr;
  void* into;
  HGLOBAL block = LockedBlock((units + 1) * sizeof(WCHAR), &into);
  if (!block) return nullptr;
  if (units > 0) MultiByteToWideChar(codePage, 0, text, length, static_cast<WCHAR*>(into), units);
  GlobalUnlock(block);
  return block;
}

// Names the system's locale, whose code page is the ANSI one, so that what Windows makes of
// the list for other readers never depends on the keyboard layout of the moment.
HGLOBAL LocaleBlock() {
  LCID locale = GetSystemDefaultLCID();
  return CopyBlock(sizeof locale, &locale, sizeof locale);
}

void FreeOffers(Offer* offers, int from, int count) {
  for (int i = from; i < count; i++)
    if (offers[i].block) GlobalFree(offers[i].block);
}

}  // namespace

// The number of the content read is taken with the clipboard open, so that nothing can have
// changed in between: a write goes only over that content.
ClipResult GetClipText(HWND window, char* buf) {
  memset(buf, 0, CLIP_TEXT_SIZE);
  if (!IsClipboardFormatAvailable(CF_TEXT)) return CLIP_FAILED;
  // A failed open needs no test of its own: the fetch then finds no data.
  OpenClipboard(window);
  g_clipRecord.readSequence = GetClipboardSequenceNumber();
  ClipResult result = ReadText(buf);
  CloseClipboard();
  if (result == CLIP_DONE) InvalidateRect(window, nullptr, TRUE);
  return result;
}

// A list in the ANSI code page goes on as CF_TEXT first, so that the next read takes back
// exactly its bytes; its Unicode form follows. A list in UTF-8 goes on as Unicode alone, and
// Windows makes the CF_TEXT for the readers that want one. Every block is ready before the
// clipboard is emptied: it never holds part of a list. The list's number is taken before the
// clipboard is closed, so that a copy made right after the write is never taken for it.
ClipResult PutClipText(HWND window, const char* text) {
  const int length = ClipWriteLength(text, lstrlenA(text));
  const bool utf8 = TextUsesUtf8();
  Offer offers[WRITE_FORMATS_MAX];
  int count = 0;
  if (!utf8) offers[count++] = {CF_TEXT, TextBlock(text, length)};
  offers[count++] = {CF_UNICODETEXT, UnicodeBlock(utf8 ? CP_UTF8 : CP_ACP, text, length)};
  offers[count++] = {CF_LOCALE, LocaleBlock()};
  bool ready = true;
  for (int i = 0; i < count; i++) ready = ready && offers[i].block;
  if (!ready || !OpenClipboard(window)) {
    FreeOffers(offers, 0, count);
    return CLIP_FAILED;
  }
  // Once accepted a block is the clipboard's; a refused one, and those not yet offered, are
  // still ours to free. The formats placed before a refusal go again: they would be part of
  // the list, read in the wrong code page where its locale is missing.
  int placed = 0;
  if (HoldsWhatWasRead()) {
    EmptyClipboard();
    while (placed < count && SetClipboardData(offers[placed].format, offers[placed].block))
      placed++;
    if (placed < count) EmptyClipboard();
    g_clipRecord.writeSequence = GetClipboardSequenceNumber();
  }
  CloseClipboard();
  FreeOffers(offers, placed, count);
  return placed == count ? CLIP_DONE : CLIP_FAILED;
}
