// The command line of quenlix-expand, read as GNU programs read theirs.
#pragma once

#include "platform/win32.h"

constexpr long MAX_LINES_DEFAULT = 100000;

struct Options {
  bool clipboard;        // the whole input is one clipboard text
  bool nested;           // the lines of a list are expanded again
  long maxLines;         // most lines written for one input line
  UINT codePage;         // 0: the system's
  const char* lineEnd;   // nullptr: the mode's own
  bool quiet;            // no warnings
  bool verbose;          // also why each line is left alone
  char** operands;       // the FILE operands in order; none: standard input
  int operandCount;
};

constexpr int PROCEED = -1;  // the options ask for an expansion

// Fills options; returns PROCEED, or the exit status when the command is already done
// (--help, --version, a usage error).
int ParseOptions(int argc, char** argv, Options* options);
