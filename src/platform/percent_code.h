#pragma once

#include <string>
#include <string_view>

// Percent-encoding of paths as the trash's .trashinfo files write them: every byte but
// letters, digits, "-._~" and "/" becomes %XX, so any name (blanks, line breaks, bytes
// that are not UTF-8) fits on one line of a text file.
std::string PercentEncode(std::string_view text);
// The bytes back; false for a "%" not followed by two hex digits.
bool PercentDecode(std::string_view text, std::string& strOut);
