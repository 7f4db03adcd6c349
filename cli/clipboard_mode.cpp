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

// What the input gave so far: its first CLIP_READ_MAX bytes.
struct Collected {
  char text[CLIP_READ_MAX];
  int length;
};

// Keeps the first CLIP_READ_MAX bytes of the input and reads the rest without keeping it, so
// that whoever writes to us is never cut off.
void Collect(Input* input, void* context) {
  Collected* collected = static_cast<Collected*>(context);
  const char* bytes;
  for (int got; (got = InputBlock(input, &bytes)) > 0;) {
    const int room = CLIP_READ_MAX - collected->length;
    const int kept = got < room ? got : room;
    memcpy(collected->text + collected->length, bytes, kept);
    collected->length += kept;
  }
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
  static Collected collected;
  if (!InputEachOperand(options.operands, options.operandCount, Collect, &collected))
    return EXIT_TROUBLE;
  ReadClipText(collected.text, collected.length);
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
