/*
 * Converts text to and from percent encoding. Letters, digits, "-._~" and "/" are kept as they
 * are, and every other byte is written as %XX.
 */
#include "platform/percent_code.h"

namespace
{
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
} // namespace

std::string PercentEncode(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string strEncoded;
    strEncoded.reserve(text.size() + text.size() / 4);
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || c == '-' || c == '.'
            || c == '_' || c == '~' || c == '/') {
            strEncoded += c;
        } else {
            strEncoded += '%';
            // High nibble then low, in capitals: a space (0x20) becomes "%20" and byte 0xE9
            // becomes "%E9".
            strEncoded += kHex[u >> 4];
            strEncoded += kHex[u & 15];
        }
    }
    return strEncoded;
}

bool PercentDecode(std::string_view text, std::string& strOut)
{
    strOut.clear();
    strOut.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            strOut += text[i];
            continue;
        }
        // Two characters must follow the '%', so a "%4" at the end or a "%G1" makes the decode
        // fail.
        const int nHigh = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
        const int nLow = nHigh >= 0 ? HexValue(text[i + 2]) : -1;
        if (nLow < 0)
            return false;
        // "%2f" gives '/' (2*16+15 = 47); hex digits of either case are taken.
        strOut += char(nHigh * 16 + nLow);
        i += 2;
    }
    return true;
}
