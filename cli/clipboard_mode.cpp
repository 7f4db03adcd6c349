// --clipboard: what the program would put on the clipboard for the whole input.
#include <string.h>

#include "cli/cli.h"
#include "cli/input.h"
#include "cli/output.h"
#include "expand/expand.h"
#include "watch/watch.h"

namespace {

// A read keeps at most CLIP_READ_MAX bytes; the byte after them tells whether a character
// goes on past the limit.
constexpr int COLLECT_SIZE = CLIP_READ_MAX + 1;

// What the input gave so far: its first COLLECT_SIZE bytes.
struct Collected {
  char text[COLLECT_SIZE];
  int length;
};

// Keeps the first COLLECT_SIZE bytes of the input and reads the rest without keeping it, so
// that whoever writes to us is never cut off.
void Collect(Input* input, void* context) {
  Collected* collected = static_cast<Collected*>(context);
  const char* bytes;
  for (int got; (got = InputBlock(input, &bytes)) > 0;) {
    const int room = COLLECT_SIZE - collected->length;
    const int kept = got < room ? got : room;
    memcpy(collected->text + collected->length, bytes, kept);
    collected->length += kept;
  }
}

// The clipboard's text, with each CR LF in it turned into a LF when lfOnly, as a paste on a
// system of LF line ends gives it: the list's own line ends, and any that a code page
// without line cuts left inside the copied text. A text cut at the clipboard's limit may end
// between CR and LF; that CR stays.
void WriteClipboardText(const char* text, int length, bool lfOnly) {
  int from = 0;
  for (int i = 0; lfOnly && i + LIST_LINE_END_LEN <= length; i++) {
    if (memcmp(text + i, LIST_LINE_END, LIST_LINE_END_LEN) != 0) continue;
    Output(text + from, i - from);  // up to the CR; the LF goes on with what follows
    from = i + 1;
  }
  Output(text + from, length - from);
}

}  // namespace

int RunClipboardMode(const Options& options) {
  static Collected collected;
  if (!InputEachOperand(options.operands, options.operandCount, Collect, &collected))
    return EXIT_TROUBLE;
  InputToClipText(collected.text, collected.length);
  RangeSpec spec;
  const int reason = ExamineRange(g_clipText, &spec);
  if (reason != RANGE_FOUND) {
    if (options.verbose) Report("left alone: %s", RangeReasonText(reason));
    return EXIT_LEFT_ALONE;
  }
  static ListMade list;
  BuildList(g_clipText, spec, &list);
  if (!list.fits) {
    if (!options.quiet) Report(TOO_LONG_FORMAT, LIST_BUF_SIZE, "nothing written");
    return EXIT_CUT_SHORT;
  }
  WriteClipboardText(g_listBuf, ClipWriteLength(g_listBuf, list.length),
                     options.lineEnd == LINE_END_LF);
  OutputFlush();
  return EXIT_LISTED;
}
