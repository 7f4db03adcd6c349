// --clipboard: the whole input is one clipboard text, and the output is exactly what the
// program puts on the clipboard for it.
#pragma once

#include "cli/options.h"

// Reads every operand in order as one text; returns the exit status.
int RunClipboardMode(const Options& options);
