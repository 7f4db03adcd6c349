// --clipboard: what the program would put on the clipboard for the whole input.
#include <string.h>

#include "cli/cli.h"
#include "cli/input.h"
#include "cli/output.h"
#include "expand/expand.h"
#include "text/text.h"
#include "watch/watch.h"

namespace {

// A read keeps at most CLIP_READ_MAX bytes; the byte after them tells whether a character
// goes on past the limit.
constexpr int COLLECT_SIZE = CLIP_READ_MAX + 1;

// What the input gave so far: its first COLLECT_SIZE bytes, and whether it goes on past them
// with more than line ends.
struct Collected {
  char text[COLLECT_SIZE];
  int length;
  bool textBeyond;
};

// Whether bytes hold anything but CR and LF: a text that the clipboard would lose, where
// line ends alone after the one line that counts are no loss.
bool HoldsText(const char* bytes, int length) {
  for (int i = 0; i < length; i++)
    if (bytes[i] != CARRIAGE_RETURN && bytes[i] != LINE_FEED) return true;
  return false;
}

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
    collected->textBeyond = collected->textBeyond || HoldsText(bytes + kept, got - kept);
  }
}

// Says what of the input the list leaves out: the lines after the first, or what the read
// did not keep of a longer first line. kept is what the read kept, line the first line.
void SayLeftOut(const Collected& collected, int kept, int line) {
  if (!collected.textBeyond &&
      !HoldsText(collected.text + line, collected.length - line)) return;
  if (line < kept) {
    Report("only the first line of the text counts; the lines after it are left out");
  } else if (InputReadCut(collected.text, collected.length, kept) == READ_CUT_AT_NUL) {
    Report("the text holds a NUL byte; the rest of it was not read");
  } else {
    Report("the text is longer than %d bytes; the rest of it was not read", CLIP_READ_MAX);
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
  const int kept = InputToClipText(collected.text, collected.length);
  RangeSpec spec;
  const int reason = ExamineCopy(&spec);
  if (reason != RANGE_FOUND) {
    if (options.verbose) Report("left alone: %s", LeftAloneText(reason));
    return EXIT_LEFT_ALONE;
  }
  static ListMade list;
  BuildList(g_clipText, spec, &list);
  if (!list.fits) {
    if (!options.quiet) Report(TOO_LONG_FORMAT, LIST_BUF_SIZE, "nothing written");
    return EXIT_CUT_SHORT;
  }
  if (!options.quiet) SayLeftOut(collected, kept, BytesLength(g_clipText));
  WriteClipboardText(g_listBuf, ClipWriteLength(g_listBuf, list.length),
                     options.lineEnd == LINE_END_LF);
  OutputFlush();
  return EXIT_LISTED;
}
