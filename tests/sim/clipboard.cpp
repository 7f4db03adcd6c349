// The simulated system's clipboard: the formats it offers with the data behind each, its
// open/closed state and the window that opened it, and its owner. Data handed to it is its
// own from then on and is freed when the clipboard is emptied or the format is replaced.
// As on Windows, a text placed in one of CF_TEXT and CF_UNICODETEXT is offered in the other
// too, converted when first asked for with the code page of CF_LOCALE; a text placed without
// CF_LOCALE takes the locale of the keyboard layout active when the clipboard is closed. The
// formats placed come first, those made of them after. Registered formats are placed and
// fetched like any other; nothing is made of them.
#include <cstring>

#include "tests/sim/desktop.h"
#include "tests/sim/memory.h"
#include "tests/sim/sim_control.h"

// ---- The sequence number -----------------------------------------------------------------
// Windows counts every change of the clipboard's content and every emptying, and tells anyone
// the count without opening the clipboard; a process without access to the clipboard of its
// window station is told 0. After a reset this desktop tells 0, so that a program polls as it
// would without the number, until a test asks for the number. The count runs on across
// resets; no test depends on its value.
namespace {

DWORD g_sequence = 0;
bool g_sequenceTold = false;

void SequenceChanged() { g_sequence++; }

}  // namespace

DWORD GetClipboardSequenceNumber() { return g_sequenceTold ? g_sequence : 0; }

void SimClipboardTellSequence(bool told) { g_sequenceTold = told; }

// ---- Registered formats ------------------------------------------------------------------
// Windows keeps the names for the session, so a reset of the clipboard forgets none and a
// name keeps its id from test to test. Windows folds every letter's case; the names programs
// register are ASCII, and so is the folding here.
namespace {

constexpr UINT NO_FORMAT = 0;  // what no format is
constexpr UINT REGISTERED_FIRST = 0xC000;
constexpr int REGISTERED_MAX = 32;   // of the 0x4000 ids that Windows has, enough for tests
constexpr size_t NAME_MAX = 255;     // characters of an atom's name

std::u16string g_registered[REGISTERED_MAX];  // folded; the id is REGISTERED_FIRST + index
int g_registeredCount = 0;

std::u16string Folded(LPCWSTR name) {
  std::u16string folded;
  for (; *name; name++) folded += (*name >= u'A' && *name <= u'Z') ? *name - u'A' + u'a' : *name;
  return folded;
}

}  // namespace

UINT RegisterClipboardFormatW(LPCWSTR name) {
  const std::u16string folded = Folded(name);
  if (folded.empty() || folded.size() > NAME_MAX) return NO_FORMAT;
  int index = 0;
  while (index < g_registeredCount && g_registered[index] != folded) index++;
  if (index == g_registeredCount) {
    if (g_registeredCount == REGISTERED_MAX) return NO_FORMAT;
    g_registered[g_registeredCount++] = folded;
  }
  return REGISTERED_FIRST + index;
}

namespace {

constexpr int FORMATS_MAX = 8;

struct Offer {
  UINT format;
  HANDLE data;       // none: offered, but nothing behind it (yet, for one the system makes)
  bool synthesized;  // made by the system of a format placed
};

Offer g_offers[FORMATS_MAX];
int g_offerCount = 0;
bool g_open = false;  // opened through OpenClipboard and not yet closed
HWND g_openedBy = nullptr;
bool g_heldByOther = false;
HWND g_owner = nullptr;
int g_openCount = 0;
int g_formatQueries = 0;
int g_invalidateCount = 0;
bool g_failNextSetData = false;
UINT g_refusedFormat = NO_FORMAT;  // the format whose next hand-over is refused
bool g_changed = false;  // placed or emptied since the clipboard was opened
LCID g_keyboardLocale = 0;  // the keyboard's locale when the clipboard was last closed on a text
int g_opensBeforeCopy = 0;  // free OpenClipboard calls until another program's copy; 0: none
std::string g_copyAtOpen;
int g_closesBeforeCopy = 0;  // CloseClipboard calls until another program's copy; 0: none
std::string g_copyAtClose;

Offer* Find(UINT format) {
  for (int i = 0; i < g_offerCount; i++) {
    if (g_offers[i].format == format) return &g_offers[i];
  }
  return nullptr;
}

void DropAll() {
  SequenceChanged();
  for (int i = 0; i < g_offerCount; i++) {
    if (g_offers[i].data) GlobalFree(g_offers[i].data);
  }
  g_offerCount = 0;
}

bool Take(UINT format, HANDLE data, bool synthesized = false) {
  Offer* offer = Find(format);
  if (!offer) {
    if (g_offerCount == FORMATS_MAX) return false;
    offer = &g_offers[g_offerCount++];
  } else if (offer->data && offer->data != data) {
    GlobalFree(offer->data);
  }
  *offer = Offer{format, data, synthesized};
  return true;
}

bool Placed(UINT format) {
  const Offer* offer = Find(format);
  return offer && !offer->synthesized;
}

// What the system offers besides the formats placed, as the clipboard is closed on them.
void Synthesize() {
  bool text = Placed(CF_TEXT);
  bool unicode = Placed(CF_UNICODETEXT);
  if (!text && !unicode) return;
  if (!unicode) Take(CF_UNICODETEXT, nullptr, true);
  if (!text) Take(CF_TEXT, nullptr, true);
  g_keyboardLocale = KeyboardLocale();
  if (!Placed(CF_LOCALE)) Take(CF_LOCALE, nullptr, true);
}

UINT ClipboardCodePage() {
  LCID locale;
  return SimClipboardLocale(&locale) ? LocaleCodePage(locale) : GetACP();
}

// The bytes of a text block up to its terminator, never past the block's end.
std::string BlockText(HANDLE data) {
  SIZE_T size = 0;
  const char* bytes = SimBlockBytes(data, &size);
  return bytes ? std::string(bytes, strnlen(bytes, size)) : std::string();
}

std::u16string BlockUnicode(HANDLE data) {
  SIZE_T size = 0;
  const char* bytes = SimBlockBytes(data, &size);
  std::u16string text;
  for (SIZE_T at = 0; bytes && at + 1 < size; at += sizeof(char16_t)) {
    char16_t unit;
    memcpy(&unit, bytes + at, sizeof unit);
    if (unit == 0) break;
    text += unit;
  }
  return text;
}

HANDLE UnicodeBlock(const std::u16string& text) {
  return SimBlockHolding(reinterpret_cast<const char*>(text.c_str()),
                         (text.size() + 1) * sizeof(char16_t), false);
}

// The data of a format that the system offers for one placed, made at the first request.
HANDLE Synthesized(Offer* offer) {
  if (offer->format == CF_LOCALE) {
    offer->data = SimBlockHolding(reinterpret_cast<const char*>(&g_keyboardLocale),
                                  sizeof g_keyboardLocale, false);
    return offer->data;
  }
  UINT codePage = ClipboardCodePage();
  if (offer->format == CF_TEXT) {
    const Offer* source = Find(CF_UNICODETEXT);
    if (!source->data) return nullptr;
    std::string bytes = NarrowAsWindows(codePage, BlockUnicode(source->data));
    offer->data = SimBlockHolding(bytes.data(), bytes.size(), true);
  } else {
    const Offer* source = Find(CF_TEXT);
    if (!source->data) return nullptr;
    std::string bytes = BlockText(source->data);
    std::u16string text(bytes.size(), u'\0');
    int units = bytes.empty() ? 0
                              : MultiByteToWideChar(codePage, 0, bytes.data(),
                                                    static_cast<int>(bytes.size()), &text[0],
                                                    static_cast<int>(text.size()));
    text.resize(units);
    offer->data = UnicodeBlock(text);
  }
  return offer->data;
}

HANDLE DataOf(Offer* offer) {
  if (!offer) return nullptr;
  if (offer->synthesized && !offer->data) return Synthesized(offer);
  return offer->data;
}

// Another program empties the clipboard, puts one format on it and closes it; its window is
// none of ours. It may place a registered format of its own after that one: the format named
// formatName (none when empty), holding formatData.
void OtherProgramCopies(UINT format, HANDLE data, const std::u16string& formatName = u"",
                        const std::string& formatData = "") {
  DropAll();
  g_owner = nullptr;
  Take(format, data);
  UINT registered = RegisterClipboardFormatW(formatName.c_str());
  if (registered != NO_FORMAT)
    Take(registered, SimBlockHolding(formatData.data(), formatData.size(), false));
  Synthesize();
  ListenersTellChange();
}

}  // namespace

BOOL IsClipboardFormatAvailable(UINT format) {
  g_formatQueries++;
  return Find(format) != nullptr;
}

BOOL OpenClipboard(HWND window) {
  if (g_open || g_heldByOther) return FALSE;
  if (g_opensBeforeCopy > 0 && --g_opensBeforeCopy == 0) SimClipboardCopyText(g_copyAtOpen);
  g_open = true;
  g_openedBy = window;
  g_openCount++;
  return TRUE;
}

HANDLE GetClipboardData(UINT format) {
  return g_open ? DataOf(Find(format)) : nullptr;
}

// The formats while the clipboard is open: the one after format, the first after 0; 0 at the end.
UINT EnumClipboardFormats(UINT format) {
  if (!g_open) return 0;
  int next = 0;
  if (format != 0) {
    while (next < g_offerCount && g_offers[next].format != format) next++;
    next++;
  }
  return next < g_offerCount ? g_offers[next].format : 0;
}

BOOL EmptyClipboard() {
  if (!g_open) return FALSE;
  DropAll();
  g_owner = g_openedBy;
  g_changed = true;
  return TRUE;
}

// Only a movable block can go on the clipboard; a refused block stays its writer's. Data
// comes only from an owner: a writer that opened the clipboard without a window left it
// without one when it emptied it.
HANDLE SetClipboardData(UINT format, HANDLE data) {
  if (!g_open || !g_openedBy) return nullptr;
  if (g_failNextSetData) {
    g_failNextSetData = false;
    return nullptr;
  }
  if (format == g_refusedFormat) {
    g_refusedFormat = NO_FORMAT;
    return nullptr;
  }
  if (!SimBlockMovable(data) || !Take(format, data)) return nullptr;
  g_changed = true;
  SequenceChanged();
  return data;
}

BOOL CloseClipboard() {
  if (!g_open) return FALSE;
  if (g_changed) {
    Synthesize();
    ListenersTellChange();
  }
  g_changed = false;
  g_open = false;
  g_openedBy = nullptr;
  if (g_closesBeforeCopy > 0 && --g_closesBeforeCopy == 0) SimClipboardCopyText(g_copyAtClose);
  return TRUE;
}

// The program repaints only after reading the clipboard, so the count lives with the
// clipboard's and one reset clears both.
BOOL InvalidateRect(HWND, LPCRECT, BOOL) {
  g_invalidateCount++;
  return TRUE;
}

void SimClipboardReset() {
  DropAll();
  SimBlocksReset();
  g_open = false;
  g_openedBy = nullptr;
  g_heldByOther = false;
  g_owner = nullptr;
  g_openCount = 0;
  g_formatQueries = 0;
  g_invalidateCount = 0;
  g_failNextSetData = false;
  g_refusedFormat = NO_FORMAT;
  g_changed = false;
  g_sequenceTold = false;
  g_opensBeforeCopy = 0;
  g_closesBeforeCopy = 0;
}

void SimClipboardCopyText(const std::string& bytes) {
  OtherProgramCopies(CF_TEXT, SimBlockHolding(bytes.data(), bytes.size(), true));
}

void SimClipboardCopyAtOpen(int nth, const std::string& bytes) {
  g_opensBeforeCopy = nth;
  g_copyAtOpen = bytes;
}

void SimClipboardCopyAtClose(int nth, const std::string& bytes) {
  g_closesBeforeCopy = nth;
  g_copyAtClose = bytes;
}

// Another program opens the clipboard, empties it and closes it.
void SimClipboardEmptyByOther() {
  DropAll();
  g_owner = nullptr;
  ListenersTellChange();
}

void SimClipboardCopyUnterminated(const std::string& bytes) {
  OtherProgramCopies(CF_TEXT, SimBlockHolding(bytes.data(), bytes.size(), false));
}

void SimClipboardCopyUnicode(const std::u16string& text) {
  OtherProgramCopies(CF_UNICODETEXT, UnicodeBlock(text));
}

void SimClipboardCopyUnicodeBlock(const std::string& block) {
  OtherProgramCopies(CF_UNICODETEXT, SimBlockHolding(block.data(), block.size(), false));
}

void SimClipboardCopyTextWithFormat(const std::string& bytes, const std::u16string& formatName,
                                    const std::string& data) {
  OtherProgramCopies(CF_TEXT, SimBlockHolding(bytes.data(), bytes.size(), true), formatName,
                     data);
}

void SimClipboardCopyUnicodeWithFormat(const std::u16string& text,
                                       const std::u16string& formatName,
                                       const std::string& data) {
  OtherProgramCopies(CF_UNICODETEXT, UnicodeBlock(text), formatName, data);
}

// Nothing reads an image's bits, so only its offer is kept.
void SimClipboardCopyImage() {
  OtherProgramCopies(CF_BITMAP, nullptr);
}

void SimClipboardOfferTextWithoutData() {
  OtherProgramCopies(CF_TEXT, nullptr);
}

void SimClipboardHoldOpen(bool held) {
  g_heldByOther = held;
}

bool SimClipboardText(std::string* bytes) {
  HANDLE data = DataOf(Find(CF_TEXT));
  if (!data) return false;
  *bytes = BlockText(data);
  return true;
}

bool SimClipboardUnicode(std::u16string* text) {
  HANDLE data = DataOf(Find(CF_UNICODETEXT));
  if (!data) return false;
  *text = BlockUnicode(data);
  return true;
}

bool SimClipboardLocale(LCID* locale) {
  SIZE_T size = 0;
  const char* data = SimBlockBytes(DataOf(Find(CF_LOCALE)), &size);
  if (!data || size < sizeof *locale) return false;
  memcpy(locale, data, sizeof *locale);
  return true;
}

std::vector<UINT> SimClipboardFormats() {
  std::vector<UINT> formats;
  for (int i = 0; i < g_offerCount; i++) formats.push_back(g_offers[i].format);
  return formats;
}

int SimLiveBlocks() {
  int held = 0;
  for (int i = 0; i < g_offerCount; i++) held += g_offers[i].data ? 1 : 0;
  return BlocksLive() - held + (held > 0 ? 1 : 0);
}

HWND SimClipboardOwner() {
  return g_owner;
}

bool SimClipboardIsOpen() {
  return g_open;
}

int SimClipboardOpenCount() {
  return g_openCount;
}

int SimClipboardFormatQueries() {
  return g_formatQueries;
}

int SimInvalidateCount() {
  return g_invalidateCount;
}

void SimFailNextSetData() {
  g_failNextSetData = true;
}

void SimFailSetData(UINT format) {
  g_refusedFormat = format;
}
