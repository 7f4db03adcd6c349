// Standard output of quenlix-expand: every byte goes through one large buffer, so that
// millions of short lines cost a handful of writes.
#pragma once

// Appends bytes to standard output.
void Output(const char* bytes, int length);
// Writes out what the buffer holds. A failed write ends the command with EXIT_TROUBLE and a
// message; a reader that has gone away ends it silently.
void OutputFlush();
