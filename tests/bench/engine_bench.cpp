// The expander's cost against a plain 32 KB copy, the size of the largest list.
// Goals: recognition of the longest text within 5 us; a 500-line expansion within ten times
// the 32 KB copy. The clipboard write of that list, with its Unicode form, is measured apart:
// what it costs is the platform's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "expand/expand.h"
#include "tests/sim/sim_control.h"
#include "tests/support/code_page.h"
#include "text/text.h"
#include "watch/watch.h"

namespace {

const HWND kWindow = reinterpret_cast<HWND>(1);

// The longest text a read keeps, double-byte characters throughout and the address with its
// range at the very end, so that every search and the byte types walk all of it.
void FindRangeOnLongestText(benchmark::State& state) {
  ScopedCodePage shiftJis(HOME_CODE_PAGE);
  const std::string address = "a://b/img001-120.jpg";
  const char hiragana[] = "\x82\xA0";
  std::string copied;
  while (copied.size() + address.size() < static_cast<size_t>(CLIP_READ_MAX))
    copied += hiragana;
  copied += address;
  char read[CLIP_TEXT_SIZE] = {};
  std::memcpy(read, copied.data(), copied.size());

  RangeSpec spec;
  bool found = false;
  for (auto _ : state) {
    std::memcpy(g_clipText, read, sizeof read);  // recognition may cut the text
    found = FindRange(g_clipText, &spec);
    benchmark::DoNotOptimize(found);
  }
  if (!found || spec.itemCount != 120) state.SkipWithError("the range was not recognised");
  state.counters["bytes"] = static_cast<double>(copied.size());
}
BENCHMARK(FindRangeOnLongestText);

constexpr char FIVE_HUNDRED[] = "a://b/img1-999.jpg";
constexpr int FIVE_HUNDRED_LINES = 500;

// Recognition and generation of the list, without its write.
void ExpandFiveHundredLines(benchmark::State& state) {
  ScopedCodePage shiftJis(HOME_CODE_PAGE);
  ListMade list = {};
  for (auto _ : state) {
    BytesCopy(g_clipText, FIVE_HUNDRED);  // recognition may cut the text
    RangeSpec spec;
    if (FindRange(g_clipText, &spec)) BuildList(g_clipText, spec, &list);
    benchmark::DoNotOptimize(list);
  }
  if (list.lines != FIVE_HUNDRED_LINES) state.SkipWithError("the list was not made");
  state.counters["list bytes"] = static_cast<double>(list.length);
}
BENCHMARK(ExpandFiveHundredLines);

// Knowing a text for a list: the cost that every copy of two lines or more adds before its
// expansion. The list of five hundred lines as a read takes it back (a list: the address is
// found, and its list made once more to compare); and a text of two lines that no address
// makes, which tries every candidate and finds none.
void RecogniseList(benchmark::State& state, const std::string& text, bool isList) {
  ScopedCodePage shiftJis(HOME_CODE_PAGE);
  char read[CLIP_TEXT_SIZE] = {};
  std::memcpy(read, text.data(), std::min(text.size(), static_cast<size_t>(CLIP_READ_MAX)));
  bool found = !isList;
  for (auto _ : state) {
    found = IsListText(read);
    benchmark::DoNotOptimize(found);
  }
  if (found != isList) state.SkipWithError("the text was not taken for what it is");
}

void RecogniseFiveHundredLines(benchmark::State& state) {
  BytesCopy(g_clipText, FIVE_HUNDRED);
  RangeSpec spec;
  ListMade list = {};
  if (FindRange(g_clipText, &spec)) BuildList(g_clipText, spec, &list);
  RecogniseList(state, std::string(g_listBuf, list.length), true);
}
BENCHMARK(RecogniseFiveHundredLines);

void RecogniseNoList(benchmark::State& state) {
  RecogniseList(state, std::string(FIVE_HUNDRED) + "\r\na://b/img2-999.jpg see above", false);
}
BENCHMARK(RecogniseNoList);

// The write of that list on the simulated desktop: its bytes, its Unicode form and the
// locale.
void PutFiveHundredLines(benchmark::State& state) {
  ScopedCodePage shiftJis(HOME_CODE_PAGE);
  SimClipboardReset();
  BytesCopy(g_clipText, FIVE_HUNDRED);
  RangeSpec spec;
  ListMade list = {};
  if (FindRange(g_clipText, &spec)) BuildList(g_clipText, spec, &list);

  for (auto _ : state) benchmark::DoNotOptimize(PutClipText(kWindow, g_listBuf));
  std::string text;
  std::u16string unicode;
  const size_t length = static_cast<size_t>(list.length);
  if (!SimClipboardText(&text) || text.size() != length || !SimClipboardUnicode(&unicode) ||
      unicode.size() != length)
    state.SkipWithError("the list did not reach the clipboard");
  state.counters["list bytes"] = static_cast<double>(length);
  SimClipboardReset();
}
BENCHMARK(PutFiveHundredLines);

// The yardstick: copying a buffer of the list's size once.
void Copy32K(benchmark::State& state) {
  static char from[LIST_BUF_SIZE];
  static char to[LIST_BUF_SIZE];
  std::memset(from, 'x', sizeof from);
  char* source = from;
  char* target = to;
  for (auto _ : state) {
    // Both buffers escape, so the copy cannot be left out.
    benchmark::DoNotOptimize(source);
    benchmark::DoNotOptimize(target);
    std::memcpy(target, source, LIST_BUF_SIZE);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(Copy32K);

}  // namespace
