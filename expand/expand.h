// Sequence expansion: recognising a numbered range in the current text and generating the
// list of every address in it.
#pragma once

#include <cstdint>

#include "platform/win32.h"

// Character classes of one byte.
constexpr int CK_OTHER = 0;
constexpr int CK_DIGIT = 1;
constexpr int CK_LETTER = 2;  // A-Z, a-z except the volume letters
constexpr int CK_VOLUME = 3;  // R, S, T, r, s, t

// Most bytes a start or an end part may hold.
constexpr int RANGE_RUN_MAX = 9;

// Split-archive volumes: a letter and two digits (r00, r01, ... r99, s00). The three bytes
// before the separator count as one counter with the letter on top, and an end of two digits
// may carry a letter of its own, a hundred volumes for each letter past the start's.
constexpr int VOLUME_COUNTER_LEN = 3;
constexpr int VOLUME_END_DIGITS = 2;
constexpr int VOLUMES_PER_LETTER = 100;

constexpr int LIST_LINES_MAX = 500;        // numbered lines of one list
constexpr int LIST_APPEND_LIMIT = 31744;   // numbered lines are appended only below this
constexpr int LIST_BUF_SIZE = 32768;       // the list buffer
constexpr int LINE_BUF_SIZE = 1024;        // the working line and the saved line

// The clipboard's line end, which ends every line of a list.
constexpr char LIST_LINE_END[] = "\r\n";
constexpr int LIST_LINE_END_LEN = sizeof LIST_LINE_END - 1;
// Lines of one list at most: the numbered ones and the first volume of a split archive.
constexpr int LIST_LINES_HELD = LIST_LINES_MAX + 1;

// What recognition makes of a text: RANGE_FOUND, or the first test that turned it down.
constexpr int RANGE_FOUND = 0;
constexpr int RANGE_NO_SEPARATOR = 1;     // no "-" or "~" of its own
constexpr int RANGE_EXCLUDED_PAGE = 2;    // ".cgi" or ".htm": a page built from its address
constexpr int RANGE_NO_ADDRESS = 3;       // none of the address marks
constexpr int RANGE_NO_DIGIT_BESIDE = 4;  // neither byte beside the last separator is a digit
constexpr int RANGE_NO_START = 5;         // nothing to count from before the separator
constexpr int RANGE_NO_END = 6;           // nothing to count to after the separator
constexpr int RANGE_NO_START_LETTER = 7;  // the end part has a letter, the start part none
constexpr int RANGE_FALLING_LETTERS = 8;  // the end letter comes before the start letter
constexpr int RANGE_REASONS = 9;

// What ExpandRange did with the current text.
enum ExpandResult {
  EXPAND_DONE = 0,         // its list is on the clipboard
  EXPAND_LEFT_ALONE = 1,   // the text carries no range, or one too long to list
  EXPAND_NOT_WRITTEN = 2,  // its list could not be put on the clipboard
  EXPAND_IS_LIST = 3,      // the text is the list of some address, which g_listBuf holds
  EXPAND_WAY_BACK = 4,     // its list is the one on the clipboard: it stays as copied
};

// What recognition hands to list generation.
struct RangeSpec {
  int32_t sepIndex;     // index of the separator in the text, at least 1
  int32_t startLen;     // bytes of the start part, leading letter included
  bool startHasLetter;  // the start part begins with a letter
  int32_t endLen;       // bytes of the end part, leading letter included
  int32_t itemCount;    // numbers per letter pass, at least 1
  int32_t letterSteps;  // letter passes minus one
};

// What BuildList wrote into g_listBuf.
struct ListMade {
  int32_t length;    // bytes of the list, up to its terminating zero byte
  int32_t numbered;  // numbered lines in it
  int32_t lines;     // all of its lines: the numbered ones and a first volume
  bool fits;         // every line fit the buffer: the list may go on the clipboard
  // Where each line starts, and lineStarts[lines] == length. A line may hold any byte, a LF
  // among them (a counter byte counted up to one), so only these say where lines end: each
  // LIST_LINE_END_LEN bytes before the next one starts.
  int32_t lineStarts[LIST_LINES_HELD + 1];
};

// The generated list, emptied at the start of every expansion.
extern char g_listBuf[LIST_BUF_SIZE];

int CharKind(char c);
// Examines text (the current text buffer, which it may cut at its first line break).
// Returns true with spec filled when the text is to be expanded.
bool FindRange(char* text, RangeSpec* spec);
// FindRange, saying why: RANGE_FOUND with spec filled, or the reason the text is left alone
// (spec untouched). Cuts text exactly as FindRange does.
int ExamineRange(char* text, RangeSpec* spec);
// Writes the list for an accepted text into g_listBuf from its start, and says in *list what
// it wrote.
void BuildList(const char* text, const RangeSpec& spec, ListMade* list);
// Whether text, as a read took it, is exactly the list of two lines or more that some address
// makes, with or without the line end after its last line; g_listBuf then holds that list.
bool IsListText(const char* text);
// Expands g_clipText and puts a list that fits on the clipboard: EXPAND_DONE, or why not.
ExpandResult ExpandRange(HWND window);
