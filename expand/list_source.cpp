// Knowing a list by its text: the clipboard history, a clipboard manager, an editor, a second
// program or this one before a restart all give back a list as nothing but its text, so a
// text that is exactly the list of some address is taken for that list, never for an address.
//
// A list's first line is its address without the separator and the end part, so the address
// is that line with a separator and an end part put back after a number of it. Which number,
// and which end, the later lines tell; whatever they suggest is only a candidate, and a text
// is a list only when the candidate's own list, made as an expansion makes it, gives back the
// text byte for byte.
#include <cstring>

#include "expand/expand.h"
#include "text/text.h"
#include "watch/watch.h"

namespace {

constexpr char SEPARATOR = '-';  // "~" makes the same lists
constexpr int HYPHEN = '-';
constexpr int TILDE = '~';
constexpr char NINE = '9';
constexpr int DECIMAL_BASE = 10;
// The highest letter an end may have: passes run by byte value, so from a capital they reach
// it through the lower-case letters.
constexpr char LAST_LETTER = 'z';
constexpr char FIRST_LETTER = 'a';
// Most end parts tried for one place of the separator.
// Three lines' counters, each also as a letter pass from a volume letter; two widths of nines;
// a first pass's end.
constexpr int ENDS_MAX = 9;
constexpr int END_SIZE = RANGE_RUN_MAX;
// The room an address needs beside its first line: a separator, an end part, a terminator.
constexpr int ADDRESS_EXTRA = 1 + RANGE_RUN_MAX + 1;

struct Line {
  const char* bytes;
  int length;
};

// What the candidates are made of: the text, its first line and, in that line, where a number
// ends (the separator's place) and where its counter starts (a letter before the digits
// included or not).
struct Source {
  const char* text;
  int length;
  Line first;
  int sepAt;
  int counterAt;
};

// The line starting at start, up to its CR LF or the text's end.
Line LineAt(const char* text, int length, int start) {
  int end = BytesFind(text + start, LIST_LINE_END);
  return Line{text + start, end == TEXT_NONE ? length - start : end};
}

// The bytes of a line where the first line has its counter: the line must begin and end as
// the first line does around it. Length 0 when it does not.
Line CounterOf(const Source& source, const Line& line) {
  const int tail = source.first.length - source.sepAt;
  const int counter = line.length - source.counterAt - tail;
  if (counter <= 0) return Line{nullptr, 0};
  if (std::memcmp(line.bytes, source.first.bytes, source.counterAt) != 0 ||
      std::memcmp(line.bytes + line.length - tail, source.first.bytes + source.sepAt, tail) != 0)
    return Line{nullptr, 0};
  return Line{line.bytes + source.counterAt, counter};
}

// Whether address makes a list of two lines or more that gives back the text as a read took
// it, with or without the line end after its last line. The list is left in g_listBuf.
bool MakesText(const Source& source, const char* address) {
  char copy[CLIP_TEXT_SIZE] = {};
  BytesCopy(copy, address);
  RangeSpec spec;
  if (ExamineRange(copy, &spec) != RANGE_FOUND) return false;
  ListMade list;
  BuildList(copy, spec, &list);
  if (!list.fits || list.lines < 2) return false;
  if (std::memcmp(g_listBuf, source.text, source.length) != 0) return false;
  return ClipReadLength(g_listBuf, list.length) == source.length ||
         list.length == source.length + LIST_LINE_END_LEN;
}

// Whether the first line with the separator and end put back at the source's place is the
// address whose list the text is.
bool TriesEnd(const Source& source, const char* end, int endLength) {
  char address[CLIP_TEXT_SIZE];
  int at = source.sepAt;
  std::memcpy(address, source.first.bytes, at);
  address[at++] = SEPARATOR;
  std::memcpy(address + at, end, endLength);
  at += endLength;
  const int tail = source.first.length - source.sepAt;
  std::memcpy(address + at, source.first.bytes + source.sepAt, tail);
  address[at + tail] = 0;
  return at + tail <= CLIP_READ_MAX && MakesText(source, address);
}

// The end parts that the later lines suggest: the counter of the text's last line (which may
// lack its line end, or be cut short by the read), of the last whole line and of the one
// before it (a split archive ends with its first volume); and, for a list that the read cut
// short, the highest end it may have had: nines, or with a letter pass the last letter with
// nines or with the counter that ends the first pass.
int EndsOf(const Source& source, int letter, char ends[ENDS_MAX][END_SIZE], int* lengths) {
  Line lines[3] = {};  // the last segment, the last whole line, the one before
  Line passEnd = {};
  for (int start = 0; start < source.length; start += lines[0].length + LIST_LINE_END_LEN) {
    lines[2] = lines[1];
    lines[1] = lines[0];
    lines[0] = LineAt(source.text, source.length, start);
    Line counter = CounterOf(source, lines[0]);
    if (letter && passEnd.length == 0 && counter.length > 0 && counter.length <= RANGE_RUN_MAX &&
        counter.bytes[0] != source.first.bytes[source.counterAt])
      passEnd = CounterOf(source, lines[1]);
  }
  // A volume letter that starts letter passes counts as a: the end letter that makes as many
  // passes is as far from a as the last line's letter is from the start.
  const char first = source.first.bytes[source.counterAt];
  const bool volumePasses = letter && CharKind(first) == CK_VOLUME;
  // A counter that grew past the widest end is reached by an abbreviated end: its last places.
  const int width = source.sepAt - source.counterAt;
  int count = 0;
  for (const Line& line : lines) {
    Line counter = CounterOf(source, line);
    if (counter.length == 0) continue;
    if (counter.length > RANGE_RUN_MAX) {
      std::memcpy(ends[count], counter.bytes + counter.length - width, width);
      lengths[count++] = width;
      continue;
    }
    std::memcpy(ends[count], counter.bytes, counter.length);
    lengths[count++] = counter.length;
    if (!volumePasses) continue;
    std::memcpy(ends[count], counter.bytes, counter.length);
    ends[count][0] = static_cast<char>(FIRST_LETTER + (counter.bytes[0] - first));
    lengths[count++] = counter.length;
  }
  // Nines as wide as the start, which keeps the address short, or as wide as an end may be,
  // for a counter that grows.
  const int widths[] = {width - letter, RANGE_RUN_MAX - letter};
  for (int width : widths) {
    if (letter) ends[count][0] = LAST_LETTER;
    std::memset(ends[count] + letter, NINE, width);
    lengths[count++] = width + letter;
  }
  if (passEnd.length > 1 && passEnd.length <= RANGE_RUN_MAX) {
    ends[count][0] = LAST_LETTER;
    std::memcpy(ends[count] + 1, passEnd.bytes + 1, passEnd.length - 1);
    lengths[count++] = passEnd.length;
  }
  return count;
}

bool IsLetter(char c) {
  const int kind = CharKind(c);
  return kind == CK_LETTER || kind == CK_VOLUME;
}

// The ends that the count of numbered lines gives a split archive's counter, which counts its
// letter and the bytes up to the separator as one number, through whatever bytes stand
// between: the last volume's two places, and with a letter so many hundreds on; the last line
// may be the first volume or cut short by the read. And for a list that the read cut short,
// the highest end it may have had.
int VolumeEndsOf(const Source& source, int digits, char ends[ENDS_MAX][END_SIZE], int* lengths) {
  int segments = 0;
  for (int start = 0; start < source.length; ++segments)
    start += LineAt(source.text, source.length, start).length + LIST_LINE_END_LEN;
  int startValue = 0;
  for (int i = source.sepAt - digits; i < source.sepAt; ++i)
    startValue = startValue * DECIMAL_BASE + (source.first.bytes[i] - '0');
  const char letter = source.first.bytes[source.counterAt];
  int count = 0;
  for (int numbered = segments; numbered >= segments - 1 && numbered > 0; --numbered) {
    const int last = startValue + numbered - 1;
    for (int lettered = 0; lettered <= 1; ++lettered) {
      char* end = ends[count];
      if (lettered) *end++ = static_cast<char>(letter + last / VOLUMES_PER_LETTER);
      end[0] = static_cast<char>('0' + last / DECIMAL_BASE % DECIMAL_BASE);
      end[1] = static_cast<char>('0' + last % DECIMAL_BASE);
      lengths[count++] = lettered + VOLUME_END_DIGITS;
    }
  }
  ends[count][0] = LAST_LETTER;
  std::memset(ends[count] + 1, NINE, VOLUME_END_DIGITS);
  lengths[count++] = 1 + VOLUME_END_DIGITS;
  return count;
}

bool TriesEnds(const Source& source, const char ends[ENDS_MAX][END_SIZE], const int* lengths,
               int count) {
  for (int i = 0; i < count; ++i)
    if (TriesEnd(source, ends[i], lengths[i])) return true;
  return false;
}

bool TriesPlace(Source* source) {
  int digits = 0;
  while (digits < RANGE_RUN_MAX && source->sepAt - digits > 0 &&
         CharKind(source->first.bytes[source->sepAt - digits - 1]) == CK_DIGIT)
    ++digits;
  char ends[ENDS_MAX][END_SIZE];
  int lengths[ENDS_MAX];
  // The counter is the digits, or they and a letter before them.
  for (int letter = 0; letter <= 1; ++letter) {
    source->counterAt = source->sepAt - digits - letter;
    if (source->counterAt < 0 || (letter && !IsLetter(source->first.bytes[source->counterAt])))
      break;
    if (TriesEnds(*source, ends, lengths, EndsOf(*source, letter, ends, lengths))) return true;
  }
  source->counterAt = source->sepAt - VOLUME_COUNTER_LEN;
  if (source->counterAt < 0 || CharKind(source->first.bytes[source->counterAt]) != CK_VOLUME)
    return false;
  return TriesEnds(*source, ends, lengths, VolumeEndsOf(*source, digits, ends, lengths));
}

}  // namespace

bool IsListText(const char* text) {
  Source source;
  source.text = text;
  source.length = static_cast<int>(strnlen(text, CLIP_TEXT_SIZE));
  source.first = LineAt(text, source.length, 0);
  if (source.first.length == 0 || source.first.length == source.length ||
      source.first.length + ADDRESS_EXTRA > CLIP_TEXT_SIZE)
    return false;
  // The separator put back must be the address's last, so it stands after every separator of
  // the first line, right after a number's last digit.
  signed char types[CLIP_TEXT_SIZE];
  TextByteTypes(text, types, source.first.length);
  int from = 0;
  for (int i = 0; i < source.first.length; ++i)
    if ((text[i] == HYPHEN || text[i] == TILDE) && types[i] == BT_SINGLE) from = i + 1;
  for (int at = from + 1; at <= source.first.length; ++at) {
    if (CharKind(text[at - 1]) != CK_DIGIT || types[at - 1] != BT_SINGLE) continue;
    if (at < source.first.length && CharKind(text[at]) == CK_DIGIT) continue;
    source.sepAt = at;
    if (TriesPlace(&source)) return true;
  }
  return false;
}
