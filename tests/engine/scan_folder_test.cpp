#include "engine/scan_folder.h"

#include "model/folder_data.h"
#include "platform/trash_recorder.h"
#include "support/test_helpers.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <cstdio>
#include <fcntl.h>
#include <set>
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
    const CUndeletable a(m_tree.Path("dir/a.tmp")), b(m_tree.Path("dir/b.log")), c(m_tree.Path("dir/c"));
    if (!a.IsDone() || !b.IsDone() || !c.IsDone())
        GTEST_SKIP() << "this file system lets root delete any file (no immutable flag)";
    ScanState state = StateFor();
    EXPECT_EQ(ScanFolder(state, true, false), 1);
    EXPECT_EQ(Totals(state) + " " + state.m_strResult, "3 6000 0 0 Not all files were removed.");
    EXPECT_TRUE(m_tree.Exists("dir/a.tmp"));
}
} // namespace

namespace
{
// Only regular files and links are ever taken: a FIFO, a socket or a device node with a
// taken name belongs to a running program or the system.
TEST(ScanFolderSpecialFiles, AreNeitherCountedNorRemoved)
{
    CTempTree tree{{{"dir/a.tmp", 10}}};
    std::vector<std::string> made;
    for (const auto& [kind, name] : {std::pair{SpecialFile::fifo, "fifo.tmp"},
                                     std::pair{SpecialFile::socket, "sock.tmp"},
                                     std::pair{SpecialFile::device, "dev.tmp"}})
        if (MakeSpecialFile(tree.Path(std::string("dir/") + name), kind))
            made.push_back(name);
    ASSERT_GE(made.size(), 2u);
    CFolderData record(CKVDateTime{});
    record.SetPath(tree.Path("dir"));
    ScanState state;
    state.SetFolder(record);
    EXPECT_EQ(ScanFolder(state, true, false), 1);
    EXPECT_EQ(Totals(state), "1 10 1 10");
    EXPECT_EQ(state.m_strResult, "OK");
    for (const std::string& name : made)
        EXPECT_TRUE(tree.Exists("dir/" + name)) << name;
}

// Without the search right the files can be listed but not reached: they are found and
// not removed, never taken for files that went away.
TEST(ScanFolderUnreachableFiles, AreFoundAndNotRemoved)
{
    CTempTree tree{{{"dir/a.tmp", 10}, {"dir/b.tmp", 20}}};
    const std::string strResult = RunUnprivileged(tree.Root(), [&] {
        ::chmod(tree.Path("dir").c_str(), 0644);
        CFolderData record(CKVDateTime{});
        record.SetPath(tree.Path("dir"));
        ScanState state;
        state.SetFolder(record);
        const int nListed = ScanFolder(state, true, false);
        return std::to_string(nListed) + " " + std::to_string(state.m_nFoundFiles) + " " +
               std::to_string(state.m_nRemovedFiles) + " " + state.m_strResult;
    });
    ::chmod(tree.Path("dir").c_str(), 0755);
    if (strResult == kNoUnprivilegedRun)
        GTEST_SKIP() << "root's rights cannot be dropped here, and root may read and delete anything";
    EXPECT_EQ(strResult, "1 2 0 Not all files were removed.");
    EXPECT_TRUE(tree.Exists("dir/a.tmp"));
}

TEST(ScanFolderPath, WithANulByteIsNotListed)
{
    CTempTree tree{{{"srv/a/"}, {"etc/x.tmp", 1}}};
    CFolderData record(CKVDateTime{});
    record.SetPath(tree.Path("srv/a") + std::string(1, '\0') + "/../../etc");
    ScanState state;
    state.SetFolder(record);
    EXPECT_EQ(ScanFolder(state, true, false), 0);
    EXPECT_TRUE(tree.Exists("etc/x.tmp"));
}

// A registered folder that is gone, with another user's link put in its place (or in
// place of a folder above it), never leads the clean into the folder the link names.
TEST(ScanFolderPath, LinkOfAnotherUserIsNotFollowed)
{
    CTempTree tree{{{"victim/dir/keep.tmp", 5}, {"home/"}}};
    if (!MakeForeignLink(tree.Path("victim"), tree.Path("home/cache")))
        GTEST_SKIP() << "links cannot be given to another user here (not root)";
    CFolderData record(CKVDateTime{});
    record.SetPath(tree.Path("home/cache/dir"));
    ScanState state;
    state.SetFolder(record);
    EXPECT_EQ(ScanFolder(state, true, false), 0);
    EXPECT_EQ(state.m_nError, EPERM);
    EXPECT_TRUE(tree.Exists("victim/dir/keep.tmp"));
}

// The same with the link swapped in and out of place while cleans run.
TEST(ScanFolderPath, LinkSwappedInDuringCleansIsNeverFollowed)
{
    constexpr int kFiles = 20;
    CTempTree tree{{{"reg/dir/"}, {"victim/dir/"}}};
    for (int i = 0; i < kFiles; ++i)
        tree.Add({"victim/dir/v" + std::to_string(i) + ".tmp", 1});
    if (!MakeForeignLink(tree.Path("victim"), tree.Path("bad")))
        GTEST_SKIP() << "links cannot be given to another user here (not root)";
    const std::string strReg = tree.Path("reg");
    const std::string strBad = tree.Path("bad");
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Bounded: the parent ends it sooner.
        for (int i = 0; i < 2000000; ++i)
            ::renameat2(AT_FDCWD, strReg.c_str(), AT_FDCWD, strBad.c_str(), RENAME_EXCHANGE);
        ::_exit(0);
    }
    CFolderData record(CKVDateTime{});
    record.SetPath(tree.Path("reg/dir"));
    int nRefused = 0;
    for (int nRun = 0; nRun < 2000; ++nRun) {
        ScanState state;
        state.SetFolder(record);
        nRefused += ScanFolder(state, true, false) == 0 ? 1 : 0;
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    int nLeft = 0;
    for (int i = 0; i < kFiles; ++i)
        nLeft += tree.Exists("victim/dir/v" + std::to_string(i) + ".tmp") ? 1 : 0;
    EXPECT_EQ(nLeft, kFiles) << nRefused << " runs were refused";
}
} // namespace

namespace
{
// A folder big enough that a clean for good deletes on two threads: the totals stay
// exact, only the taken files go, and the files the age guard keeps (or a file out of
// reach) are counted by whichever thread met them. Into the trash, every taken file
// reaches the trash and the run's record.
TEST(ScanFolderWorker, ManyFilesKeepExactTotals)
{
    CTempTree tree{{{"dir/"}}};
    constexpr int kFiles = 3000;
    int64_t nTakenBytes = 0;
    std::set<std::string> taken;
    for (int i = 0; i < kFiles; ++i) {
        const bool bTaken = i % 3 != 0;
        tree.Add({"dir/f" + std::to_string(i) + (bTaken ? ".tmp" : ".keep"), i % 7});
        nTakenBytes += bTaken ? i % 7 : 0;
        if (bTaken)
            taken.insert("f" + std::to_string(i) + ".tmp");
    }
    CFolderData record(CKVDateTime{});
    record.SetPath(tree.Path("dir"));
    record.m_bIncludeOnly = 1;
    record.SetIncludeList("tmp");
    struct Mode
    {
        const char* name;
        bool bClean;
        bool bRecycle;
    };
    for (const Mode m : {Mode{"analyze", false, false}, Mode{"into the trash", true, true},
                         Mode{"for good", true, false}}) {
        if (m.bClean && !m.bRecycle) {
            for (const std::string& strName : taken) // back from the trash pass
                tree.Add({"dir/" + strName, std::stoi(strName.substr(1)) % 7});
        }
        CTempTrashHome home;
        CTrashRecorder recorder;
        ScanState state;
        state.SetFolder(record);
        EXPECT_EQ(ScanFolder(state, m.bClean, m.bRecycle), 1) << m.name;
        const std::string strRemoved = m.bClean ? "2000 " + std::to_string(nTakenBytes) : "0 0";
        EXPECT_EQ(Totals(state), "2000 " + std::to_string(nTakenBytes) + " " + strRemoved) << m.name;
        EXPECT_EQ(state.m_strResult, kResultOk) << m.name;
        std::set<std::string> trashed, recorded;
        for (const std::string& strName : taken) {
            if (QFile::exists(QString::fromStdString(home.TrashFiles() + strName)))
                trashed.insert(strName);
        }
        for (const CTrashedFile& f : recorder.Files())
            recorded.insert(f.m_strPath.substr(f.m_strPath.rfind('/') + 1));
        EXPECT_EQ(trashed.size(), m.bRecycle ? taken.size() : 0u) << m.name;
        EXPECT_EQ(recorder.Files().size(), m.bRecycle ? taken.size() : 0u) << m.name;
        EXPECT_TRUE(recorded == (m.bRecycle ? taken : std::set<std::string>{})) << m.name;
    }
    EXPECT_TRUE(tree.Exists("dir/f0.keep"));
    EXPECT_FALSE(tree.Exists("dir/f1.tmp"));

    // Again with 1,500 files the guard keeps among 3,000 taken ones. Every file's status
    // changed just now, so the guard's hour ends an hour from now, and the files it keeps
    // are the ones modified later than that.
    const int64_t nNow = ::time(nullptr);
    const struct timespec later[2] = {{nNow + 36000, 0}, {nNow + 36000, 0}};
    for (int i = 0; i < kFiles; ++i) {
        tree.Add({"dir/g" + std::to_string(i) + ".tmp", 1});
        if (i % 2 == 0)
            ASSERT_EQ(::utimensat(AT_FDCWD, tree.Path("dir/g" + std::to_string(i) + ".tmp").c_str(), later, 0), 0);
    }
    ScanState state;
    state.SetFolder(record);
    state.m_guard = CAgeGuard(1, (nNow + 7200) * 1000000000);
    EXPECT_EQ(ScanFolder(state, true, false), 1);
    EXPECT_EQ(Totals(state), "1500 1500 1500 1500");
    EXPECT_EQ(state.m_nKeptFiles, kFiles / 2);
    EXPECT_TRUE(tree.Exists("dir/g0.tmp"));
    EXPECT_FALSE(tree.Exists("dir/g1.tmp"));
}

} // namespace
