/*
 * Exercises the freed-space bookkeeping. A CSpaceRecorder, only constructed and never handed to a
 * run, is expected to collect per-folder file and byte counts from each kind of deleting run;
 * CRunRecord saves such counts as statistics; CSpaceNow sums an analyze per folder and per file
 * type and feeds the bar builders; SpaceOverTime groups saved runs into weekly or monthly series
 * and repeat offenders in a given time zone. Each case builds a fresh CTempTree so deletions never
 * leak between cases.
 */
#include "engine/run_record.h"
#include "engine/clean_run.h"
#include "engine/preview_clean.h"
#include "engine/space_charts.h"
#include "engine/space_now.h"
#include "engine/space_recorder.h"
#include "model/folder_list.h"
#include "search/file_clean_run.h"
#include "search/search_folder_tree.h"
#include "support/temp_tree.h"

#include <QDateTime>
#include <functional>
#include <gtest/gtest.h>

namespace
{
// "folder files bytes" of what the recorder holds, the folders relative to the tree.
std::vector<std::string> Freed(const CSpaceRecorder& recorder, const CTempTree& tree)
{
    std::vector<std::string> out;
    for (const CSpaceFreed& f : recorder.Freed())
        out.push_back(f.m_strFolder.substr(tree.Root().size()) + " " + std::to_string(f.m_nFiles) + " "
                      + std::to_string(f.m_nBytes));
    return out;
}

// One record per folder name, numbered by its position so the item index equals the list row;
// bClean chooses deleting over analyzing.
CCleanRunParams Params(const CTempTree& tree, const std::vector<std::string>& folders, bool bClean)
{
    CCleanRunParams params;
    params.m_bClean = bClean;
    for (const std::string& d : folders) {
        CFolderData r;
        r.SetPath(tree.Path(d));
        params.m_items.push_back({int(params.m_items.size()), r});
    }
    return params;
}

// Every run that deletes adds what each of its folders (or roots) freed, zero included;
// an analyze, a preview and a search that deletes nothing add nothing.
TEST(SpaceRecorder, EachDeletingRunAddsPerFolder)
{
    struct Case
    {
        const char* name;
        std::function<void(const CTempTree&)> run;
        std::vector<std::string> freed;
    };
    const std::vector<Case> cases = {
        {"Clean", [](const CTempTree& t) {
             CStopFlag stop{0};
             // With no options every file is taken, so a frees x, y and keep.txt (10 + 20 + 7 = 37
             // over 3 files) but not sub/z.tmp; empty reports 0 0 and gone, never created, reports
             // nothing.
             RunSelected(Params(t, {"a", "b", "none", "empty", "gone"}, true), stop);
         }, {"/a 3 37", "/b 1 5", "/none 1 3", "/empty 0 0"}},
        {"Analyze", [](const CTempTree& t) {
             CStopFlag stop{0};
             CPreviewList preview;
             CSpaceNow now;
             RunSelected(Params(t, {"a", "b"}, false), stop, nullptr, &preview, &now);
         }, {}},
        {"PreviewClean", [](const CTempTree& t) {
             CStopFlag stop{0};
             CPreviewCleanParams params;
             RunSelected(Params(t, {"a", "b"}, false), stop, nullptr, &params.m_list);
             // Unchecking x.tmp leaves y.tmp and keep.txt in a: 2 files, 20 + 7 = 27 bytes.
             for (CPreviewFile& f : params.m_list.m_files)
                 f.m_bChecked = f.m_strName != "x.tmp";
             RunPreviewClean(params, stop);
         }, {"/a 2 27", "/b 1 5"}},
        {"FileCleanDelete", [](const CTempTree& t) {
             CFileSearchParams params;
             params.m_strMask = "*.tmp";
             params.m_bDelete = true;
             CSearchCounters counters;
             // The search descends into sub, yet z.tmp is credited to the root a: 10 + 20 + 1 = 31
             // over 3 files, keep.txt not matching the mask.
             SearchRoots({t.Path("a"), t.Path("b")}, params, std::atomic<int>{0}, counters, nullptr);
         }, {"/a 3 31", "/b 1 5"}},
        {"FileCleanSearch", [](const CTempTree& t) {
             CFileSearchParams params;
             params.m_strMask = "*.tmp";
             CSearchCounters counters;
             SearchRoots({t.Path("a")}, params, std::atomic<int>{0}, counters, nullptr);
         }, {}},
        {"DeleteFile", [](const CTempTree& t) {
             CStopFlag stop{0};
             // Each chosen file is credited to its own parent folder, so z.tmp appears under
             // /a/sub rather than /a; the callback accepts every id.
             DeleteChosenFiles({{1, t.Path("a/x.tmp"), 10}, {2, t.Path("a/sub/z.tmp"), 1}, {3, t.Path("b/w.tmp"), 5}},
                               false, stop, [](int) { return true; });
         }, {"/a 1 10", "/a/sub 1 1", "/b 1 5"}},
    };
    for (const Case& c : cases) {
        // a holds x.tmp 10, y.tmp 20, keep.txt 7 and sub/z.tmp 1; b holds w.tmp 5; none holds only
        // keep.txt 3; empty is a bare folder; gone does not exist.
        const CTempTree tree({{"a/x.tmp", 10}, {"a/y.tmp", 20}, {"a/keep.txt", 7}, {"a/sub/z.tmp", 1}, {"b/w.tmp", 5},
                              {"none/keep.txt", 3}, {"empty/"}});
        CSpaceRecorder recorder;
        c.run(tree);
        EXPECT_EQ(Freed(recorder, tree), c.freed) << c.name;
        // Deleted() is expected true exactly when some folder, even one with zero counts, was
        // recorded.
        EXPECT_EQ(recorder.Deleted(), !c.freed.empty()) << c.name;
    }
}

// A run's record writes the statistics under its kind and mode; a run that deleted nothing
// writes nothing there.
TEST(SpaceRecorder, RunRecordWritesTheStatistics)
{
    const CTempTree tree({{"a/x.tmp", 10}});
    const std::string strHistory = tree.Path("kv-history"), strSpace = tree.Path("kv-space");
    {
        // The first run only analyzes, so saving its record writes no space file and reading it
        // reports ENOENT.
        CRunRecord record(kHistoryClean, "/l.kvl", strHistory, strSpace);
        CStopFlag stop{0};
        RunSelected(Params(tree, {"a"}, false), stop);
        record.Save();
    }
    EXPECT_EQ(ReadSpaceStats(strSpace).m_nError, ENOENT);
    {
        CRunRecord record(kHistoryClean, "/l.kvl", strHistory, strSpace);
        // The kind set after construction is the one saved; the run in between deletes a's single
        // file.
        record.SetSpaceKind(kSpacePreviewClean);
        CStopFlag stop{0};
        RunSelected(Params(tree, {"a"}, true), stop);
        record.Save();
    }
    const CSpaceStats stats = ReadSpaceStats(strSpace);
    ASSERT_EQ(stats.m_runs.size(), 1u);
    EXPECT_EQ(stats.m_runs[0].m_strKind, kSpacePreviewClean);
    EXPECT_EQ(stats.m_runs[0].m_strSource, "/l.kvl");
    EXPECT_FALSE(stats.m_runs[0].m_bRecycle);
    // The run time is compared to the clock with a tolerance of 60 seconds.
    EXPECT_NEAR(double(stats.m_runs[0].m_nTime), double(QDateTime::currentSecsSinceEpoch()), 60);
    ASSERT_EQ(stats.m_runs[0].m_rows.size(), 1u);
    // Rows refer to the shared folder table by index, so the path is checked in m_folders and the
    // bytes in the row.
    EXPECT_EQ(stats.m_folders[0], tree.Path("a"));
    EXPECT_EQ(stats.m_runs[0].m_rows[0].m_nBytes, 10);
}

// An analyze sums per listed folder (in the order of the run) and per file type, alone or
// beside a preview's list.
TEST(SpaceNow, AnalyzeSumsPerFolderAndType)
{
    // x.tmp and y.TMP fold into one tmp type; sub/s.tmp is not counted, so a sums 3 files and 10 +
    // 20 + 7 = 37 bytes.
    const CTempTree tree({{"a/x.tmp", 10}, {"a/y.TMP", 20}, {"a/z.log", 7}, {"a/sub/s.tmp", 1}, {"b/w", 5}});
    for (const bool bPreview : {false, true}) {
        CStopFlag stop{0};
        CPreviewList preview;
        CSpaceNow now;
        // gone gets no entry, yet b keeps row 2, so m_nRow indexes the run's list and not the
        // result.
        RunSelected(Params(tree, {"a", "gone", "b"}, false), stop, nullptr, bPreview ? &preview : nullptr, &now);
        ASSERT_EQ(now.m_folders.size(), 2u);
        EXPECT_EQ(now.m_folders[0].m_strPath, tree.Path("a"));
        EXPECT_EQ(now.m_folders[0].m_nRow, 0);
        EXPECT_EQ(now.m_folders[0].m_nFiles, 3);
        EXPECT_EQ(now.m_folders[0].m_nBytes, 37);
        EXPECT_EQ(now.m_folders[1].m_nRow, 2);
        EXPECT_EQ(now.m_folders[1].m_nBytes, 5);
        EXPECT_EQ(now.m_types.size(), 3u);
        EXPECT_EQ(now.m_types["tmp"].m_nBytes, 30);
        EXPECT_EQ(now.m_types["tmp"].m_nFiles, 2);
        // b/w has no extension and sums under the empty type.
        EXPECT_EQ(now.m_types[""].m_nBytes, 5);
        // The preview list fills only when passed: three files of a and one of b.
        EXPECT_EQ(preview.m_files.size(), bPreview ? 4u : 0u);
    }
}

// The type is the last extension with ASCII letters lowered only (ÄB gives Äb); unlike
// FileExtension, a dotfile gives the empty type, as do a dotless name and a trailing dot.
TEST(SpaceNow, FileTypes)
{
    for (const auto& [name, type] : std::vector<std::pair<std::string, std::string>>{
             {"a.TMP", "tmp"}, {"a.b.Log", "log"}, {".profile", ""}, {"name", ""}, {"dot.", ""}, {"x.ÄB", "Äb"}})
        EXPECT_EQ(FileTypeOf(name), type) << name;
}

// The largest first (equal ones by name), the top n and one bar of the others' sum.
TEST(SpaceNow, TopBarsAndOthers)
{
    CSpaceNow now;
    // Folders whose index divides by 3 hold 1000 bytes, the rest hold their index.
    for (int i = 0; i < 22; ++i)
        now.m_folders.push_back({i, "/f" + std::to_string(i), 1, int64_t(i % 3 == 0 ? 1000 : i)});
    const std::vector<CSpaceBar> bars = NowFolderBars(now);
    ASSERT_EQ(bars.size(), kSpaceNowFolders + 1);
    std::vector<std::string> names;
    for (size_t i = 0; i < 9; ++i)
        names.push_back(bars[i].m_strName);
    // Ties compare names as strings, so /f12 precedes /f3; the eight 1000-byte folders come first,
    // then /f20 as the largest of the rest.
    EXPECT_EQ(names, (std::vector<std::string>{"/f0", "/f12", "/f15", "/f18", "/f21", "/f3", "/f6", "/f9", "/f20"}));
    EXPECT_EQ(bars[0].m_nRow, 0);
    EXPECT_TRUE(bars.back().m_bOthers);
    // With 22 folders and two left for the others bar, the top count kept is 20.
    EXPECT_EQ(bars.back().m_nBytes, 1 + 2); // f1 and f2 are the smallest
    EXPECT_EQ(bars.back().m_nFiles, 2);

    for (const char* name : {"a.tmp", "b.tmp", "c.log"})
        now.AddType(name, 10);
    const std::vector<CSpaceBar> types = NowTypeBars(now);
    // Only two types exist, tmp (2 files, 20 bytes) and log, so no others bar is added.
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].m_strName, "tmp");
    EXPECT_EQ(types[0].m_nBytes, 20);
    EXPECT_EQ(types[0].m_nFiles, 2);
    EXPECT_FALSE(types[1].m_bOthers);
}

// Statistics of runs at local times of Europe/Berlin, around the end of daylight-saving time
// (26 October 2025, a day of 25 hours) and the year's end.
class SpaceCharts : public testing::Test
{
protected:
    void SetUp() override
    {
        // Converts each local wall-clock time in the zone to epoch seconds and adds unseen folders
        // to the shared table, so each row stores its folder's position there.
        const auto run = [this](const char* pszLocal, std::vector<std::tuple<std::string, int64_t, int64_t>> rows) {
            const QDateTime local = QDateTime::fromString(QString::fromLatin1(pszLocal), Qt::ISODate);
            CSpaceRun r;
            r.m_nTime = QDateTime(local.date(), local.time(), m_zone).toSecsSinceEpoch();
            for (const auto& [strFolder, nFiles, nBytes] : rows) {
                auto it = std::find(m_stats.m_folders.begin(), m_stats.m_folders.end(), strFolder);
                if (it == m_stats.m_folders.end())
                    it = m_stats.m_folders.insert(m_stats.m_folders.end(), strFolder);
                r.m_rows.push_back({uint32_t(it - m_stats.m_folders.begin()), nFiles, nBytes});
            }
            m_stats.m_runs.push_back(r);
        };
        run("2025-10-19T23:59:00", {{"/a", 1, 99999}}); // the Sunday before the first week shown
        run("2025-10-20T00:30:00", {{"/a", 1, 100}, {"/g", 0, 0}});
        run("2025-10-26T23:30:00", {{"/a", 1, 10}}); // the 25-hour Sunday's last hour
        run("2025-10-27T00:30:00", {{"/b", 2, 1000}});
        run("2025-12-29T00:00:00", {{"/c", 1, 5}, {"/i", 1, 10}});
        run("2025-12-31T23:30:00", {{"/c", 1, 4}, {"/d", 5, 50}});
        run("2026-01-01T00:30:00", {{"/c", 1, 3}, {"/i", 1, 10}}); // still 31 December in UTC
        run("2026-01-04T23:59:59", {{"/e", 1, 60}, {"/f", 1, 20}, {"/h", 1, 3}});
        run("2026-01-05T00:00:00", {{"/c", 1, 1}});
        run("2026-01-20T10:00:00", {{"/a", 1, 5}}); // after today (a clock set wrong once)
    }
    // Every chart uses a fixed today, so the window of periods does not move with the clock.
    CSpaceOverTime Over(SpacePeriod period, Qt::DayOfWeek firstDay = Qt::Monday)
    {
        return SpaceOverTime(m_stats, period, QDate(2026, 1, 14), m_zone, firstDay);
    }
    // The series' names ("" for the others) and their bytes per period.
    static std::vector<std::string> Names(const CSpaceOverTime& o)
    {
        std::vector<std::string> names;
        for (const CSpaceSeries& s : o.m_series)
            names.push_back(s.m_bOthers ? "" : s.m_strFolder);
        return names;
    }
    // Needs the system's time-zone data; the weeks test asserts the zone is valid.
    QTimeZone m_zone{"Europe/Berlin"};
    CSpaceStats m_stats;
};

TEST_F(SpaceCharts, WeeksAcrossDaylightSavingAndTheYearsEnd)
{
    ASSERT_TRUE(m_zone.isValid());
    const CSpaceOverTime o = Over(SpacePeriod::weeks);
    // Periods are labelled by their first day, and the window holds kSpaceWeeks weeks ending with
    // today's week.
    ASSERT_EQ(o.m_periods.size(), size_t(kSpaceWeeks));
    EXPECT_EQ(o.m_periods.front(), QDate(2025, 10, 20));
    EXPECT_EQ(o.m_periods[10], QDate(2025, 12, 29));
    EXPECT_EQ(o.m_periods.back(), QDate(2026, 1, 12));
    // The top five by bytes (equal bytes: more runs first), then the others.
    ASSERT_EQ(Names(o), (std::vector<std::string>{"/b", "/a", "/e", "/d", "/i", ""}));
    const auto bytes = [&o](size_t s) { return o.m_series[s].m_bytes; };
    const std::vector<int64_t> none(kSpaceWeeks, 0);
    // The run before the first week (99999) and the one after today (5) fall outside every period,
    // so a holds only 110.
    std::vector<int64_t> a = none, b = none, i = none, others = none;
    a[0] = 110; // both runs of the week of the 25-hour day, counted once
    b[1] = 1000;
    i[10] = 20; // 29 December to 4 January: one week
    others[10] = 5 + 4 + 3 + 20 + 3;
    others[11] = 1;
    EXPECT_EQ(bytes(0), b);
    EXPECT_EQ(bytes(1), a);
    EXPECT_EQ(bytes(4), i);
    EXPECT_EQ(bytes(5), others);
    // The others series total is its weeks summed: 35 in the year-end week plus 1 after it gives
    // 36.
    EXPECT_EQ(o.m_series[5].m_nBytes, 36);
    // All five of /d's files fall in the year-end week.
    EXPECT_EQ(o.m_series[3].m_files[10], 5);

    // Repeat offenders: bytes, then runs, then name; runs that freed nothing do not count.
    std::vector<std::string> order;
    for (const CSpaceOffender& f : o.m_offenders)
        order.push_back(f.m_strFolder + " " + std::to_string(f.m_nRuns) + " " + std::to_string(f.BytesPerRun()));
    // Ordered by total bytes, so /i (20 over 2 runs) precedes /f (20 over 1). BytesPerRun
    // truncates: /c frees 5 + 4 + 3 + 1 = 13 over 4 runs, giving 3; /a counts only its two
    // in-window runs, 110 / 2 = 55; /g freed nothing and is absent.
    EXPECT_EQ(order, (std::vector<std::string>{"/b 1 1000", "/a 2 55", "/e 1 60", "/d 1 50", "/i 2 10", "/f 1 20",
                                               "/c 4 3", "/h 1 3"}));
    // m_nLastRun is /c's latest in-window run, stored at index 8 of the runs.
    EXPECT_EQ(o.m_offenders[6].m_nLastRun, m_stats.m_runs[8].m_nTime);

    // Weeks beginning on Sunday: the 25-hour Sunday begins the next week.
    const CSpaceOverTime sunday = Over(SpacePeriod::weeks, Qt::Sunday);
    EXPECT_EQ(sunday.m_periods.back(), QDate(2026, 1, 11));
    // With Sunday starts the run just before the Monday window joins the first week, so /a leads
    // with 99999 + 100.
    EXPECT_EQ(sunday.m_periods.front(), QDate(2025, 10, 19));
    ASSERT_EQ(Names(sunday)[0], "/a");
    EXPECT_EQ(sunday.m_series[0].m_bytes[0], 99999 + 100);
    // The last-hour run of the 25-hour Sunday falls in the second week by its local date.
    EXPECT_EQ(sunday.m_series[0].m_bytes[1], 10);
    EXPECT_EQ(sunday.m_series[1].m_bytes[1], 1000);
}

TEST_F(SpaceCharts, MonthsByLocalDate)
{
    const CSpaceOverTime o = Over(SpacePeriod::months);
    // Twelve-by-kSpaceMonths months ending with today's month, each run placed by its local date.
    ASSERT_EQ(o.m_periods.size(), size_t(kSpaceMonths));
    EXPECT_EQ(o.m_periods.front(), QDate(2025, 2, 1));
    EXPECT_EQ(o.m_periods.back(), QDate(2026, 1, 1));
    ASSERT_EQ(Names(o), (std::vector<std::string>{"/a", "/b", "/e", "/d", "/i", ""}));
    const size_t oct = 8, dec = 10, jan = 11;
    EXPECT_EQ(o.m_series[0].m_bytes[oct], 99999 + 100 + 10);
    EXPECT_EQ(o.m_series[1].m_bytes[oct], 1000);
    EXPECT_EQ(o.m_series[4].m_bytes[dec], 10);
    EXPECT_EQ(o.m_series[4].m_bytes[jan], 10); // New Year's night, 31 December in UTC
    EXPECT_EQ(o.m_series[5].m_bytes[dec], 5 + 4);
    // The others series here holds /c (3 and 1), /f (20) and /h (3), since /e is in the top five.
    EXPECT_EQ(o.m_series[5].m_bytes[jan], 3 + 1 + 20 + 3);
    int64_t nAll = 0;
    for (const CSpaceSeries& s : o.m_series)
        for (const int64_t n : s.m_bytes)
            nAll += n;
    // Every in-window byte appears once across all series; the run after today is left out of the
    // sum, while the early October run counts.
    EXPECT_EQ(nAll, 99999 + 100 + 10 + 1000 + 5 + 10 + 4 + 50 + 3 + 10 + 60 + 20 + 3 + 1);
}

TEST(SpaceChartsEmpty, NoRunsNoSeries)
{
    // No runs still yields the full period axis, but no series and no offenders.
    const CSpaceOverTime o = SpaceOverTime({}, SpacePeriod::weeks, QDate(2026, 1, 14), QTimeZone::utc(), Qt::Monday);
    EXPECT_EQ(o.m_periods.size(), size_t(kSpaceWeeks));
    EXPECT_TRUE(o.m_series.empty());
    EXPECT_TRUE(o.m_offenders.empty());
}
} // namespace
