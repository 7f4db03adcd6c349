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

// Another run holds the session under this name; a second start says so, in the Japanese of
// the desktop's user: "Quenlix は既に起動しています。"
const std::u16string RUNNING_NAME = u"Local\\Quenlix.Running";
constexpr int DESKTOP_SESSION = 0;
const std::u16string RUNNING_TEXT =
    u"Quenlix \u306F\u65E2\u306B\u8D77\u52D5\u3057\u3066\u3044\u307E\u3059\u3002";

// A list is a list from two lines on.
constexpr int LIST_LINES_MIN = 2;
// Before the program made a list, the history holds the list of the first canned text: ASCII,
// so the same text under every code page.
constexpr UINT ANY_CODE_PAGE = 0;
const char FIRST_LIST[] = "a://b/img01.jpg\r\na://b/img02.jpg\r\na://b/img03.jpg\r\n";

// A text as a read keeps it: the read limit's bytes, and in UTF-8 only whole characters.
std::string AsRead(const std::string& text, bool utf8) {
  return utf8 ? Utf8Cut(text, CLIP_READ_MAX) : text.substr(0, CLIP_READ_MAX);
}

int LineEnds(const std::string& text) {
  int count = 0;
  for (size_t at = text.find(LIST_LINE_END); at != std::string::npos;
       at = text.find(LIST_LINE_END, at + LIST_LINE_END_LEN))
    ++count;
  return count;
}

// What the user and other programs can tell of the program at a moment.
struct Look {
  int32_t tick;
  int32_t mode;
  bool hasText;
  std::string text;
  HWND owner;
  int queries;
  int opens;
  int repaints;
  int shows;
};

Look LookNow() {
  Look look = {g_tick,
               g_mode,
               false,
               std::string(),
               SimClipboardOwner(),
               SimClipboardFormatQueries(),
               SimClipboardOpenCount(),
               SimInvalidateCount(),
               SimWindowShowCalls()};
  look.hasText = SimClipboardText(&look.text);
  return look;
}

// The clipboard as it was, and not opened or asked about.
bool ClipboardUntouched(const Look& before, const Look& after) {
  return after.hasText == before.hasText && after.text == before.text &&
         after.owner == before.owner && after.queries == before.queries &&
         after.opens == before.opens;
}

bool SameLook(const Look& before, const Look& after) {
  return ClipboardUntouched(before, after) && after.tick == before.tick &&
         after.mode == before.mode && after.repaints == before.repaints &&
         after.shows == before.shows;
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

Session::Session(UINT codePage, bool told) {
  history_ = Written{ANY_CODE_PAGE, false, FIRST_LIST};
  Begin(codePage, told, false);
}

void Session::Restart(UINT codePage, bool told, bool secondStart) {
  Begin(codePage, told, secondStart);
}

void Session::Begin(UINT codePage, bool told, bool secondStart) {
  ++g_events;
  SESSION_CHECK(codePage == SHIFT_JIS || codePage == WESTERN);
  // The same desktop keeps its clipboard across runs; one under another code page is fresh.
  const bool keepsClipboard = codePage == codePage_;
  ResetProgram();
  SimSetAnsiCodePage(codePage);
  TextSetCodePage();
  SimClipboardTellSequence(told);
  if (keepsClipboard) {
    PutOnDesktop();
  } else {
    Place(OFFER_NOTHING, Placed{}, Read{}, std::string());
  }
  if (secondStart) SimHoldMutex(RUNNING_NAME, DESKTOP_SESSION, true);
  const Look before = LookNow();
  program_.Start();
  ++figures_.runs;
  ++figures_.ticks;  // the first tick runs inside WM_INITDIALOG
  if (secondStart) ++figures_.secondStarts;
  codePage_ = codePage;
  told_ = told;
  second_ = secondStart;
  pollDue_ = SimNow() + POLL_PERIOD_MS;
  quietArmed_ = false;
  held_ = failAlloc_ = failLock_ = failSetData_ = false;
  focus_ = 0;
  SESSION_CHECK(!program_.Ended());
  SESSION_CHECK(g_mode == MODE_EXPAND);
  SESSION_CHECK(g_tick == 2);
  SESSION_CHECK(program_.Shown());
  SESSION_CHECK(program_.ButtonsShown() == 0);
  const Look after = LookNow();
  if (second_) {
    SESSION_CHECK(SimControlTextW(IDC_TEXT) == RUNNING_TEXT);
    SESSION_CHECK(ClipboardUntouched(before, after));
  } else {
    // What the clipboard holds was copied before the start: read once, and seen.
    const bool textOffered = offer_ == OFFER_TEXT || offer_ == OFFER_TEXT_WITHOUT_DATA;
    const bool read = offer_ == OFFER_TEXT && onClipboard_.readable;
    SESSION_CHECK(after.opens - before.opens == (textOffered ? 1 : 0));
    SESSION_CHECK(after.repaints - before.repaints == (read ? 1 : 0));
    SESSION_CHECK(after.hasText == before.hasText && after.text == before.text);
    seen_ = read ? onClipboard_ : Read{true, false, std::string()};
    pending_ = false;
    listed_ = Read{};
    // A list there stays as it is, and so does its address copied again.
    const std::string list = read ? ListOf(onClipboard_) : std::string();
    if (!list.empty()) {
      ++figures_.listsSeen;
      listed_ = Read{true, onClipboard_.utf8, list};
      listedAnyAddress_ = true;
    }
  }
  CheckAtRest();
}

// The clipboard's content as the model holds it, placed as another program places it: a
// read takes the same text from it.
void Session::PutOnDesktop() {
  switch (offer_) {
    case OFFER_NOTHING:
      break;
    case OFFER_TEXT:
      if (placed_.unicode)
        SimClipboardCopyUnicode(placed_.wide);
      else
        SimClipboardCopyText(placed_.bytes);
      break;
    case OFFER_IMAGE:
      SimClipboardCopyImage();
      break;
    case OFFER_TEXT_WITHOUT_DATA:
      SimClipboardOfferTextWithoutData();
      break;
  }
}

void Session::Place(Offer offer, const Placed& placed, const Read& read,
                    const std::string& list) {
  offer_ = offer;
  placed_ = placed;
  onClipboard_ = read;
  knownList_ = list;
}

// Whatever happened, the clipboard is closed again, every block is either the clipboard's or
// freed, the countdown is within its limit, and the program's timers and its listening are
// the model's.
void Session::CheckAtRest() {
  SESSION_CHECK(!SimClipboardIsOpen());
  std::string text;
  SESSION_CHECK(SimLiveBlocks() == (SimClipboardText(&text) ? 1 : 0));
  SESSION_CHECK(g_tick <= g_tickLimit);
  SESSION_CHECK(g_tick >= COUNTDOWN_QUIT_QUESTION);
  DWORD due = 0;
  SESSION_CHECK(SimTimerArmed(SimDialog(), ID_POLL_TIMER, &due) && due == pollDue_);
  const bool quiet = SimTimerArmed(SimDialog(), ID_QUIET_TIMER, &due);
  SESSION_CHECK(quiet == quietArmed_);
  if (quiet) SESSION_CHECK(due == quietDue_);
  SESSION_CHECK(SimClipboardListeners() == (second_ ? 0 : 1));
}

void Session::Tick() { RunUntil(SimNow() + POLL_PERIOD_MS); }

void Session::Pause(DWORD milliseconds) { RunUntil(SimNow() + milliseconds); }

// Time passes up to end: each timer due on the way fires in its turn, and the rest of the
// stretch changes nothing. The model never lets the two fall due at once, which Windows
// gives no order to.
void Session::RunUntil(DWORD end) {
  for (;;) {
    if (program_.Ended()) return;
    SESSION_CHECK(!quietArmed_ || quietDue_ != pollDue_);
    const bool quietFirst = quietArmed_ && quietDue_ < pollDue_;
    const DWORD due = quietFirst ? quietDue_ : pollDue_;
    if (due > end) break;
    Fire(due, quietFirst);
  }
  ++g_events;
  const Look before = LookNow();
  SimAdvanceTo(end);
  SESSION_CHECK(!program_.Ended());
  SESSION_CHECK(SameLook(before, LookNow()));
  CheckAtRest();
}

// One timer falls due: the poll's, or the quiet's after a change. Either runs a tick, the
// quiet's only while no countdown runs. The tick is foretold from what it finds.
void Session::Fire(DWORD due, bool quiet) {
  ++g_events;
  const Look before = LookNow();
  SimAdvanceTo(due);
  if (quiet) quietArmed_ = false;
  if (quiet && before.tick != g_tickLimit) {
    // The change waits for the first poll after the countdown.
    SESSION_CHECK(!program_.Ended());
    SESSION_CHECK(SameLook(before, LookNow()));
    CheckAtRest();
    return;
  }
  ++figures_.ticks;
  if (quiet) ++figures_.quietTicks;
  pollDue_ = due + POLL_PERIOD_MS;  // the period counts from this tick
  Foretold f = {before.tick, before.mode, 0,     0,     before.tick < g_tickLimit,
                false,       false,       false, false, std::string()};
  if (!f.step && !second_) ForetellPoll(&f);

  // A second start ends with its countdown, having touched nothing.
  if (second_ && (f.step ? f.tick + 1 : f.tick) == g_tickLimit) {
    SESSION_CHECK(program_.Ended());
    SESSION_CHECK(program_.ExitCode() == 0);
    SESSION_CHECK(ClipboardUntouched(before, LookNow()));
    return;
  }
  const Look after = LookNow();
  if (f.step) {
    const bool shows = f.tick != g_tickLimit - 1;
    SESSION_CHECK(program_.Shown() == shows);
    SESSION_CHECK(after.shows - before.shows == (shows ? 1 : 0));
    ++f.tick;
  } else {
    SESSION_CHECK(after.shows == before.shows);
  }
  SESSION_CHECK(!program_.Ended());
  SESSION_CHECK(g_tick == f.tick);
  SESSION_CHECK(g_mode == f.mode);
  if (before.tick < g_tickLimit) SESSION_CHECK(after.queries == before.queries);
  SESSION_CHECK(after.opens - before.opens == f.opens);
  SESSION_CHECK(after.repaints - before.repaints == f.repaints);
  if (f.quitQuestion) SESSION_CHECK(program_.ButtonsShown() == 2);
  // The Unicode form is looked at only where the program placed it: a look at a text placed
  // as CF_TEXT alone makes one.
  std::u16string unicodeAfter;
  if (f.wrote) {
    ++figures_.writes;
    Placed placed = {f.utf8, std::string(), std::u16string()};
    SESSION_CHECK(after.hasText && SimClipboardUnicode(&unicodeAfter));
    if (f.utf8) {
      SESSION_CHECK(Utf16FromUtf8(f.written, &placed.wide));
      SESSION_CHECK(unicodeAfter == placed.wide);
    } else {
      placed.bytes = f.written;
      SESSION_CHECK(after.text == f.written);
    }
    SESSION_CHECK(after.owner == SimDialog());
    history_ = Written{codePage_, f.utf8, f.written};
    Place(OFFER_TEXT, placed, seen_,
          LineEnds(f.written) >= LIST_LINES_MIN ? f.written : std::string());
  } else if (f.refused) {
    SESSION_CHECK(!after.hasText && !SimClipboardUnicode(&unicodeAfter));
    SESSION_CHECK(!IsClipboardFormatAvailable(CF_TEXT));
    SESSION_CHECK(after.owner == SimDialog());
    Place(OFFER_NOTHING, Placed{}, Read{}, std::string());
  } else {
    SESSION_CHECK(after.hasText == before.hasText && after.text == before.text);
    SESSION_CHECK(after.owner == before.owner);
  }
  // The program hears of its own change too, and looks again after the quiet.
  if (f.wrote || f.refused) {
    quietArmed_ = true;
    quietDue_ = due + QUIET_PERIOD_MS;
  }
  CheckAtRest();
}

// A poll, at the countdown's limit.
void Session::ForetellPoll(Foretold* f) {
  ++figures_.polls;
  // Where the number is told, a poll looks only at a copy not yet acted upon, or to retry.
  if (told_ && !pending_) return;
  const bool textOffered = offer_ == OFFER_TEXT || offer_ == OFFER_TEXT_WITHOUT_DATA;
  const bool opened = textOffered && !held_;
  if (opened) f->opens = 1;
  bool read = false;
  if (opened && offer_ == OFFER_TEXT) {
    read = !failLock_;
    failLock_ = false;
  }
  const Read found = onClipboard_;
  // No text, one that could not be read, or one left alone as nothing: another copy all the
  // same, which ends the way back. Left alone, it is seen; unread, it is read again.
  if (!read || !found.readable) {
    listed_ = Read{};
    if (read) pending_ = false;
    return;
  }
  f->repaints = 1;
  // Without the number, only a text unlike the last one is a new copy.
  if (!told_ && found == seen_) return;
  ++figures_.newTexts;
  pending_ = false;
  seen_ = found;
  const int32_t request = RequestOf(found.bytes);
  if (request != NO_REQUEST) {
    listed_ = Read{};
    f->quitQuestion = request == MODE_END;
    if (!f->quitQuestion) f->mode = request;
    f->tick = f->quitQuestion ? COUNTDOWN_QUIT_QUESTION : COUNTDOWN_MODE_TEXT;
    f->step = true;
  } else if (f->mode == MODE_EXPAND && HasAddressTrigger(found.bytes.c_str())) {
    ForetellExpansion(found, f);
  } else {
    listed_ = Read{};
  }
}

// A new copy that may be an address to expand.
void Session::ForetellExpansion(const Read& found, Foretold* f) {
  // What the tick left in the list buffer, before the model's own look at a list can change it.
  const std::string made(g_listBuf);
  const std::string list = ListOf(found);
  if (!list.empty()) {
    // A list is never expanded again; the address that makes it stays as copied.
    if (AsRead(made, found.utf8) != list)
      Broken(__FILE__, __LINE__, "a list copied again was not known for one");
    ++figures_.listsSeen;
    listed_ = Read{true, found.utf8, list};
    listedAnyAddress_ = true;
    return;
  }
  const ListVerdict verdict = CheckList(found.bytes, made.c_str());
  if (verdict.fault) Broken(__FILE__, __LINE__, verdict.fault);
  if (verdict.accepted) ++figures_.expansions;
  if (!verdict.putOnClipboard) {
    listed_ = Read{};
    return;
  }
  f->utf8 = found.utf8;
  f->written = found.utf8 ? Utf8Cut(made, CLIP_WRITE_MAX) : verdict.clipboard;
  const Read back = {true, found.utf8, AsRead(f->written, found.utf8)};
  // The address whose list is on the clipboard, copied again: the user's way back.
  if (listed_ == back && (listedAnyAddress_ || listedFrom_ == found.bytes)) {
    ++figures_.waysBack;
    return;
  }
  if (failAlloc_) {
    failAlloc_ = false;
    Forget();
    return;
  }
  f->opens = 2;
  if (failSetData_) {
    failSetData_ = false;
    f->refused = true;
    Forget();
    return;
  }
  f->wrote = true;
  // Read back, the list is no new copy, and its address copied again stays as copied.
  seen_ = back;
  listed_ = back;
  listedAnyAddress_ = false;
  listedFrom_ = found.bytes;
}

// A list that could not be written leaves change detection to start afresh: the copy, or a
// newer one, is new at the next poll.
void Session::Forget() {
  seen_ = Read{true, false, std::string()};
  listed_ = Read{};
  pending_ = true;
}

// The list that found is, as a read takes it back, or "" for a text that is none: the list
// that the model knows the clipboard to hold; else, for a text of two lines or more whose
// making the model cannot tell (random bytes may happen to be a list), the list the engine
// names for it, held to giving the text back. The list buffer is scratch between ticks.
std::string Session::ListOf(const Read& found) {
  if (!knownList_.empty()) return AsRead(knownList_, found.utf8);
  if (found.bytes.find(LIST_LINE_END) == std::string::npos) return std::string();
  SESSION_CHECK(TextUsesUtf8() == found.utf8);
  char text[CLIP_TEXT_SIZE] = {};
  std::memcpy(text, found.bytes.data(), found.bytes.size());
  if (!IsListText(text)) return std::string();
  const std::string list(g_listBuf);
  SESSION_CHECK(LineEnds(list) >= LIST_LINES_MIN);
  SESSION_CHECK(AsRead(list, found.utf8) == found.bytes || list == found.bytes + LIST_LINE_END);
  return AsRead(list, found.utf8);
}

void Session::WaitOutCountdown() {
  if (g_tick >= g_tickLimit) return;
  ++g_events;
  const int32_t steps = g_tickLimit - g_tick;
  const DWORD last = pollDue_ + static_cast<DWORD>(steps - 1) * POLL_PERIOD_MS;
  const Look before = LookNow();
  SimAdvanceTo(last);
  figures_.ticks += steps;
  // A quiet that ends within the countdown reads nothing.
  if (quietArmed_ && quietDue_ < last) quietArmed_ = false;
  if (second_) {
    SESSION_CHECK(program_.Ended());
    SESSION_CHECK(program_.ExitCode() == 0);
    SESSION_CHECK(ClipboardUntouched(before, LookNow()));
    return;
  }
  pollDue_ = last + POLL_PERIOD_MS;
  const Look after = LookNow();
  SESSION_CHECK(!program_.Ended());
  SESSION_CHECK(g_tick == g_tickLimit);
  SESSION_CHECK(g_mode == before.mode);
  SESSION_CHECK(!program_.Shown());
  SESSION_CHECK(ClipboardUntouched(before, after));
  CheckAtRest();
}

// Windows gives no order to two timers due at once: a copy whose quiet would end with the poll
// comes a millisecond later.
void Session::OtherProgramCopied(Offer offer, const Placed& placed, const Read& read,
                                 const std::string& list) {
  if (!second_ && g_tick == g_tickLimit && pollDue_ == SimNow() + QUIET_PERIOD_MS) Pause(1);
  ++g_events;
  Place(offer, placed, read, list);
  PutOnDesktop();
  ++figures_.copies;
  pending_ = true;
  // The program hears of the change at once: unless a countdown runs, it reads the copy when
  // the quiet is over, and a change within the quiet starts it again.
  const Look before = LookNow();
  SimAdvance(0);
  if (!second_ && before.tick == g_tickLimit) {
    quietArmed_ = true;
    quietDue_ = SimNow() + QUIET_PERIOD_MS;
  }
  SESSION_CHECK(SameLook(before, LookNow()));
  CheckAtRest();
}

void Session::Copy(const std::string& text) {
  // A read stops at the first NUL, and keeps the read limit's bytes.
  OtherProgramCopied(OFFER_TEXT, Placed{false, text, std::u16string()},
                     Read{true, false, AsRead(text.c_str(), false)}, std::string());
}

// In the ANSI code page where it holds the first line, else in UTF-8 up to the read limit,
// characters whole; not at all when it is not valid UTF-16.
void Session::CopyUnicode(const UnicodeCopy& copied) {
  const char* ansi = codePage_ == SHIFT_JIS ? copied.ansi932 : copied.ansi1252;
  Read read = {true, false, std::string()};
  if (ansi) {
    read.bytes = AsRead(ansi, false);
  } else {
    read.utf8 = true;
    read.readable = Utf8Prefix(copied.text, CLIP_READ_MAX, &read.bytes);
  }
  OtherProgramCopied(OFFER_TEXT, Placed{true, std::string(), copied.text}, read, std::string());
}

// As the history keeps it: CF_TEXT for a list in the code page, Unicode alone for one in
// UTF-8. A list is that list only under the code page it was made in; under another, the
// history gives the first canned text's.
void Session::CopyListBack(bool lastLineEnd) {
  if (history_.codePage != codePage_) history_ = Written{ANY_CODE_PAGE, false, FIRST_LIST};
  std::string text = history_.list;
  // A list cut at the write limit may end within a line, and has no line end to drop.
  const size_t lineEndAt = text.size() - LIST_LINE_END_LEN;
  if (!lastLineEnd && text.rfind(LIST_LINE_END) == lineEndAt) text.resize(lineEndAt);
  Placed placed = {history_.utf8, std::string(), std::u16string()};
  if (history_.utf8)
    SESSION_CHECK(Utf16FromUtf8(text, &placed.wide));
  else
    placed.bytes = text;
  const bool isList = LineEnds(history_.list) >= LIST_LINES_MIN;
  OtherProgramCopied(OFFER_TEXT, placed, Read{true, history_.utf8, AsRead(text, history_.utf8)},
                     isList ? history_.list : std::string());
}

void Session::CopyImage() { OtherProgramCopied(OFFER_IMAGE, Placed{}, Read{}, std::string()); }

void Session::OfferTextWithoutData() {
  OtherProgramCopied(OFFER_TEXT_WITHOUT_DATA, Placed{}, Read{}, std::string());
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
