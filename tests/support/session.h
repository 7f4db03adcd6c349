// Random use of the whole program on the simulated desktop, one event at a time, with the
// timer cycle's promises checked after every event: the countdown never climbs above its
// limit; the clipboard is read at most once a tick and never while a countdown runs; the mode
// changes only on a copied "clip 1" or "clip 0"; the program ends only on its OK command,
// WM_CLOSE or WM_DESTROY; the clipboard holds only what was copied or the list made of it;
// and no memory block outlives its use; a copied text is expanded once, and where the system
// keeps the clipboard's sequence number, the clipboard is opened only to read a copy once, to
// retry what failed, and to write a list. Each tick is foretold from what the tick finds, so a
// tick that does more or less than it should is caught at once. A broken promise is printed
// and aborts the process.
#pragma once

#include <cstdint>
#include <string>

#include "tests/sim/sim_control.h"
#include "tests/support/program.h"

// What a stretch of use did, for the report of a long run.
struct UseFigures {
  int64_t ticks;
  int64_t polls;              // ticks that looked at the clipboard
  int64_t newTexts;           // polls that found a text not seen before
  int64_t expansions;         // lists made
  int64_t writes;             // lists that reached the clipboard
  int64_t copies;             // texts, images and empty offers copied by other programs
  int64_t failuresInjected;   // failed allocations, locks and hand-overs asked for, and
                              // stretches with the clipboard held open
  int64_t answers;            // clicks, keys and messages that reached the window
  int64_t runs;               // program starts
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
  // sequence number or not, started: its first tick has run.
  Session(UINT codePage, bool told);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  bool Ended() const { return program_.Ended(); }
  void Restart(UINT codePage, bool told);  // a new run of the program after it ended

  // Time.
  void Tick();
  void WaitOutCountdown();  // lets a running countdown run out in one stretch

  // Other programs.
  void Copy(const std::string& text);
  void CopyUnicode(const UnicodeCopy& copied);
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

  void Begin(UINT codePage, bool told);
  void OtherProgramCopied(Offer offer);
  void AfterCommand(bool delivered, int command);
  void CheckAtRest();

  Program program_;
  UseFigures figures_ = {};
  UINT codePage_ = 0;
  bool told_ = false;
  Offer offer_ = OFFER_NOTHING;
  Read onClipboard_ = {};  // what a read of the clipboard's text takes
  Read seen_ = {};         // the text the program last read, or the list it last wrote
  bool expanded_ = false;  // seen_ is a list: the same copy again is kept as copied
  Read expandedFrom_ = {};  // then, the copy it was made of
  bool changed_ = false;   // another program changed the clipboard since the last look
  bool retry_ = false;     // a read or a write failed: the next poll looks again
  bool held_ = false;
  bool failAlloc_ = false;
  bool failLock_ = false;
  bool failSetData_ = false;
  int focus_ = 0;  // the push button the focus was moved to, 0 for none
};
