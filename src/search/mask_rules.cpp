#include "search/mask_rules.h"

#include "platform/case_fold.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{
// The windows show these texts in the user's language (context "CheckTexts").
const char* const kWrongCharacter = QT_TRANSLATE_NOOP(
    "CheckTexts", "Cause: Wrong character for the filename.\nExplaining: A filename cannot contain any of the "
                  "following characters: / : , < > | \\");
const char* const kTwoDots = QT_TRANSLATE_NOOP(
    "CheckTexts", "Cause: Wrong character for the filename.\nExplaining: A filename can not contain more one points");
const char* const kTooGeneral = QT_TRANSLATE_NOOP(
    "CheckTexts", "Cause: Too general condition for the filename.\nExplaining: Assign more exact condition.");

bool IsWildcard(char c)
{
    return c == '*' || c == '?' || c == '.';
}

bool IsAscii(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// "*" and "?" matching over already folded units. When a later "*" is met, the earlier
// one never needs to be retried, so the work is at most name length × mask length.
template <class T, class Eq>
bool Glob(const T* pName, size_t nName, const T* pMask, size_t nMask, Eq eq)
{
    size_t n = 0, m = 0;
    size_t nStarMask = SIZE_MAX, nStarName = 0;
    while (n < nName) {
        if (m < nMask && pMask[m] == T('*')) {
            nStarMask = m++;
            nStarName = n;
        } else if (m < nMask && (pMask[m] == T('?') || eq(pMask[m], pName[n]))) {
            ++m;
            ++n;
        } else if (nStarMask != SIZE_MAX) {
            m = nStarMask + 1;
            n = ++nStarName;
        } else {
            return false;
        }
    }
    while (m < nMask && pMask[m] == T('*'))
        ++m;
    return m == nMask;
}

std::vector<char32_t> FoldedUnits(std::string_view s)
{
    std::vector<char32_t> units;
    units.reserve(s.size());
    for (size_t pos = 0; pos < s.size();)
        units.push_back(FoldUnit(NextTextUnit(s, pos)));
    return units;
}

bool PlainMatch(std::string_view name, std::string_view mask)
{
    if (IsAscii(name) && IsAscii(mask)) {
        // Most names are ASCII: no decoding, no copies.
        return Glob(name.data(), name.size(), mask.data(), mask.size(),
                    [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
    }
    const auto units = FoldedUnits(name);
    const auto maskUnits = FoldedUnits(mask);
    return Glob(units.data(), units.size(), maskUnits.data(), maskUnits.size(),
                [](char32_t a, char32_t b) { return a == b; });
}
} // namespace

bool ValidateMask(std::string_view mask, std::string& strExplain)
{
    strExplain.clear();
    if (mask.find_first_of("/,;<>|\\") != std::string_view::npos) {
        strExplain = kWrongCharacter;
        return false;
    }
    const auto nDots = std::count(mask.begin(), mask.end(), '.');
    if (nDots > 1) {
        strExplain = kTwoDots;
        return false;
    }
    if (!StripWildcards(mask).empty())
        return true;
    if (mask.size() >= 2 && nDots == 1 && mask.back() == '.')
        return true;
    strExplain = kTooGeneral;
    return false;
}

std::string StripWildcards(std::string_view mask)
{
    std::string out;
    for (char c : mask)
        if (!IsWildcard(c))
            out += c;
    return out;
}

bool LiteralsPresent(std::string_view name, std::string_view mask)
{
    const std::string literals = StripWildcards(mask);
    const std::string_view view(literals);
    // A character is a whole UTF-8 sequence (or one stray byte); UTF-8 never finds a
    // sequence in the middle of another, so a plain byte search is exact.
    for (size_t pos = 0; pos < view.size();) {
        const size_t nStart = pos;
        NextTextUnit(view, pos);
        if (name.find(view.substr(nStart, pos - nStart)) == std::string_view::npos)
            return false;
    }
    return true;
}

// Besides the plain match, two classic directory-pattern forms:
// - a mask whose only dot is its last character ("*.", "abc*.") also matches a name
//   without any dot against the mask without that dot;
// - a mask ending in ".*" ("*.*", "~*.*") also matches a name without any dot against
//   the mask without the ".*".
bool MatchMask(std::string_view name, std::string_view mask)
{
    if (PlainMatch(name, mask))
        return true;
    const bool bNameHasDot = name.find('.') != std::string_view::npos;
    if (bNameHasDot || mask.empty())
        return false;
    const auto nDot = mask.find('.');
    if (nDot == mask.size() - 1)
        return PlainMatch(name, mask.substr(0, nDot));
    if (nDot != std::string_view::npos && nDot == mask.size() - 2 && mask.back() == '*')
        return PlainMatch(name, mask.substr(0, nDot));
    return false;
}
