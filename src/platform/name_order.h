#pragma once

#include <string_view>

// The order of folder entries: names compared without regard to case, then byte by byte,
// so every run takes a folder's entries in the same order. Negative, 0 or positive.
int CompareNames(std::string_view a, std::string_view b);
