// What quenlix-expand says on standard error.
#include <stdarg.h>
#include <stdio.h>

#include "cli/cli.h"

const char PROGRAM[] = "quenlix-expand";

namespace {

// Indexed by the reasons of ExamineCopy: the RANGE_* ones, said of the text's first line, the
// one that counts, then COPY_CONTROL_WORD and COPY_IS_LIST.
constexpr const char* REASON_TEXTS[COPY_REASONS] = {
    "a range was found",
    "no - or ~ to stand between two numbers",
    "a page (.cgi or .htm), not a numbered file",
    "no address (://, www, .co or .net)",
    "no digit beside the last - or ~",
    "no number before the last - or ~",
    "no number after the last - or ~",
    "the end part begins with a letter, the start part does not",
    "its letters fall: the end letter comes before the start letter",
    "it begins with a control word (clip 1, clip 0 or clip end), which Quenlix obeys and "
    "leaves on the clipboard",
    "it is the list that an address makes, which Quenlix never expands again",
};

}  // namespace

void Report(const char* format, ...) {
  va_list args;
  va_start(args, format);
  fprintf(stderr, "%s: ", PROGRAM);
  vfprintf(stderr, format, args);
  fputc('\n', stderr);
  va_end(args);
}

const char* LeftAloneText(int reason) { return REASON_TEXTS[reason]; }
