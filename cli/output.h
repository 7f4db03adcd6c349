// Standard output of quenlix-expand: every byte goes through one large buffer, so that
// millions of short lines cost a handful of writes.
#pragma once

// Appends bytes to standard output.
void Output(const char* bytes, int length);
// Room for length bytes (at most a list's worth) at the end of standard output, of which
// OutputTake then appends the first ones.
char* OutputSpace(int length);
void OutputTake(int length);
// Writes out what the buffer holds. A failed write ends the command with EXIT_TROUBLE and a
// message; a reader that has gone away ends it silently.
void OutputFlush();
