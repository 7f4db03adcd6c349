// What the program makes of one copied text, with nothing copied before it: a control word
// is obeyed and left on the clipboard, a list is known for one, and only then is the text
// looked at as an address.
#include "cli/cli.h"
#include "expand/expand.h"
#include "watch/watch.h"

int ExamineCopy(RangeSpec* spec) {
  // The program looks for the control words in the whole text as read, before its first
  // line is cut from it.
  if (ControlWordOf(g_clipText) != nullptr) return COPY_CONTROL_WORD;
  if (IsListText(g_clipText)) return COPY_IS_LIST;
  return ExamineRange(g_clipText, spec);
}
