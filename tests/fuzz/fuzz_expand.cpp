// Any bytes as a copied text: read from the simulated clipboard as the program reads it,
// expanded, and the clipboard checked afterwards. A list reaches the clipboard only when
// recognition accepted the text, and then it has the shape of the list of that text.
//
// Input: [code page and kind][clipboard bytes]; the bytes may hold NULs, as a clipboard block
// may. The kind is a CF_TEXT copy, or a CF_UNICODETEXT block of those bytes (of any size, odd
// or not, terminated or not, valid UTF-16 or not), as a Unicode program places it.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "expand/expand.h"
#include "tests/sim/sim_control.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/list_check.h"
#include "tests/support/utf8_check.h"
#include "text/text.h"
#include "watch/watch.h"

namespace {

constexpr UINT CODE_PAGES[] = {932, 1252, 65001};
constexpr int CODE_PAGE_COUNT = sizeof CODE_PAGES / sizeof CODE_PAGES[0];
constexpr UINT SHIFT_JIS = 932;
constexpr int KINDS = 2;  // a CF_TEXT copy, a CF_UNICODETEXT block
constexpr char LINE_END[] = "\r\n";

CodePageRules g_rules[CODE_PAGE_COUNT];

// Under Shift JIS a line holds no line break but a leading one, which no CR LF pair can
// start: the list's CR LF pairs are its line ends. Every line ends in one, unless the write
// limit cut the list; and there are at most the capped numbered lines and a first volume.
void CheckLines(const std::string& list) {
  int lines = 0;
  size_t start = 0;
  for (size_t end; (end = list.find(LINE_END, start)) != std::string::npos; start = end + 2) {
    ++lines;
  }
  FUZZ_CHECK(lines >= 1 && lines <= LIST_LINES_MAX + 1);
  FUZZ_CHECK(start == list.size() || list.size() == static_cast<size_t>(CLIP_WRITE_MAX));
}

// The status window's handle: only the clipboard's owner records it.
char g_window;
HWND Window() { return reinterpret_cast<HWND>(&g_window); }

std::string ClipboardText() {
  std::string text;
  FUZZ_CHECK(SimClipboardText(&text));
  return text;
}

std::u16string ClipboardUnicode() {
  std::u16string text;
  FUZZ_CHECK(SimClipboardUnicode(&text));
  return text;
}

// Bytes in the ANSI code page as Unicode, as the list's CF_UNICODETEXT carries them.
std::u16string Widened(const std::string& bytes) {
  if (bytes.empty()) return std::u16string();
  std::u16string wide(bytes.size(), u'\0');
  int units = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
                                  &wide[0], static_cast<int>(wide.size()));
  wide.resize(units);
  return wide;
}

// Whether the text last read is in UTF-8: read so for want of the ANSI code page, or under
// code page 65001, where UTF-8 is the ANSI form.
bool ReadInUtf8(UINT codePage) { return TextUsesUtf8() || codePage == CP_UTF8; }

// The block's text as its reader takes it: whole code units, up to the first NUL.
std::u16string BlockText(const std::string& block) {
  std::u16string units(block.size() / sizeof(char16_t), u'\0');
  if (!units.empty()) std::memcpy(&units[0], block.data(), units.size() * sizeof(char16_t));
  return units.substr(0, units.find(u'\0'));
}

// A Unicode read: none of a text that is not valid UTF-16, else no longer than the read
// limit; in UTF-8, exactly the longest whole-character prefix of the text's UTF-8 within it.
bool CheckUnicodeRead(const std::string& block, UINT codePage) {
  SimClipboardCopyUnicodeBlock(block);
  const std::u16string onClipboard = ClipboardUnicode();
  const std::u16string text = BlockText(block);
  std::string utf8;
  const bool valid = Utf8Prefix(text, CLIP_READ_MAX, &utf8);
  if (GetClipText(Window(), g_clipText) != CLIP_DONE) {
    for (int i = 0; i < CLIP_TEXT_SIZE; ++i) FUZZ_CHECK(g_clipText[i] == 0);
    FUZZ_CHECK(ClipboardUnicode() == onClipboard);
    std::string whole;
    FUZZ_CHECK(!Utf8Prefix(text, text.size() * sizeof(char32_t), &whole));
    return false;
  }
  const std::string read(g_clipText);
  FUZZ_CHECK(read.size() <= static_cast<size_t>(CLIP_READ_MAX));
  // Under 65001 a later line that is not valid UTF-16 may be read as the code page reads it.
  if (TextUsesUtf8()) FUZZ_CHECK(valid);
  if (ReadInUtf8(codePage) && valid) FUZZ_CHECK(read == utf8);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  UseCodePage(CODE_PAGES, g_rules, CODE_PAGE_COUNT, data[0] % CODE_PAGE_COUNT);
  const UINT codePage = CODE_PAGES[data[0] % CODE_PAGE_COUNT];
  const bool unicode = data[0] / CODE_PAGE_COUNT % KINDS == 1;
  const std::string copied(reinterpret_cast<const char*>(data + 1), size - 1);

  SimClipboardReset();
  CheckForget();  // each input is a copy of its own, after nothing
  std::string onClipboard;
  if (unicode) {
    if (!CheckUnicodeRead(copied, codePage)) return 0;
  } else {
    SimClipboardCopyText(copied);
    onClipboard = ClipboardText();
    FUZZ_CHECK(GetClipText(Window(), g_clipText) == CLIP_DONE);
    // Under 65001 the read keeps whole characters, each byte that is none a character too.
    FUZZ_CHECK(std::string(g_clipText) == (codePage == CP_UTF8
                                               ? Utf8Cut(onClipboard, CLIP_READ_MAX)
                                               : onClipboard.substr(0, CLIP_READ_MAX)));
  }
  const std::string read(g_clipText);
  for (int i = static_cast<int>(read.size()); i < CLIP_TEXT_SIZE; ++i)
    FUZZ_CHECK(g_clipText[i] == 0);
  const std::u16string unicodeBefore = ClipboardUnicode();

  int result = ExpandRange(Window());
  // As the poll records a list that went on the clipboard.
  if (result == EXPAND_DONE) CheckListWritten(g_listBuf);
  if (result == EXPAND_IS_LIST) {
    // A list is left alone: the text read is the list named, as a read takes it back, or all
    // of it but the line end after its last line.
    const std::string list(g_listBuf);
    FUZZ_CHECK(list.substr(0, read.size()) == read);
    FUZZ_CHECK(list.size() == read.size() + LIST_LINE_END_LEN ||
               ClipReadLength(list.c_str(), static_cast<int>(list.size())) ==
                   static_cast<int>(read.size()));
    FUZZ_CHECK(ClipboardUnicode() == unicodeBefore);
    if (!unicode) FUZZ_CHECK(ClipboardText() == onClipboard);
    return 0;
  }

  ListVerdict verdict = CheckList(read, g_listBuf);
  if (verdict.fault) {
    std::fprintf(stderr, "list fault: %s\n", verdict.fault);
    FUZZ_CHECK(verdict.fault == nullptr);
  }
  // A list too long for its buffer leaves the copied text as if it held no range.
  FUZZ_CHECK(result == (verdict.putOnClipboard ? EXPAND_DONE : EXPAND_LEFT_ALONE));
  const std::u16string unicodeAfter = ClipboardUnicode();
  if (!verdict.putOnClipboard) {
    FUZZ_CHECK(unicodeAfter == unicodeBefore);
    if (!unicode) FUZZ_CHECK(ClipboardText() == onClipboard);
  } else if (ReadInUtf8(codePage)) {
    // A UTF-8 list is cut at the write limit where a character ends. Its counters may have
    // counted a byte of a character into no UTF-8 at all; only a valid list has a known form.
    const std::string written = Utf8Cut(g_listBuf, CLIP_WRITE_MAX);
    std::u16string wide;
    if (Utf16FromUtf8(written, &wide)) FUZZ_CHECK(unicodeAfter == wide);
    if (codePage == CP_UTF8) FUZZ_CHECK(ClipboardText() == written);
    // The list is recorded as the text last seen, as a read would take it back.
    FUZZ_CHECK(std::string(g_lastText) == Utf8Cut(written, CLIP_READ_MAX));
  } else {
    const std::string after = ClipboardText();
    FUZZ_CHECK(after == verdict.clipboard);
    FUZZ_CHECK(unicodeAfter == Widened(after));
    FUZZ_CHECK(after.size() <= static_cast<size_t>(CLIP_WRITE_MAX));
    if (codePage == SHIFT_JIS) CheckLines(after);
    FUZZ_CHECK(std::string(g_lastText) == after.substr(0, CLIP_READ_MAX));
  }
  if (verdict.putOnClipboard) FUZZ_CHECK(SimClipboardOwner() == Window());
  FUZZ_CHECK(!SimClipboardIsOpen());
  FUZZ_CHECK(SimLiveBlocks() == 1);  // the clipboard's one content, nothing else
  return 0;
}
