/*
 * Pins down CFolderData's defaults, how its option flags map to a clean mode, that every setter
 * stamps the change time even when the value is unchanged, and that its texts are stored apart and
 * copied deeply. Records are built with an empty CKVDateTime where the add time must not come from
 * the clock.
 */
#include "model/folder_data.h"

#include <gtest/gtest.h>

#include <functional>

// The add time is bracketed between two clock reads around construction; the other two times stay
// null with a zero value.
TEST(FolderData, NewRecord)
{
    const CKVDateTime before = CKVDateTime::Now();
    const CFolderData r;
    const CKVDateTime after = CKVDateTime::Now();
    EXPECT_EQ(r.GetPath(), "");
    EXPECT_EQ(r.GetComment(), "No comment");
    EXPECT_EQ(r.GetLastResult(), "");
    EXPECT_EQ(r.GetExcludeList(), "");
    EXPECT_EQ(r.GetIncludeList(), "");
    EXPECT_EQ(r.m_dtLastClean.m_status, CKVDateTime::null);
    EXPECT_EQ(r.m_dtLastClean.m_dt, 0.0);
    EXPECT_EQ(r.m_dtChanged.m_status, CKVDateTime::null);
    EXPECT_EQ(r.m_dtChanged.m_dt, 0.0);
    EXPECT_EQ(r.m_dtAdded.m_status, CKVDateTime::valid);
    EXPECT_GE(r.m_dtAdded.m_dt, before.m_dt);
    EXPECT_LE(r.m_dtAdded.m_dt, after.m_dt);
    // Summing the six flags checks that all are off at once.
    EXPECT_EQ(r.m_bExcludeProgram + r.m_bExcludeLibrary + r.m_bExcludeCustom + r.m_bIncludeOnly
                  + r.m_bExcludeNoExt + r.m_bIncludeNoExt,
              0);
}

// Mode 0 with no flag, 1 with any exclude flag, 2 with any include flag, which outranks exclusion;
// any non-zero flag counts, and lists alone select nothing.
TEST(FolderData, GetCleanModeTable)
{
    struct Case
    {
        const char* what;
        std::function<void(CFolderData&)> set;
        int32_t mode;
    };
    const Case cases[] = {
        {"none", [](CFolderData&) {}, 0},
        {"exclude program", [](CFolderData& r) { r.m_bExcludeProgram = 1; }, 1},
        {"exclude library", [](CFolderData& r) { r.m_bExcludeLibrary = 1; }, 1},
        {"exclude custom", [](CFolderData& r) { r.m_bExcludeCustom = 1; }, 1},
        {"exclude no extension", [](CFolderData& r) { r.m_bExcludeNoExt = 1; }, 1},
        {"include only", [](CFolderData& r) { r.m_bIncludeOnly = 1; }, 2},
        {"include no extension", [](CFolderData& r) { r.m_bIncludeNoExt = 1; }, 2},
        {"exclude program and include no extension",
         [](CFolderData& r) { r.m_bExcludeProgram = r.m_bIncludeNoExt = 1; }, 2},
        {"any non-zero value is on", [](CFolderData& r) { r.m_bExcludeLibrary = -7; }, 1},
        {"lists alone are no option",
         [](CFolderData& r) {
             r.SetExcludeList("a");
             r.SetIncludeList("b");
         },
         0},
    };
    for (const auto& c : cases) {
        CFolderData r(CKVDateTime{});
        c.set(r);
        EXPECT_EQ(r.GetCleanMode(), c.mode) << c.what;
    }
}

TEST(FolderData, EverySetterStampsTheChangeTime)
{
    const std::pair<const char*, std::function<void(CFolderData&)>> setters[] = {
        {"path", [](CFolderData& r) { r.SetPath(r.GetPath()); }},
        {"comment", [](CFolderData& r) { r.SetComment(r.GetComment()); }},
        {"last result", [](CFolderData& r) { r.SetLastResult(r.GetLastResult()); }},
        {"exclude list", [](CFolderData& r) { r.SetExcludeList(r.GetExcludeList()); }},
        {"include list", [](CFolderData& r) { r.SetIncludeList(r.GetIncludeList()); }},
        {"last clean", [](CFolderData& r) { r.SetLastClean(r.m_dtLastClean); }},
    };
    for (const auto& [what, set] : setters) {
        CFolderData r(CKVDateTime{});
        r.SetPath("/same");
        r.m_dtChanged = CKVDateTime{};
        const CKVDateTime before = CKVDateTime::Now();
        set(r); // the same value again
        const CKVDateTime after = CKVDateTime::Now();
        EXPECT_EQ(r.m_dtChanged.m_status, CKVDateTime::valid) << what;
        EXPECT_GE(r.m_dtChanged.m_dt, before.m_dt) << what;
        EXPECT_LE(r.m_dtChanged.m_dt, after.m_dt) << what;
    }
}

// SetPath fed the record's own exclude text must still store that text and leave the other fields
// alone; the copy constructor and assignment must not share storage with the source.
TEST(FolderData, TextsAreIndependentAndCopiesDeep)
{
    CFolderData r(CKVDateTime{});
    r.SetPath("/p");
    // An empty comment stays empty rather than turning into the default text.
    r.SetComment("");
    r.SetExcludeList("ex");
    r.SetIncludeList("in");
    r.SetLastResult("res");
    r.SetPath(r.GetExcludeList()); // a value taken from the record itself
    EXPECT_EQ(r.GetPath(), "ex");
    EXPECT_EQ(r.GetComment(), "");
    EXPECT_EQ(r.GetLastResult(), "res");

    CFolderData copy(r);
    r.SetPath("/changed");
    EXPECT_EQ(copy.GetPath(), "ex");
    EXPECT_EQ(copy.GetIncludeList(), "in");
    copy = r;
    EXPECT_EQ(copy.GetPath(), "/changed");
}
