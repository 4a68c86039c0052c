// Opening files without blocking, and replacing a file whole: through a temporary file
// beside it, in place where none can be made, never leaving a damaged file, also when
// the disk is full, a write fails partway or the saving process is killed.
#include "platform/safe_file.h"

#include "support/test_helpers.h"
#include "support/special_files.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <random>
#include <sched.h>
#include <set>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string ReadBytes(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& strPath, const std::string& data)
{
    std::ofstream(strPath, std::ios::binary | std::ios::trunc) << data;
}

std::set<std::string> Entries(const std::string& strFolder)
{
    std::set<std::string> names;
    if (DIR* d = ::opendir(strFolder.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.insert(e->d_name);
        }
        ::closedir(d);
    }
    return names;
}

struct stat StatOf(const std::string& strPath)
{
    struct stat st{};
    ::lstat(strPath.c_str(), &st);
    return st;
}

// Every case below carries its name first: the test's name and what a failure prints.
template <typename Case>
    requires requires(Case c) { c.pszName; }
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.pszName;
}
const auto CaseName = [](const auto& info) { return std::string(info.param.pszName); };

// --- Opening -----------------------------------------------------------------------

struct OpenCase
{
    const char* pszName;
    const char* pszPath; // made by the test; "fifo", "folder", "link-fifo", ... see below
    int nError;          // 0: opens
};

class SafeFileOpen : public testing::TestWithParam<OpenCase>
{
};

TEST_P(SafeFileOpen, OpensOnlyRegularFilesAndNeverWaits)
{
    const OpenCase& c = GetParam();
    CTempTree tree{{{"list.kvl", 5}, {"folder.kvl/"}}};
    const CTempFifo fifo(tree.Path("fifo.kvl"));
    ASSERT_TRUE(fifo.IsMade());
    ASSERT_EQ(::symlink("fifo.kvl", tree.Path("link-fifo.kvl").c_str()), 0);
    ASSERT_EQ(::symlink("list.kvl", tree.Path("link-list.kvl").c_str()), 0);
    const std::string strPath = c.pszPath[0] == '/' ? c.pszPath : tree.Path(c.pszPath);
    int nError = 0;
    const int fd = OpenRegularFile(strPath, nError);
    EXPECT_EQ(CanOpenRegularFile(strPath), c.nError == 0);
    if (c.nError) {
        EXPECT_EQ(fd, -1);
        EXPECT_EQ(nError, c.nError);
        return;
    }
    ASSERT_GE(fd, 0) << nError;
    char buf[16];
    EXPECT_EQ(::read(fd, buf, sizeof buf), 5);
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0); // reads wait as usual
    ::close(fd);
}

INSTANTIATE_TEST_SUITE_P(Cases, SafeFileOpen,
                         testing::Values(OpenCase{"regular", "list.kvl", 0},
                                         OpenCase{"link_to_regular", "link-list.kvl", 0},
                                         OpenCase{"fifo", "fifo.kvl", EINVAL},
                                         OpenCase{"link_to_fifo", "link-fifo.kvl", EINVAL},
                                         OpenCase{"folder", "folder.kvl", EINVAL},
                                         OpenCase{"device", "/dev/null", EINVAL},
                                         OpenCase{"missing", "none.kvl", ENOENT}),
                         CaseName);

// --- Saving ------------------------------------------------------------------------

const std::string g_old = "old list " + std::string(900, 'o');
const std::string g_new = "new list " + std::string(9000, 'n');

TEST(SafeFileSave, ReplacesThroughATemporaryFileKeepingOwnerModeAndLinks)
{
    CTempTree tree;
    const std::string strList = tree.Path("list.kvl");
    int nError = 0;
    // A new file is made with the usual mode.
    ASSERT_EQ(SaveFileWhole(strList, g_old, false, nError), saveDone) << nError;
    EXPECT_EQ(ReadBytes(strList), g_old);

    ASSERT_EQ(::chown(strList.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(strList.c_str(), 0640), 0);
    ASSERT_EQ(::symlink("list.kvl", tree.Path("link.kvl").c_str()), 0);
    const struct stat before = StatOf(strList);
    ASSERT_EQ(SaveFileWhole(tree.Path("link.kvl"), g_new, true, nError), saveDone) << nError;
    const struct stat after = StatOf(strList);
    EXPECT_EQ(ReadBytes(strList), g_new);
    EXPECT_NE(after.st_ino, before.st_ino); // a new file took the name
    EXPECT_EQ(after.st_uid, 65534u);
    EXPECT_EQ(after.st_gid, 65534u);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_TRUE(S_ISLNK(StatOf(tree.Path("link.kvl")).st_mode));
    EXPECT_EQ(Entries(tree.Root()), (std::set<std::string>{"link.kvl", "list.kvl"}));
}

struct RefusalCase
{
    const char* pszName;
    const char* pszTarget;
    bool bMustExist;
    int nError;
};

class SafeFileRefusal : public testing::TestWithParam<RefusalCase>
{
};

TEST_P(SafeFileRefusal, TouchesNothing)
{
    const RefusalCase& c = GetParam();
    CTempTree tree{{{"folder.kvl/"}}};
    const CTempFifo fifo(tree.Path("fifo.kvl"));
    const std::set<std::string> before = Entries(tree.Root());
    int nError = 0;
    EXPECT_EQ(SaveFileWhole(tree.Path(c.pszTarget), g_new, c.bMustExist, nError), saveNotOpened);
    EXPECT_EQ(nError, c.nError);
    EXPECT_EQ(Entries(tree.Root()), before);
    EXPECT_TRUE(S_ISFIFO(StatOf(tree.Path("fifo.kvl")).st_mode));
}

INSTANTIATE_TEST_SUITE_P(Cases, SafeFileRefusal,
                         testing::Values(RefusalCase{"fifo", "fifo.kvl", false, EINVAL},
                                         RefusalCase{"folder", "folder.kvl", false, EINVAL},
                                         RefusalCase{"missing_where_it_must_exist", "none.kvl", true, ENOENT},
                                         RefusalCase{"missing_folder", "none/x.kvl", false, ENOENT}),
                         CaseName);

// As the user nobody, for whom permissions count.
struct UnprivilegedCase
{
    const char* pszName;
    bool bFolderWritable; // the folder belongs to nobody; else to root, mode 0755
    uid_t nFileOwner;
    mode_t nFileMode;
    rlim_t nFileSizeLimit; // writes past it fail partway (RLIM_INFINITY: none)
    SaveResult result;
    int nError;
};

class SafeFileUnprivileged : public testing::TestWithParam<UnprivilegedCase>
{
};

TEST_P(SafeFileUnprivileged, WritesInPlaceWhereNeededAndPutsTheOldBytesBack)
{
    const UnprivilegedCase& c = GetParam();
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand files to nobody";
    CTempTree tree{{{"spare/"}}};
    const std::string strList = tree.Path("list.kvl");
    WriteBytes(strList, g_old);
    ASSERT_EQ(::chmod(tree.Root().c_str(), 0755), 0);
    ASSERT_EQ(::chown(tree.Root().c_str(), c.bFolderWritable ? 65534 : 0, 0), 0);
    ASSERT_EQ(::chown(strList.c_str(), c.nFileOwner, c.nFileOwner), 0);
    ASSERT_EQ(::chmod(strList.c_str(), c.nFileMode), 0);
    const struct stat before = StatOf(strList);
    const std::string strResult = RunUnprivileged(tree.Path("spare"), [&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{c.nFileSizeLimit, c.nFileSizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        int nError = 0;
        const SaveResult r = SaveFileWhole(strList, g_new, false, nError);
        return std::to_string(r) + " " + std::to_string(nError);
    });
    if (strResult == kNoUnprivilegedRun)
        GTEST_SKIP() << strResult;
    EXPECT_EQ(strResult, std::to_string(c.result) + " " + std::to_string(c.nError));
    const struct stat after = StatOf(strList);
    EXPECT_EQ(ReadBytes(strList), c.result == saveDone ? g_new : g_old);
    EXPECT_EQ(after.st_ino, before.st_ino); // written in place, or not at all
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(Entries(tree.Root()), (std::set<std::string>{"list.kvl", "spare"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SafeFileUnprivileged,
    testing::Values(UnprivilegedCase{"folder_not_writable", false, 65534, 0644, RLIM_INFINITY, saveDone, 0},
                    UnprivilegedCase{"folder_not_writable_write_fails_partway", false, 65534, 0644, 4096,
                                     saveFailed, EFBIG},
                    UnprivilegedCase{"owner_cannot_be_kept", true, 0, 0666, RLIM_INFINITY, saveDone, 0},
                    UnprivilegedCase{"file_not_writable", true, 65534, 0444, RLIM_INFINITY, saveNotOpened,
                                     EACCES}),
    CaseName);

// A tmpfs of 64 KiB holding the old list (5 pages) and a filler: the new list (8 pages)
// fits beside the old one, only in its place, or not at all.
struct FullDiskCase
{
    const char* pszName;
    int nFreePages;
    SaveResult result;
    bool bSameFile;
};

class SafeFileFullDisk : public testing::TestWithParam<FullDiskCase>
{
};

TEST_P(SafeFileFullDisk, SavesWhereTheRoomAllowsAndOtherwiseKeepsTheOldBytes)
{
    const FullDiskCase& c = GetParam();
    const std::string strOld(20000, 'o'), strNew(30000, 'n');
    CTempTree tree;
    const CSmallTmpfs fs(tree.Path("small"), 64);
    if (!fs.IsMounted())
        GTEST_SKIP() << "mounting a tmpfs is not allowed here";
    const std::string strList = tree.Path("small/list.kvl");
    WriteBytes(strList, strOld);
    ASSERT_TRUE(fs.FillUp(c.nFreePages));
    const struct stat before = StatOf(strList);
    int nError = 0;
    EXPECT_EQ(SaveFileWhole(strList, strNew, false, nError), c.result) << nError;
    if (c.result != saveDone)
        EXPECT_EQ(nError, ENOSPC);
    EXPECT_EQ(ReadBytes(strList), c.result == saveDone ? strNew : strOld);
    EXPECT_EQ(StatOf(strList).st_ino == before.st_ino, c.bSameFile);
    EXPECT_EQ(Entries(tree.Path("small")), (std::set<std::string>{"filler", "list.kvl"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, SafeFileFullDisk,
                         testing::Values(FullDiskCase{"room_for_both", 9, saveDone, false},
                                         FullDiskCase{"room_in_place_only", 4, saveDone, true},
                                         FullDiskCase{"no_room", 0, saveFailed, true}),
                         CaseName);

// The temporary file beside the list: unnamed where the file system can name it later
// through /proc, named from the start otherwise (here: a child without /proc). Either way
// a failure removes it, a leftover of a killed save is removed, and one that a running
// save holds (locked) is left alone.
struct BesideCase
{
    const char* pszName;
    bool bWithoutProc;
    rlim_t nFileSizeLimit;
    bool bLeftover;       // a temporary file of an earlier save is there
    bool bLeftoverLocked; // ... and its save still runs
    SaveResult result;
};

class SafeFileBeside : public testing::TestWithParam<BesideCase>
{
};

TEST_P(SafeFileBeside, RemovesItsOwnTemporaryFileAndLeftovers)
{
    const BesideCase& c = GetParam();
    CTempTree tree;
    const std::string strList = tree.Path("list.kvl"), strTemp = tree.Path(".list.kvl.kvsave");
    WriteBytes(strList, g_old);
    int fdLeftover = -1;
    if (c.bLeftover) {
        WriteBytes(strTemp, "half a list");
        fdLeftover = ::open(strTemp.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fdLeftover, 0);
        if (c.bLeftoverLocked)
            ASSERT_EQ(::flock(fdLeftover, LOCK_EX), 0);
    }
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (fdLeftover >= 0)
            ::close(fdLeftover);
        if (c.bWithoutProc &&
            (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
             ::umount2("/proc", MNT_DETACH) != 0))
            ::_exit(100);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{c.nFileSizeLimit, c.nFileSizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        int nError = 0;
        ::_exit(SaveFileWhole(strList, g_new, true, nError));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (fdLeftover >= 0)
        ::close(fdLeftover);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 100)
        GTEST_SKIP() << "no mount namespace without /proc here";
    EXPECT_EQ(WEXITSTATUS(status), c.result);
    EXPECT_EQ(ReadBytes(strList), c.result == saveDone ? g_new : g_old);
    std::set<std::string> expected{"list.kvl"};
    if (c.bLeftoverLocked)
        expected.insert(".list.kvl.kvsave");
    EXPECT_EQ(Entries(tree.Root()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SafeFileBeside,
    testing::Values(BesideCase{"unnamed", false, RLIM_INFINITY, false, false, saveDone},
                    BesideCase{"unnamed_write_fails_partway", false, 4096, false, false, saveFailed},
                    BesideCase{"unnamed_leftover", false, RLIM_INFINITY, true, false, saveDone},
                    BesideCase{"named", true, RLIM_INFINITY, false, false, saveDone},
                    BesideCase{"named_write_fails_partway", true, 4096, false, false, saveFailed},
                    BesideCase{"named_leftover", true, RLIM_INFINITY, true, false, saveDone},
                    BesideCase{"named_while_another_save_runs", true, RLIM_INFINITY, true, true, saveFailed}),
    CaseName);

// Another user's link is never a way to write elsewhere: not where it stands in the path,
// and not where it took the place of a file after the file's place was resolved.
struct ForeignLinkCase
{
    const char* pszName;
    bool bSwappedInLater; // else: there already when the path is resolved
    bool bExpectStamp;    // the save names the file that was read
    SaveResult result;
    int nError;
};

class SafeFileForeignLink : public testing::TestWithParam<ForeignLinkCase>
{
};

TEST_P(SafeFileForeignLink, LeavesTheLinksTargetAlone)
{
    const ForeignLinkCase& c = GetParam();
    CTempTree tree{{{"shared/"}}};
    const std::string strTarget = tree.Path("root-only"), strList = tree.Path("shared/list.kvl");
    WriteBytes(strTarget, "secret");
    ASSERT_EQ(::chmod(strTarget.c_str(), 0600), 0);
    WriteBytes(strList, g_old);
    if (!MakeForeignLink(strTarget, tree.Path("shared/link")))
        GTEST_SKIP() << "needs root to plant another user's link";
    int nError = 0;
    CFileSpot spot;
    CFileStamp stamp;
    if (c.bSwappedInLater) {
        ASSERT_TRUE(spot.Resolve(strList, nError)) << nError;
        const int fd = OpenRegularFileAt(spot, stamp, nError);
        ASSERT_GE(fd, 0) << nError;
        ::close(fd);
    }
    ASSERT_EQ(::rename(tree.Path("shared/link").c_str(), strList.c_str()), 0);
    const SaveResult r = c.bSwappedInLater
        ? SaveFileWhole(spot, g_new, true, c.bExpectStamp ? &stamp : nullptr, nullptr, nError)
        : SaveFileWhole(strList, g_new, true, nError);
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(nError, c.nError);
    EXPECT_EQ(ReadBytes(strTarget), "secret");
    EXPECT_TRUE(S_ISLNK(StatOf(strList).st_mode));
    EXPECT_EQ(Entries(tree.Path("shared")), std::set<std::string>{"list.kvl"});
}

INSTANTIATE_TEST_SUITE_P(Cases, SafeFileForeignLink,
                         testing::Values(ForeignLinkCase{"in_the_path", false, false, saveNotOpened, EPERM},
                                         ForeignLinkCase{"swapped_in_for_the_file_read", true, true, saveChanged, EAGAIN},
                                         ForeignLinkCase{"swapped_in_unchecked", true, false, saveNotOpened, EINVAL}),
                         CaseName);

// The name is checked and replaced in one step: a child swaps another file in and out of the
// name as fast as it can while saves that expect the first file run; every save either
// replaced the file it expected or wrote nothing, and the other file is never written.
TEST(SafeFileSave, ReplacesOnlyTheFileThatWasRead)
{
    CTempTree tree;
    const std::string strList = tree.Path("list.kvl"), strOther = tree.Path("other");
    WriteBytes(strList, g_old);
    WriteBytes(strOther, "other");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        for (int i = 0; i < 5000000; ++i)
            ::renameat2(AT_FDCWD, strList.c_str(), AT_FDCWD, strOther.c_str(), RENAME_EXCHANGE);
        ::_exit(0);
    }
    int nDone = 0, nChanged = 0;
    for (int i = 0; i < 300; ++i) {
        int nError = 0;
        CFileSpot spot;
        CFileStamp stamp;
        ASSERT_TRUE(spot.Resolve(strList, nError));
        const int fd = OpenRegularFileAt(spot, stamp, nError);
        if (fd < 0)
            continue; // the name was empty for a moment
        std::string read(size_t(stamp.m_nSize), '\0');
        ASSERT_EQ(::read(fd, read.data(), read.size()), ssize_t(read.size()));
        ::close(fd);
        if (read == "other")
            continue;
        const SaveResult r = SaveFileWhole(spot, g_old, true, &stamp, nullptr, nError);
        ASSERT_TRUE(r == saveDone || r == saveChanged) << r << " " << nError;
        (r == saveDone ? nDone : nChanged)++;
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    std::printf("saves done: %d, refused as changed: %d\n", nDone, nChanged);
    const std::string a = ReadBytes(strList), b = ReadBytes(strOther);
    EXPECT_TRUE((a == g_old && b == "other") || (a == "other" && b == g_old)) << a.size() << " " << b.size();
}

// A child saves two lists in turn, again and again, and is killed at a random moment, 100
// times: the file is always one of the two lists whole. A kill between naming the
// temporary file and the rename leaves it behind; the next save removes it.
TEST(SafeFileSave, AKilledSaveLeavesTheOldOrTheNewFileWhole)
{
    CTempTree tree;
    const std::string strList = tree.Path("list.kvl");
    const std::string a(50000, 'a'), b = std::string(70000, 'b') + "end";
    WriteBytes(strList, a);
    std::mt19937 random(std::random_device{}());
    int nLeftovers = 0;
    for (int nRound = 0; nRound < 100; ++nRound) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int i = 0;; ++i) {
                int nError = 0;
                if (SaveFileWhole(strList, i % 2 ? a : b, true, nError) != saveDone)
                    ::_exit(1);
            }
        }
        ::usleep(useconds_t(random() % 20000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child failed in round " << nRound;
        const std::string now = ReadBytes(strList);
        ASSERT_TRUE(now == a || now == b) << "round " << nRound << ": " << now.size() << " bytes";
        const std::set<std::string> names = Entries(tree.Root());
        ASSERT_TRUE(names == std::set<std::string>{"list.kvl"} ||
                    names == (std::set<std::string>{".list.kvl.kvsave", "list.kvl"}));
        nLeftovers += int(names.size()) - 1;
    }
    std::printf("rounds that left the temporary name behind: %d of 100\n", nLeftovers);
    int nError = 0;
    EXPECT_EQ(SaveFileWhole(strList, a, true, nError), saveDone);
    EXPECT_EQ(Entries(tree.Root()), std::set<std::string>{"list.kvl"});
}
} // namespace
