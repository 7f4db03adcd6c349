// Output is only ever appended, so a write that fails ends the command at once: nothing
// after it could reach the reader in its place.
#include "cli/output.h"

#include <stdlib.h>
#include <string.h>

#include "cli/cli.h"
#include "cli/system.h"

namespace {

constexpr int OUTPUT_BUF_SIZE = 1 << 18;

char g_outBuf[OUTPUT_BUF_SIZE];
int g_outLength;

}  // namespace

void OutputFlush() {
  if (g_outLength == 0) return;
  const char* why = "";
  const int result = WriteOutput(g_outBuf, g_outLength, &why);
  // Where the system has no SIGPIPE, the quiet end is ours to make.
  if (result == WRITE_FAILED) Report("cannot write to standard output: %s", why);
  if (result != WRITE_DONE) exit(EXIT_TROUBLE);
  g_outLength = 0;
}

void Output(const char* bytes, int length) {
  while (length > OUTPUT_BUF_SIZE - g_outLength) {
    const int part = OUTPUT_BUF_SIZE - g_outLength;
    memcpy(g_outBuf + g_outLength, bytes, part);
    g_outLength += part;
    bytes += part;
    length -= part;
    OutputFlush();
  }
  memcpy(g_outBuf + g_outLength, bytes, length);
  g_outLength += length;
}

char* OutputSpace(int length) {
  if (length > OUTPUT_BUF_SIZE - g_outLength) OutputFlush();
  return g_outBuf + g_outLength;
}

void OutputTake(int length) { g_outLength += length; }
