// One input at a time, in one buffer: a line is looked at while at most LINE_VIEW of its
// bytes are in view, and the rest of a longer line streams through the buffer.
#include "cli/input.h"

#include <errno.h>
#include <string.h>

#include "cli/cli.h"
#include "cli/output.h"
#include "cli/system.h"

namespace {

constexpr int INPUT_BUF_SIZE = 1 << 16;

char g_inBuf[INPUT_BUF_SIZE];
int g_inPos;  // the first byte not yet taken
int g_inEnd;  // the end of what was read
bool g_inEnded;
// The line taken last ended at a CR, and a LF right after it is part of that line end. It
// is looked for only when the next line is asked for, so that the answer to a line that ends
// at a CR never waits for the byte after it.
bool g_afterCr;
// Past this, g_clipText holds only zero bytes: the command writes anything else there only
// here (recognition writes a zero where it cuts), so a text needs only the bytes of the one
// before it cleared, not the whole buffer.
int g_clipTextEnd = CLIP_TEXT_SIZE;

// Moves what is left to the front and reads more after it. Before waiting for input, what
// was written so far goes out, so that a reader at the other end sees each answer in turn.
void ReadMore(Input* input) {
  memmove(g_inBuf, g_inBuf + g_inPos, g_inEnd - g_inPos);
  g_inEnd -= g_inPos;
  g_inPos = 0;
  OutputFlush();
  const int got = ReadInput(input->fd, g_inBuf + g_inEnd, INPUT_BUF_SIZE - g_inEnd);
  if (got > 0) {
    g_inEnd += got;
    return;
  }
  g_inEnded = true;
  if (got < 0) {
    input->failed = true;
    Report("cannot read '%s': %s", input->name ? input->name : "standard input",
           strerror(errno));
  }
}

// The first CR or LF from from to to, or nullptr.
const char* FindLineEnd(int from, int to) {
  const char* const start = g_inBuf + from;
  const char* const lineFeed = static_cast<const char*>(memchr(start, LINE_FEED, to - from));
  const char* const before = lineFeed ? lineFeed : g_inBuf + to;
  const char* const cr = static_cast<const char*>(memchr(start, CARRIAGE_RETURN, before - start));
  return cr ? cr : lineFeed;
}

}  // namespace

bool InputOpen(Input* input, const char* operand) {
  const bool isStdin = strcmp(operand, "-") == 0;
  *input = {isStdin ? STDIN_FD : OpenInput(operand), isStdin ? nullptr : operand, false};
  g_inPos = g_inEnd = 0;
  g_inEnded = g_afterCr = false;
  if (input->fd >= 0) return true;
  Report("cannot open '%s': %s", operand, strerror(errno));
  return false;
}

void InputClose(Input* input) {
  if (input->name != nullptr) CloseInput(input->fd);
}

bool InputLineStart(Input* input, InputLine* line) {
  if (g_afterCr) {
    g_afterCr = false;
    if (g_inPos == g_inEnd && !g_inEnded) ReadMore(input);
    if (g_inPos < g_inEnd && g_inBuf[g_inPos] == LINE_FEED) ++g_inPos;
  }
  while (!g_inEnded && g_inEnd - g_inPos < LINE_VIEW && !FindLineEnd(g_inPos, g_inEnd))
    ReadMore(input);
  const int inView = g_inEnd - g_inPos < LINE_VIEW ? g_inEnd - g_inPos : LINE_VIEW;
  if (inView == 0) return false;
  const char* start = g_inBuf + g_inPos;
  const char* end = FindLineEnd(g_inPos, g_inPos + inView);
  *line = {start, end ? static_cast<int>(end - start) : inView};
  return true;
}

void InputLineEnd(Input* input, void (*write)(const char* bytes, int length)) {
  for (;;) {
    // A line's view at a time, so that the search for a LF never runs far past a CR.
    const int to = g_inEnd - g_inPos < LINE_VIEW ? g_inEnd : g_inPos + LINE_VIEW;
    const char* start = g_inBuf + g_inPos;
    const char* end = FindLineEnd(g_inPos, to);
    const int length = static_cast<int>((end ? end : g_inBuf + to) - start);
    if (write) write(start, length);
    g_inPos += length;
    if (end) {
      g_afterCr = *end == CARRIAGE_RETURN;
      ++g_inPos;
      return;
    }
    if (g_inPos < g_inEnd) continue;
    if (g_inEnded) return;
    ReadMore(input);
  }
}

int InputBlock(Input* input, const char** bytes) {
  if (g_inPos == g_inEnd && !g_inEnded) ReadMore(input);
  *bytes = g_inBuf + g_inPos;
  const int length = g_inEnd - g_inPos;
  g_inPos = g_inEnd;
  return length;
}

void InputSkipRest(Input* input) {
  if (InputIsRegularFile(input->fd)) return;
  const char* bytes;
  while (InputBlock(input, &bytes) > 0) {
  }
}

int InputToClipText(const char* bytes, int length) {
  const char* nul = static_cast<const char*>(memchr(bytes, '\0', length));
  if (nul != nullptr) length = static_cast<int>(nul - bytes);
  length = ClipReadLength(bytes, length);
  memcpy(g_clipText, bytes, length);
  if (g_clipTextEnd > length) memset(g_clipText + length, 0, g_clipTextEnd - length);
  g_clipTextEnd = length;
  return length;
}

int InputReadCut(const char* bytes, int length, int kept) {
  if (kept == length) return READ_WHOLE;
  return bytes[kept] == '\0' ? READ_CUT_AT_NUL : READ_CUT_AT_LIMIT;
}

bool InputEachOperand(char* const* operands, int count,
                      void (*read)(Input* input, void* context), void* context) {
  constexpr const char STANDARD_INPUT[] = "-";
  bool failed = false;
  for (int i = 0; i < (count > 0 ? count : 1); i++) {
    Input input;
    if (!InputOpen(&input, count > 0 ? operands[i] : STANDARD_INPUT)) {
      failed = true;
      continue;
    }
    read(&input, context);
    failed = failed || input.failed;
    InputClose(&input);
  }
  return !failed;
}
