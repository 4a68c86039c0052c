/*
 * Compares names case-insensitively, using a byte loop for ASCII and a full fold from the first
 * non-ASCII byte on, then breaks folded ties by raw bytes and length.
 */
#include "platform/name_order.h"

#include "platform/case_fold.h"

#include <cstring>

namespace
{
// Both names agree when folded up to byte i; i and j then advance apart, since folded units may
// differ in byte length.
int CompareFolded(std::string_view a, std::string_view b, size_t i)
{
    size_t j = i;
    while (i < a.size() && j < b.size()) {
        const char32_t ua = FoldUnit(NextTextUnit(a, i));
        const char32_t ub = FoldUnit(NextTextUnit(b, j));
        if (ua != ub)
            return ua < ub ? -1 : 1;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}
} // namespace

int CompareNames(std::string_view a, std::string_view b)
{
    // Most names are ASCII: fold by hand until a byte of a longer character turns up.
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    int nFolded = 0;
    size_t i = 0;
    for (; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if ((ca | cb) & 0x80) {
            nFolded = CompareFolded(a, b, i);
            break;
        }
        if (ca != cb) {
            const unsigned char la = LowerAscii(ca);
            const unsigned char lb = LowerAscii(cb);
            if (la != lb) {
                nFolded = la < lb ? -1 : 1;
                break;
            }
        }
    }
    if (nFolded == 0 && i == n && a.size() != b.size())
        nFolded = a.size() < b.size() ? -1 : 1;
    if (nFolded != 0)
        return nFolded;
    // Folded-equal names such as "Ab" and "ab" are ordered by bytes, 'A' (0x41) before 'a' (0x61),
    // so distinct names never compare as 0.
    const int nBytes = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);
    if (nBytes != 0)
        return nBytes;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}
