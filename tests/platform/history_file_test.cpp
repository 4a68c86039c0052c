#include "platform/history_file.h"

#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace
{
CHistoryRun MakeRun(const std::string& strSource, size_t nFiles)
{
    CHistoryRun run;
    run.m_strKind = kHistoryFileEvent;
    run.m_strSource = strSource;
    for (size_t i = 0; i < nFiles; ++i)
        run.m_files.push_back(
            {"/t/Trash", "f" + std::to_string(i), "/x/f" + std::to_string(i), int64_t(i), 7, 100 + i, int64_t(i) << 33});
    return run;
}

class HistoryFile : public testing::Test
{
protected:
    QTemporaryDir m_dir;
    std::string m_strFile = m_dir.path().toStdString() + "/kv-history";
};

// Any name survives the file: blanks, line breaks, "%", bytes that are not UTF-8.
TEST_F(HistoryFile, NamesRoundTrip)
{
    CHistoryRun run;
    run.m_strKind = kHistoryClean;
    run.m_strSource = "/lists/a list%20.kvl";
    run.m_files = {{"/home/u/.local/share/Trash", "two\nlines.2", "/d/two\nlines", 12, 1, 2, 1765619412123456789},
                   {"/mnt/my disk/.Trash-1000", "bad\xff name", "/mnt/my disk/bad\xff name", int64_t(1) << 40, 3, 4, 5}};
    int nError = 0;
    ASSERT_TRUE(AppendHistoryRun(m_strFile, run, nError)) << nError;
    EXPECT_EQ(run.m_strId.size(), 20u);
    const std::vector<CHistoryRun> runs = ReadHistory(m_strFile);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].m_strId, run.m_strId);
    EXPECT_EQ(runs[0].m_strTime, run.m_strTime);
    EXPECT_EQ(runs[0].m_strKind, kHistoryClean);
    EXPECT_EQ(runs[0].m_strSource, run.m_strSource);
    ASSERT_EQ(runs[0].m_files.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const CTrashedFile &a = runs[0].m_files[i], &b = run.m_files[i];
        EXPECT_EQ(a.m_strTrash, b.m_strTrash);
        EXPECT_EQ(a.m_strName, b.m_strName);
        EXPECT_EQ(a.m_strPath, b.m_strPath);
        EXPECT_EQ(a.m_nSize, b.m_nSize);
        EXPECT_EQ(a.m_nDevice, b.m_nDevice);
        EXPECT_EQ(a.m_nInode, b.m_nInode);
        EXPECT_EQ(a.m_nChanged, b.m_nChanged);
    }
    EXPECT_EQ(runs[0].m_restored, (std::vector<char>{0, 0}));
    ASSERT_TRUE(AppendHistoryRestored(m_strFile, run.m_strId, {1}, nError));
    EXPECT_EQ(ReadHistory(m_strFile)[0].m_restored, (std::vector<char>{0, 1}));
    // One line a record: no name breaks a line.
    const std::string strText = ReadText(m_strFile);
    EXPECT_EQ(std::count(strText.begin(), strText.end(), '\n'), 5);
}

// The last 50 runs stay, newest first, with their marks; older ones go.
TEST_F(HistoryFile, KeepsTheLastRuns)
{
    std::vector<std::string> ids;
    int nError = 0;
    for (size_t i = 0; i < kHistoryRuns + 3; ++i) {
        CHistoryRun run = MakeRun("run " + std::to_string(i), 2);
        ASSERT_TRUE(AppendHistoryRun(m_strFile, run, nError));
        ids.push_back(run.m_strId);
        if (i == 10)
            ASSERT_TRUE(AppendHistoryRestored(m_strFile, run.m_strId, {0}, nError));
    }
    const std::vector<CHistoryRun> runs = ReadHistory(m_strFile);
    ASSERT_EQ(runs.size(), kHistoryRuns);
    for (size_t i = 0; i < kHistoryRuns; ++i)
        EXPECT_EQ(runs[i].m_strSource, "run " + std::to_string(kHistoryRuns + 2 - i));
    EXPECT_EQ(runs[kHistoryRuns + 2 - 10].m_restored, (std::vector<char>{1, 0}));
    EXPECT_EQ(ReadText(m_strFile).find(ids[2]), std::string::npos);
}

// A block cut short (a kill while it was written) is left out and takes nothing with it.
TEST_F(HistoryFile, BlockCutShortLeftOut)
{
    int nError = 0;
    CHistoryRun first = MakeRun("first", 1);
    ASSERT_TRUE(AppendHistoryRun(m_strFile, first, nError));
    {
        std::ofstream out(m_strFile, std::ios::binary | std::ios::app);
        out << "run 20260101-000000-abcd 2026-01-01T00:00:00 clean cut\nfile /t/Trash f0 /x/f";
    }
    CHistoryRun last = MakeRun("last", 1);
    ASSERT_TRUE(AppendHistoryRun(m_strFile, last, nError));
    const std::vector<CHistoryRun> runs = ReadHistory(m_strFile);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].m_strSource, "last");
    EXPECT_EQ(runs[1].m_strSource, "first");
}

// A file line whose trash entry name is not a plain name (a "../" would take a file from
// outside the trash), whose paths are not full ones, or whose fields are damaged is skipped
// alone and counted: the run's other files stay restorable, and the marks of a restore keep
// naming the same files.
struct BadLineCase
{
    const char* name;
    const char* fields; // TRASH NAME PATH of the middle file, or its whole line after "file "
};
void PrintTo(const BadLineCase& c, std::ostream* os) { *os << c.name; }

class HistoryBadLine : public HistoryFile, public testing::WithParamInterface<BadLineCase>
{
};

TEST_P(HistoryBadLine, SkippedAloneAndCounted)
{
    CHistoryRun run = MakeRun("three", 3);
    int nError = 0;
    ASSERT_TRUE(AppendHistoryRun(m_strFile, run, nError));
    ASSERT_TRUE(AppendHistoryRestored(m_strFile, run.m_strId, {2}, nError));
    std::string strText = ReadText(m_strFile);
    const std::string strLine = "file /t/Trash f1 /x/f1 1 7 101 8589934592\n";
    const size_t nAt = strText.find(strLine);
    ASSERT_NE(nAt, std::string::npos);
    const std::string strFields = GetParam().fields;
    strText.replace(nAt, strLine.size(),
                    "file " + strFields + (std::count(strFields.begin(), strFields.end(), ' ') == 2 ? " 1 7 101 8589934592\n" : "\n"));
    ASSERT_TRUE(WriteText(m_strFile, strText));
    size_t nSkipped = 0;
    std::vector<CHistoryRun> runs = ReadHistory(m_strFile, &nSkipped);
    EXPECT_EQ(nSkipped, 1u);
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].m_files.size(), 2u);
    EXPECT_EQ(runs[0].m_files[0].m_strName, "f0");
    EXPECT_EQ(runs[0].m_files[1].m_strName, "f2");
    EXPECT_EQ(runs[0].m_restored, (std::vector<char>{0, 1}));
    // A restore of the first file marks the first file.
    ASSERT_TRUE(AppendHistoryRestored(m_strFile, run.m_strId, {0}, nError));
    runs = ReadHistory(m_strFile);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].m_restored, (std::vector<char>{1, 1}));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, HistoryBadLine,
    testing::Values(BadLineCase{"NameUp", "/t/Trash .. /x/f1"}, BadLineCase{"NameHere", "/t/Trash . /x/f1"},
                    BadLineCase{"NameEmpty", "/t/Trash  /x/f1 1 7 101 8589934592"}, BadLineCase{"NameWithUp", "/t/Trash ../../etc/x /x/f1"},
                    BadLineCase{"NameEncodedUp", "/t/Trash %2E%2E /x/f1"},
                    BadLineCase{"NameEncodedSlash", "/t/Trash a%2Fb /x/f1"},
                    BadLineCase{"NameWithSlash", "/t/Trash a/b /x/f1"},
                    BadLineCase{"TrashRelative", "t/Trash f1 /x/f1"}, BadLineCase{"PathRelative", "/t/Trash f1 x/f1"},
                    BadLineCase{"PathEndsUp", "/t/Trash f1 /x/.."}, BadLineCase{"PathEndsInSlash", "/t/Trash f1 /x/"},
                    BadLineCase{"BadEncoding", "/t/Trash f%zz /x/f1"},
                    BadLineCase{"NumberDamaged", "/t/Trash f1 /x/f1 1 7 1o1 8589934592"},
                    BadLineCase{"FieldMissing", "/t/Trash f1 /x/f1 1 7 101"}),
    [](const testing::TestParamInfo<BadLineCase>& i) { return std::string(i.param.name); });

// The file is read as a stream: lines that cross the reading's chunks come whole, and a line
// longer than anything the program writes is skipped alone without being kept.
TEST_F(HistoryFile, ReadAsAStream)
{
    CHistoryRun run = MakeRun("many", 3000); // far more than one chunk
    int nError = 0;
    ASSERT_TRUE(AppendHistoryRun(m_strFile, run, nError));
    {
        std::ofstream out(m_strFile, std::ios::binary | std::ios::app);
        out << "file " << std::string(3 << 20, 'x') << "\n";
    }
    CHistoryRun last = MakeRun("last", 2);
    ASSERT_TRUE(AppendHistoryRun(m_strFile, last, nError));
    size_t nSkipped = 0;
    const std::vector<CHistoryRun> runs = ReadHistory(m_strFile, &nSkipped);
    EXPECT_EQ(nSkipped, 1u);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].m_strSource, "last");
    ASSERT_EQ(runs[1].m_files.size(), 3000u);
    for (size_t i = 0; i < 3000; ++i) {
        EXPECT_EQ(runs[1].m_files[i].m_strName, "f" + std::to_string(i));
        EXPECT_EQ(runs[1].m_files[i].m_nInode, 100 + i);
    }
}

// The history is never written through a link at its name, nor read through one.
TEST_F(HistoryFile, LinkAtTheNameRefused)
{
    const std::string strTarget = m_dir.path().toStdString() + "/elsewhere";
    std::ofstream(strTarget) << "kept";
    ASSERT_EQ(::symlink(strTarget.c_str(), m_strFile.c_str()), 0);
    CHistoryRun run = MakeRun("x", 1);
    int nError = 0;
    EXPECT_FALSE(AppendHistoryRun(m_strFile, run, nError));
    EXPECT_EQ(nError, ELOOP);
    EXPECT_EQ(ReadText(strTarget), "kept");
    EXPECT_TRUE(ReadHistory(m_strFile).empty());
}
} // namespace
