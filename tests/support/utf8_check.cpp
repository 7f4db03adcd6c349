/*
 * Converts between UTF-16 and UTF-8 by bit arithmetic, driven by the table LEADS, which gives each
 * sequence length its lead byte's marker, value bits and smallest value. Encoded reads LEADS by
 * value and Extra by lead byte. Utf8Prefix encodes until a byte limit, Utf16FromUtf8 decodes and
 * rejects malformed input, and Utf8Cut trims bytes at a character end. Nothing is shared but the
 * constant table.
 */
#include "tests/support/utf8_check.h"

namespace {

constexpr char32_t SURROGATE_FIRST = 0xD800;
constexpr char32_t LOW_SURROGATE_FIRST = 0xDC00;
constexpr char32_t SURROGATE_LAST = 0xDFFF;
constexpr char32_t PLANE_ONE = 0x10000;
constexpr char32_t CODE_POINT_LAST = 0x10FFFF;
constexpr int SURROGATE_BITS = 10;
constexpr char32_t SURROGATE_PAYLOAD = 0x3FF;
constexpr int CONTINUATION_BITS = 6;
constexpr unsigned CONTINUATION_MARK = 0x80;
constexpr unsigned CONTINUATION_MASK = 0xC0;
constexpr unsigned CONTINUATION_PAYLOAD = 0x3F;
constexpr unsigned BYTE_BITS = 0xFF;

// The first byte of each length: its marker bits, the bits left for the value, and the
// smallest value that needs this many bytes.
struct Lead {
  unsigned mark;
  unsigned payload;
  char32_t smallest;
};
constexpr Lead LEADS[] = {
    {0x00, 0x7F, 0}, {0xC0, 0x1F, 0x80}, {0xE0, 0x0F, 0x800}, {0xF0, 0x07, PLANE_ONE}};
constexpr int LENGTH_MAX = sizeof LEADS / sizeof LEADS[0];

bool IsContinuation(unsigned char byte) { return (byte & CONTINUATION_MASK) == CONTINUATION_MARK; }

// How many continuation bytes the byte first announces, by the marker bits of LEADS;
// LENGTH_MAX for a byte that begins nothing.
int Extra(unsigned char first) {
  int extra = 0;
  // Masking off a row's value bits leaves only its marker bits. For example 0xE3 & ~0x0F is 0xE0,
  // row 2, so two bytes follow; a continuation byte such as 0x80 or a byte like 0xF8 matches no
  // row and gets LENGTH_MAX.
  while (extra < LENGTH_MAX && (first & ~LEADS[extra].payload & BYTE_BITS) != LEADS[extra].mark)
    ++extra;
  return extra;
}

std::string Encoded(char32_t c) {
  int length = 1;
  while (length < LENGTH_MAX && c >= LEADS[length].smallest) ++length;
  std::string bytes(static_cast<size_t>(length), '\0');
  for (int i = length - 1; i > 0; --i) {
    bytes[i] = static_cast<char>(CONTINUATION_MARK | (c & CONTINUATION_PAYLOAD));
    c >>= CONTINUATION_BITS;
  }
  bytes[0] = static_cast<char>(LEADS[length - 1].mark | c);
  return bytes;
}

}  // namespace

bool Utf8Prefix(const std::u16string& text, size_t limit, std::string* utf8) {
  utf8->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= SURROGATE_FIRST && c <= SURROGATE_LAST) {
      const bool paired = c < LOW_SURROGATE_FIRST && i + 1 < text.size() &&
                          text[i + 1] >= LOW_SURROGATE_FIRST && text[i + 1] <= SURROGATE_LAST;
      if (!paired) return false;
      // Only a high surrogate followed by a low one gets here. D83D DE00 gives 0x10000 + (0x3D <<
      // 10 | 0x200) = 0x1F600.
      c = PLANE_ONE + (((c - SURROGATE_FIRST) << SURROGATE_BITS) |
                       (text[++i] - LOW_SURROGATE_FIRST));
    }
    const std::string bytes = Encoded(c);
    // Stops at the first character that does not fit and keeps what did, so surrogates after it
    // are never checked.
    if (utf8->size() + bytes.size() > limit) return true;
    *utf8 += bytes;
  }
  return true;
}

bool Utf16FromUtf8(const std::string& bytes, std::u16string* wide) {
  wide->clear();
  for (size_t i = 0; i < bytes.size();) {
    const unsigned char first = static_cast<unsigned char>(bytes[i]);
    const int extra = Extra(first);  // continuation bytes after the first
    // i + extra at or past the end means the sequence is cut short.
    if (extra == LENGTH_MAX || i + extra >= bytes.size()) return false;
    char32_t c = first & LEADS[extra].payload;
    for (int k = 1; k <= extra; ++k) {
      const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
      if (!IsContinuation(next)) return false;
      c = (c << CONTINUATION_BITS) | (next & CONTINUATION_PAYLOAD);
    }
    // A value below its row's smallest could have been written in fewer bytes, so it is rejected.
    if (c < LEADS[extra].smallest || c > CODE_POINT_LAST ||
        (c >= SURROGATE_FIRST && c <= SURROGATE_LAST))
      return false;
    if (c < PLANE_ONE) {
      *wide += static_cast<char16_t>(c);
    } else {
      c -= PLANE_ONE;
      *wide += static_cast<char16_t>(SURROGATE_FIRST + (c >> SURROGATE_BITS));
      *wide += static_cast<char16_t>(LOW_SURROGATE_FIRST + (c & SURROGATE_PAYLOAD));
    }
    i += extra + 1;
  }
  return true;
}

std::string Utf8Cut(const std::string& bytes, size_t limit) {
  if (bytes.size() <= limit) return bytes;
  size_t end = 0;  // where the characters that fit end
  for (;;) {
    const int extra = Extra(static_cast<unsigned char>(bytes[end]));
    // A byte that begins nothing announces no continuation bytes and stands alone. The loop below
    // also stops at the first non-continuation byte, so a short sequence ends early.
    const size_t announced = extra == LENGTH_MAX ? 0 : extra;
    size_t next = end + 1;
    while (next - end <= announced && next < bytes.size() &&
           IsContinuation(static_cast<unsigned char>(bytes[next])))
      ++next;
    // end never exceeds limit, which is below bytes.size(), so bytes[end] is always in range at
    // the loop's top.
    if (next > limit) return bytes.substr(0, end);
    end = next;
  }
}
