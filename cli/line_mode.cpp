// Every line goes through the program's own expander on its own: g_clipText is filled afresh
// for it, and list generation hands back the list of this very line, with where each of its
// lines starts, so that nothing of one line reaches the next.
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "cli/cli.h"
#include "cli/input.h"
#include "cli/output.h"
#include "cli/system.h"
#include "expand/expand.h"
#include "watch/watch.h"

namespace {

constexpr int MESSAGE_SIZE = 256;
constexpr int MESSAGE_KINDS = 8;  // the formats that SayOfLine is called with

// --nested keeps the lists that it is working through, each above the one whose address it
// came from. Every expansion makes the line at least one byte shorter: the separator and the
// end part go, and the counter of a pass widens by one digit at most when the end part has
// one digit (ten numbers at most), by two when it has more (500 numbers at most). So a chain
// of lists is at most CLIP_READ_MAX deep.
constexpr int NESTED_KEEP_SIZE = 256 * LIST_BUF_SIZE;
constexpr int NESTED_DEPTH_MAX = CLIP_READ_MAX + 1;

// A kept address is its length, then its bytes: no more room than its line in the list, and
// no need to look for where it ends.
using KeptLength = uint16_t;
static_assert(sizeof(KeptLength) <= LIST_LINE_END_LEN, "a kept list outgrows its list");
static_assert(LINE_BUF_SIZE <= UINT16_MAX, "an address outgrows its kept length");

// A list that --nested is working through: its next address and its end in Nested::kept.
struct Pending {
  int at;
  int end;
};

struct Nested {
  char kept[NESTED_KEEP_SIZE];
  Pending pending[NESTED_DEPTH_MAX];
  int depth;
};

Nested g_nested;
ListMade g_list;  // the list of the text expanded last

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

// Expands g_clipText with the program's own recognition and list generation: RANGE_FOUND
// with the list in g_list, or why the text is left alone. A copied text is taken as the
// program takes a copy, control words and all; an address of a list only for its range.
int Expand(RangeSpec* spec, bool copied) {
  const int reason = copied ? ExamineCopy(spec) : ExamineRange(g_clipText, spec);
  if (reason == RANGE_FOUND) BuildList(g_clipText, *spec, &g_list);
  return reason;
}

int LineLength(int line) {
  return g_list.lineStarts[line + 1] - g_list.lineStarts[line] - LIST_LINE_END_LEN;
}

// The lines of g_list that the clipboard holds whole: its cut leaves the line it falls in
// incomplete, and none after it.
int WholeLines() {
  const int held = ClipWriteLength(g_listBuf, g_list.length);
  int whole = g_list.lines;
  while (whole > 0 && g_list.lineStarts[whole] - LIST_LINE_END_LEN > held) --whole;
  return whole;
}

// What the list lost against the range, said once the list is written.
void SayLosses(Run* run, const RangeSpec& spec, int whole) {
  if (run->options->quiet || run->stopped) return;
  const long long total = static_cast<long long>(spec.itemCount) * (spec.letterSteps + 1);
  const long long attempted = total < LIST_LINES_MAX ? total : LIST_LINES_MAX;
  if (g_list.numbered < total) {
    SayOfLine(run, "the range holds %lld addresses; the list stops at %d%s", total,
              g_list.numbered, g_list.numbered < attempted ? ", its 31 KB limit" : "");
  }
  if (whole < g_list.lines) {
    SayOfLine(run, "the clipboard holds only %d bytes of the %d-byte list; its last address "
              "is left out", ClipWriteLength(g_listBuf, g_list.length), g_list.length);
  }
}

void SayTooLong(Run* run) {
  if (!run->options->quiet) {
    SayOfLine(run, TOO_LONG_FORMAT, LIST_BUF_SIZE, "the line is left as it was");
  }
}

// Writes the whole addresses of g_list, as many as --max-lines leaves room for.
void WriteList(Run* run, const RangeSpec& spec) {
  const int whole = WholeLines();
  const long room = run->options->maxLines - run->written;
  const int count = whole < room ? whole : static_cast<int>(room);
  // The line end goes in as two bytes whatever its length, in the place of the list's CR LF:
  // the second byte of a LF is written over by the next line, or lies past what is taken. So
  // the output needs no more room than the list.
  char* const out = OutputSpace(g_list.length);
  char* to = out;
  for (int i = 0; i < count; i++) {
    const int length = LineLength(i);
    memcpy(to, g_listBuf + g_list.lineStarts[i], length);
    memcpy(to + length, run->lineEnd, LIST_LINE_END_LEN);
    to += length + run->lineEndLength;
  }
  OutputTake(static_cast<int>(to - out));
  run->written += count;
  if (count < whole) StopAtMaxLines(run);
  SayLosses(run, spec, whole);
}

// Puts the whole addresses of g_list on top of the lists that --nested works through.
bool KeepList(Run* run, const RangeSpec& spec) {
  Nested* nested = &g_nested;
  const int start = nested->depth == 0 ? 0 : nested->pending[nested->depth - 1].end;
  if (nested->depth == NESTED_DEPTH_MAX || NESTED_KEEP_SIZE - start < g_list.length) {
    SayOfLine(run, "its ranges nest too deep to follow; the output stops here");
    run->stopped = true;
    return false;
  }
  const int whole = WholeLines();
  int at = start;
  for (int i = 0; i < whole; i++) {
    const KeptLength length = static_cast<KeptLength>(LineLength(i));
    memcpy(nested->kept + at, &length, sizeof length);
    memcpy(nested->kept + at + sizeof length, g_listBuf + g_list.lineStarts[i], length);
    at += sizeof length + length;
  }
  nested->pending[nested->depth++] = {start, at};
  SayLosses(run, spec, whole);
  return true;
}

// Expands the addresses of the kept lists depth first, so that they come out in order, until
// none holds a range.
void ExpandNested(Run* run) {
  Nested* nested = &g_nested;
  while (nested->depth > 0 && !run->stopped) {
    Pending* top = &nested->pending[nested->depth - 1];
    if (top->at == top->end) {
      --nested->depth;
      continue;
    }
    KeptLength length;
    memcpy(&length, nested->kept + top->at, sizeof length);
    const char* address = nested->kept + top->at + sizeof length;
    top->at += sizeof length + length;
    InputToClipText(address, length);
    RangeSpec spec;
    if (Expand(&spec, false) == RANGE_FOUND) {
      if (g_list.fits) {
        KeepList(run, spec);
        continue;
      }
      SayTooLong(run);
    }
    if (run->written == run->options->maxLines) {
      StopAtMaxLines(run);
      break;
    }
    Output(address, length);
    Output(run->lineEnd, run->lineEndLength);
    ++run->written;
  }
  nested->depth = 0;
}

void HandleLine(Run* run, Input* input, const InputLine& line) {
  ++run->line;
  run->written = 0;
  run->saidCount = 0;
  const int kept = InputToClipText(line.bytes, line.length);
  RangeSpec spec;
  const int reason = Expand(&spec, true);
  if (reason != RANGE_FOUND && run->options->verbose) {
    SayOfLine(run, "left alone: %s", LeftAloneText(reason));
  } else if (reason == RANGE_FOUND && !g_list.fits) {
    SayTooLong(run);
  }
  if (reason != RANGE_FOUND || !g_list.fits) {
    InputLineEnd(input, Output);
    Output(run->lineEnd, run->lineEndLength);
    ++run->written;
    return;
  }
  run->expandedAny = true;
  InputLineEnd(input, nullptr);
  const int cut = InputReadCut(line.bytes, line.length, kept);
  if (!run->options->quiet && cut == READ_CUT_AT_NUL) {
    SayOfLine(run, "the line holds a NUL byte; the rest of it was not read");
  } else if (!run->options->quiet && cut == READ_CUT_AT_LIMIT) {
    SayOfLine(run, "the line is longer than %d bytes; the rest of it was not read",
              CLIP_READ_MAX);
  }
  if (!run->options->nested) {
    WriteList(run, spec);
  } else if (KeepList(run, spec)) {
    ExpandNested(run);
  }
}

// Handles the lines of one operand until the output stops.
void HandleLines(Input* input, void* context) {
  Run* run = static_cast<Run*>(context);
  run->name = input->name;
  run->line = 0;
  InputLine line;
  while (!run->stopped && InputLineStart(input, &line)) HandleLine(run, input, line);
  InputSkipRest(input);
}

}  // namespace

int RunLineMode(const Options& options) {
  static Run run;
  run.options = &options;
  run.lineEnd = options.lineEnd == LINE_END_LF     ? LF
                : options.lineEnd == LINE_END_CRLF ? LIST_LINE_END
                                                   : SYSTEM_LINE_END;
  run.lineEndLength = static_cast<int>(strlen(run.lineEnd));
  const bool read = InputEachOperand(options.operands, options.operandCount, HandleLines, &run);
  OutputFlush();
  if (!read) return EXIT_TROUBLE;
  if (run.stopped) return EXIT_CUT_SHORT;
  return run.expandedAny ? EXIT_LISTED : EXIT_LEFT_ALONE;
}
