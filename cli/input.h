// The input of quenlix-expand: its FILE operands one after another, read through one fixed
// buffer, so that memory stays the same whatever the size of the input or of a line.
#pragma once

#include "watch/watch.h"

// Bytes of a line that are in view at once: what a clipboard read keeps, and the byte after
// it, which shows a line of CLIP_READ_MAX bytes ending there, or tells of a longer line
// whether a character goes on past the limit.
constexpr int LINE_VIEW = CLIP_READ_MAX + 1;

// The bytes that end a line.
constexpr char LINE_FEED = '\n';
constexpr char CARRIAGE_RETURN = '\r';

struct Input {
  int fd;
  const char* name;  // for messages; nullptr for standard input
  bool failed;       // a read failed; the input counts as ended there
};

// The start of a line. Its bytes stay in view until InputLineEnd.
struct InputLine {
  const char* bytes;
  int length;  // bytes in view, without the line's end; LINE_VIEW when it goes on
};

// What a read left out of a text, as InputReadCut tells it.
constexpr int READ_WHOLE = 0;         // nothing
constexpr int READ_CUT_AT_NUL = 1;    // all from its first NUL byte
constexpr int READ_CUT_AT_LIMIT = 2;  // all past what a read keeps

// Opens an operand: "-" is standard input. False, with a message, when it cannot be opened.
bool InputOpen(Input* input, const char* operand);
void InputClose(Input* input);

// Reads the FILE operands one after another, standard input when there are none: each is
// opened, handed to read and closed. False when one could not be opened or read.
bool InputEachOperand(char* const* operands, int count,
                      void (*read)(Input* input, void* context), void* context);

// The next line: false at the end of the input. A line ends at LF, at CR LF or at a CR
// alone, whichever comes first, as every system's text files end theirs; a last line
// without a line end counts.
bool InputLineStart(Input* input, InputLine* line);
// Goes on past the line started last, handing all of its bytes (not its line end) to write,
// or dropping them when write is nullptr.
void InputLineEnd(Input* input, void (*write)(const char* bytes, int length));

// The next bytes of the input, as many as are there: their count, 0 at the end.
int InputBlock(Input* input, const char** bytes);
// Goes past the rest of the input. A pipe or a terminal is read to its end, so that whoever
// writes to it is never cut off; a regular file has no one waiting and is left unread.
void InputSkipRest(Input* input);

// Puts a text that the input gave into g_clipText as a clipboard read leaves it: the text
// ends at its first NUL byte, as much of it is kept as ClipReadLength keeps, and every byte
// after it is zero. Returns the length kept. A text that goes on past CLIP_READ_MAX bytes
// must be given with the byte after them, which tells where a character ends.
int InputToClipText(const char* bytes, int length);
// What InputToClipText left out of the length bytes it was given, of which it kept kept.
int InputReadCut(const char* bytes, int length, int kept);
