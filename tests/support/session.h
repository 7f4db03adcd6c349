// Random use of the whole program on the simulated desktop, one event at a time, with the
// timer cycle's promises checked after every event. The model keeps the program's timers:
// the poll a second after the end of the last tick, and the short quiet after each clipboard
// change the program hears of while no countdown runs; time passes from one due timer to the
// next, and each tick is foretold from what it finds: whether it opens the clipboard and how
// often, repaints, shows or hides the window, what the clipboard then holds, the countdown and
// the mode. The promises: the clipboard is read at most once a tick and never while a
// countdown runs; what it holds when the program starts is seen, never acted upon; a copy is
// acted upon once, at the first tick after its quiet (where the system tells the clipboard's
// number, every change is a copy, the same text again included, and the clipboard is opened
// only to read a copy once, to retry what failed, and to write a list); a list of two lines or
// more is never expanded, whoever put it there; the address whose list is on the clipboard,
// copied again, stays as copied until any other copy; a second start touches nothing and ends
// with its countdown; the mode changes only on a copied "clip 1" or "clip 0"; the program ends
// only on its OK command, WM_CLOSE or WM_DESTROY; and no memory block outlives its use. A
// broken promise is printed and aborts the process.
#pragma once

#include <cstdint>
#include <string>

#include "tests/sim/sim_control.h"
#include "tests/support/program.h"

// What a stretch of use did, for the report of a long run.
struct UseFigures {
  int64_t ticks;
  int64_t quietTicks;         // ticks at the end of a quiet after a change
  int64_t polls;              // ticks that looked at the clipboard
  int64_t newTexts;           // polls that found a new copy of a text
  int64_t expansions;         // lists made
  int64_t writes;             // lists that reached the clipboard
  int64_t listsSeen;          // copies found to be a list, at the start or later
  int64_t waysBack;           // addresses copied again over their own list
  int64_t copies;             // texts, images and empty offers copied by other programs
  int64_t failuresInjected;   // failed allocations, locks and hand-overs asked for, and
                              // stretches with the clipboard held open
  int64_t answers;            // clicks, keys and messages that reached the window
  int64_t runs;               // program starts
  int64_t secondStarts;       // starts while another run held the session
};

// Texts worth copying: addresses with every kind of range, texts left alone, control words.
extern const char* const CANNED_TEXTS[];
extern const int CANNED_TEXT_COUNT;
// Texts as Unicode programs copy them, with what each is in code pages 932 and 1252 where the
// code page holds its first line exactly (nullptr where it does not, and the text is read in
// UTF-8); one is not valid UTF-16 and cannot be read at all.
struct UnicodeCopy {
  std::u16string text;
  const char* ansi932;
  const char* ansi1252;
};
extern const UnicodeCopy UNICODE_TEXTS[];
extern const int UNICODE_TEXT_COUNT;
// The control words as the program knows them, and the words it must not take for them.
extern const char* const CONTROL_TEXTS[];
extern const int CONTROL_TEXT_COUNT;

class Session {
 public:
  // A fresh program under codePage (932 or 1252), on a desktop that tells the clipboard's
  // sequence number or not, on an empty clipboard, started: its first tick has run.
  Session(UINT codePage, bool told);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  bool Ended() const { return program_.Ended(); }
  // A new run of the program after it ended: on a desktop under the same code page, the
  // clipboard holds what it held (on a fresh one under another, nothing); as a second start,
  // another run holds the session.
  void Restart(UINT codePage, bool told, bool secondStart);

  // Time: a second passes, or a few milliseconds.
  void Tick();
  void Pause(DWORD milliseconds);
  void WaitOutCountdown();  // lets a running countdown run out in one stretch

  // Other programs.
  void Copy(const std::string& text);
  void CopyUnicode(const UnicodeCopy& copied);
  // The clipboard history gives back the last list the program wrote (before any, the list of
  // the first canned text), with or without the line end after its last line.
  void CopyListBack(bool lastLineEnd);
  void CopyImage();
  void OfferTextWithoutData();
  void HoldOpen(bool held);
  void FailNextAlloc();
  void FailNextLock();
  void FailNextSetData();

  // The user, and messages from elsewhere.
  void Click(int id);
  void Focus(int id);
  void Escape();
  void Enter();
  void Post(UINT message, WPARAM wParam);

  const UseFigures& Figures() const { return figures_; }

 private:
  // What the clipboard offers, as far as its reader is concerned.
  enum Offer { OFFER_NOTHING, OFFER_TEXT, OFFER_IMAGE, OFFER_TEXT_WITHOUT_DATA };

  // A text as a read takes it: its bytes, and whether they are UTF-8 for want of the ANSI
  // code page; or no text at all, for a copy that is not valid UTF-16.
  struct Read {
    bool readable;
    bool utf8;
    std::string bytes;
    bool operator==(const Read& other) const {
      return readable == other.readable && utf8 == other.utf8 && bytes == other.bytes;
    }
  };

  // A text on the clipboard as it was placed, to be placed again for a restart: bytes as
  // CF_TEXT, or wide as CF_UNICODETEXT alone.
  struct Placed {
    bool unicode;
    std::string bytes;
    std::u16string wide;
  };

  // A list the program wrote: the code page it was made under, its form and its text.
  struct Written {
    UINT codePage;
    bool utf8;
    std::string list;
  };

  // What one tick is foretold to do.
  struct Foretold {
    int32_t tick;
    int32_t mode;
    int opens;
    int repaints;
    bool step;          // a countdown step: the window shows, or hides at the last one
    bool quitQuestion;
    bool wrote;
    bool refused;       // the clipboard was emptied for the list, then refused it
    bool utf8;          // the list written is in UTF-8, and goes on as Unicode
    std::string written;
  };

  void Begin(UINT codePage, bool told, bool secondStart);
  void PutOnDesktop();
  void Place(Offer offer, const Placed& placed, const Read& read, const std::string& list);
  void OtherProgramCopied(Offer offer, const Placed& placed, const Read& read,
                          const std::string& list);
  void RunUntil(DWORD end);
  void Fire(DWORD due, bool quiet);
  void ForetellPoll(Foretold* f);
  void ForetellExpansion(const Read& found, Foretold* f);
  std::string ListOf(const Read& found);
  void Forget();
  void AfterCommand(bool delivered, int command);
  void CheckAtRest();

  Program program_;
  UseFigures figures_ = {};
  UINT codePage_ = 0;
  bool told_ = false;
  bool second_ = false;  // this run started beside another, and only says so

  // The clipboard.
  Offer offer_ = OFFER_NOTHING;
  Placed placed_ = {};
  Read onClipboard_ = {};   // what a read of the clipboard's text takes
  std::string knownList_;   // the list whose text the clipboard is known to hold, or ""
  Written history_ = {};

  // What the program holds for change detection, foretold.
  Read seen_ = {};          // the text it last read, or the list it last wrote
  bool pending_ = false;    // with the number told: a copy not yet acted upon, or a failure
                            // left something to do; the next poll looks
  Read listed_ = {};        // the list on the clipboard as a read takes it back, unreadable
                            // for none: the address it is made of stays as copied
  bool listedAnyAddress_ = false;  // it was seen as a list, so any address making it counts
  std::string listedFrom_;  // else the copy it was made of

  // The program's timers.
  DWORD pollDue_ = 0;
  bool quietArmed_ = false;
  DWORD quietDue_ = 0;

  bool held_ = false;
  bool failAlloc_ = false;
  bool failLock_ = false;
  bool failSetData_ = false;
  int focus_ = 0;  // the push button the focus was moved to, 0 for none
};
