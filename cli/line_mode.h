// Line mode: each input line is one copied text, replaced by its list or written unchanged.
#pragma once

#include "cli/options.h"

// Runs over every operand in order; returns the exit status.
int RunLineMode(const Options& options);
