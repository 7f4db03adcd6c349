// What quenlix-expand says on standard error.
#pragma once

extern const char PROGRAM[];

// Prints "quenlix-expand: " and the formatted message on its own line.
void Report(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Why range recognition left a text alone, for a RANGE_* reason other than RANGE_FOUND.
const char* RangeReasonText(int reason);
