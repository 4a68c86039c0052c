/*
 * Table tests for the file mask helpers. ValidateMask accepts or refuses a mask and fills in an
 * explanation, and StripWildcards keeps only a mask's literal characters. LiteralsPresent checks
 * that each literal of the mask occurs somewhere in a name, and MatchMask does the full wildcard
 * match with case folding. The last test bounds the matcher's running time with many stars on a
 * 5000-character name.
 */
#include "search/mask_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The three explanations ValidateMask may give, compared word for word.
const std::string kWrongCharacter =
    "Cause: Wrong character for the filename.\nExplaining: A filename cannot contain any of the "
    "following characters: / : , < > | \\";
const std::string kTwoDots =
    "Cause: Wrong character for the filename.\nExplaining: A filename can not contain more one points";
const std::string kTooGeneral =
    "Cause: Too general condition for the filename.\nExplaining: Assign more exact condition.";

struct ValidateCase
{
    const char* mask;
    bool accepted;
    const std::string* explain; // nullptr: empty explanation
};

const ValidateCase kValidateCases[] = {
    {"*.tmp", true, nullptr},
    {"~*.*", true, nullptr},
    {"*.*", false, &kTooGeneral},
    {"*", false, &kTooGeneral},
    {"??", false, &kTooGeneral},
    {"*.", true, nullptr},
    {"??.", true, nullptr},
    {".", false, &kTooGeneral},
    {".*", false, &kTooGeneral},
    {"a.b.c", false, &kTwoDots},
    {"c:\\*.tmp", false, &kWrongCharacter},
    {"*.t;p", false, &kWrongCharacter},
    {"x:*.tmp", true, nullptr},
    {"", false, &kTooGeneral},
    {"dir/*.tmp", false, &kWrongCharacter},
    {"a,b", false, &kWrongCharacter},
    {"<a>", false, &kWrongCharacter},
    {"a|b", false, &kWrongCharacter},
    // The character check comes before the dot count.
    {"a.b.c/", false, &kWrongCharacter},
    {"\xC3\xA9*.log", true, nullptr},
};
} // namespace

TEST(MaskRules, ValidateMaskTable)
{
    for (const auto& c : kValidateCases) {
        // The explanation starts out non-empty, so an accepted mask must clear it, not just leave
        // it alone.
        std::string strExplain = "left over";
        EXPECT_EQ(ValidateMask(c.mask, strExplain), c.accepted) << c.mask;
        EXPECT_EQ(strExplain, c.explain ? *c.explain : std::string()) << c.mask;
    }
}

TEST(MaskRules, StripWildcardsKeepsLiteralsInOrder)
{
    // Drops '*', '?' and '.' and keeps every other character in order.
    EXPECT_EQ(StripWildcards("~*.*"), "~");
    EXPECT_EQ(StripWildcards("a?b*c.d"), "abcd");
    EXPECT_EQ(StripWildcards("*.?*"), "");
    EXPECT_EQ(StripWildcards(""), "");
}

TEST(MaskRules, LiteralsPresentTable)
{
    struct Case
    {
        const char* name;
        const char* mask;
        bool present;
    };
    // LiteralsPresent is case-sensitive, ignores order and counts, and takes a byte that is not
    // UTF-8 as a literal too.
    const Case cases[] = {
        {"abc.txt", "ABC*.TXT", false},
        {"ABC.TXT", "ABC*.TXT", true},
        {"AbaB.txt", "ab*.txt", true},
        {"X.TMP", "*.tmp", false},
        {"x.tmp", "*.tmp", true},
        {"anything", "*.", true},
        {"cab", "abc", true}, // order does not matter
        {"a", "aa", true},    // a doubled literal needs one occurrence
        {"caf\xC3\xA9.txt", "\xC3\xA9*", true},
        {"caf\xC3\x89.txt", "\xC3\xA9*", false}, // capital E acute only
        {"\xFF.log", "\xFF*", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LiteralsPresent(c.name, c.mask), c.present) << c.name << " / " << c.mask;
}

TEST(MaskRules, MatchMaskTable)
{
    struct Case
    {
        const char* name;
        const char* mask;
        bool match;
    };
    // MatchMask folds case, '?' takes exactly one character, and '*' takes any run, including
    // none. A trailing dot as the only dot means no extension, while ".*" at the end also takes a
    // name without any dot.
    const Case cases[] = {
        {"report.tmp", "*.tmp", true},
        {"REPORT.TMP", "*.tmp", true},
        {"a.b.tmp", "*.tmp", true},
        {".tmp", "*.tmp", true},
        {"tmp", "*.tmp", false},
        {"x.tmpx", "*.tmp", false},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"abbc", "a?c", false},
        // A "?" at the end takes exactly one character, never none.
        {"ab", "ab?", false},
        {"abc", "ab?", true},
        {"abcd", "ab?", false},
        {"a", "a??", false},
        {"ab.t", "ab.?", true},
        {"ab.", "ab.?", false},
        {"abcbcd", "*bcd", true},
        {"mississippi", "m*iss*ppi", true},
        {"mississippi", "m*iss*ppx", false},
        {"", "*", true},
        // A trailing dot as the only dot: names without an extension.
        {"README", "*.", true},
        {"a.txt", "*.", false},
        {"abcdef", "abc*.", true},
        {"abc.txt", "abc*.", false},
        {"archive.", "*.", true},
        {"ab", "??.", true},
        {"abc", "??.", false},
        // "*.*" and "x*.*" take names with and without a dot.
        {"abc", "*.*", true},
        {"a.b", "*.*", true},
        {"a.b.c", "*.*", true},
        {"~x", "~*.*", true},
        {"~x.doc", "~*.*", true},
        {"x.doc", "~*.*", false},
        {"abc", "abc.*", true},
        {"abcd", "abc.*", false},
        // Non-ASCII: "?" is one character, letters folded.
        {"a\xC3\xA9" "c", "a?c", true},
        {"\xC3\x89T\xC3\x89.txt", "\xC3\xA9t\xC3\xA9.*", true},
        {"\xE2\x84\xAA.txt", "k.txt", true}, // KELVIN SIGN folds to k
        {"\xCE\xA3.log", "\xCF\x82.log", true}, // capital sigma and final sigma
        {"stra\xC3\x9F" "e", "STRASSE", false}, // simple folding only
        // Bytes that are not UTF-8 compare as they are.
        {"\xFF.tmp", "?.tmp", true},
        {"\xFF.TMP", "*.tmp", true},
        {"\xFE", "\xFF", false},
        {"\xC3", "\xC3", true},
        {"\xC3", "\xC3\xA9", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchMask(c.name, c.mask), c.match) << c.name << " / " << c.mask;
}

TEST(MaskRules, ManyStarsOnLongNameFinish)
{
    // Would take exponential time with naive backtracking.
    const std::string name(5000, 'a');
    // Ten stars against 5000 'a's with no 'b' must still finish, and false. With a 'b' added it is
    // true, and with a two-byte non-ASCII tail instead it is false.
    EXPECT_FALSE(MatchMask(name, "*a*a*a*a*a*a*a*a*a*a*b"));
    EXPECT_TRUE(MatchMask(name + "b", "*a*a*a*a*a*a*a*a*a*a*b"));
    EXPECT_FALSE(MatchMask(name + "\xC3\xA9", "*a*a*a*a*a*a*a*a*a*a*b"));
}
