// quenlix-expand against the program itself: each text is copied on the simulated desktop,
// with the program watching, and given to the command, through --clipboard and as a line;
// both must do what the rules say. A text that begins with a control word, in any case, is
// the program's order and stays as copied; anything else at the start is no control word.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/cli_run.h"
#include "tests/support/code_page.h"
#include "tests/support/program.h"

namespace {

constexpr int TICKS_TO_FIRST_POLL = 3;
const std::string CRLF = "\r\n";
const std::string LF = "\n";
const char CONTROL_WORD[] = "left alone: it begins with a control word";
const char LATER_LINES[] = "only the first line of the text counts";
const char IS_LIST[] = "left alone: it is the list that an address makes";

// The list of an address whose range is 1-3: head, the number, tail.
std::vector<std::string> OneToThree(const std::string& head, const std::string& tail) {
  return {head + "1" + tail, head + "2" + tail, head + "3" + tail};
}

std::string Joined(const std::vector<std::string>& lines, const std::string& end) {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

struct Copied {
  UINT codePage;
  std::string text;
  std::vector<std::string> list;  // what the text becomes; none: it stays as copied
  const char* said;  // what --clipboard --verbose says of it, and line mode of line 1; or none
};

const Copied COPIES[] = {
    // Control words at the start, in any case, with an address after them.
    {932, "Clip 1 of 3: a://b/part1-3.mp4", {}, CONTROL_WORD},
    {1252, "clip end https://e.com/img1-3.jpg", {}, CONTROL_WORD},
    {65001, "CLIP 0 www.e.com/img1-3.jpg", {}, CONTROL_WORD},
    {1254, "CLIP END a://b/img1-3.jpg", {}, CONTROL_WORD},
    {932, "clip 0:a://b/img1-3.jpg", {}, CONTROL_WORD},
    {1252, "cLiP 10-12 a://b/x", {}, CONTROL_WORD},  // "clip 1", then more digits
    {1252, "clip 1\r\na://b/img01-03.jpg", {}, CONTROL_WORD},
    // Texts that only look like one: the word is elsewhere or spelt otherwise.
    {932, "clip1 a://b/img1-3.jpg", OneToThree("clip1 a://b/img", ".jpg"), nullptr},
    {1252, " clip 1 a://b/img1-3.jpg", OneToThree(" clip 1 a://b/img", ".jpg"), nullptr},
    {65001, "clip  1 a://b/img1-3.jpg", OneToThree("clip  1 a://b/img", ".jpg"), nullptr},
    {1252, "clip a://b/img1-3.jpg", OneToThree("clip a://b/img", ".jpg"), nullptr},
    {932, "a://b/clip 1/img1-3.jpg", OneToThree("a://b/clip 1/img", ".jpg"), nullptr},
    {1254, "a://b/img1-3.jpg\r\nclip 1", OneToThree("a://b/img", ".jpg"), LATER_LINES},
    // A list, with or without its last line end, whose first line still holds a range.
    {932, Joined(OneToThree("a://b/10-12/img", ".jpg"), CRLF), {}, IS_LIST},
    {1252, "a://b/2021-05-04/x1.jpg\r\na://b/2021-05-04/x2.jpg", {}, IS_LIST},
};

void PrintTo(const Copied& c, std::ostream* out) {
  *out << "code page " << c.codePage << ": " << testing::PrintToString(c.text);
}

// Standard error holds the one message that begins with prefix and then said; or, without
// said, nothing.
void ExpectSaid(const std::string& err, const std::string& prefix, const char* said) {
  const std::string message = said ? "quenlix-expand: " + prefix + said : "";
  EXPECT_EQ(err.substr(0, message.size()), message) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), said ? 1 : 0) << err;
}

class CliAsTheProgram : public testing::TestWithParam<Copied> {};

TEST_P(CliAsTheProgram, DoesWhatTheProgramDoesWithTheCopy) {
  const Copied& c = GetParam();
  const bool leftAlone = c.list.empty();
  {
    Program p;
    ScopedCodePage codePage(c.codePage);
    p.Start();
    p.Tick(TICKS_TO_FIRST_POLL);
    p.Copy(c.text);
    p.Tick();
    EXPECT_EQ(p.Clipboard(), leftAlone ? c.text : Joined(c.list, CRLF)) << "the program";
  }
  const std::string codePage = "--code-page=" + std::to_string(c.codePage);
  const int exitCode = leftAlone ? 1 : 0;
  const CliResult clipboard = RunCli({{codePage, "--clipboard", "--verbose"}, c.text});
  EXPECT_EQ(clipboard.exitCode, exitCode) << "--clipboard";
  EXPECT_EQ(clipboard.out, leftAlone ? "" : Joined(c.list, CRLF)) << "--clipboard";
  ExpectSaid(clipboard.err, "", c.said);
  if (c.text.find_first_of(CRLF) != std::string::npos) return;  // more than one line

  const CliResult line = RunCli({{codePage, "--lf", "--verbose"}, c.text + LF});
  EXPECT_EQ(line.exitCode, exitCode) << "line mode";
  EXPECT_EQ(line.out, leftAlone ? c.text + LF : Joined(c.list, LF)) << "line mode";
  ExpectSaid(line.err, "line 1: ", c.said);
}

INSTANTIATE_TEST_SUITE_P(Table, CliAsTheProgram, testing::ValuesIn(COPIES));

}  // namespace
