// Cutting a UTF-8 text where a character ends, so that a limit never leaves half of one. A
// character is a lead byte and the continuation bytes it announces; any other byte, a stray
// continuation byte too, stands alone, as the conversions to Unicode take it.
#include "text/text.h"

namespace {

constexpr unsigned char CONTINUATION_MASK = 0xC0;
constexpr unsigned char CONTINUATION = 0x80;

// A lead byte's high bits, and how many continuation bytes they announce.
struct Lead {
  unsigned char mask;
  unsigned char bits;
  int continuations;
};
constexpr Lead LEADS[] = {{0xE0, 0xC0, 1}, {0xF0, 0xE0, 2}, {0xF8, 0xF0, 3}};
constexpr int CONTINUATIONS_MAX = 3;

bool IsContinuation(char byte) {
  return (static_cast<unsigned char>(byte) & CONTINUATION_MASK) == CONTINUATION;
}

int Announced(char byte) {
  for (const Lead& lead : LEADS)
    if ((static_cast<unsigned char>(byte) & lead.mask) == lead.bits) return lead.continuations;
  return 0;
}

}  // namespace

// Only a character that goes on past length is cut: its lead byte lies at most three bytes
// back, with continuation bytes alone between, and announces the one at length too.
int TextUtf8Cut(const char* text, int length) {
  if (!IsContinuation(text[length])) return length;
  for (int back = 1; back <= CONTINUATIONS_MAX && back <= length; back++) {
    if (!IsContinuation(text[length - back]))
      return Announced(text[length - back]) >= back ? length - back : length;
  }
  return length;
}
