#include "engine/scan_folder.h"

#include "model/folder_data.h"
#include "platform/test_helpers.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace
{
class ScanFolderTest : public ::testing::Test
{
protected:
    CTempTree m_tree{{{"dir/a.tmp", 1000}, {"dir/b.log", 2000}, {"dir/c", 3000},
                      {"dir/sub/inner.tmp", 5}, {"dir/sub/deeper/"}}};

    ScanState StateFor(const std::function<void(CFolderData&)>& setup = {}) const
    {
        CFolderData record(CKVDateTime{});
        record.SetPath(m_tree.Path("dir"));
        if (setup)
            setup(record);
        ScanState state;
        state.SetFolder(record);
        return state;
    }

    void ExpectSubfoldersUntouched() const
    {
        EXPECT_TRUE(m_tree.Exists("dir/sub/inner.tmp"));
        EXPECT_TRUE(m_tree.Exists("dir/sub/deeper"));
    }
};

std::string Totals(const ScanState& s)
{
    return std::to_string(s.m_nFoundFiles) + " " + std::to_string(s.m_nFoundBytes) + " " +
           std::to_string(s.m_nRemovedFiles) + " " + std::to_string(s.m_nRemovedBytes);
}

TEST_F(ScanFolderTest, CleanRemovesTheFilesOfTheFolderOnly)
{
    ScanState state = StateFor();
    EXPECT_EQ(ScanFolder(state, true, false), 1);
    EXPECT_EQ(Totals(state), "3 6000 3 6000");
    EXPECT_EQ(state.m_strResult, "OK");
    EXPECT_FALSE(m_tree.Exists("dir/a.tmp"));
    EXPECT_FALSE(m_tree.Exists("dir/c"));
    ExpectSubfoldersUntouched();
}

TEST_F(ScanFolderTest, AnalyzeCountsAndDeletesNothing)
{
    ScanState state = StateFor();
    EXPECT_EQ(ScanFolder(state, false, false), 1);
    EXPECT_EQ(Totals(state), "3 6000 0 0");
    EXPECT_TRUE(m_tree.Exists("dir/a.tmp"));
    // Totals grow over the folders of a run.
    EXPECT_EQ(ScanFolder(state, false, false), 1);
    EXPECT_EQ(Totals(state), "6 12000 0 0");
}

TEST_F(ScanFolderTest, RecordOptionsChooseTheFiles)
{
    // Exclusions: the custom list and files without an extension stay.
    ScanState state = StateFor([](CFolderData& r) {
        r.m_bExcludeCustom = 1;
        r.SetExcludeList("log");
        r.m_bExcludeNoExt = 1;
    });
    EXPECT_EQ(state.m_nCleanMode, 1);
    EXPECT_EQ(state.m_bNoExtSwitch, 1);
    EXPECT_EQ(ScanFolder(state, true, false), 1);
    EXPECT_EQ(Totals(state), "1 1000 1 1000");
    EXPECT_FALSE(m_tree.Exists("dir/a.tmp"));
    EXPECT_TRUE(m_tree.Exists("dir/b.log"));
    EXPECT_TRUE(m_tree.Exists("dir/c"));
}

TEST_F(ScanFolderTest, RecycleMovesTheFilesIntoTheTrash)
{
    CTempTrashHome home;
    ScanState state = StateFor();
    EXPECT_EQ(ScanFolder(state, true, true), 1);
    EXPECT_EQ(Totals(state), "3 6000 3 6000");
    EXPECT_EQ(QFile(QString::fromStdString(home.TrashFiles() + "b.log")).size(), 2000);
    ExpectSubfoldersUntouched();
}

TEST_F(ScanFolderTest, MissingFolderIsNotListed)
{
    ScanState state = StateFor();
    state.m_strFolder = m_tree.Path("gone");
    EXPECT_EQ(ScanFolder(state, true, false), 0);
    EXPECT_EQ(state.m_nError, ENOENT);
    EXPECT_EQ(Totals(state), "0 0 0 0");
}

TEST_F(ScanFolderTest, FolderWithoutFilesIsDoneWithOk)
{
    ScanState state = StateFor();
    state.m_strFolder = m_tree.Path("dir/sub/deeper");
    EXPECT_EQ(ScanFolder(state, true, false), 1);
    EXPECT_EQ(state.m_strResult, "OK");
    EXPECT_EQ(Totals(state), "0 0 0 0");
}

TEST_F(ScanFolderTest, FileThatIsNotRemovedChangesTheResult)
{
    const std::string strResult = RunUnprivileged(m_tree.Root(), [&] {
        ::chmod(m_tree.Path("dir").c_str(), 0555);
        ScanState state = StateFor();
        const int nListed = ScanFolder(state, true, false);
        return std::to_string(nListed) + " " + Totals(state) + " " + state.m_strResult;
    });
    if (strResult == kNoUnprivilegedRun)
        GTEST_SKIP() << "root's rights cannot be dropped here, and root may read and delete anything";
    EXPECT_EQ(strResult, "1 3 6000 0 0 Not all files were removed.");
    EXPECT_TRUE(m_tree.Exists("dir/a.tmp"));
}
} // namespace
