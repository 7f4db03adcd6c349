// quenlix-expand seen from a script: arguments and bytes in, exit status and bytes out.
// Expected lists are those of the program's own tables of ranges and lists.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/support/cli_run.h"
#include "watch/watch.h"

namespace {

using namespace std::string_literals;

const std::string CRLF = "\r\n";
const std::string LF = "\n";

std::string Joined(const std::vector<std::string>& lines, const std::string& end) {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// The lines name + number + tail for the numbers from first to last, as wide as they come.
std::vector<std::string> Numbered(const std::string& name, int first, int last,
                                  const std::string& tail) {
  std::vector<std::string> lines;
  for (int n = first; n <= last; n++) lines.push_back(name + std::to_string(n) + tail);
  return lines;
}

// Split-archive volumes name.r00 to name.rNN, count of them.
std::vector<std::string> Volumes(const std::string& name, int count) {
  std::vector<std::string> lines;
  for (int n = 0; n < count; n++) lines.push_back(name + (n < 10 ? ".r0" : ".r") + std::to_string(n));
  return lines;
}

const std::vector<std::string> IMG_01_03 = {"a://b/img01.jpg", "a://b/img02.jpg",
                                            "a://b/img03.jpg"};

struct CliCase {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  int exitCode;
  std::string out;
  std::vector<std::string> errHas;  // each a line of standard error, in order; none: empty
  const char* locale = nullptr;     // LC_ALL for the run; nullptr keeps the test's own
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

void ExpectRun(const CliCase& c, const CliResult& result) {
  SCOPED_TRACE(c.name);
  EXPECT_EQ(result.exitCode, c.exitCode);
  EXPECT_EQ(result.out, c.out);
  const std::vector<std::string> err = Lines(result.err);
  ASSERT_EQ(err.size(), c.errHas.size()) << "standard error: " << result.err;
  for (size_t i = 0; i < err.size(); i++) {
    EXPECT_NE(err[i].find(c.errHas[i]), std::string::npos) << "standard error: " << result.err;
  }
}

void ExpectRuns(const std::vector<CliCase>& cases) {
  for (const CliCase& c : cases) ExpectRun(c, RunCli({c.args, c.input, nullptr, c.locale}));
}

const std::vector<std::string> SJIS = {"--code-page", "932"};

// Said by --clipboard when the text goes on after its first line.
const char LATER_LINES[] =
    "quenlix-expand: only the first line of the text counts; the lines after it are left out";

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(CliLineMode, EachLineIsOneCopiedText) {
  const std::string x1005(1005, 'x');
  const std::string x1008(1008, 'x');
  ExpectRuns({
      {"a list for a range, every other line as it was", SJIS,
       "a://b/img01-03.jpg\nhello\n\na://b/page1-3.html\n", 0,
       Joined(IMG_01_03, LF) + "hello\n\na://b/page1-3.html\n", {}},
      {"CR LF ends a line; a last line without LF counts", SJIS,
       "x\r\na://b/img1-2.jpg\r\nlast", 0, "x\na://b/img1.jpg\na://b/img2.jpg\nlast\n", {}},
      {"--crlf", With(SJIS, {"--crlf"}), "a://b/img1-2.jpg\nx\n", 0,
       "a://b/img1.jpg\r\na://b/img2.jpg\r\nx\r\n", {}},
      {"the same line twice is expanded twice", SJIS, "a://b/img1-2.jpg\na://b/img1-2.jpg\n", 0,
       "a://b/img1.jpg\na://b/img2.jpg\na://b/img1.jpg\na://b/img2.jpg\n", {}},
      {"no line with a range: exit 1, all written", SJIS, "a://b/page.jpg\nplain text\n", 1,
       "a://b/page.jpg\nplain text\n", {}},
      {"empty input", SJIS, "", 1, "", {}},
      {"932: a CR alone ends a line", SJIS, "a://b/img1-2.jpg\rx\n", 0,
       "a://b/img1.jpg\na://b/img2.jpg\nx\n", {}},
      {"1252: a CR alone ends a line too", {"--code-page", "1252"},
       "a://b/img1-2.jpg\rx\n", 0, "a://b/img1.jpg\na://b/img2.jpg\nx\n", {}},
      {"932: the ~ inside a double-byte character is no separator", SJIS,
       "a://b/img1-3.jpg?t=\x81\x7e\n", 0,
       Joined({"a://b/img1.jpg?t=\x81\x7e", "a://b/img2.jpg?t=\x81\x7e",
               "a://b/img3.jpg?t=\x81\x7e"}, LF), {}},
      {"1252: a volume counter byte that counts up to LF stays inside its address",
       {"--code-page", "1252"}, "a://b/r\t8-11\n", 0,
       Joined({"a://b/r\t8", "a://b/r\t9", "a://b/r\n0", "a://b/r\n1"}, LF), {}},
      {"1252: that ~ is the last separator", {"--code-page", "1252"},
       "a://b/img1-3.jpg?t=\x81\x7e\n", 1, "a://b/img1-3.jpg?t=\x81\x7e\n", {}},
      {"a line of 1014 bytes is read whole", SJIS, "a://b/" + x1005 + "1-3\r\n", 0,
       Joined(Numbered("a://b/" + x1005, 1, 3, ""), LF), {}},
      {"the text ends at a NUL", SJIS, "a://b/img1-2.jpg\0/x3-4\n"s, 0,
       "a://b/img1.jpg\na://b/img2.jpg\n", {"line 1: the line holds a NUL byte"}},
      {"only the first 1014 bytes count: 1-34 is read as 1-3", SJIS,
       "a://b/" + x1005 + "1-34\n", 0, Joined(Numbered("a://b/" + x1005, 1, 3, ""), LF),
       {"line 1: the line is longer than 1014 bytes; the rest of it was not read"}},
      {"a range after byte 1014 is not seen; the line is written whole", SJIS,
       "a://b/" + x1008 + "img01-03.jpg\n", 1, "a://b/" + x1008 + "img01-03.jpg\n", {}},
  });
}

// Files from every system: lines that end at LF, CR LF or a CR alone, and any mix of them.
// Every address is expanded, and a CR LF is one line end, never an empty line.
TEST(CliLineMode, EveryLineEndEndsALine) {
  const std::string lists = "a://b/img1.jpg\na://b/img2.jpg\na://b/x3\na://b/x4\nlast\n";
  const struct {
    const char* name;
    std::string input;
    int exitCode;
    std::string out;
  } files[] = {
      {"LF", "a://b/img1-2.jpg\na://b/x3-4\nlast\n", 0, lists},
      {"CR LF", "a://b/img1-2.jpg\r\na://b/x3-4\r\nlast\r\n", 0, lists},
      {"CR", "a://b/img1-2.jpg\ra://b/x3-4\rlast\r", 0, lists},
      {"mixed, the last line without an end", "a://b/img1-2.jpg\ra://b/x3-4\r\nlast", 0, lists},
      {"empty lines: CR, CR LF, LF, then LF CR", "x\r\r\n\ny\n\rz", 1, "x\n\n\ny\n\nz\n"},
  };
  for (const char* codePage : {"932", "1252"}) {
    for (const auto& file : files) {
      const std::string name = std::string(codePage) + ", " + file.name;
      ExpectRun({name.c_str(), {}, "", file.exitCode, file.out, {}},
                RunCli({{"--code-page", codePage, "--lf"}, file.input}));
    }
  }
}

// A line that ends at a CR is answered at once: a reader that waits for the list before it
// writes on is never kept waiting for the byte after the CR, and a LF that comes later still
// ends nothing more.
TEST(CliLineMode, ALineEndingAtACrIsAnsweredAtOnce) {
  ExpectRun({"a LF that follows its CR later", {}, "", 0,
             "a://b/img1.jpg\nrest: a://b/img2.jpg\nlast\n", {}},
            RunPipeline("coproc expand { \"$QUENLIX_EXPAND\" --code-page 932; }\n"
                        "pid=$expand_PID\n"
                        "printf 'a://b/img1-2.jpg\\r' >&\"${expand[1]}\"\n"
                        "IFS= read -r -t 10 first <&\"${expand[0]}\" || exit 1\n"
                        "echo \"$first\"\n"
                        "printf '\\nlast\\n' >&\"${expand[1]}\"\n"
                        "exec {expand[1]}>&-\n"
                        "printf 'rest: '; cat <&\"${expand[0]}\"\n"
                        "wait \"$pid\""));
}

TEST(CliLineMode, VerboseSaysWhyEachLineIsLeftAlone) {
  const std::string input =
      "a://b/img13.jpg\na://b/page-1.htm\nimg01-03.jpg\na://b/a-c.jpg\na://b/img-03.jpg\n"
      "a://b/img01-.jpg\na://b/1-b3.jpg\na://b/a01-C02.jpg\na://b/img1-2.jpg\n";
  ExpectRuns({
      {"one reason a line", With(SJIS, {"--verbose"}), input, 0,
       input.substr(0, input.rfind("a://b/img1-2.jpg")) + "a://b/img1.jpg\na://b/img2.jpg\n",
       {"quenlix-expand: line 1: left alone: no - or ~",
        "quenlix-expand: line 2: left alone: a page (.cgi or .htm)",
        "quenlix-expand: line 3: left alone: no address",
        "quenlix-expand: line 4: left alone: no digit beside the last - or ~",
        "quenlix-expand: line 5: left alone: no number before the last - or ~",
        "quenlix-expand: line 6: left alone: no number after the last - or ~",
        "quenlix-expand: line 7: left alone: the end part begins with a letter",
        "quenlix-expand: line 8: left alone: its letters fall"}},
  });
  const TempFile file("a://b/img13.jpg\n");
  ExpectRun({"a file is named", {}, "", 1, "x\na://b/img13.jpg\n",
             {"quenlix-expand: line 1: left alone", "quenlix-expand: " + file.path() +
                                                        ": line 1: left alone: no - or ~"}},
            RunCli({With(SJIS, {"--verbose", "-", file.path()}), "x\n"}));
}

TEST(CliLineMode, SaysWhatAListLost) {
  // 85 letters x make numbered lines of 100 bytes: 319 of them reach the 31 KB limit.
  const std::string x85 = "a://b/" + std::string(85, 'x');
  // 750 letters x: 42 volume lines reach the limit, and the closing volume line makes the
  // list 32766 bytes, of which the clipboard holds 32758: that line loses its last 6 bytes.
  const std::string x750 = "a://b/" + std::string(750, 'x');
  // 898 letters x: the list is 32760 bytes; the clipboard loses only the last CR LF.
  const std::string x898 = "a://b/" + std::string(898, 'x');
  const std::string x900 = "a://b/" + std::string(900, 'x');
  ExpectRuns({
      {"500 lines", SJIS, "a://b/img1-999.jpg\n", 0,
       Joined(Numbered("a://b/img", 1, 500, ".jpg"), LF),
       {"quenlix-expand: line 1: the range holds 999 addresses; the list stops at 500"}},
      {"--quiet", With(SJIS, {"--quiet"}), "a://b/img1-999.jpg\n", 0,
       Joined(Numbered("a://b/img", 1, 500, ".jpg"), LF), {}},
      {"the 31 KB limit", SJIS, "x\n" + x85 + "1-400.jpg\n", 0,
       "x\n" + Joined(Numbered(x85, 1, 319, ".jpg"), LF),
       {"line 2: the range holds 400 addresses; the list stops at 319, its 31 KB limit"}},
      {"the clipboard's cut inside the last address", SJIS, x750 + ".r00-s99\n", 0,
       Joined(Volumes(x750, 42), LF),
       {"line 1: the range holds 200 addresses; the list stops at 42, its 31 KB limit",
        "line 1: the clipboard holds only 32758 bytes of the 32766-byte list; its last "
        "address is left out"}},
      {"the clipboard's cut after the last address", SJIS, x898 + ".r00-s99\n", 0,
       Joined(Volumes(x898, 35), LF) + x898 + ".rar\n",
       {"line 1: the range holds 200 addresses; the list stops at 35, its 31 KB limit"}},
      {"too long for the clipboard: the line as it was, not the list before it", SJIS,
       "a://b/img1-2.jpg\n" + x900 + ".r00-s99\n", 0,
       "a://b/img1.jpg\na://b/img2.jpg\n" + x900 + ".r00-s99\n",
       {"line 2: the list is too long for the clipboard (32768 bytes or more); the line is "
        "left as it was"}},
      {"too long, quietly", With(SJIS, {"--quiet"}), x900 + ".r00-s99\n", 1,
       x900 + ".r00-s99\n", {}},
  });
}

TEST(CliLineMode, NestedExpandsEveryRange) {
  std::vector<std::string> ten;
  for (const char* img : {"01", "02", "03", "04", "05"})
    for (const char* vol : {"12", "13"}) ten.push_back("a://b/vol"s + vol + "/img" + img + ".jpg");
  ExpectRuns({
      {"only the last range without --nested", SJIS, "a://b/vol12-13/img01-05.jpg\n", 0,
       Joined(Numbered("a://b/vol12-13/img0", 1, 5, ".jpg"), LF), {}},
      {"all ten addresses", With(SJIS, {"--nested"}), "a://b/vol12-13/img01-05.jpg\n", 0,
       Joined(ten, LF), {}},
      {"three ranges, each list in its place", With(SJIS, {"--nested"}),
       "a://b/1-2/3-4/5-6\nx\n", 0,
       Joined({"a://b/1/3/5", "a://b/2/3/5", "a://b/1/4/5", "a://b/2/4/5", "a://b/1/3/6",
               "a://b/2/3/6", "a://b/1/4/6", "a://b/2/4/6", "x"}, LF), {}},
      {"an address with a LF inside is kept whole", {"--code-page", "1252", "--nested"},
       "a://b/r\t8-11\n", 0,
       Joined({"a://b/r\t8", "a://b/r\t9", "a://b/r\n0", "a://b/r\n1"}, LF), {}},
      {"--max-lines stops the output", With(SJIS, {"--nested", "--max-lines=3"}),
       "a://b/vol12-13/img01-05.jpg\na://b/img1-2.jpg\n", 3,
       Joined({ten[0], ten[1], ten[2]}, LF),
       {"line 1: --max-lines 3 reached; the output stops here"}},
      {"--max-lines counts the lines of each input line", With(SJIS, {"--max-lines", "3"}),
       "a://b/img01-03.jpg\na://b/img01-03.jpg\n", 0,
       Joined(IMG_01_03, LF) + Joined(IMG_01_03, LF), {}},
      {"--max-lines without --nested", With(SJIS, {"--max-lines", "2"}), "a://b/img01-03.jpg\n",
       3, "a://b/img01.jpg\na://b/img02.jpg\n", {"--max-lines 2 reached"}},
  });
}

// Each kind of loss is said once for an input line, whatever its many lists under --nested.
TEST(CliLineMode, NestedSaysEachLossOnce) {
  // The lines x1/9 to x326/9 reach the 31 KB limit (9 lines of 96 bytes with CR LF, 90 of
  // 97, 227 of 98), the lines x1/10 to x322/10 a line earlier (9 of 97, 90 of 98, 223 of 99).
  const CliResult run = RunCli(
      {With(SJIS, {"--nested"}), "a://b/" + std::string(85, 'x') + "1-400/9-10\n"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(Lines(run.out).size(), 326u + 322u);
  EXPECT_EQ(run.err,
            "quenlix-expand: line 1: the range holds 400 addresses; the list stops at 326, its "
            "31 KB limit\n");
}

TEST(CliClipboardMode, WritesWhatTheClipboardWouldHold) {
  const std::string name = "a://b/" + std::string(898, 'x');
  const std::string cut = Joined(Volumes(name, 35), CRLF) + name + ".rar";
  ASSERT_EQ(cut.size(), 32758u);
  ExpectRuns({
      {"lines end in CR LF; only the first line counts", With(SJIS, {"--clipboard"}),
       "a://b/img01-03.jpg\na://b/x1-2.jpg\n", 0, Joined(IMG_01_03, CRLF), {LATER_LINES}},
      {"--lf", With(SJIS, {"--clipboard", "--lf"}), "a://b/img01-03.jpg", 0,
       Joined(IMG_01_03, LF), {}},
      {"--lf leaves a CR without LF", {"--code-page", "1252", "--clipboard", "--lf"},
       "\ra://b/img1-2.jpg", 0, Joined({"\ra://b/img1.jpg", "\ra://b/img2.jpg"}, LF), {}},
      {"1252: only the first line counts, as on every code page",
       {"--code-page", "1252", "--clipboard"}, "a://b/img01-03.jpg\r\nx", 0,
       Joined(IMG_01_03, CRLF), {LATER_LINES}},
      {"the text ends at its first NUL", With(SJIS, {"--clipboard"}),
       "a://b/img01-03.jpg\0/img5-9"s, 0, Joined(IMG_01_03, CRLF),
       {"quenlix-expand: the text holds a NUL byte; the rest of it was not read"}},
      {"the whole input is one text: a range after byte 1014 is not seen",
       With(SJIS, {"--clipboard"}), "a://b/" + std::string(1008, 'x') + "img01-03.jpg", 1, "",
       {}},
      {"left alone", With(SJIS, {"--clipboard", "--verbose"}), "a://b/page.jpg", 1, "",
       {"quenlix-expand: left alone: no - or ~"}},
      {"cut at 32758 bytes", With(SJIS, {"--clipboard"}), name + ".r00-s99", 0, cut, {}},
      {"too long", With(SJIS, {"--clipboard"}), "a://b/" + std::string(900, 'x') + ".r00-s99",
       3, "", {"the list is too long for the clipboard"}},
  });
}

// Nothing of the input goes without a word: where the clipboard would lose part of the text,
// the list comes with a warning, unless --quiet. Line ends after the one line that counts are
// no loss, and a text left alone is the clipboard's whole.
TEST(CliClipboardMode, SaysWhatOfTheInputIsLeftOut) {
  const std::string x1005 = "a://b/" + std::string(1005, 'x');
  const std::vector<std::string> long3 = Numbered(x1005, 1, 3, "");
  const std::vector<std::string> clipboard = With(SJIS, {"--clipboard"});
  const std::string nothing;
  ExpectRuns({
      {"line ends alone after the first line", clipboard, "a://b/img01-03.jpg\r\n\n\r", 0,
       Joined(IMG_01_03, CRLF), {}},
      {"a later line", clipboard, "a://b/img01-03.jpg\n\nnote", 0, Joined(IMG_01_03, CRLF),
       {LATER_LINES}},
      {"a later line past the read's limit", clipboard,
       "a://b/img01-03.jpg\n" + std::string(2000, '\n') + "note", 0, Joined(IMG_01_03, CRLF),
       {LATER_LINES}},
      {"a line of 1014 bytes and its line end", clipboard, x1005 + "1-3\r\n", 0,
       Joined(long3, CRLF), {}},
      {"a line of 1015 bytes", clipboard, x1005 + "1-34", 0, Joined(long3, CRLF),
       {"quenlix-expand: the text is longer than 1014 bytes; the rest of it was not read"}},
      {"a NUL at the end", clipboard, "a://b/img01-03.jpg\0"s, 0, Joined(IMG_01_03, CRLF),
       {"quenlix-expand: the text holds a NUL byte; the rest of it was not read"}},
      {"--quiet", With(clipboard, {"--quiet"}), "a://b/img01-03.jpg\nnote", 0,
       Joined(IMG_01_03, CRLF), {}},
      {"left alone: the clipboard keeps it all", clipboard, "a://b/page.jpg\nnote", 1, nothing,
       {}},
  });
}

// The locales of Thai and of Korean in Johab, made for the test: the command takes their
// code pages, 874 and 1361, as the ANSI code pages that Windows has for them.
TEST(CliTest, ThaiAndJohabLocalesHaveTheirCodePages) {
  const struct {
    const char* locale;  // as localedef makes it: language_TERRITORY.CHARMAP
    const char* folder;  // a word of the language in the locale's code page
  } locales[] = {
      {"th_TH.TIS-620", "\xC0\xD2\xBE"},       // ภาพ
      {"ko_KR.JOHAB", "\xAC\x61\xBB\xA5"},    // 사진
  };
  for (const auto& l : locales) {
    const std::string locale = l.locale;
    const std::string address = "a://b/" + std::string(l.folder) + "/img";
    // -c: Johab's backslash is the won sign, which ISO C does not allow; localedef makes
    // the locale all the same.
    const CliResult run = RunPipeline(
        "dir=$(mktemp -d) && trap 'rm -rf \"$dir\"' EXIT\n"
        "localedef -c -i " + locale.substr(0, locale.find('.')) + " -f " +
        locale.substr(locale.find('.') + 1) + " \"$dir/" + locale + "\" >/dev/null 2>&1\n"
        "printf '%s\\n' '" + address + "1-3.jpg' | LOCPATH=\"$dir\" LC_ALL=" + locale +
        " \"$QUENLIX_EXPAND\"");
    ExpectRun({l.locale, {}, "", 0, Joined(Numbered(address, 1, 3, ".jpg"), LF), {}}, run);
  }
}

TEST(CliTest, WithoutCodePageTheLocaleDecides) {
  const std::string text = "https://e.com/img01-03.jpg\n";
  const std::vector<std::string> three = {"https://e.com/img01.jpg", "https://e.com/img02.jpg",
                                          "https://e.com/img03.jpg"};
  ExpectRuns({
      {"line mode under C: no LF in any address", {"--lf"}, text, 0, Joined(three, LF), {},
       "C"},
      {"--clipboard under C.UTF-8 cuts the text at its line break", {"--clipboard"}, text, 0,
       Joined(three, CRLF), {}, "C.UTF-8"},
      {"--clipboard under C cuts the text at its line break too", {"--clipboard", "--lf"}, text,
       0, Joined(three, LF), {}, "C"},
  });
}

std::string Repeated(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; i++) text += piece;
  return text;
}

// Under UTF-8 a read and the clipboard's cut keep whole characters, as the program's do;
// under any other code page they cut bytes.
TEST(CliTest, CutsWhereTheProgramCuts) {
  const std::string L = "\xC5\x82";  // U+0142
  // 21 bytes of address and 500 characters of 2 bytes: a read cut at 1014 bytes keeps 496
  // of them and the lead byte of the next one; whole characters are 1013 bytes. An address
  // loses the "-3" of the range.
  const std::string lAddress = "https://e.com/img1-3/" + Repeated(L, 500) + "\n";
  std::vector<std::string> bytesCut, wholeCut;
  for (const char* n : {"1", "2", "3"}) {
    bytesCut.push_back("https://e.com/img"s + n + "/" + Repeated(L, 496) + "\xC5");
    wholeCut.push_back("https://e.com/img"s + n + "/" + Repeated(L, 496));
  }
  ASSERT_EQ(wholeCut[0].size(), 1011u);
  const std::string longer = "line 1: the line is longer than 1014 bytes";
  const std::string longerText = "the text is longer than 1014 bytes; the rest of it was not read";

  // 561 bytes before the counter. Lines 8 and 9 are 564 bytes with CR LF, 10 to 64 are 565:
  // 32,203 bytes, past which no numbered line goes. The R00 adds the volume line
  // a://b/R00/ + 544 x + U+2603 + xxrar, 564 bytes: 32,767 in all. Byte 32,758, where the
  // clipboard's cut falls, is the second byte of U+2603 (E2 98 83), which starts at 32,757.
  const std::string head = "a://b/R00/" + std::string(544, 'x');
  const std::string snowman = head + "\xE2\x98\x83" + "xxxx8-400";
  const std::vector<std::string> numbered = Numbered(head + "\xE2\x98\x83xxxx", 8, 64, "");
  const std::string listBytesCut = Joined(numbered, CRLF) + head + "\xE2";
  const std::string listWholeCut = Joined(numbered, CRLF) + head;
  ASSERT_EQ(listBytesCut.size(), 32758u);
  const std::string stops = "line 1: the range holds 393 addresses; the list stops at 57";
  const std::string holds = "line 1: the clipboard holds only ";

  const std::vector<std::string> UTF8 = {"--code-page=65001"};
  ExpectRuns({
      {"65001: the read keeps whole characters", UTF8, lAddress, 0, Joined(wholeCut, LF),
       {longer}},
      {"the locale's UTF-8 keeps whole characters", {}, lAddress, 0, Joined(wholeCut, LF),
       {longer}, "C.UTF-8"},
      {"932: the read cuts bytes", SJIS, lAddress, 0, Joined(bytesCut, LF), {longer}},
      {"65001, --clipboard: the read keeps whole characters", With(UTF8, {"--clipboard"}),
       lAddress, 0, Joined(wholeCut, CRLF), {longerText}},
      {"932, --clipboard: the read cuts bytes", With(SJIS, {"--clipboard"}), lAddress, 0,
       Joined(bytesCut, CRLF), {longerText}},
      {"65001, --clipboard: the list is cut where a character starts",
       With(UTF8, {"--clipboard"}), snowman, 0, listWholeCut, {}},
      {"the locale's UTF-8, --clipboard: the same cut", {"--clipboard"}, snowman, 0,
       listWholeCut, {}, "C.UTF-8"},
      {"932, --clipboard: the list is cut at 32758 bytes", With(SJIS, {"--clipboard"}),
       snowman, 0, listBytesCut, {}},
      {"65001: what the clipboard would hold of the list", UTF8, snowman, 0,
       Joined(numbered, LF), {stops, holds + "32757 bytes of the 32767-byte list"}},
      {"932: what the clipboard would hold of the list", SJIS, snowman, 0,
       Joined(numbered, LF), {stops, holds + "32758 bytes of the 32767-byte list"}},
  });
}

TEST(CliTest, OptionsAndOperands) {
  const TempFile first("a://b/img1-2.jpg\n");
  const TempFile second("a://b/x7-8\nlast");
  const std::string help = RunCli({{"--help"}, ""}).out;
  ExpectRuns({
      {"--code-page=N", {"--code-page=932"}, "a://b/img1-2.jpg", 0,
       "a://b/img1.jpg\na://b/img2.jpg\n", {}},
      {"operands in order, - is standard input", With(SJIS, {first.path(), "-", second.path()}),
       "stdin\n", 0, "a://b/img1.jpg\na://b/img2.jpg\nstdin\na://b/x7\na://b/x8\nlast\n", {}},
      {"options after operands", {first.path(), "--crlf", "--code-page", "932"}, "", 0,
       "a://b/img1.jpg\r\na://b/img2.jpg\r\n", {}},
      {"-- ends the options", With(SJIS, {"--", "--lf"}), "", 2, "", {"cannot open '--lf'"}},
      {"an operand that cannot be read does not stop the others",
       With(SJIS, {"/nonexistent/quenlix", first.path()}), "", 2,
       "a://b/img1.jpg\na://b/img2.jpg\n", {"cannot open '/nonexistent/quenlix'"}},
      {"a directory", With(SJIS, {"/"}), "", 2, "", {"cannot read '/'"}},
      {"-h", {"-h"}, "", 0, help, {}},
      {"--version", {"--version"}, "", 0, "quenlix-expand " QUENLIX_VERSION "\n", {}},
      {"-V", {"-V"}, "", 0, "quenlix-expand " QUENLIX_VERSION "\n", {}},
  });
  EXPECT_EQ(help.rfind("Usage: quenlix-expand", 0), 0u) << help;
}

TEST(CliTest, UsageErrorsExitTwo) {
  const std::string input = "a://b/img01-03.jpg";
  ExpectRuns({
      {"unknown option", {"--frob"}, input, 2, "", {"'--frob'", "--help"}},
      {"missing code page", {"--code-page"}, input, 2, "", {"--code-page", "--help"}},
      {"code page not a number", {"--code-page", "abc"}, input, 2, "", {"'abc'", "--help"}},
      {"code page beyond 16 bits, 2^32 + 932", {"--code-page", "4294968228"}, input, 2, "",
       {"'4294968228'", "--help"}},
      {"code page the platform does not know", {"--code-page", "12345"}, input, 2, "",
       {"12345"}},
      {"--max-lines 0", {"--max-lines", "0"}, input, 2, "", {"'0'", "--help"}},
  });
}

TEST(CliTest, AFailedWriteExitsTwo) {
  ExpectRun({"disk full", {}, "", 2, "", {"cannot write to standard output"}},
            RunCli({SJIS, "a://b/img01-03.jpg", "/dev/full"}));
}

// A path as one word of a shell command, blanks and quotes and all.
std::string ShellWord(const std::string& path) {
  std::string word = "'";
  for (char c : path) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

// The man page renders without a warning and names every option that --help names.
TEST(CliManPage, RendersAndNamesEveryOption) {
  const std::string page = ShellWord(QUENLIX_MAN_PAGE);
  const CliResult warnings = RunPipeline("groff -man -Tutf8 -ww -z " + page + " 2>&1");
  EXPECT_EQ(warnings.exitCode, 0);
  EXPECT_EQ(warnings.out, "");
  const std::string text = RunPipeline("groff -man -Tascii -P-cbou " + page).out;
  const std::string help = RunCli({{"--help"}, ""}).out;
  const std::regex option("(^|[ ,])(--?[a-zA-Z][a-z-]*)");
  int named = 0;
  for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it) {
    const std::string name = (*it)[2];
    EXPECT_TRUE(std::regex_search(text, std::regex("(^|[ ,\\n])" + name + "([ ,=\\n]|$)")))
        << name << " is not in the man page";
    ++named;
  }
  EXPECT_GE(named, 11) << help;
}

// 2,000 addresses of 100 lines each: 4 MB of output, far more than a pipe holds.
std::string ManyRanges() {
  std::string input;
  for (int n = 0; n < 2000; n++) input += "a://b/p" + std::to_string(n) + "/img001-100.jpg\n";
  return input;
}

TEST(CliStreaming, ReadsItsWholeInputAndEndsQuietlyWhenTheReaderGoesAway) {
  const TempFile many(ManyRanges());
  const TempFile tenMegabytes("");
  // 600,000 lines, 10 MB, from a writer that fails if it is cut off.
  const std::string writer = "yes a://b/img1-2.jpg | head -n 600000 >" + tenMegabytes.path() +
                             "\ncat " + tenMegabytes.path() + " | ";
  ExpectRun({"a writer of 10 MB", {}, "", 0, "1200000\n", {}},
            RunPipeline(writer + "\"$QUENLIX_EXPAND\" --code-page 932 | wc -l"));
  ExpectRun({"a writer of 10 MB, --clipboard", {}, "", 0, "2\n", {LATER_LINES}},
            RunPipeline(writer + "\"$QUENLIX_EXPAND\" --code-page 932 --clipboard | wc -l"));
  // It ends by SIGPIPE as every filter does, silently; its shell sees 128 + 13.
  ExpectRun({"the reader goes away", {}, "", 0, "a://b/p0/img001.jpg\nstatuses 141 0\n", {}},
            RunPipeline("\"$QUENLIX_EXPAND\" --code-page 932 " + many.path() +
                        " | head -n 1; echo \"statuses ${PIPESTATUS[*]}\""));
}

// Once --max-lines has stopped the output, the rest of a regular file is left unread, while a
// pipe is still read to its end, so that the writer upstream ends as it would anyway.
TEST(CliStreaming, AfterTheOutputStopsOnlyAPipeIsReadToItsEnd) {
  // A line with a range, then a terabyte without data: reading it through takes minutes.
  const TempFile sparse("a://b/img1-3.jpg\n");
  ASSERT_EQ(RunPipeline("truncate -s 1T " + sparse.path()).exitCode, 0);
  ExpectRun({"a regular file", {}, "", 0, "a://b/img1.jpg\nstatus 3\n",
             {"line 1: --max-lines 1 reached"}},
            RunPipeline("timeout 20 \"$QUENLIX_EXPAND\" --code-page 932 --max-lines 1 " +
                        sparse.path() + "; echo \"status $?\""));
  // 600,000 lines, 10 MB, far more than a pipe holds, from a writer that fails if it is cut
  // off.
  const TempFile tenMegabytes("");
  ExpectRun({"a pipe", {}, "", 0, "a://b/img1.jpg\nstatuses 0 3\n",
             {"line 1: --max-lines 1 reached"}},
            RunPipeline("yes a://b/img1-2.jpg | head -n 600000 >" + tenMegabytes.path() +
                        "\ncat " + tenMegabytes.path() +
                        " | \"$QUENLIX_EXPAND\" --code-page 932 --max-lines 1; "
                        "echo \"statuses ${PIPESTATUS[*]}\""));
}

// The most memory the command holds at once for a file, in KB. A small parent starts it, so
// that the memory of the test itself, which a forked child shares until it starts the
// command, does not count.
long PeakKb(const TempFile& file) {
  const CliResult run = RunPipeline(
      "python3 -c 'import resource, subprocess, sys\n"
      "subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)\n"
      "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "
      "\"$QUENLIX_EXPAND\" --code-page 932 " + file.path());
  return run.exitCode == 0 ? std::stol(run.out) : -1;
}

TEST(CliStreaming, AGiganticLineTakesNoMoreMemory) {
  const std::string giant(32 << 20, 'x');
  const CliResult plain = RunCli({SJIS, giant});
  EXPECT_EQ(plain.exitCode, 1);
  EXPECT_EQ(plain.out.size(), giant.size() + 1);
  EXPECT_EQ(plain.out, giant + "\n");
  const CliResult ranged = RunCli({SJIS, "a://b/img1-2.jpg" + giant + "\nlast\n"});
  EXPECT_EQ(ranged.exitCode, 0);
  EXPECT_NE(ranged.err.find("line 1: the line is longer than 1014 bytes"), std::string::npos);
  const std::string tail(CLIP_READ_MAX - 16, 'x');
  EXPECT_EQ(ranged.out, "a://b/img1.jpg" + tail + "\na://b/img2.jpg" + tail + "\nlast\n");

  const long small = PeakKb(TempFile("a://b/img1-2.jpg\n"));
  ASSERT_GT(small, 0);
  EXPECT_LT(PeakKb(TempFile(giant)), small + 4096) << "a 32 MB line is not held in memory";
  EXPECT_LT(PeakKb(TempFile("a://b/img1-2.jpg" + giant)), small + 4096);
}

}  // namespace
