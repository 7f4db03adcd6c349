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
// Most end parts tried for one place of the separator: two lines' counters, each also as a
// letter pass from a volume letter; the longest abbreviated end; two widths of nines; a first
// pass's end; each of two digits also with a zero before them.
constexpr int ENDS_MAX = 20;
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

// The end parts to try for one place of the separator.
struct Ends {
  char bytes[ENDS_MAX][END_SIZE];
  int lengths[ENDS_MAX];
  int count;

  // An end of a letter (none when 0) and n digits. Two digits behind a volume letter make a
  // split archive of a range: with two digits the end is tried with a zero before them too,
  // which keeps its value and leaves the range a plain one.
  void Add(char letter, const char* digits, int n) {
    for (int zero = 0; zero <= (n == VOLUME_END_DIGITS ? 1 : 0); ++zero) {
      const int length = (letter ? 1 : 0) + zero + n;
      if (length > END_SIZE || count == ENDS_MAX) return;
      char* end = bytes[count];
      if (letter) *end++ = letter;
      if (zero) *end++ = '0';
      std::memcpy(end, digits, n);
      lengths[count++] = length;
    }
  }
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

// How many lines the text has, its last line counted whether it ends the text or is cut short.
int Segments(const Source& source) {
  int segments = 0;
  for (int start = 0; start < source.length; ++segments)
    start += LineAt(source.text, source.length, start).length + LIST_LINE_END_LEN;
  return segments;
}

// The value of the digits that end at the separator's place.
int StartValue(const Source& source, int digits) {
  int value = 0;
  for (int i = source.sepAt - digits; i < source.sepAt; ++i)
    value = value * DECIMAL_BASE + (source.first.bytes[i] - '0');
  return value;
}

// The last width places of value, in decimal digits.
void WritePlaces(int value, char* into, int width) {
  for (int place = width - 1; place >= 0; --place, value /= DECIMAL_BASE)
    into[place] = static_cast<char>('0' + value % DECIMAL_BASE);
}

// The longest list that an abbreviated end makes: the start's own places less one. It is the
// end of a list cut short by the read whose counter grew past the widest end.
void LongestAbbreviatedEnd(const Source& source, Ends* ends) {
  const int width = source.sepAt - source.counterAt;
  const int value = StartValue(source, width);
  if (value == 0) return;
  char digits[RANGE_RUN_MAX];
  WritePlaces(value - 1, digits, width);
  ends->Add(0, digits, width);
}

// The end parts that the later lines suggest: the counter of the text's last line and of the
// one before it (the last may lack its line end, be cut short by the read, or be the first
// volume that ends a split archive); and, for a list that the read cut short, the highest end
// it may have had: nines, or with a letter pass the last letter with nines or with the counter
// that ends the first pass.
void EndsOf(const Source& source, int letter, Ends* ends) {
  Line lines[2] = {};  // the last line, the one before
  Line passEnd = {};
  for (int start = 0; start < source.length; start += lines[0].length + LIST_LINE_END_LEN) {
    lines[1] = lines[0];
    lines[0] = LineAt(source.text, source.length, start);
    Line counter = CounterOf(source, lines[0]);
    if (letter && passEnd.length == 0 && counter.length > 0 && counter.length <= RANGE_RUN_MAX &&
        counter.bytes[0] != source.first.bytes[source.counterAt])
      passEnd = CounterOf(source, lines[1]);
  }
  const char first = source.first.bytes[source.counterAt];
  const int width = source.sepAt - source.counterAt;
  for (const Line& line : lines) {
    Line counter = CounterOf(source, line);
    if (counter.length == 0) continue;
    // A counter that grew past the widest end is reached by an abbreviated end: its last
    // places.
    if (counter.length > RANGE_RUN_MAX) {
      ends->Add(0, counter.bytes + counter.length - width, width);
      continue;
    }
    ends->Add(letter ? counter.bytes[0] : 0, counter.bytes + letter, counter.length - letter);
    // A volume letter that starts letter passes counts as a: the end letter that makes as
    // many passes is as far from a as this line's letter is from the start.
    if (letter && CharKind(first) == CK_VOLUME)
      ends->Add(static_cast<char>(FIRST_LETTER + (counter.bytes[0] - first)), counter.bytes + 1,
                counter.length - 1);
  }
  if (!letter) LongestAbbreviatedEnd(source, ends);
  // Nines as wide as the start, which keeps the address short, or as wide as an end may be,
  // for a counter that grows.
  char nines[RANGE_RUN_MAX];
  std::memset(nines, NINE, sizeof nines);
  const char last = letter ? LAST_LETTER : 0;
  ends->Add(last, nines, width - letter);
  ends->Add(last, nines, RANGE_RUN_MAX - letter);
  if (passEnd.length > 1 && passEnd.length <= RANGE_RUN_MAX)
    ends->Add(LAST_LETTER, passEnd.bytes + 1, passEnd.length - 1);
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
void VolumeEndsOf(const Source& source, int digits, Ends* ends) {
  const int segments = Segments(source);
  const int startValue = StartValue(source, digits);
  const char letter = source.first.bytes[source.counterAt];
  for (int numbered = segments; numbered >= segments - 1 && numbered > 0; --numbered) {
    const int last = startValue + numbered - 1;
    char places[VOLUME_END_DIGITS];
    WritePlaces(last, places, VOLUME_END_DIGITS);
    ends->Add(0, places, VOLUME_END_DIGITS);
    ends->Add(static_cast<char>(letter + last / VOLUMES_PER_LETTER), places, VOLUME_END_DIGITS);
  }
  const char nines[VOLUME_END_DIGITS] = {NINE, NINE};
  ends->Add(LAST_LETTER, nines, VOLUME_END_DIGITS);
}

bool TriesEnds(const Source& source, const Ends& ends) {
  for (int i = 0; i < ends.count; ++i)
    if (TriesEnd(source, ends.bytes[i], ends.lengths[i])) return true;
  return false;
}

bool TriesPlace(Source* source) {
  int digits = 0;
  while (digits < RANGE_RUN_MAX && source->sepAt - digits > 0 &&
         CharKind(source->first.bytes[source->sepAt - digits - 1]) == CK_DIGIT)
    ++digits;
  // The counter is the digits, or they and a letter before them.
  for (int letter = 0; letter <= 1; ++letter) {
    source->counterAt = source->sepAt - digits - letter;
    if (source->counterAt < 0 || (letter && !IsLetter(source->first.bytes[source->counterAt])))
      break;
    Ends ends = {};
    EndsOf(*source, letter, &ends);
    if (TriesEnds(*source, ends)) return true;
  }
  source->counterAt = source->sepAt - VOLUME_COUNTER_LEN;
  if (source->counterAt < 0 || CharKind(source->first.bytes[source->counterAt]) != CK_VOLUME)
    return false;
  Ends ends = {};
  VolumeEndsOf(*source, digits, &ends);
  return TriesEnds(*source, ends);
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
    // Range recognition reads digits byte by byte: a digit may be the second byte of a
    // double-byte character.
    if (CharKind(text[at - 1]) != CK_DIGIT) continue;
    if (at < source.first.length && CharKind(text[at]) == CK_DIGIT) continue;
    source.sepAt = at;
    if (TriesPlace(&source)) return true;
  }
  return false;
}
