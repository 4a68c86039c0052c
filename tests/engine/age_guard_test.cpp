#include "engine/age_guard.h"
#include "engine/clean_run.h"
#include "platform/folder_listing.h"
#include "platform/wall_clock.h"
#include "search/file_clean_run.h"
#include "search/search_folder_tree.h"
#include "support/temp_tree.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace
{
constexpr int64_t kSecond = 1000000000;
constexpr int64_t kHour = 3600 * kSecond;
constexpr int64_t kNow = 1800000000 * kSecond; // a fixed "now" for the table

struct GuardCase
{
    const char* name;
    int nHours;
    int64_t nModifiedAgo; // before kNow; negative: after it
    int64_t nStatusAgo;
    bool bKept;
};
void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.name; }

class AgeGuardTest : public testing::TestWithParam<GuardCase>
{
};

TEST_P(AgeGuardTest, KeepsWhatChangedWithinThePeriod)
{
    const GuardCase& c = GetParam();
    CFileStat stat;
    stat.m_nModifiedNs = kNow - c.nModifiedAgo;
    stat.m_nStatusNs = kNow - c.nStatusAgo;
    EXPECT_EQ(CAgeGuard(c.nHours, kNow).Keeps(stat), c.bKept);
}

INSTANTIATE_TEST_SUITE_P(
    Boundary, AgeGuardTest,
    testing::Values(
        GuardCase{"OffKeepsNothing", 0, 0, 0, false},
        GuardCase{"ChangedJustInside", 2, 2 * kHour - 1, 100 * kHour, true},
        GuardCase{"ChangedExactlyThePeriodAgoGoes", 2, 2 * kHour, 2 * kHour, false},
        GuardCase{"ChangedJustOutside", 2, 2 * kHour + 1, 2 * kHour + kSecond, false},
        GuardCase{"OldDateFreshStatusChange", 24, 400 * 24 * kHour, kHour, true},
        GuardCase{"FreshDateOldStatusChange", 24, kHour, 400 * 24 * kHour, true},
        GuardCase{"ClockSetBackFileInTheFuture", 1, -3 * kHour, -3 * kHour, true},
        GuardCase{"OldOnBothCounts", 24, 25 * kHour, 25 * kHour, false},
        GuardCase{"HoursBeyondAYearAreAYear", 100000, 8761 * kHour, 8761 * kHour, false}),
    [](const testing::TestParamInfo<GuardCase>& i) { return std::string(i.param.name); });

// Sets a file's modification time to nAgo before now; its status change stays now.
void AgeModified(const std::string& strPath, int64_t nAgo)
{
    const int64_t n = WallClockNs() - nAgo;
    const struct timespec times[2] = {{n / kSecond, n % kSecond}, {n / kSecond, n % kSecond}};
    ASSERT_EQ(::utimensat(AT_FDCWD, strPath.c_str(), times, 0), 0);
}
} // namespace

// A file just written is fresh on both counts; one with an old date but unpacked just now is
// fresh by its status change. A guard whose "now" lies two hours ahead sees both as old.
// File Clean's "Delete file" judges each chosen file by its path.
TEST(AgeGuard, RealFilesByPath)
{
    class CKept : public CWorkerSink<CChosenFileEvent>
    {
    public:
        void Post(CChosenFileEvent event) override
        {
            if (event.m_strPath.empty())
                m_bKept = event.m_bKept;
        }
        bool m_bKept = false;
    };
    const auto keeps = [](const CAgeGuard& guard, const std::string& strPath) {
        CKept sink;
        CStopFlag nStop{0};
        DeleteChosenFiles({{1, strPath}}, false, nStop, [](int) { return true; }, &sink, guard);
        return sink.m_bKept;
    };
    const CAgeGuard now = CAgeGuard::StartingNow(1);
    const CAgeGuard later(1, WallClockNs() + 2 * kHour);
    for (const char* psz : {"new.tmp", "unpacked.tmp"}) {
        SCOPED_TRACE(psz);
        for (const CAgeGuard* pGuard : {&now, &later, static_cast<const CAgeGuard*>(nullptr)}) {
            const CTempTree tree({{"new.tmp", 1}, {"unpacked.tmp", 1}});
            AgeModified(tree.Path("unpacked.tmp"), 30 * 24 * kHour);
            const bool bKept = keeps(pGuard ? *pGuard : CAgeGuard(), tree.Path(psz));
            EXPECT_EQ(bKept, pGuard == &now);
            EXPECT_EQ(tree.Exists(psz), bKept);
        }
    }
    // Nothing can be read about a missing file: kept while the guard is on.
    const CTempTree tree({{"new.tmp", 1}});
    EXPECT_TRUE(keeps(now, tree.Path("gone.tmp")));
    EXPECT_FALSE(keeps(CAgeGuard(), tree.Path("gone.tmp")));
}

// The analyze, the clean and the search treat kept files as not matching and count them.
TEST(AgeGuard, HoldsInTheRunAndTheSearch)
{
    const CTempTree tree({{"d/a.tmp", 10}, {"d/b.tmp", 20}, {"d/sub/c.tmp", 30}});
    CFolderData record;
    record.SetPath(tree.Path("d"));
    CCleanRunParams params;
    params.m_items.push_back({0, record});
    const CStopFlag stop{0};
    const std::string kKept2 = "Note: 2 file(s) changed in the last 1 hour(s) were kept.";

    for (const bool bClean : {false, true}) {
        SCOPED_TRACE(bClean ? "clean" : "analyze");
        params.m_bClean = bClean;
        params.m_guard = CAgeGuard::StartingNow(1);
        const CCleanTotals totals = RunSelected(params, stop);
        EXPECT_EQ(totals.m_nFoundFiles, 0);
        EXPECT_EQ(totals.m_nKeptFiles, 2);
        EXPECT_EQ(CleanResultTexts(totals).m_strNote, kKept2);
        EXPECT_TRUE(tree.Exists("d/a.tmp"));
    }

    CSearchCounters counters;
    CFileSearchParams search{"*.tmp", true, true, false};
    search.m_guard = CAgeGuard::StartingNow(1);
    SearchFolderTree(tree.Root(), search, stop, counters, nullptr);
    EXPECT_EQ(counters.m_nFoundFiles, 0);
    EXPECT_EQ(counters.m_nKeptFiles, 3);
    EXPECT_TRUE(tree.Exists("d/sub/c.tmp"));

    // Two hours on, the same files go.
    params.m_guard = CAgeGuard(1, WallClockNs() + 2 * kHour);
    const CCleanTotals totals = RunSelected(params, stop);
    EXPECT_EQ(totals.m_nRemovedFiles, 2);
    EXPECT_EQ(totals.m_nKeptFiles, 0);
    EXPECT_EQ(CleanResultTexts(totals).m_strNote, "");
    counters = {};
    search.m_guard = CAgeGuard(1, WallClockNs() + 2 * kHour);
    SearchFolderTree(tree.Root(), search, stop, counters, nullptr);
    EXPECT_EQ(counters.m_nDeletedFiles, 1);
    EXPECT_FALSE(tree.Exists("d/sub/c.tmp"));
}
// "Keep files changed in the last N hours" is a whole number from 0 to 8760; a missing file
// or key is 0; anything else is no number at all, never 0 and never cut to 8760.
struct KeepHoursCase
{
    const char* name;
    const char* text; // the file's content; nullptr: no file; "<folder>": a folder in its place
    int hours;
    bool valid;
};

class KeepHoursSettingTest : public ::testing::TestWithParam<KeepHoursCase>
{
};

TEST_P(KeepHoursSettingTest, TakesOnlyAWholeNumberInRange)
{
    const KeepHoursCase& c = GetParam();
    const CTempSettings config;
    if (c.text && std::string(c.text) == "<folder>")
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(config.New())));
    else if (c.text)
        ASSERT_TRUE(WriteText(config.New(), c.text));
    const CKeepHoursSetting setting = KeepHoursSetting();
    EXPECT_EQ(setting.IsValid(), c.valid) << setting.m_strFault;
    EXPECT_EQ(setting.m_nHours, c.hours);
    if (!c.valid)
        EXPECT_NE(setting.m_strFault.find(config.New()), std::string::npos) << setting.m_strFault;
    // A window reads it again and again: the damage shows each time, not only at the first.
    EXPECT_EQ(KeepHoursSetting().IsValid(), c.valid);
}

INSTANTIATE_TEST_SUITE_P(
    Values, KeepHoursSettingTest,
    ::testing::Values(KeepHoursCase{"NoFile", nullptr, 0, true},
                      KeepHoursCase{"NoKey", "[Settings]\nOther=1\n", 0, true},
                      KeepHoursCase{"Zero", "[Settings]\nKeepChangedHours=0\n", 0, true},
                      KeepHoursCase{"Hours", "[Settings]\nKeepChangedHours=50\n", 50, true},
                      KeepHoursCase{"AYear", "[Settings]\nKeepChangedHours=8760\n", 8760, true},
                      KeepHoursCase{"Negative", "[Settings]\nKeepChangedHours=-5\n", 0, false},
                      KeepHoursCase{"Letters", "[Settings]\nKeepChangedHours=abc\n", 0, false},
                      KeepHoursCase{"Fraction", "[Settings]\nKeepChangedHours=50.5\n", 0, false},
                      KeepHoursCase{"Unit", "[Settings]\nKeepChangedHours=50h\n", 0, false},
                      KeepHoursCase{"Hexadecimal", "[Settings]\nKeepChangedHours=0x40\n", 0, false},
                      KeepHoursCase{"PastInt", "[Settings]\nKeepChangedHours=2147483648\n", 0, false},
                      KeepHoursCase{"PastAYear", "[Settings]\nKeepChangedHours=99999\n", 0, false},
                      KeepHoursCase{"Empty", "[Settings]\nKeepChangedHours=\n", 0, false},
                      KeepHoursCase{"List", "[Settings]\nKeepChangedHours=1,2\n", 0, false},
                      KeepHoursCase{"Damaged", "[Settings]\nKeepChangedHours=24\n\x01\xff[Sett\n=\n==", 0, false},
                      KeepHoursCase{"Cut", "[Settings]\nKeepChan", 0, false},
                      KeepHoursCase{"Folder", "<folder>", 0, false}),
    [](const ::testing::TestParamInfo<KeepHoursCase>& i) { return std::string(i.param.name); });
