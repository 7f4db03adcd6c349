// The clipboard of quenlix-expand: what the expander put on it, for standard output.
#pragma once

struct ClipSinkList {
  const char* text;  // the list as the expander handed it over, valid until it expands again
  int length;        // its whole length
  int held;          // what a clipboard write keeps of it: at most CLIP_WRITE_MAX bytes
};

// Forgets the list of an earlier expansion.
void ClipSinkClear();
// The list the expander put on the clipboard since ClipSinkClear; false when it put none.
bool ClipSinkTaken(ClipSinkList* list);
