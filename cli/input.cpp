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
constexpr char LINE_FEED = '\n';
constexpr char CARRIAGE_RETURN = '\r';

char g_inBuf[INPUT_BUF_SIZE];
int g_inPos;  // the first byte not yet taken
int g_inEnd;  // the end of what was read
bool g_inEnded;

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

const char* FindLineFeed(int from, int to) {
  return static_cast<const char*>(memchr(g_inBuf + from, LINE_FEED, to - from));
}

}  // namespace

bool InputOpen(Input* input, const char* operand) {
  const bool isStdin = strcmp(operand, "-") == 0;
  *input = {isStdin ? STDIN_FD : OpenInput(operand), isStdin ? nullptr : operand, false};
  g_inPos = g_inEnd = 0;
  g_inEnded = false;
  if (input->fd >= 0) return true;
  Report("cannot open '%s': %s", operand, strerror(errno));
  return false;
}

void InputClose(Input* input) {
  if (input->name != nullptr) CloseInput(input->fd);
}

bool InputLineStart(Input* input, InputLine* line) {
  while (!g_inEnded && g_inEnd - g_inPos < LINE_VIEW && !FindLineFeed(g_inPos, g_inEnd))
    ReadMore(input);
  const int inView = g_inEnd - g_inPos < LINE_VIEW ? g_inEnd - g_inPos : LINE_VIEW;
  if (inView == 0) return false;
  const char* start = g_inBuf + g_inPos;
  const char* lineFeed = FindLineFeed(g_inPos, g_inPos + inView);
  int length = lineFeed ? static_cast<int>(lineFeed - start) : inView;
  if (lineFeed && length > 0 && start[length - 1] == CARRIAGE_RETURN) --length;
  *line = {start, length};
  return true;
}

void InputLineEnd(Input* input, void (*write)(const char* bytes, int length)) {
  for (;;) {
    const char* lineFeed = FindLineFeed(g_inPos, g_inEnd);
    const char* start = g_inBuf + g_inPos;
    if (lineFeed) {
      int length = static_cast<int>(lineFeed - start);
      if (length > 0 && start[length - 1] == CARRIAGE_RETURN) --length;
      if (write) write(start, length);
      g_inPos += static_cast<int>(lineFeed - start) + 1;
      return;
    }
    // A CR at the end of what is here may stand right before the LF still to come.
    const int held = !g_inEnded && g_inEnd > g_inPos && g_inBuf[g_inEnd - 1] == CARRIAGE_RETURN;
    if (write) write(start, g_inEnd - g_inPos - held);
    g_inPos = g_inEnd - held;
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
  memset(g_clipText, 0, CLIP_TEXT_SIZE);
  memcpy(g_clipText, bytes, length);
  return length;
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
