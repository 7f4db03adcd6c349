#include "tests/support/session.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/app.h"
#include "app/modes.h"
#include "expand/expand.h"
#include "res/resource.h"
#include "tests/support/list_check.h"
#include "tests/support/utf8_check.h"
#include "text/text.h"
#include "watch/watch.h"

namespace {

int64_t g_events;  // events so far, for the report of a broken promise

[[noreturn]] void Broken(const char* file, int line, const char* what) {
  std::fprintf(stderr, "%s:%d: promise broken at event %lld: %s\n", file, line,
               static_cast<long long>(g_events), what);
  std::abort();
}

#define SESSION_CHECK(condition) \
  do {                           \
    if (!(condition)) Broken(__FILE__, __LINE__, #condition); \
  } while (0)

constexpr int32_t NO_REQUEST = -1;
constexpr UINT SHIFT_JIS = 932;
constexpr UINT WESTERN = 1252;

// What a copied text asks of the program, as the README tells the user: "clip 1" and "clip 0"
// the mode, "clip end" the quit question (MODE_END), each at the very start of the text, in
// any case; NO_REQUEST for any other text. The words are ASCII, so folding the case of the
// first bytes decides.
int32_t RequestOf(const std::string& text) {
  std::string start = text.substr(0, std::strlen("clip end"));
  for (char& c : start)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (start.rfind("clip 1", 0) == 0) return MODE_EXPAND;
  if (start.rfind("clip 0", 0) == 0) return MODE_PAUSE;
  return start == "clip end" ? MODE_END : NO_REQUEST;
}

std::string ClipboardText(bool* hasText) {
  std::string text;
  *hasText = SimClipboardText(&text);
  return text;
}

}  // namespace

const char* const CANNED_TEXTS[] = {
    "a://b/img01-03.jpg",
    "a://b/img01~03.jpg",
    "a://b/img001-120.jpg",
    "a://b/img095-05.jpg",
    "a://b/x123-45.jpg",
    "a://b/img03-01.jpg",
    "a://b/a01-c03.jpg",
    "a://b/A01-c02.jpg",
    "a://b/a1-b.jpg",
    "a://b/file.r00-s05",
    "a://b/file.r05-r03",
    "a://b/file.part1.r00-02",
    "a://b/r00/img01-03.jpg",
    "a://b/r001-c003.jpg",
    "a://b/x.r0001-0003",
    "a://b/img1-999.jpg",
    "a://b/r.5-05",
    "a://b/999999999-01",
    "a://b/10-12/img01-03.jpg",
    "a://b/vol12-13/img01-05.jpg",
    "a://b/img01-03.jpg\r\nmore text",
    "\na://b/img01-03.jpg",
    "\r\na://b/img01-03.jpg",
    "a://b/page1-3.html",
    "a://b/x.cgi?p=1-3",
    "a://b/img01-03.jpg?k=x-y",
    "www.example.com/a1-9",
    "x.net/1-2",
    "a://b/\x83\x41" "1-b3.jpg",
    "a://b/img1\x81\x7E" "3.jpg",
    "a://b/r\xFF" "8-11",
    "a://b/"
    "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
    "1-400.jpg",  // 100 bytes: the list reaches the append limit
    // 912-byte lines: the list with its final volume line would pass the list buffer.
    "a://b/"
    "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
    "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
    "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
    "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
    "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
    "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
    "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
    "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
    "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
    "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
    ".r00-s99",
    "plain text",
    "",
};
const int CANNED_TEXT_COUNT = sizeof CANNED_TEXTS / sizeof CANNED_TEXTS[0];

// 画像 is 89 E6 91 9C in code page 932; é is E9 in 1252; ☃ and ł are in neither. A later
// line beyond the code page leaves the first line's path alone (its ☃ is read as ?).
const UnicodeCopy UNICODE_TEXTS[] = {
    {u"a://b/img01-03.jpg", "a://b/img01-03.jpg", "a://b/img01-03.jpg"},
    {u"https://example.com/\u753B\u50CF1-3.jpg",
     "https://example.com/\x89\xE6\x91\x9C" "1-3.jpg", nullptr},
    {u"https://example.com/caf\u00E91-3.jpg", nullptr, "https://example.com/caf\xE9" "1-3.jpg"},
    {u"https://example.com/\u26031-3.jpg", nullptr, nullptr},
    {u"https://example.com/\u2603.jpg", nullptr, nullptr},
    {u"a://b/img1-3.jpg\r\n\u2603", "a://b/img1-3.jpg\r\n?", "a://b/img1-3.jpg\r\n?"},
    {u"https://example.com/\xD800img1-3.jpg", nullptr, nullptr},  // an unpaired surrogate
};
const int UNICODE_TEXT_COUNT = sizeof UNICODE_TEXTS / sizeof UNICODE_TEXTS[0];

const char* const CONTROL_TEXTS[] = {
    "clip 1", "clip 0", "clip end", "CLIP 1", "Clip 0", "cLiP eNd", "clip 10", "clip 01",
    "clip endless", "clip 1\r\na://b/img01-03.jpg", "clip1", " clip 1", "clip  1",
    "clip a://b/img1-3.jpg",
};
const int CONTROL_TEXT_COUNT = sizeof CONTROL_TEXTS / sizeof CONTROL_TEXTS[0];

Session::Session(UINT codePage, bool told) { Begin(codePage, told); }

void Session::Restart(UINT codePage, bool told) { Begin(codePage, told); }

void Session::Begin(UINT codePage, bool told) {
  ++g_events;
  ResetProgram();
  SimSetAnsiCodePage(codePage);
  TextSetCodePage();
  SimClipboardTellSequence(told);
  program_.Start();
  ++figures_.runs;
  ++figures_.ticks;  // the first tick runs inside WM_INITDIALOG
  codePage_ = codePage;
  told_ = told;
  offer_ = OFFER_NOTHING;
  onClipboard_ = Read{};
  seen_ = Read{true, false, std::string()};  // the program starts with an empty last text
  expanded_ = false;
  changed_ = true;
  retry_ = false;
  held_ = failAlloc_ = failLock_ = failSetData_ = false;
  focus_ = 0;
  SESSION_CHECK(codePage == SHIFT_JIS || codePage == WESTERN);
  SESSION_CHECK(!program_.Ended());
  SESSION_CHECK(g_mode == MODE_EXPAND);
  SESSION_CHECK(g_tick == 2);
  SESSION_CHECK(program_.Shown());
  SESSION_CHECK(program_.ButtonsShown() == 0);
  CheckAtRest();
}

// Whatever happened, the clipboard is closed again, every block is either the clipboard's or
// freed, and the countdown is within its limit.
void Session::CheckAtRest() {
  SESSION_CHECK(!SimClipboardIsOpen());
  std::string text;
  SESSION_CHECK(SimLiveBlocks() == (SimClipboardText(&text) ? 1 : 0));
  SESSION_CHECK(g_tick <= g_tickLimit);
  SESSION_CHECK(g_tick >= COUNTDOWN_QUIT_QUESTION);
}

void Session::Tick() {
  ++g_events;
  const int32_t tick = g_tick;
  const int32_t mode = g_mode;
  bool hadText;
  const std::string before = ClipboardText(&hadText);
  const HWND ownerBefore = SimClipboardOwner();
  const int queries = SimClipboardFormatQueries();
  const int opens = SimClipboardOpenCount();
  const int repaints = SimInvalidateCount();
  const int shows = SimWindowShowCalls();

  program_.Tick();
  ++figures_.ticks;

  // Foretell the tick from what it found.
  int32_t expectedTick = tick;
  int32_t expectedMode = mode;
  int expectedOpens = 0;
  int expectedRepaints = 0;
  bool step = tick < g_tickLimit;
  bool quitQuestion = false;
  bool wrote = false;
  bool refused = false;  // the clipboard was emptied for the list, then refused it
  bool utf8 = false;     // the list written is in UTF-8, and goes on as Unicode
  std::string written;
  if (!step) {
    ++figures_.polls;
    // Without the sequence number every poll looks; with it, only one after another program
    // changed the clipboard or after a failure.
    const bool looks = !told_ || changed_ || retry_;
    changed_ = retry_ = false;
    const bool textOffered = offer_ == OFFER_TEXT || offer_ == OFFER_TEXT_WITHOUT_DATA;
    bool read = false;
    if (looks && textOffered && !held_) {
      expectedOpens = 1;
      if (offer_ == OFFER_TEXT) {
        read = !failLock_;
        failLock_ = false;
      }
    }
    if (looks && textOffered && !read) retry_ = true;
    // A text that is not valid UTF-16 is read once and left alone, as nothing.
    const Read found = onClipboard_;
    // An image, no text at all or a text left alone as nothing is another copy all the same:
    // after it, the text whose list was there is expanded again.
    if ((looks && !textOffered) || (read && !found.readable)) expanded_ = false;
    if (read && found.readable) expectedRepaints = 1;
    if (read && found.readable && !(found == seen_)) {
      ++figures_.newTexts;
      // The same copy again right after its list went on the clipboard: the user's way back.
      const bool keptAsCopied = expanded_ && found == expandedFrom_;
      seen_ = found;
      expanded_ = false;
      const std::string& source = found.bytes;
      const int32_t request = RequestOf(source);
      if (keptAsCopied) {
      } else if (request != NO_REQUEST) {
        quitQuestion = request == MODE_END;
        if (!quitQuestion) expectedMode = request;
        expectedTick = quitQuestion ? COUNTDOWN_QUIT_QUESTION : COUNTDOWN_MODE_TEXT;
        step = true;
      } else if (mode == MODE_EXPAND && HasAddressTrigger(source.c_str())) {
        ListVerdict verdict = CheckList(source, g_listBuf);
        if (verdict.fault) Broken(__FILE__, __LINE__, verdict.fault);
        if (verdict.accepted) ++figures_.expansions;
        if (verdict.putOnClipboard) {
          bool allocated = !failAlloc_;
          failAlloc_ = false;
          if (allocated) {
            expectedOpens = 2;
            wrote = !failSetData_;
            refused = failSetData_;
            failSetData_ = false;
          }
          utf8 = found.utf8;
          written = utf8 ? Utf8Cut(g_listBuf, CLIP_WRITE_MAX) : verdict.clipboard;
          if (wrote) {
            // The list is no new copy: read back, it is what the program recorded.
            onClipboard_ = Read{true, utf8, utf8 ? Utf8Cut(written, CLIP_READ_MAX)
                                                 : written.substr(0, CLIP_READ_MAX)};
            seen_ = onClipboard_;
            expanded_ = true;
            expandedFrom_ = found;
          } else {
            // Tried again at the next poll, which takes the copy for a new one.
            retry_ = true;
            seen_ = Read{};
          }
        }
      }
    }
  }
  if (step) {
    SESSION_CHECK(program_.Shown() == (expectedTick != g_tickLimit - 1));
    SESSION_CHECK(SimWindowShowCalls() - shows == (expectedTick != g_tickLimit - 1 ? 1 : 0));
    ++expectedTick;
  } else {
    SESSION_CHECK(SimWindowShowCalls() == shows);
  }

  SESSION_CHECK(!program_.Ended());
  SESSION_CHECK(g_tick == expectedTick);
  SESSION_CHECK(g_mode == expectedMode);
  if (tick < g_tickLimit) SESSION_CHECK(SimClipboardFormatQueries() == queries);
  SESSION_CHECK(SimClipboardOpenCount() - opens == expectedOpens);
  SESSION_CHECK(SimInvalidateCount() - repaints == expectedRepaints);
  if (quitQuestion) SESSION_CHECK(program_.ButtonsShown() == 2);
  bool hasText;
  const std::string after = ClipboardText(&hasText);
  // The Unicode form is looked at only where the program placed it: a look at a text placed
  // as CF_TEXT alone makes one.
  std::u16string unicodeAfter;
  if (wrote) {
    ++figures_.writes;
    offer_ = OFFER_TEXT;
    std::u16string wide;
    SESSION_CHECK(hasText && SimClipboardUnicode(&unicodeAfter));
    if (utf8) {
      SESSION_CHECK(Utf16FromUtf8(written, &wide));
      SESSION_CHECK(unicodeAfter == wide);
    } else {
      SESSION_CHECK(after == written);
    }
    SESSION_CHECK(SimClipboardOwner() == SimDialog());
  } else if (refused) {
    offer_ = OFFER_NOTHING;
    SESSION_CHECK(!hasText && !SimClipboardUnicode(&unicodeAfter));
    SESSION_CHECK(!IsClipboardFormatAvailable(CF_TEXT));
    SESSION_CHECK(SimClipboardOwner() == SimDialog());
  } else {
    SESSION_CHECK(hasText == hadText && after == before);
    SESSION_CHECK(SimClipboardOwner() == ownerBefore);
  }
  CheckAtRest();
}

void Session::WaitOutCountdown() {
  if (g_tick >= g_tickLimit) return;
  ++g_events;
  const int32_t steps = g_tickLimit - g_tick;
  const int32_t mode = g_mode;
  const int queries = SimClipboardFormatQueries();
  const int opens = SimClipboardOpenCount();
  program_.Tick(steps);
  figures_.ticks += steps;
  SESSION_CHECK(!program_.Ended());
  SESSION_CHECK(g_tick == g_tickLimit);
  SESSION_CHECK(g_mode == mode);
  SESSION_CHECK(!program_.Shown());
  SESSION_CHECK(SimClipboardFormatQueries() == queries);
  SESSION_CHECK(SimClipboardOpenCount() == opens);
  CheckAtRest();
}

void Session::Copy(const std::string& text) {
  program_.Copy(text);
  // A read stops at the first NUL, and keeps the read limit's bytes.
  onClipboard_ = Read{true, false, std::string(text.c_str()).substr(0, CLIP_READ_MAX)};
  OtherProgramCopied(OFFER_TEXT);
}

// In the ANSI code page where it holds the first line, else in UTF-8 up to the read limit,
// characters whole; not at all when it is not valid UTF-16.
void Session::CopyUnicode(const UnicodeCopy& copied) {
  SimClipboardCopyUnicode(copied.text);
  const char* ansi = codePage_ == SHIFT_JIS ? copied.ansi932 : copied.ansi1252;
  if (ansi) {
    onClipboard_ = Read{true, false, std::string(ansi).substr(0, CLIP_READ_MAX)};
  } else {
    std::string utf8;
    const bool valid = Utf8Prefix(copied.text, CLIP_READ_MAX, &utf8);
    onClipboard_ = Read{valid, true, utf8};
  }
  OtherProgramCopied(OFFER_TEXT);
}

void Session::CopyImage() {
  SimClipboardCopyImage();
  OtherProgramCopied(OFFER_IMAGE);
}

void Session::OfferTextWithoutData() {
  SimClipboardOfferTextWithoutData();
  OtherProgramCopied(OFFER_TEXT_WITHOUT_DATA);
}

void Session::OtherProgramCopied(Offer offer) {
  ++g_events;
  offer_ = offer;
  changed_ = true;
  ++figures_.copies;
  CheckAtRest();
}

void Session::HoldOpen(bool held) {
  ++g_events;
  SimClipboardHoldOpen(held);
  if (held && !held_) ++figures_.failuresInjected;
  held_ = held;
}

void Session::FailNextAlloc() {
  ++g_events;
  SimFailNextAlloc();
  failAlloc_ = true;
  ++figures_.failuresInjected;
}

void Session::FailNextLock() {
  ++g_events;
  SimFailNextLock();
  failLock_ = true;
  ++figures_.failuresInjected;
}

void Session::FailNextSetData() {
  ++g_events;
  SimFailNextSetData();
  failSetData_ = true;
  ++figures_.failuresInjected;
}

// A command reached the window, or did not: OK ends the program, cancel ends the question and
// polls at the next tick, anything else changes nothing.
void Session::AfterCommand(bool delivered, int command) {
  const bool ends = delivered && command == IDC_OK;
  SESSION_CHECK(program_.Ended() == ends);
  if (ends) {
    SESSION_CHECK(program_.ExitCode() == 0);
    return;
  }
  if (delivered && command == IDCANCEL) {
    SESSION_CHECK(g_tick == g_tickLimit);
    SESSION_CHECK(!program_.Shown());
    SESSION_CHECK(program_.ButtonsShown() == 0);
  }
  CheckAtRest();
}

void Session::Click(int id) {
  ++g_events;
  const bool reaches = SimControlShown(id) && program_.Shown();
  const bool delivered = SimClick(id);
  SESSION_CHECK(delivered == reaches);
  if (delivered) {
    ++figures_.answers;
    focus_ = id;
  }
  AfterCommand(delivered, id);
}

void Session::Focus(int id) {
  ++g_events;
  if (SimFocusControl(id)) focus_ = id;
}

void Session::Escape() {
  ++g_events;
  const bool active = SimWindowActive();
  const bool delivered = SimKeyEscape();
  SESSION_CHECK(delivered == active);
  if (delivered) ++figures_.answers;
  AfterCommand(delivered, IDCANCEL);
}

// Enter presses the focused push button while it shows, else the default one, OK.
void Session::Enter() {
  ++g_events;
  const bool active = SimWindowActive();
  const int command = focus_ != 0 && SimControlShown(focus_) ? focus_ : IDC_OK;
  const bool delivered = SimKeyEnter();
  SESSION_CHECK(delivered == active);
  if (delivered) ++figures_.answers;
  AfterCommand(delivered, command);
}

void Session::Post(UINT message, WPARAM wParam) {
  ++g_events;
  const int32_t tick = g_tick;
  SESSION_CHECK(SimPostMessage(message, wParam, 0));
  ++figures_.answers;
  if (message == WM_CLOSE || message == WM_DESTROY) {
    SESSION_CHECK(program_.Ended());
    SESSION_CHECK(program_.ExitCode() == 0);
    return;
  }
  const int command = message == WM_COMMAND ? LOWORD(wParam) : 0;
  if (command != IDC_OK && command != IDCANCEL) SESSION_CHECK(g_tick == tick);
  AfterCommand(message == WM_COMMAND, command);
}
