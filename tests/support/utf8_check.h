// UTF-8 and UTF-16 worked out from their definitions, for tests to check the program's reads
// and writes against: nothing here calls the program or the platform's conversions.
#pragma once

#include <cstddef>
#include <string>

// The UTF-8 of text's characters, as many as fit in limit bytes, each whole: false when an
// unpaired surrogate comes before the first character that does not fit.
bool Utf8Prefix(const std::u16string& text, size_t limit, std::string* utf8);
// The UTF-16 of a UTF-8 text: false when bytes is not valid UTF-8 (a stray continuation
// byte, a sequence cut short or too long for its value, a surrogate, a value past U+10FFFF).
bool Utf16FromUtf8(const std::string& bytes, std::u16string* wide);
// The longest prefix of bytes that holds at most limit bytes and ends where a character
// ends. A character is a lead byte with as many of the continuation bytes it announces as
// follow it; any other byte, a stray continuation byte too, is one of its own.
std::string Utf8Cut(const std::string& bytes, size_t limit);
