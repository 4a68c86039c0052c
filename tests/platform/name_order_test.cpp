#include "platform/name_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
struct OrderCase
{
    const char* a;
    const char* b;
    int nSign;
};

// Non-ASCII bytes as \xNN, so the test names stay plain text.
void PrintEscaped(std::string_view s, std::ostream* os)
{
    for (const unsigned char ch : s) {
        if (ch >= 0x20 && ch < 0x7F)
            *os << ch;
        else
            *os << "\\x" << "0123456789ABCDEF"[ch >> 4] << "0123456789ABCDEF"[ch & 15];
    }
}

// Non-ASCII bytes as \xNN, so the test names stay plain text.
void PrintTo(const OrderCase& c, std::ostream* os)
{
    PrintEscaped(c.a, os);
    *os << " vs ";
    PrintEscaped(c.b, os);
}

class NameOrderTest : public ::testing::TestWithParam<OrderCase>
{
};

int Sign(int n)
{
    return (n > 0) - (n < 0);
}

TEST_P(NameOrderTest, ComparesWithoutCaseThenByBytes)
{
    const OrderCase& c = GetParam();
    EXPECT_EQ(Sign(CompareNames(c.a, c.b)), c.nSign) << c.a << " / " << c.b;
    EXPECT_EQ(Sign(CompareNames(c.b, c.a)), -c.nSign) << c.b << " / " << c.a;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NameOrderTest,
    ::testing::Values(OrderCase{"a", "B", -1}, OrderCase{"abc", "ABD", -1},
                      OrderCase{"A", "a", -1}, // equal but for case: bytes decide
                      OrderCase{"same", "same", 0}, OrderCase{"ab", "ABC", -1},
                      OrderCase{"", "a", -1}, OrderCase{"_x", "ax", -1},
                      OrderCase{"\xC3\x89t\xC3\xA9", "\xC3\xA9TA", 1},   // Été / éTA
                      OrderCase{"\xC3\x89", "\xC3\xA9", -1},             // É / é
                      OrderCase{"z", "\xC3\xA9", -1},                    // ASCII before é
                      OrderCase{"\xD0\x96", "\xD0\xB6x", -1},            // Ж / жx
                      OrderCase{"Stra\xC3\x9F" "e", "STRASSE", 1},       // simple folding: ß stays
                      OrderCase{"x\xFF", "X\xFE", 1},                    // invalid bytes as they are
                      OrderCase{"\xFF", "\xC3\xBF", 1}));                // stray byte after ÿ

TEST(NameOrder, SortsAListRepeatably)
{
    std::vector<std::string> names = {"b.txt", "\xC3\x89t\xC3\xA9", "B.txt", "a", "\xC3\xA9t\xC3\xA9", "A", "c"};
    std::sort(names.begin(), names.end(),
              [](const std::string& x, const std::string& y) { return CompareNames(x, y) < 0; });
    const std::vector<std::string> expected = {"A", "a", "B.txt", "b.txt", "c", "\xC3\x89t\xC3\xA9",
                                               "\xC3\xA9t\xC3\xA9"};
    EXPECT_EQ(names, expected);
}
} // namespace
