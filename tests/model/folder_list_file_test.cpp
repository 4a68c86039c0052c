// Reading a list file and writing it back: a save in place that is killed leaves the old
// list in a recovery copy, from which the next reading restores it.
#include "model/folder_list_file.h"

#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
CFolderList MakeList(const std::string& strPrefix, int nCount)
{
    CFolderList list;
    for (int i = 0; i < nCount; ++i) {
        CFolderData record;
        record.SetPath(strPrefix + std::to_string(i));
        list.Add(std::move(record));
    }
    return list;
}
int64_t FileSize(const std::string& strPath)
{
    struct stat st;
    return ::stat(strPath.c_str(), &st) == 0 ? int64_t(st.st_size) : -1;
}
} // namespace

// The list has a second name, so every save writes it in place. A child saves two lists in
// turn and is killed while it writes, 100 times; after each kill the next reading gets
// one of the two lists whole, restoring it from the recovery copy where the kill cut a
// write off.
TEST(FolderListFile, AKilledSaveInPlaceIsRestoredAtTheNextReading)
{
    CTempTree tree;
    const std::string strList = tree.Path("list.kvl");
    const CFolderList a = MakeList("/srv/a/", 5000), b = MakeList("/srv/bbbbbbbb/", 5000);
    int nError = 0;
    ASSERT_EQ(SaveFileWhole(strList, "", false, nError), saveDone);
    CFileSpot spot;
    ASSERT_TRUE(spot.Resolve(strList, nError));
    ASSERT_EQ(a.StoreToFile(spot, true, nullptr, nullptr, nError), saveDone);
    const int64_t nSizeA = FileSize(strList);
    ASSERT_EQ(b.StoreToFile(spot, true, nullptr, nullptr, nError), saveDone);
    const int64_t nSizeB = FileSize(strList);
    ASSERT_EQ(::link(strList.c_str(), tree.Path("second-name.kvl").c_str()), 0);
    std::mt19937 random(std::random_device{}());
    int nRestored = 0;
    for (int nRound = 0; nRound < 100; ++nRound) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // The longer list first where the shorter one is there.
            for (int i = FileSize(strList) == nSizeA ? 0 : 1; i < 100000; ++i) {
                if ((i % 2 ? a : b).StoreToFile(spot, true, nullptr, nullptr, nError) != saveDone)
                    ::_exit(1);
            }
            ::_exit(0);
        }
        // Aimed at the write: the kill follows as soon as the file's size is neither list's,
        // which it is only while the longer list is being written over the shorter one.
        for (int i = 0; i < 2000000; ++i) {
            const int64_t nSize = FileSize(strList);
            if (nSize != nSizeA && nSize != nSizeB)
                break;
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child failed in round " << nRound;

        CFolderList list;
        CListFile file;
        LoadListResult r = LoadFolderListFile(strList, list, file, nError);
        if (r != loadDone) {
            ASSERT_TRUE(CanRestoreFolderListFile(file)) << "round " << nRound << ": damaged, and no copy";
            r = RestoreFolderListFile(file, list, nError);
            ++nRestored;
        }
        ASSERT_EQ(r, loadDone) << "round " << nRound;
        ASSERT_EQ(list.GetCount(), 5000) << "round " << nRound;
        EXPECT_FALSE(CanRestoreFolderListFile(file));
    }
    std::printf("rounds whose list had to be restored: %d of 100\n", nRestored);
    EXPECT_GT(nRestored, 0) << "no kill hit a write";
}
