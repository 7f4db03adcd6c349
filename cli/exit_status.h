// The exit status of quenlix-expand, the same on every system.
#pragma once

constexpr int EXIT_LISTED = 0;       // a list was written (line mode: at least one line expanded)
constexpr int EXIT_LEFT_ALONE = 1;   // no range: everything was left alone
constexpr int EXIT_TROUBLE = 2;      // usage, input or output error
constexpr int EXIT_CUT_SHORT = 3;    // too long: the clipboard would stay as it was, or
                                     // --max-lines stopped the output
