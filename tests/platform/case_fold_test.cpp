/*
 * Checks that FoldCase lowers the case of well-formed UTF-8 and keeps other bytes unchanged.
 * EqualNoCase matches strings that differ only in letter case.
 */
#include "platform/case_fold.h"

#include <gtest/gtest.h>

TEST(CaseFold, FoldsUtf8AndKeepsOtherBytes)
{
    EXPECT_EQ(FoldCase("ABC.Txt"), "abc.txt");
    EXPECT_EQ(FoldCase("\xC3\x84" "B"), "\xC3\xA4" "b");           // Ä B
    EXPECT_EQ(FoldCase("\xFF" "A\xC3"), "\xFF" "a\xC3");          // stray bytes kept
    EXPECT_EQ(FoldCase("\xED\xA0\x80" "A"), "\xED\xA0\x80" "a");  // encoded surrogate is not UTF-8
    EXPECT_EQ(FoldCase("\xC0\x81"), "\xC0\x81");                  // overlong form kept
    EXPECT_EQ(FoldCase("\xF0\x90\x90\x80"), "\xF0\x90\x90\xA8");  // DESERET capital -> small
}

TEST(CaseFold, EqualNoCase)
{
    EXPECT_TRUE(EqualNoCase("TXT", "txt"));
    EXPECT_TRUE(EqualNoCase("\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"));
    EXPECT_TRUE(EqualNoCase("\xE2\x84\xAA", "K"));
    EXPECT_FALSE(EqualNoCase("txt", "tx"));
    EXPECT_FALSE(EqualNoCase("\xFF", "\xFE"));
    // ß is not expanded to ss, so these two stay unequal.
    EXPECT_FALSE(EqualNoCase("stra\xC3\x9F" "e", "strasse"));
    EXPECT_TRUE(EqualNoCase("", ""));
}
