// Reading a list file and writing it back: a save in place that is killed leaves the old
// list in a recovery copy, from which the next reading makes the file exactly the old or the
// new list; a list another user could replace is refused where the rule asks for it.
#include "model/folder_list_file.h"

#include "platform/program_folder.h"
#include "support/temp_tree.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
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
        const LoadListResult r = LoadFolderListFile(strList, list, file, nError);
        nRestored += file.m_nRecovery == recoveryRestored;
        ASSERT_EQ(r, loadDone) << "round " << nRound;
        ASSERT_EQ(list.GetCount(), 5000) << "round " << nRound;
        CFolderList again;
        ASSERT_EQ(LoadFolderListFile(file, again, nError), loadDone);
        EXPECT_EQ(file.m_nRecovery, recoveryNone) << "round " << nRound << ": the copy stayed";
    }
    std::printf("rounds whose list had to be restored: %d of 100\n", nRestored);
    EXPECT_GT(nRestored, 0) << "no kill hit a write";
}

namespace
{
std::string FormatPath(char cName, int i)
{
    char path[32];
    std::snprintf(path, sizeof path, "/srv/%c/%05d", cName, i);
    return path;
}
// A list of nCount records whose paths all have the same length, so that a mix of two such
// lists still parses.
CFolderList SameShapeList(char cName, int nCount)
{
    CFolderList list;
    for (int i = 0; i < nCount; ++i) {
        CFolderData record;
        record.SetPath(FormatPath(cName, i));
        list.Add(std::move(record));
    }
    return list;
}
// The bytes a list is saved as.
std::string Bytes(const CTempTree& tree, const CFolderList& list)
{
    const std::string strPath = tree.Path("bytes.kvl");
    int nError = 0;
    CFileSpot spot;
    EXPECT_TRUE(spot.Resolve(strPath, nError));
    EXPECT_EQ(list.StoreToFile(spot, false, nullptr, nullptr, nError), saveDone);
    return ReadText(strPath);
}
// The list file with a second name, so that every save of it is written in place.
std::string LinkedList(const CTempTree& tree, const CFolderList& list)
{
    const std::string strList = tree.Path("list.kvl"), strSecond = tree.Path("second-name.kvl");
    ::unlink(strList.c_str());
    ::unlink(strSecond.c_str());
    int nError = 0;
    CFileSpot spot;
    EXPECT_TRUE(spot.Resolve(strList, nError));
    EXPECT_EQ(list.StoreToFile(spot, false, nullptr, nullptr, nError), saveDone);
    EXPECT_EQ(::link(strList.c_str(), strSecond.c_str()), 0);
    return strList;
}
// A save in place of list over the file, cut off after nCut bytes as a kill would.
void CutSave(const std::string& strList, const CFolderList& list, int64_t nCut)
{
    int nError = 0;
    CFileSpot spot;
    ASSERT_TRUE(spot.Resolve(strList, nError));
    CutNextWriteInPlace(nCut);
    ASSERT_EQ(list.StoreToFile(spot, true, nullptr, nullptr, nError), saveFailed);
}
} // namespace

// A save in place cut at any byte reads back as exactly the old list or exactly the new one,
// never a mix that happens to parse: the copy records what the save writes, and the file is
// judged by that, not by whether it reads whole.
TEST(FolderListFile, ACutSaveInPlaceReadsBackAsTheOldOrTheNewList)
{
    CTempTree tree;
    struct
    {
        int nOld, nNew;
    } const sizes[] = {{40, 40}, {20, 60}, {60, 20}, {1, 2000}};
    for (const auto& size : sizes) {
        const CFolderList before = SameShapeList('a', size.nOld), after = SameShapeList('b', size.nNew);
        const std::string strOld = Bytes(tree, before), strNew = Bytes(tree, after);
        const int64_t nOne = int64_t(Bytes(tree, SameShapeList('c', 2)).size() - Bytes(tree, SameShapeList('c', 1)).size());
        const int64_t nHead = int64_t(Bytes(tree, SameShapeList('c', 1)).size()) - nOne;
        const int64_t nNew = int64_t(strNew.size()), nOldSize = int64_t(strOld.size());
        // The start, inside a record, at a record boundary, the last byte, the whole new
        // content not yet cut to its length, and past the old length.
        std::vector<int64_t> cuts = {0, nHead + nOne / 2, nHead + nOne, nNew - 1, nNew, nNew + 1};
        if (nNew > nOldSize)
            cuts.push_back(nOldSize + 3);
        for (const int64_t nCut : cuts) {
            SCOPED_TRACE(testing::Message() << size.nOld << " -> " << size.nNew << " records, cut at " << nCut);
            const std::string strList = LinkedList(tree, before);
            CutSave(strList, after, nCut);
            CFolderList list;
            CListFile file;
            int nError = 0;
            ASSERT_EQ(LoadFolderListFile(strList, list, file, nError), loadDone);
            const std::string strRead = ReadText(strList);
            // What the cut left: the new bytes written so far over the old ones. Only where
            // that is the new content whole did the save end; everything else is undone.
            const size_t nWritten = size_t(std::min(nCut, nNew));
            const std::string strCut =
                strNew.substr(0, nWritten) + (nWritten < strOld.size() ? strOld.substr(nWritten) : std::string());
            const bool bEnded = strCut == strNew;
            EXPECT_EQ(std::string(strRead == strNew ? "new" : strRead == strOld ? "old" : "a mix"),
                      std::string(bEnded ? "new" : "old"));
            EXPECT_EQ(file.m_nRecovery, bEnded ? recoveryEnded : recoveryRestored);
            EXPECT_EQ(list.GetCount(), bEnded ? size.nNew : size.nOld);
            CFolderList again;
            ASSERT_EQ(LoadFolderListFile(file, again, nError), loadDone);
            EXPECT_EQ(file.m_nRecovery, recoveryNone) << "the copy stayed";
        }
    }
}

// A copy names the file it belongs to: one left under an identity that another file now has
// (ext4 hands a freed inode number out again at once), or one that is not the running
// user's, is never written into that file; it is left alone and said.
TEST(FolderListFile, ARecoveryCopyIsRestoredOnlyIntoItsOwnFile)
{
    CTempTree tree;
    const CFolderList before = SameShapeList('a', 50), after = SameShapeList('b', 50);
    const std::string strList = LinkedList(tree, before);
    CutSave(strList, after, 100);
    struct stat stList {};
    ASSERT_EQ(::stat(strList.c_str(), &stList), 0);
    const std::string strCopy = GetDataFolder() + "kv-recover-" + std::to_string(uint64_t(stList.st_dev)) + "-" +
                                std::to_string(uint64_t(stList.st_ino));
    ASSERT_EQ(::access(strCopy.c_str(), F_OK), 0) << "the cut save kept no copy";

    // Another list, given this copy as if it held the freed inode number.
    const std::string strOther = tree.Path("other.kvl");
    ASSERT_TRUE(WriteText(strOther, Bytes(tree, SameShapeList('o', 50))));
    struct stat stOther {};
    ASSERT_EQ(::stat(strOther.c_str(), &stOther), 0);
    const std::string strOtherCopy = GetDataFolder() + "kv-recover-" + std::to_string(uint64_t(stOther.st_dev)) + "-" +
                                     std::to_string(uint64_t(stOther.st_ino));
    ASSERT_EQ(::link(strCopy.c_str(), strOtherCopy.c_str()), 0);
    const std::string strOtherBytes = ReadText(strOther);
    CFolderList list;
    CListFile file;
    int nError = 0;
    EXPECT_EQ(LoadFolderListFile(strOther, list, file, nError), loadDone);
    EXPECT_EQ(file.m_nRecovery, recoveryForeign);
    EXPECT_EQ(ReadText(strOther), strOtherBytes);
    EXPECT_EQ(::access(strOtherCopy.c_str(), F_OK), 0) << "a copy that does not match is left alone";
    ::unlink(strOtherCopy.c_str());

    // The list's own copy, but planted by another user: not ours either.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(strCopy.c_str(), 65534, 65534), 0);
        CFolderList planted;
        EXPECT_EQ(LoadFolderListFile(strList, planted, file, nError), loadDone);
        EXPECT_EQ(file.m_nRecovery, recoveryForeign);
        ASSERT_EQ(::chown(strCopy.c_str(), 0, 0), 0);
    }
    // Its own file gets it back.
    CFolderList own;
    EXPECT_EQ(LoadFolderListFile(strList, own, file, nError), loadDone);
    EXPECT_EQ(file.m_nRecovery, recoveryRestored);
    EXPECT_EQ(ReadText(strList), Bytes(tree, before));
}

// A list that another user could replace (its owner, its mode, a folder above it that
// another user can write, the sticky rule as the kernel applies it) is read by a window,
// which is told why, and refused unread where the rule asks for the running user's own.
TEST(FolderListFile, AListAnotherUserCouldReplaceIsRefusedUnread)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give files to another user";
    struct
    {
        const char* pszCase;
        mode_t nFolderMode;
        uid_t nFolderOwner;
        mode_t nFileMode;
        uid_t nFileOwner;
        COwnerFault::Kind nFault;
    } const cases[] = {
        {"own file in own folder", 0755, 0, 0644, 0, COwnerFault::none},
        {"file of another user", 0755, 0, 0644, 65534, COwnerFault::notOwned},
        {"file writable by group", 0755, 0, 0664, 0, COwnerFault::writable},
        {"file writable by others", 0755, 0, 0646, 0, COwnerFault::writable},
        {"folder of another user", 0755, 65534, 0644, 0, COwnerFault::folderNotOwned},
        {"folder writable by others", 0777, 0, 0644, 0, COwnerFault::folderWritable},
        {"folder writable by group", 0775, 0, 0644, 0, COwnerFault::folderWritable},
        {"sticky folder, own file", 01777, 0, 0644, 0, COwnerFault::none},
        {"sticky folder, another user's file", 01777, 0, 0644, 65534, COwnerFault::notOwned},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        CTempTree tree;
        const std::string strFolder = tree.Path("lists"), strList = strFolder + "/event.kvl";
        ASSERT_EQ(::mkdir(strFolder.c_str(), 0755), 0);
        ASSERT_TRUE(WriteText(strList, Bytes(tree, SameShapeList('a', 3))));
        ASSERT_EQ(::chmod(strList.c_str(), c.nFileMode), 0);
        ASSERT_EQ(::chown(strList.c_str(), c.nFileOwner, gid_t(-1)), 0);
        ASSERT_EQ(::chmod(strFolder.c_str(), c.nFolderMode), 0);
        ASSERT_EQ(::chown(strFolder.c_str(), c.nFolderOwner, gid_t(-1)), 0);

        CFolderList refused, read;
        CListFile file;
        int nError = 0;
        EXPECT_EQ(LoadFolderListFile(strList, refused, file, nError, ownerOwnOnly),
                  c.nFault == COwnerFault::none ? loadDone : loadNotOwn);
        EXPECT_EQ(refused.GetCount(), c.nFault == COwnerFault::none ? 3 : 0) << "read before it was refused";
        EXPECT_EQ(file.m_ownerFault.m_nKind, c.nFault);
        EXPECT_EQ(LoadFolderListFile(strList, read, file, nError), loadDone);
        EXPECT_EQ(read.GetCount(), 3);
        EXPECT_EQ(file.m_ownerFault.m_nKind, c.nFault);
        ASSERT_EQ(::chmod(strFolder.c_str(), 0755), 0);
    }
}
