// Cutting a UTF-8 text where a character ends, so that a limit never leaves half of one.
#include "text/text.h"

namespace {

constexpr unsigned char CONTINUATION_MASK = 0xC0;
constexpr unsigned char CONTINUATION = 0x80;

}  // namespace

int TextUtf8Cut(const char* text, int length) {
  while (length > 0 && (static_cast<unsigned char>(text[length]) & CONTINUATION_MASK) ==
                           CONTINUATION)
    length--;
  return length;
}
