// Every line goes through the program's own expander on its own: g_clipText is filled afresh
// for it, and the list is taken from the clipboard sink of this very expansion, so that
// nothing of one line reaches the next.
#include "cli/line_mode.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "cli/exit_status.h"
#include "cli/expansion.h"
#include "cli/input.h"
#include "cli/output.h"
#include "cli/report.h"
#include "cli/system.h"
#include "text/text.h"
#include "watch/watch.h"

namespace {

constexpr char LIST_LINE_END[] = "\r\n";  // how the expander ends each line of a list
constexpr int LIST_LINE_END_LEN = sizeof LIST_LINE_END - 1;
constexpr int MESSAGE_SIZE = 256;
constexpr int MESSAGE_KINDS = 8;  // the formats that SayOfLine is called with

// --nested keeps the lists that it is working through, each under the one whose address it
// came from. Every expansion makes the line at least one byte shorter: the separator and the
// end part go, and the counter of a pass widens by one digit at most when the end part has
// one digit (ten numbers at most), by two when it has more (500 numbers at most). So a chain
// of lists is at most CLIP_READ_MAX deep.
constexpr int NESTED_KEEP_SIZE = 256 * LIST_BUF_SIZE;
constexpr int NESTED_DEPTH_MAX = CLIP_READ_MAX + 1;

char g_nestedLists[NESTED_KEEP_SIZE];

// A list in g_nestedLists that is being worked through.
struct Pending {
  int at;  // its next address
  int end;
};
Pending g_pending[NESTED_DEPTH_MAX];

struct Run {
  const Options* options;
  const char* lineEnd;
  int lineEndLength;
  const char* name;  // the operand being read, for messages; nullptr for standard input
  long line;         // the input line being handled, from 1 in each operand
  long written;      // lines written for it
  // What was said of it: each kind of message once, so that the many lists of one line
  // under --nested do not each say that they were cut.
  const char* said[MESSAGE_KINDS];
  int saidCount;
  bool expandedAny;
  bool stopped;      // the output stopped before the end of the input
};

void SayOfLine(Run* run, const char* format, ...) __attribute__((format(printf, 2, 3)));
void SayOfLine(Run* run, const char* format, ...) {
  for (int i = 0; i < run->saidCount; i++)
    if (run->said[i] == format) return;
  if (run->saidCount < MESSAGE_KINDS) run->said[run->saidCount++] = format;
  char message[MESSAGE_SIZE];
  va_list args;
  va_start(args, format);
  vsnprintf(message, sizeof message, format, args);
  va_end(args);
  if (run->name != nullptr) {
    Report("%s: line %ld: %s", run->name, run->line, message);
  } else {
    Report("line %ld: %s", run->line, message);
  }
}

void StopAtMaxLines(Run* run) {
  SayOfLine(run, "--max-lines %ld reached; the output stops here", run->options->maxLines);
  run->stopped = true;
}

// The lines of a list, and where its last line starts: numbered lines are appended only
// while the list is shorter than LIST_APPEND_LIMIT, the split archive's closing line
// regardless.
struct ListShape {
  int lines;
  int lastStart;
  int leftOut;  // addresses that the clipboard's cut leaves incomplete
  int copied;   // addresses copied
};

// The length of the list line at line, which ends at the first CR LF before end. An address
// may hold a LF of its own: a volume counter's middle byte can be any byte, and counting it
// up can make it one. A CR LF it cannot hold: its input line ended before its LF, and no
// counter byte is followed by a LF.
int ListLineLength(const char* line, const char* end) {
  for (const char* from = line + 1;;) {
    const char* lineFeed = static_cast<const char*>(memchr(from, '\n', end - from));
    if (lineFeed[-1] == '\r') return static_cast<int>(lineFeed - line) - 1;
    from = lineFeed + 1;
  }
}

// Copies the addresses of the list that the clipboard holds whole, at most most of them, to
// out, each ended by lineEnd (one or two bytes), and returns the bytes written. Each address
// is copied with its CR LF, whose place the line end then takes: one copy a line, and out
// needs no more room than the list.
int CopyList(const ClipSinkList& list, const char* lineEnd, int lineEndLength, long most,
             char* out, ListShape* shape) {
  *shape = {0, 0, 0, 0};
  char* to = out;
  for (int at = 0; at < list.length;) {
    const int length = ListLineLength(list.text + at, list.text + list.length);
    const int next = at + length + LIST_LINE_END_LEN;
    ++shape->lines;
    shape->lastStart = at;
    if (at + length > list.held) {
      ++shape->leftOut;
    } else if (shape->copied < most) {
      memcpy(to, list.text + at, length + LIST_LINE_END_LEN);
      for (int i = 0; i < lineEndLength; i++) to[length + i] = lineEnd[i];
      to += length + lineEndLength;
      ++shape->copied;
    }
    at = next;
  }
  return static_cast<int>(to - out);
}

// What the list lost against the range, said once the list is written.
void SayLosses(Run* run, const Expansion& e, const ListShape& shape) {
  if (run->options->quiet || run->stopped) return;
  const long long total =
      static_cast<long long>(e.spec.itemCount) * (e.spec.letterSteps + 1);
  const long long attempted = total < LIST_LINES_MAX ? total : LIST_LINES_MAX;
  const long long numbered = shape.lastStart >= LIST_APPEND_LIMIT ? shape.lines - 1
                             : shape.lines < attempted             ? shape.lines
                                                                   : attempted;
  if (numbered < total) {
    SayOfLine(run, "the range holds %lld addresses; the list stops at %lld%s", total, numbered,
              numbered < attempted ? ", its 31 KB limit" : "");
  }
  if (shape.leftOut > 0) {
    SayOfLine(run, "the clipboard holds only %d bytes of the %d-byte list; its last address "
              "is left out", e.list.held, e.list.length);
  }
}

void SayTooLong(Run* run) {
  if (!run->options->quiet) {
    SayOfLine(run, "the list is too long for the clipboard (%d bytes or more); the line is "
              "left as it was", LIST_BUF_SIZE);
  }
}

void WriteList(Run* run, const Expansion& e) {
  ListShape shape;
  char* out = OutputSpace(e.list.length);
  OutputTake(CopyList(e.list, run->lineEnd, run->lineEndLength,
                      run->options->maxLines - run->written, out, &shape));
  run->written += shape.copied;
  if (shape.copied < shape.lines - shape.leftOut) StopAtMaxLines(run);
  SayLosses(run, e, shape);
}

// --nested keeps the whole addresses of a list on top of the lists it is working through.
int g_depth;

bool KeepList(Run* run, const Expansion& e) {
  const int start = g_depth == 0 ? 0 : g_pending[g_depth - 1].end;
  if (g_depth == NESTED_DEPTH_MAX || NESTED_KEEP_SIZE - start < e.list.length) {
    SayOfLine(run, "its ranges nest too deep to follow; the output stops here");
    run->stopped = true;
    return false;
  }
  ListShape shape;
  const int length = CopyList(e.list, LIST_LINE_END, LIST_LINE_END_LEN, e.list.length,
                              g_nestedLists + start, &shape);
  g_pending[g_depth++] = {start, start + length};
  SayLosses(run, e, shape);
  return true;
}

// Expands the addresses of the kept lists depth first, so that they come out in order, until
// none holds a range.
void ExpandNested(Run* run) {
  while (g_depth > 0 && !run->stopped) {
    Pending* top = &g_pending[g_depth - 1];
    if (top->at == top->end) {
      --g_depth;
      continue;
    }
    const char* address = g_nestedLists + top->at;
    const int length = ListLineLength(address, g_nestedLists + top->end);
    top->at += length + LIST_LINE_END_LEN;
    ReadClipText(address, length);
    Expansion e;
    ExpandClipText(&e);
    if (e.reason == RANGE_FOUND && e.listed) {
      KeepList(run, e);
      continue;
    }
    if (e.reason == RANGE_FOUND) SayTooLong(run);
    if (run->written == run->options->maxLines) {
      StopAtMaxLines(run);
      break;
    }
    Output(address, length);
    Output(run->lineEnd, run->lineEndLength);
    ++run->written;
  }
  g_depth = 0;
}

void HandleLine(Run* run, Input* input, const InputLine& line) {
  ++run->line;
  run->written = 0;
  run->saidCount = 0;
  const int kept = ReadClipText(line.bytes, line.length);
  Expansion e;
  ExpandClipText(&e);
  if (e.reason != RANGE_FOUND && run->options->verbose) {
    SayOfLine(run, "left alone: %s", RangeReasonText(e.reason));
  } else if (e.reason == RANGE_FOUND && !e.listed) {
    SayTooLong(run);
  }
  if (e.reason != RANGE_FOUND || !e.listed) {
    InputLineEnd(input, Output);
    Output(run->lineEnd, run->lineEndLength);
    ++run->written;
    return;
  }
  run->expandedAny = true;
  InputLineEnd(input, nullptr);
  if (!run->options->quiet && kept < line.length && kept < CLIP_READ_MAX) {
    SayOfLine(run, "the line holds a NUL byte; the rest of it was not read");
  } else if (!run->options->quiet && line.length > CLIP_READ_MAX) {
    SayOfLine(run, "the line is longer than %d bytes; the rest of it was not read",
              CLIP_READ_MAX);
  }
  if (!run->options->nested) {
    WriteList(run, e);
  } else if (KeepList(run, e)) {
    ExpandNested(run);
  }
}

// Handles the lines of one operand, then reads what is left of it without looking at it, so
// that whoever writes to us is never cut off.
void HandleLines(Input* input, void* context) {
  Run* run = static_cast<Run*>(context);
  run->name = input->name;
  run->line = 0;
  InputLine line;
  while (!run->stopped && InputLineStart(input, &line)) HandleLine(run, input, line);
  const char* bytes;
  while (InputBlock(input, &bytes) > 0) {
  }
}

}  // namespace

int RunLineMode(const Options& options) {
  static Run run;
  run.options = &options;
  run.lineEnd = options.lineEnd == LINE_END_LF     ? "\n"
                : options.lineEnd == LINE_END_CRLF ? "\r\n"
                                                   : SYSTEM_LINE_END;
  run.lineEndLength = static_cast<int>(strlen(run.lineEnd));
  const bool read = InputEachOperand(options.operands, options.operandCount, HandleLines, &run);
  OutputFlush();
  if (!read) return EXIT_TROUBLE;
  if (run.stopped) return EXIT_CUT_SHORT;
  return run.expandedAny ? EXIT_LISTED : EXIT_LEFT_ALONE;
}
