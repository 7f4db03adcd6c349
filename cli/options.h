// The command line of quenlix-expand, read as GNU programs read theirs.
#pragma once

#include "platform/win32.h"

constexpr long MAX_LINES_DEFAULT = 100000;

// How the lines written end.
constexpr int LINE_END_OWN = 0;   // as the mode has it: the system's, or CR LF for --clipboard
constexpr int LINE_END_LF = 1;
constexpr int LINE_END_CRLF = 2;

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

// Fills options; returns PROCEED, or the exit status when the command is already done
// (--help, --version, a usage error).
int ParseOptions(int argc, char** argv, Options* options);
