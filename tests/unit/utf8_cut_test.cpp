// Where a UTF-8 text is cut at the read and write limits, by the program and by
// quenlix-expand --clipboard alike. A character is a lead byte and the continuation bytes it
// announces; any other byte, a stray continuation byte too, is a character of its own. So a
// cut backs up only over a character that the limit would split.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sim/sim_control.h"
#include "tests/support/cli_run.h"
#include "tests/support/code_page.h"
#include "watch/watch.h"

namespace {

// Bytes that a limit falls into: atLimit of them lie before it, and the cut keeps kept of them.
struct Cut {
  const char* name;
  std::string tail;
  size_t atLimit;
  size_t kept;
};

const Cut CUTS[] = {
    {"a character across the limit", "\xE2\x98\x83y", 1, 0},
    {"a four-byte character one byte short of the limit", "\xF0\x9F\x98\x80y", 3, 0},
    {"a character that ends at the limit", "\xE2\x98\x83y", 3, 3},
    {"stray continuation bytes across the limit", "\x80\x80\x80\x80", 2, 2},
    {"a character, then stray continuation bytes across the limit", "\xC3\xA9\xA9\xA9", 3, 3},
    {"a four-byte character, then a stray continuation byte at the limit",
     "\xF0\x9F\x98\x80\x80", 4, 4},
    {"a lead byte without its continuation before the limit", "\xE2yy", 1, 1},
    {"a lead byte whose only continuation lies past the limit", "\xE2\x98y", 1, 0},
};

HWND Window() {
  static int window;
  return reinterpret_cast<HWND>(&window);
}

// filler bytes of x, then the tail.
std::string Across(size_t filler, const Cut& c) { return std::string(filler, 'x') + c.tail; }

TEST(Utf8Cut, TheProgramKeepsWholeCharactersAtItsReadAndWriteLimits) {
  ScopedCodePage utf8(CP_UTF8);
  for (const Cut& c : CUTS) {
    SCOPED_TRACE(c.name);
    SimClipboardReset();
    const std::string copied = Across(CLIP_READ_MAX - c.atLimit, c);
    SimClipboardCopyText(copied);
    char buf[CLIP_TEXT_SIZE];
    ASSERT_EQ(GetClipText(Window(), buf), CLIP_DONE);
    EXPECT_EQ(std::string(buf), copied.substr(0, CLIP_READ_MAX - c.atLimit + c.kept));

    const std::string list = Across(CLIP_WRITE_MAX - c.atLimit, c);
    ASSERT_EQ(PutClipText(Window(), list.c_str()), CLIP_DONE);
    std::string written;
    ASSERT_TRUE(SimClipboardText(&written));
    EXPECT_EQ(written, list.substr(0, CLIP_WRITE_MAX - c.atLimit + c.kept));
  }
  SimClipboardReset();
}

const std::string CRLF = "\r\n";

// The read: a://b/x1-2/ and x's up to the tail. The list is what the read kept, with 1 and
// then 2 for the range.
void ExpectReadCut(const std::vector<std::string>& args, const Cut& c) {
  const std::string copied = "a://b/x1-2/";
  const std::string xs(CLIP_READ_MAX - copied.size() - c.atLimit, 'x');
  const std::string kept = xs + c.tail.substr(0, c.kept);
  EXPECT_EQ(RunCli({args, copied + xs + c.tail}).out,
            "a://b/x1/" + kept + CRLF + "a://b/x2/" + kept + CRLF);
}

// The write: the list of head + t + xxxx8-400, where head is a://b/R00/ and x's, 557 bytes
// with t. Its numbered lines 8 to 64 are head + t + xxxx and the number: 564 bytes with CR LF
// for 8 and 9, 565 for the rest, 32,203 bytes, past which no numbered line goes. The volume
// line head + t + xxrar follows, and the write's limit, byte 32,758, is its byte 555: the
// last byte but one of t. So t is the tail up to one byte past the limit.
void ExpectWriteCut(const std::vector<std::string>& args, const Cut& c) {
  const std::string t = (c.tail + "yy").substr(0, c.atLimit + 2);
  const std::string head = "a://b/R00/" + std::string(547 - t.size(), 'x');
  std::string list;
  for (int n = 8; n <= 64; n++) list += head + t + "xxxx" + std::to_string(n) + CRLF;
  ASSERT_EQ(list.size(), 32203u);
  EXPECT_EQ(RunCli({args, head + t + "xxxx8-400"}).out, list + head + t.substr(0, c.kept));
}

TEST(Utf8Cut, TheCommandCutsAsTheProgramDoes) {
  const std::vector<std::string> args = {"--clipboard", "--code-page=65001"};
  for (const Cut& c : CUTS) {
    SCOPED_TRACE(c.name);
    ExpectReadCut(args, c);
    ExpectWriteCut(args, c);
  }
}

}  // namespace
