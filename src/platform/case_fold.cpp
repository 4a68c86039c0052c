/*
 * Decodes UTF-8 strictly into code points. Each byte that does not start a valid sequence becomes
 * 0x110000 plus that byte, so it can never equal a real character and can be copied back
 * unchanged. FoldUnit folds ASCII itself and leaves the rest to Qt's simple case folding. FoldCase
 * builds the folded UTF-8 text, and EqualNoCase compares unit by unit without building any string.
 */
#include "platform/case_fold.h"

#include <QChar>

namespace
{
// One past the last code point, so byte units never collide with characters.
constexpr char32_t kByteBase = 0x110000;

bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}
} // namespace

char32_t NextTextUnit(std::string_view s, size_t& pos)
{
    const auto c0 = static_cast<unsigned char>(s[pos]);
    if (c0 < 0x80) {
        ++pos;
        return c0;
    }
    size_t nLen = 0;
    char32_t cp = 0;
    char32_t cpMin = 0;
    // C0 and C1 would only start overlong two-byte forms, and F5 and above would give values past
    // 0x10FFFF, so none of them lead a sequence.
    if (c0 >= 0xC2 && c0 <= 0xDF) {
        nLen = 2, cp = c0 & 0x1F, cpMin = 0x80;
    } else if (c0 >= 0xE0 && c0 <= 0xEF) {
        nLen = 3, cp = c0 & 0x0F, cpMin = 0x800;
    } else if (c0 >= 0xF0 && c0 <= 0xF4) {
        nLen = 4, cp = c0 & 0x07, cpMin = 0x10000;
    }
    // Only the lead byte is used up, so the bytes after a broken or cut-off sequence are decoded
    // on their own: a lone "\xC3" at the end gives 0x110000 + 0xC3.
    if (nLen == 0 || pos + nLen > s.size()) {
        ++pos;
        return kByteBase + c0;
    }
    for (size_t i = 1; i < nLen; ++i) {
        const auto c = static_cast<unsigned char>(s[pos + i]);
        if (!IsContinuation(c)) {
            ++pos;
            return kByteBase + c0;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are not UTF-8.
    if (cp < cpMin || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        ++pos;
        return kByteBase + c0;
    }
    pos += nLen;
    return cp;
}

char32_t FoldUnit(char32_t unit)
{
    if (unit < 0x80)
        return (unit >= 'A' && unit <= 'Z') ? unit + 32 : unit;
    if (unit >= kByteBase)
        return unit;
    return QChar::toCaseFolded(unit);
}

std::string FoldCase(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    // NextTextUnit always moves pos forward by at least one, so the loop ends.
    for (size_t pos = 0; pos < s.size();) {
        const char32_t unit = FoldUnit(NextTextUnit(s, pos));
        if (unit >= kByteBase)
            out += char(unit - kByteBase);
        else
            AppendUtf8(out, unit);
    }
    return out;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (FoldUnit(NextTextUnit(a, i)) != FoldUnit(NextTextUnit(b, j)))
            return false;
    }
    // Both texts must run out together. The byte positions can differ, because two characters of
    // different UTF-8 lengths may fold to the same one.
    return i == a.size() && j == b.size();
}
