// quenlix-expand: what its parts share, its options, its exit status and its messages, and the
// two modes it runs in.
#pragma once

#include "expand/expand.h"
#include "platform/win32.h"

// The exit status, the same on every system.
constexpr int EXIT_LISTED = 0;       // a list was written (line mode: at least one line expanded)
constexpr int EXIT_LEFT_ALONE = 1;   // no range: everything was left alone
constexpr int EXIT_TROUBLE = 2;      // usage, input or output error
constexpr int EXIT_CUT_SHORT = 3;    // too long: the clipboard would stay as it was, or
                                     // --max-lines stopped the output

constexpr long MAX_LINES_DEFAULT = 100000;

// How the lines written end.
constexpr int LINE_END_OWN = 0;   // as the mode has it: the system's, or CR LF for --clipboard
constexpr int LINE_END_LF = 1;
constexpr int LINE_END_CRLF = 2;

constexpr char LF[] = "\n";

struct Options {
  bool clipboard;        // the whole input is one clipboard text
  bool nested;           // the lines of a list are expanded again
  long maxLines;         // most lines written for one input line
  UINT codePage;         // 0: the system's
  int lineEnd;           // LINE_END_*
  bool quiet;            // no warnings
  bool verbose;          // also why each line is left alone
  char** operands;       // the FILE operands in order; none: standard input
  int operandCount;
};

constexpr int PROCEED = -1;  // the options ask for an expansion

// The command line, read as GNU programs read theirs. Fills options; returns PROCEED, or the
// exit status when the command is already done (--help, --version, a usage error).
int ParseOptions(int argc, char** argv, Options* options);

// Line mode: each input line is one copied text, replaced by its list or written unchanged.
// Runs over every operand in order; returns the exit status.
int RunLineMode(const Options& options);
// --clipboard: every operand in order is one clipboard text, and the output is exactly what
// the program puts on the clipboard for it. Returns the exit status.
int RunClipboardMode(const Options& options);

extern const char PROGRAM[];

// Why a copied text is left alone beyond the RANGE_* reasons: it begins with a control word;
// it is the list of some address.
constexpr int COPY_CONTROL_WORD = RANGE_REASONS;
constexpr int COPY_IS_LIST = RANGE_REASONS + 1;
constexpr int COPY_REASONS = RANGE_REASONS + 2;

// What the program makes of g_clipText copied on its own while it expands: RANGE_FOUND with
// spec filled (g_clipText cut to its first line), or why the text stays as copied, a RANGE_*
// reason, COPY_CONTROL_WORD or COPY_IS_LIST.
int ExamineCopy(RangeSpec* spec);

// Prints "quenlix-expand: " and the formatted message on its own line of standard error.
void Report(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Why a copied text is left alone, for a reason of ExamineCopy other than RANGE_FOUND.
const char* LeftAloneText(int reason);

// Said of a list that reaches LIST_BUF_SIZE bytes, with what became of its text.
constexpr char TOO_LONG_FORMAT[] = "the list is too long for the clipboard (%d bytes or more); %s";
