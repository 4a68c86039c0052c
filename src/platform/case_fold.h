#pragma once

#include <string>
#include <string_view>

// Texts are compared without regard to case by Unicode simple case folding of their
// UTF-8 characters; bytes that are not valid UTF-8 stay as they are.

// The next character of s from pos: a code point, or 0x110000 + the byte for a byte
// that does not begin a valid UTF-8 sequence. pos moves past it.
char32_t NextTextUnit(std::string_view s, size_t& pos);
// A character of NextTextUnit folded; invalid bytes unchanged.
char32_t FoldUnit(char32_t unit);
// The folded text, re-encoded as UTF-8 with the invalid bytes copied.
std::string FoldCase(std::string_view s);
bool EqualNoCase(std::string_view a, std::string_view b);
// The fast path for ASCII letters.
inline unsigned char LowerAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}
