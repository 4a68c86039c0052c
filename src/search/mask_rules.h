#pragma once

#include <string>
#include <string_view>

// True when the mask is accepted; strExplain gets the reason otherwise (empty when accepted).
bool ValidateMask(std::string_view mask, std::string& strExplain);
// The mask without "*", "?" and ".".
std::string StripWildcards(std::string_view mask);
// Every literal character of the mask occurs somewhere in the name, same case.
bool LiteralsPresent(std::string_view name, std::string_view mask);
// The directory-pattern match: "*" any run, "?" one character, letters without regard to
// case; a mask whose only dot is its last character matches names without a dot, and
// one ending in ".*" also matches a name without a dot ("*.*" matches every name).
bool MatchMask(std::string_view name, std::string_view mask);
