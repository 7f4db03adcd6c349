// What quenlix-expand needs from the system it runs on, one file per platform.
#pragma once

#include "platform/win32.h"

// The line end of the system's text files, which line mode writes unless told otherwise.
extern const char SYSTEM_LINE_END[];

// Readies standard input for raw bytes (no line end translation), and lets a reader of the
// output that goes away end the command as it ends any other filter.
void PrepareStdio();

// Results of WriteOutput.
constexpr int WRITE_DONE = 0;
constexpr int WRITE_FAILED = 1;       // the system's message for it is in *why
constexpr int WRITE_READER_GONE = 2;  // the reader of the output has gone away

// Writes all of bytes to standard output.
int WriteOutput(const char* bytes, int length, const char** why);

// The file descriptor of standard input.
extern const int STDIN_FD;
// Opens a file for reading raw bytes: its descriptor, or -1 with errno set.
int OpenInput(const char* path);
// Reads at most size bytes, as many as are there without waiting for more: the count, 0 at
// the end of the input, -1 with errno set on failure.
int ReadInput(int fd, char* buffer, int size);
void CloseInput(int fd);
// Whether fd is a regular file, which no writer feeds.
bool InputIsRegularFile(int fd);

// The code page of the system's texts, or 0 when it has none that Quenlix can name.
// *charset names what was looked at, for the message when it is 0.
UINT SystemCodePage(const char** charset);
