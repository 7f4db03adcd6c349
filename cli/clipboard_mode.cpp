#include "cli/clipboard_mode.h"

#include <string.h>

#include "cli/exit_status.h"
#include "cli/expansion.h"
#include "cli/input.h"
#include "cli/output.h"
#include "cli/report.h"
#include "text/text.h"
#include "watch/watch.h"

namespace {

// Collects the first CLIP_READ_MAX bytes of all the input into text and reads the rest
// without keeping it, so that whoever writes to us is never cut off. False when an operand
// could not be read.
bool ReadAll(const Options& options, char* text, int* length) {
  static const char* const STDIN_ONLY[] = {"-"};
  const char* const* operands = options.operandCount > 0 ? options.operands : STDIN_ONLY;
  const int count = options.operandCount > 0 ? options.operandCount : 1;
  bool failed = false;
  *length = 0;
  for (int i = 0; i < count; i++) {
    Input input;
    if (!InputOpen(&input, operands[i])) {
      failed = true;
      continue;
    }
    const char* bytes;
    for (int got; (got = InputBlock(&input, &bytes)) > 0;) {
      const int kept = got < CLIP_READ_MAX - *length ? got : CLIP_READ_MAX - *length;
      memcpy(text + *length, bytes, kept);
      *length += kept;
    }
    failed = failed || input.failed;
    InputClose(&input);
  }
  return !failed;
}

// A list cut at the clipboard limit may end between CR and LF; that CR stays.
void WriteList(const char* list, int length, bool lfOnly) {
  int from = 0;
  for (int i = 0; lfOnly && i + 1 < length; i++) {
    if (list[i] == '\r' && list[i + 1] == '\n') {
      Output(list + from, i - from);
      from = i + 1;
    }
  }
  Output(list + from, length - from);
}

}  // namespace

int RunClipboardMode(const Options& options) {
  char text[CLIP_READ_MAX];
  int length;
  if (!ReadAll(options, text, &length)) return EXIT_TROUBLE;
  ReadClipText(text, length);
  Expansion e;
  ExpandClipText(&e);
  if (e.reason != RANGE_FOUND) {
    if (options.verbose) Report("left alone: %s", RangeReasonText(e.reason));
    return EXIT_LEFT_ALONE;
  }
  if (!e.listed) {
    if (!options.quiet) {
      Report("the list is too long for the clipboard (%d bytes or more); nothing written",
             LIST_BUF_SIZE);
    }
    return EXIT_CUT_SHORT;
  }
  WriteList(e.list.text, e.list.held, options.lineEnd == LINE_END_LF);
  OutputFlush();
  return EXIT_LISTED;
}
