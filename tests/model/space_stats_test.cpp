#include "model/space_stats.h"

#include "support/test_helpers.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace
{
const int64_t kNowSecs = QDateTime::currentSecsSinceEpoch();

CSpaceRunFreed FreedRun(int64_t nTime, std::vector<CSpaceFreed> folders, bool bRecycle = true)
{
    return {nTime, "clean", bRecycle, "/lists/my list.kvl", std::move(folders)};
}

// Rows of the statistics as "folder files bytes", run by run.
std::vector<std::string> Rows(const CSpaceStats& stats)
{
    std::vector<std::string> rows;
    for (const CSpaceRun& run : stats.m_runs)
        for (const CSpaceRow& row : run.m_rows)
            rows.push_back(stats.m_folders[row.m_nFolder] + " " + std::to_string(row.m_nFiles) + " "
                           + std::to_string(row.m_nBytes));
    return rows;
}

class SpaceStats : public testing::Test
{
protected:
    bool Append(const CSpaceRunFreed& run)
    {
        int nError = 0;
        const bool bDone = AppendSpaceRun(m_strFile, run, nError);
        EXPECT_TRUE(bDone) << nError;
        return bDone;
    }
    QTemporaryDir m_dir;
    std::string m_strFile = m_dir.path().toStdString() + "/kv-space";
};

// Runs append in order; any folder name survives (blanks, line breaks, bytes that are not
// UTF-8), each folder is kept once however many runs name it, every field comes back.
TEST_F(SpaceStats, AppendedRunsReadBack)
{
    Append(FreedRun(kNowSecs - 60, {{"/d/two\nlines", 2, 300}, {"/d/bad\xff name", 0, 0}}, true));
    Append({kNowSecs, kSpacePreviewClean, false, "/a:/b", {{"/d/two\nlines", 1, int64_t(1) << 40}}});
    const CSpaceStats stats = ReadSpaceStats(m_strFile);
    EXPECT_EQ(stats.m_nDamaged, 0);
    EXPECT_EQ(stats.m_nError, 0);
    ASSERT_EQ(stats.m_runs.size(), 2u);
    EXPECT_EQ(stats.m_runs[0].m_nTime, kNowSecs - 60);
    EXPECT_EQ(stats.m_runs[0].m_strKind, "clean");
    EXPECT_TRUE(stats.m_runs[0].m_bRecycle);
    EXPECT_EQ(stats.m_runs[0].m_strSource, "/lists/my list.kvl");
    EXPECT_EQ(stats.m_runs[1].m_strKind, kSpacePreviewClean);
    EXPECT_FALSE(stats.m_runs[1].m_bRecycle);
    EXPECT_EQ(stats.m_runs[1].m_strSource, "/a:/b");
    EXPECT_EQ(stats.m_folders, (std::vector<std::string>{"/d/two\nlines", "/d/bad\xff name"}));
    EXPECT_EQ(Rows(stats), (std::vector<std::string>{"/d/two\nlines 2 300", "/d/bad\xff name 0 0",
                                                     "/d/two\nlines 1 1099511627776"}));
    // One line a run and a folder: no name breaks a line.
    const std::string strText = ReadText(m_strFile);
    EXPECT_EQ(std::count(strText.begin(), strText.end(), '\n'), 5);
}

TEST_F(SpaceStats, MissingFileIsEmptyWithItsReason)
{
    const CSpaceStats stats = ReadSpaceStats(m_strFile);
    EXPECT_TRUE(stats.m_runs.empty());
    EXPECT_EQ(stats.m_nError, ENOENT);
}

// A write cut short leaves a last line without its line break: it is skipped (and counted,
// so the window can say so once), the whole runs before it stay, and the next run is not
// glued to it.
TEST_F(SpaceStats, DamagedTailIsSkippedAndTheNextRunStandsAlone)
{
    Append(FreedRun(kNowSecs - 60, {{"/a", 1, 10}}));
    const std::string strWhole = ReadText(m_strFile);
    const std::string strCut = SpaceRunText(FreedRun(kNowSecs - 30, {{"/b", 2, 20}}));
    ASSERT_TRUE(WriteText(m_strFile, strWhole + strCut.substr(0, strCut.size() - 6)));
    CSpaceStats stats = ReadSpaceStats(m_strFile);
    EXPECT_EQ(stats.m_nDamaged, 1);
    EXPECT_EQ(stats.m_runs.size(), 2u); // the cut run's line is whole, its folder line is not
    EXPECT_EQ(Rows(stats), (std::vector<std::string>{"/a 1 10"}));

    Append(FreedRun(kNowSecs, {{"/c", 3, 30}}));
    stats = ReadSpaceStats(m_strFile);
    EXPECT_EQ(stats.m_nDamaged, 1);
    EXPECT_EQ(Rows(stats), (std::vector<std::string>{"/a 1 10", "/c 3 30"}));

    // Lines that are not valid are skipped alone; folder lines after a run line that is
    // not valid go with it.
    stats = ParseSpaceStats("run x clean trash /l\ndir /skipped 1 1\nrun 5 clean trash /l\ndir /kept 1 2\n"
                            "dir /bad 1\nnonsense\ndir /kept 3 4\n");
    EXPECT_EQ(stats.m_nDamaged, 4);
    EXPECT_EQ(Rows(stats), (std::vector<std::string>{"/kept 1 2", "/kept 3 4"}));
}

// Runs older than two years and, past the row bound, the oldest runs go in one rewrite.
TEST(SpaceStatsBound, KeptText)
{
    const std::string a = SpaceRunText(FreedRun(100, {{"/a", 1, 1}, {"/b", 1, 1}}));
    const std::string b = SpaceRunText(FreedRun(200, {{"/a", 1, 1}}));
    const std::string c = SpaceRunText(FreedRun(300, {{"/a", 1, 1}, {"/b", 1, 1}, {"/c", 1, 1}}));
    const std::string all = a + b + c;
    struct Case
    {
        const char* name;
        int64_t nOldest;
        size_t nMax, nTrim;
        std::optional<std::string> kept;
    } cases[] = {
        {"NothingGoes", 100, 6, 6, std::nullopt},
        {"OlderThanTheOldestKept", 150, 6, 6, b + c},
        {"AllButTheNewestAreOld", 250, 6, 6, c},
        {"PastTheBoundDownToTheTrim", 0, 5, 3, c},
        {"PastTheBoundOneRunSuffices", 0, 5, 5, b + c},
        {"AtTheBoundNothingGoes", 0, 6, 1, std::nullopt},
    };
    for (const Case& t : cases)
        EXPECT_EQ(KeptSpaceText(all, t.nOldest, t.nMax, t.nTrim), t.kept) << t.name;
    // Damaged lines before the first whole run go too.
    EXPECT_EQ(KeptSpaceText("garbage\n" + b, 0, 6, 6), b);
}

TEST_F(SpaceStats, AppendDropsRunsOlderThanTwoYears)
{
    const int64_t nThreeYears = int64_t(3) * 366 * 24 * 3600;
    ASSERT_TRUE(WriteText(m_strFile, SpaceRunText(FreedRun(kNowSecs - nThreeYears, {{"/old", 1, 1}}))
                                         + SpaceRunText(FreedRun(kNowSecs - 3600, {{"/recent", 1, 1}}))));
    Append(FreedRun(kNowSecs, {{"/new", 1, 1}}));
    EXPECT_EQ(Rows(ReadSpaceStats(m_strFile)), (std::vector<std::string>{"/recent 1 1", "/new 1 1"}));
}

TEST_F(SpaceStats, AppendPastTheRowBoundKeepsTheNewestRows)
{
    std::vector<CSpaceFreed> thousand;
    for (int i = 0; i < 1000; ++i)
        thousand.push_back({"/f" + std::to_string(i), 1, 1});
    std::string strText;
    for (size_t i = 0; i < kSpaceMaxRows / 1000; ++i)
        strText += SpaceRunText(FreedRun(kNowSecs - 3600 + int64_t(i), thousand));
    ASSERT_TRUE(WriteText(m_strFile, strText));
    Append(FreedRun(kNowSecs, {{"/last", 1, 1}}));
    const CSpaceStats stats = ReadSpaceStats(m_strFile);
    size_t nRows = 0;
    for (const CSpaceRun& run : stats.m_runs)
        nRows += run.m_rows.size();
    // 200,001 rows: whole runs go, oldest first, until at most 180,000 stay.
    EXPECT_EQ(nRows, 179001u);
    EXPECT_EQ(stats.m_runs.back().m_nTime, kNowSecs);
    EXPECT_EQ(stats.m_runs.front().m_nTime, kNowSecs - 3600 + 21);
}

// The statistics are never written through a link at their name, nor read through one: the
// link's target keeps its content, and the run is not failed by it.
TEST_F(SpaceStats, LinkAtTheNameRefused)
{
    const std::string strTarget = m_dir.path().toStdString() + "/elsewhere";
    ASSERT_TRUE(WriteText(strTarget, "kept"));
    ASSERT_EQ(::symlink(strTarget.c_str(), m_strFile.c_str()), 0);
    // Another user's link, where the tests run as root.
    if (::geteuid() == 0)
        ASSERT_EQ(::lchown(m_strFile.c_str(), 65534, 65534), 0);
    int nError = 0;
    EXPECT_FALSE(AppendSpaceRun(m_strFile, FreedRun(kNowSecs, {{"/a", 1, 1}}), nError));
    EXPECT_EQ(nError, ELOOP);
    EXPECT_EQ(ReadText(strTarget), "kept");
    const CSpaceStats stats = ReadSpaceStats(m_strFile);
    EXPECT_TRUE(stats.m_runs.empty());
    EXPECT_EQ(stats.m_nError, ELOOP);
}
} // namespace
