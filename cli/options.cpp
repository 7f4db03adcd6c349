// getopt_long does the reading: long options with "=" or a separate value, unique
// abbreviations, "--", and options after operands.
#include <getopt.h>
#include <stdio.h>
#include <string.h>

#include "cli/cli.h"
#include "cli/output.h"
#include "expand/expand.h"
#include "watch/watch.h"

namespace {

// ParseNumber turns down anything above this, so --code-page=65536 is reported as a bad code page
// number rather than being cut down to fit a smaller type.
constexpr UINT CODE_PAGE_MAX = 65535;
constexpr long MAX_LINES_MAX = 1000000000;
constexpr int DECIMAL_BASE = 10;
// Room in the help text for what its conversions add: the name and three numbers.
constexpr int USAGE_ROOM = 64;

// The conversions take, in order, the program name, the --max-lines default, the byte count of a
// text and the address count of a list, and the call in ParseOptions passes them in that order.
constexpr const char USAGE[] =
    "Usage: %s [OPTION]... [FILE]...\n"
    "Expands the numbered range in each address, such as https://example.com/img001-120.jpg,\n"
    "into the list of every address in it, exactly as Quenlix puts it on the clipboard.\n"
    "Each line of the FILEs (standard input when there is none, or for -) is one copied\n"
    "text: a line with a range becomes its list, every other line is written unchanged.\n"
    "\n"
    "  --clipboard       take the whole input as one clipboard text and write exactly what\n"
    "                    Quenlix puts on the clipboard (lines end in CR LF unless --lf)\n"
    "  --nested          expand every range of a line, not only the last\n"
    "  --max-lines=N     write at most N lines for one input line, then stop (default %ld)\n"
    "  --code-page=N     the code page of the text: 932 (Shift JIS), 1252, 65001 (UTF-8),\n"
    "                    ... (default: the system's)\n"
    "  --lf              end the lines written with LF\n"
    "  --crlf            end the lines written with CR LF\n"
    "                    (default: the system's line end; CR LF with --clipboard)\n"
    "  --quiet           say nothing of what a list lost\n"
    "  --verbose         also say why each line is left alone\n"
    "  -h, --help        show this help and exit\n"
    "  -V, --version     show the version and exit\n"
    "\n"
    "Only the first %d bytes of a text count, up to its first NUL byte, as on the\n"
    "clipboard; a list holds at most %d addresses and about 31 KB.\n"
    "\n"
    "Exit status: 0 at least one line was expanded; 1 no line was expanded, everything was\n"
    "written unchanged; 2 a usage, input or output error; 3 --max-lines stopped the output.\n"
    "With --clipboard: 0 the list was written; 1 no range, nothing written; 3 the list is\n"
    "too long for the clipboard, nothing written.\n";

// Numbering starts at 256, so getopt_long's return for a long option can never be mistaken for
// 'h', 'V' or the '?' it returns on an error.
enum OptionCode {
  OPT_CLIPBOARD = 256,  // beyond every short option
  OPT_NESTED,
  OPT_MAX_LINES,
  OPT_CODE_PAGE,
  OPT_LF,
  OPT_CRLF,
  OPT_QUIET,
  OPT_VERBOSE,
};

constexpr char SHORT_OPTIONS[] = "hV";
// Every entry has a null flag, so getopt_long returns its last field; --help and --version return
// 'h' and 'V' and share a case with the short forms. The all-zero entry ends the table.
const option LONG_OPTIONS[] = {
    {"clipboard", no_argument, nullptr, OPT_CLIPBOARD},
    {"nested", no_argument, nullptr, OPT_NESTED},
    {"max-lines", required_argument, nullptr, OPT_MAX_LINES},
    {"code-page", required_argument, nullptr, OPT_CODE_PAGE},
    {"lf", no_argument, nullptr, OPT_LF},
    {"crlf", no_argument, nullptr, OPT_CRLF},
    {"quiet", no_argument, nullptr, OPT_QUIET},
    {"verbose", no_argument, nullptr, OPT_VERBOSE},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// By the time this runs, getopt_long or BadValue has already said what was wrong; this only adds
// the pointer to --help.
int UsageError() {
  fprintf(stderr, "Try '%s --help' for more information.\n", PROGRAM);
  return EXIT_TROUBLE;
}

int BadValue(const char* what, const char* value) {
  Report("%s '%s'", what, value);
  return UsageError();
}

// The number that digits spell when it lies in 1 to most, or 0.
long ParseNumber(const char* digits, long most) {
  // Zero is the failure value, so "0", "", "+5", "12a" and anything above most all give 0. For
  // example, "120" builds 1, 12, then 120.
  long number = 0;
  for (const char* p = digits; *p != '\0'; p++) {
    if (*p < '0' || *p > '9') return 0;
    number = number * DECIMAL_BASE + (*p - '0');
    // Checking after each digit stops the loop at the first digit that goes past most, without
    // reading the rest of the digits.
    if (number > most) return 0;
  }
  return number;
}

// The buffer is flushed here because the returned status goes straight back to main, which writes
// nothing more.
int Print(const char* text, int length) {
  Output(text, length);
  OutputFlush();
  return EXIT_LISTED;
}

}  // namespace

// Zeroing first leaves every flag off, codePage 0 for the system's code page, and lineEnd at
// LINE_END_OWN.
int ParseOptions(int argc, char** argv, Options* options) {
  *options = {};
  options->maxLines = MAX_LINES_DEFAULT;
  // getopt_long names the program by argv[0] in its messages.
  argv[0] = const_cast<char*>(PROGRAM);
  char text[sizeof USAGE + USAGE_ROOM];
  // getopt_long moves operands behind the options as it goes, which lets options follow operands.
  // On '?' it has already printed its own message.
  for (int code; (code = getopt_long(argc, argv, SHORT_OPTIONS, LONG_OPTIONS, nullptr)) != -1;) {
    switch (code) {
      case OPT_CLIPBOARD: options->clipboard = true; break;
      case OPT_NESTED: options->nested = true; break;
      case OPT_MAX_LINES:
        options->maxLines = ParseNumber(optarg, MAX_LINES_MAX);
        // A result of 0 means ParseNumber refused the value, so --max-lines=0 is a usage error
        // too.
        if (options->maxLines == 0) return BadValue("bad --max-lines number", optarg);
        break;
      case OPT_CODE_PAGE:
        options->codePage = static_cast<UINT>(ParseNumber(optarg, CODE_PAGE_MAX));
        if (options->codePage == 0) return BadValue("bad code page number", optarg);
        break;
      case OPT_LF: options->lineEnd = LINE_END_LF; break;
      case OPT_CRLF: options->lineEnd = LINE_END_CRLF; break;
      case OPT_QUIET: options->quiet = true; break;
      case OPT_VERBOSE: options->verbose = true; break;
      case 'h':
        return Print(text, snprintf(text, sizeof text, USAGE, PROGRAM, MAX_LINES_DEFAULT,
                                    CLIP_READ_MAX, LIST_LINES_MAX));
      case 'V':
        return Print(text, snprintf(text, sizeof text, "%s %s\n", PROGRAM, QUENLIX_VERSION));
      default:
        return UsageError();
    }
  }
  // After getopt_long has reordered argv, the operands run from optind to the end; a count of zero
  // means standard input.
  options->operands = argv + optind;
  options->operandCount = argc - optind;
  return PROCEED;
}
