#include "platform/file_delete.h"

#include "platform/trash_cache.h"
#include "platform/trash_volume.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <regex>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>

namespace
{
int OpenDir(const std::string& strPath) { return ::open(strPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

TEST(FileDelete, ForGoodRemovesTheEntryOfTheOpenFolder)
{
    CTempTree tree{{{"dir/f.tmp", 10}, {"target.txt", 4}}};
    ASSERT_EQ(::symlink("../target.txt", tree.Path("dir/l.tmp").c_str()), 0);
    const int fd = OpenDir(tree.Path("dir"));
    ASSERT_GE(fd, 0);
    int nError = 0;
    EXPECT_TRUE(RemoveFileAt(fd, "f.tmp", tree.Path("dir/f.tmp"), false, nError));
    EXPECT_TRUE(RemoveFileAt(fd, "l.tmp", tree.Path("dir/l.tmp"), false, nError));
    EXPECT_FALSE(RemoveFileAt(fd, "f.tmp", tree.Path("dir/f.tmp"), false, nError));
    EXPECT_EQ(nError, ENOENT);
    ::close(fd);
    EXPECT_FALSE(tree.Exists("dir/f.tmp"));
    EXPECT_FALSE(tree.Exists("dir/l.tmp"));
    EXPECT_TRUE(tree.Exists("target.txt")); // a link goes, never its target
}

TEST(FileDelete, AFolderSwappedInAfterTheLookStays)
{
    // The caller saw a file; an empty folder took its name since: unlinkat refuses it.
    CTempTree tree{{{"dir/f/"}}};
    const int fd = OpenDir(tree.Path("dir"));
    ASSERT_GE(fd, 0);
    int nError = 0;
    EXPECT_FALSE(RemoveFoundFileAt(fd, "f", tree.Path("dir/f"), false, nError));
    EXPECT_EQ(nError, EISDIR);
    ::close(fd);
    EXPECT_TRUE(tree.Exists("dir/f"));
}

TEST(FileDelete, MissingFileIsReportedAsNotDeleted)
{
    CTempTrashHome home;
    CTempTree tree;
    int nError = 0;
    EXPECT_FALSE(RemoveFile(tree.Path("none"), true, nError));
    EXPECT_NE(nError, 0);
    nError = 0;
    EXPECT_FALSE(RemoveFile(tree.Path("none"), false, nError));
    EXPECT_EQ(nError, ENOENT);
}

// A file named by its full path is reached the way a registered folder is: another
// user's link on the way is not followed.
TEST(FileDelete, PathThroughALinkOfAnotherUserIsRefused)
{
    CTempTree victim{{{"x.log", 1}}};
    CTempTree tree;
    if (!MakeForeignLink(victim.Root(), tree.Path("dir")))
        GTEST_SKIP() << "links cannot be given to another user here (not root)";
    for (bool bRecycle : {false, true}) {
        int nError = 0;
        EXPECT_FALSE(RemoveFile(tree.Path("dir/x.log"), bRecycle, nError));
        EXPECT_EQ(nError, EPERM);
    }
    EXPECT_TRUE(victim.Exists("x.log"));
}

// Every trash test runs on the home trash's file system and on a volume of its own.
class Trash : public testing::TestWithParam<TrashVolume>
{
protected:
    void SetUp() override
    {
        if (!m_tree.Skip().empty())
            GTEST_SKIP() << m_tree.Skip();
    }
    CTrashVolumeTree m_tree{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Volumes, Trash, testing::Values(TrashVolume::home, TrashVolume::own),
                         [](const auto& info) { return TrashVolumeName(info.param); });

TEST_P(Trash, MovesTheFileBesideItsTrashInfo)
{
    ASSERT_TRUE(m_tree.Write("dir/old log%.txt", "twelve bytes"));
    int nError = 0;
    ASSERT_TRUE(RemoveFile(m_tree.Path("dir/old log%.txt"), true, nError)) << nError;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_tree.Path("dir/old log%.txt"))));
    EXPECT_EQ(ReadText(m_tree.Files() + "old log%.txt"), "twelve bytes");
    const std::string strInfo = ReadText(m_tree.Info() + "old log%.txt.trashinfo");
    const std::string strPath = m_tree.InfoPath(m_tree.Path("dir/old%20log%25.txt"));
    const std::regex info("\\[Trash Info\\]\nPath=" + std::regex_replace(strPath, std::regex("[.]"), "[.]")
                          + "\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n");
    EXPECT_TRUE(std::regex_match(strInfo, info)) << strInfo;
}

// The trash takes the entry of the open folder, never what a path names by then: a
// folder moved away and replaced by a link, a name that is not UTF-8 beside one that a
// text conversion would make of it, a link whose target is gone, a name trashed twice.
TEST_P(Trash, TakesTheEntryOfTheOpenFolder)
{
    ASSERT_TRUE(m_tree.Write("a/victim.log", "abc"));
    ASSERT_TRUE(m_tree.Write("outside/victim.log", "outer"));
    ASSERT_TRUE(m_tree.Write("a/a\xef\xbf\xbd.tmp/keep.txt"));
    ASSERT_TRUE(m_tree.Write("a/a\xff.tmp", "xx"));
    ASSERT_TRUE(m_tree.Write("a/twice"));
    ASSERT_TRUE(m_tree.Write("b/twice"));
    ASSERT_EQ(::symlink("nowhere", m_tree.Path("a/dangling").c_str()), 0);
    const int fd = OpenDir(m_tree.Path("a"));
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::rename(m_tree.Path("a").c_str(), m_tree.Path("moved").c_str()), 0);
    ASSERT_EQ(::symlink("outside", m_tree.Path("a").c_str()), 0);

    int nError = 0;
    EXPECT_TRUE(RemoveFileAt(fd, "victim.log", m_tree.Path("a/victim.log"), true, nError)) << nError;
    EXPECT_EQ(ReadText(m_tree.Path("outside/victim.log")), "outer");
    EXPECT_EQ(ReadText(m_tree.Files() + "victim.log"), "abc");

    EXPECT_TRUE(RemoveFileAt(fd, "a\xff.tmp", m_tree.Path("a/a\xff.tmp"), true, nError)) << nError;
    EXPECT_EQ(ReadText(m_tree.Files() + "a\xff.tmp"), "xx");
    EXPECT_NE(ReadText(m_tree.Info() + "a\xff.tmp.trashinfo").find("Path=" + m_tree.InfoPath(m_tree.Path("a/a%FF.tmp"))),
              std::string::npos);

    EXPECT_FALSE(RemoveFileAt(fd, "a\xef\xbf\xbd.tmp", m_tree.Path("a/x"), true, nError));
    EXPECT_EQ(nError, EISDIR); // folders are never taken
    EXPECT_TRUE(QFile::exists(QString::fromStdString(m_tree.Path("moved/a\xef\xbf\xbd.tmp/keep.txt"))));
    EXPECT_TRUE(RemoveFileAt(fd, "dangling", m_tree.Path("a/dangling"), true, nError)) << nError;
    struct stat st;
    EXPECT_EQ(::lstat((m_tree.Files() + "dangling").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));

    EXPECT_TRUE(RemoveFileAt(fd, "twice", m_tree.Path("a/twice"), true, nError)) << nError;
    EXPECT_TRUE(RemoveFile(m_tree.Path("b/twice"), true, nError)) << nError;
    EXPECT_EQ(m_tree.EntriesOf(m_tree.Path("a/twice")).size(), 1u);
    EXPECT_EQ(m_tree.EntriesOf(m_tree.Path("b/twice")).size(), 1u);
    ::close(fd);
}

// FIFOs, sockets and device nodes belong to running programs and the system.
TEST_P(Trash, RefusesWhatIsNoFile)
{
    const int fd = OpenDir(m_tree.Root());
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::mkfifoat(fd, "pipe.tmp", 0600), 0);
    const int nSocket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string strSocket = m_tree.Path("socket.tmp");
    ASSERT_LT(strSocket.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, strSocket.c_str());
    ASSERT_EQ(::bind(nSocket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    std::vector<std::string> names{"pipe.tmp", "socket.tmp"};
    if (::mknodat(fd, "device.tmp", S_IFCHR | 0600, makedev(1, 3)) == 0)
        names.push_back("device.tmp");
    else
        std::printf("device node not tested: %s\n", std::strerror(errno));

    for (const std::string& strName : names) {
        for (const bool bRecycle : {false, true}) {
            int nError = 0;
            EXPECT_FALSE(RemoveFileAt(fd, strName.c_str(), m_tree.Path(strName), bRecycle, nError))
                << strName << (bRecycle ? " into the trash" : " for good");
            EXPECT_EQ(nError, ENOTSUP) << strName;
            struct stat st;
            EXPECT_EQ(::fstatat(fd, strName.c_str(), &st, AT_SYMLINK_NOFOLLOW), 0) << strName;
        }
    }
    EXPECT_TRUE(m_tree.Entries().empty());
    ::close(nSocket);
    ::close(fd);
}

// A second process swaps the file with a folder while it is trashed: the folder may
// reach the trash for a moment, but goes back, and only the file is reported trashed.
TEST_P(Trash, AFolderSwappedInIsNeverTrashed)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int nTrashed = 0;
    int nRuns = 0;
    for (; nRuns < 2000 && std::chrono::steady_clock::now() < end; ++nRuns) {
        const std::string strRun = "run" + std::to_string(nRuns);
        ASSERT_TRUE(m_tree.Write(strRun + "/f", "file"));
        ASSERT_TRUE(m_tree.Write(strRun + "/d/inner", "inner"));
        const int fd = OpenDir(m_tree.Path(strRun));
        ASSERT_GE(fd, 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            for (;;)
                ::renameat2(fd, "f", fd, "d", RENAME_EXCHANGE);
        }
        ASSERT_GT(pid, 0);
        int nError = 0;
        const bool bTrashed = RemoveFileAt(fd, "f", m_tree.Path(strRun + "/f"), true, nError);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        nTrashed += bTrashed ? 1 : 0;

        const std::vector<CTrashEntry> entries = m_tree.EntriesOf(m_tree.Path(strRun + "/f"));
        ASSERT_EQ(entries.size(), bTrashed ? 1u : 0u) << strRun;
        if (bTrashed)
            ASSERT_EQ(ReadText(m_tree.Files() + entries[0].strName), "file") << strRun;
        // The folder is still in its place, under one of the two names.
        ASSERT_EQ(ReadText(m_tree.Path(strRun + "/d/inner")) + ReadText(m_tree.Path(strRun + "/f/inner")), "inner")
            << strRun;
        ::close(fd);
    }
    std::printf("%d of %d runs trashed the file\n", nTrashed, nRuns);
    for (const CTrashEntry& entry : m_tree.Entries()) {
        struct stat st;
        ASSERT_EQ(::lstat((m_tree.Files() + entry.strName).c_str(), &st), 0);
        EXPECT_FALSE(S_ISDIR(st.st_mode)) << entry.strName;
    }
}

// Entries of one name left by other runs: a new run takes a free name at once.
TEST_P(Trash, ManyEntriesOfOneNameLeaveRoom)
{
    const std::string strInfo = "[Trash Info]\nPath=/elsewhere/same.log\nDeletionDate=2020-01-01T00:00:00\n";
    ASSERT_EQ(std::system(("mkdir -p '" + m_tree.Files() + "' '" + m_tree.Info() + "'").c_str()), 0);
    for (int i = 0; i < 2000; ++i) {
        const std::string strName = i == 0 ? "same.log" : "same.log." + std::to_string(i);
        ASSERT_TRUE(WriteText(m_tree.Info() + strName + ".trashinfo", strInfo));
        ASSERT_TRUE(WriteText(m_tree.Files() + strName, ""));
    }
    for (int i = 0; i < 3; ++i) {
        const std::string strRel = "dir" + std::to_string(i) + "/same.log";
        ASSERT_TRUE(m_tree.Write(strRel, std::to_string(i)));
        int nError = 0;
        ASSERT_TRUE(RemoveFile(m_tree.Path(strRel), true, nError)) << nError;
        const std::vector<CTrashEntry> entries = m_tree.EntriesOf(m_tree.Path(strRel));
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(ReadText(m_tree.Files() + entries[0].strName), std::to_string(i));
        EXPECT_EQ(entries[0].strName.substr(entries[0].strName.size() - 4), ".log") << entries[0].strName;
    }
    EXPECT_EQ(m_tree.Entries().size(), 2003u);
}

std::string Repeat(const std::string& s, int n)
{
    std::string out;
    while (n-- > 0)
        out += s;
    return out;
}

// Names of up to 255 bytes are trashed twice each: the entries get shorter names, with
// their extension and whole characters, while Path= keeps the whole name.
TEST_P(Trash, LongNamesKeepTheirWholePath)
{
    struct Row
    {
        std::string strName;
        std::string strExt;
    };
    const std::vector<Row> rows{
        {Repeat("a", 242) + ".log", ".log"},          // 246 bytes
        {Repeat("b", 251) + ".txt", ".txt"},          // 255 bytes
        {Repeat("\xc3\xa9", 123) + ".txt", ".txt"},   // é: two bytes each, 250 bytes
        {Repeat("\xe2\x82\xac", 84) + ".md", ".md"},  // €: three bytes each, 255 bytes
        {Repeat("\xff", 248) + ".x", ".x"},           // not UTF-8
        {Repeat("c", 255), ""},                       // no extension
        {"d." + Repeat("e", 250), ""},                // too long for an extension
    };
    for (const Row& row : rows) {
        ASSERT_LE(row.strName.size(), 255u);
        for (const char* pszFolder : {"one/", "two/"}) {
            const std::string strRel = pszFolder + row.strName;
            ASSERT_TRUE(m_tree.Write(strRel, strRel));
            int nError = 0;
            ASSERT_TRUE(RemoveFile(m_tree.Path(strRel), true, nError)) << row.strName << ": " << nError;
            const std::vector<CTrashEntry> entries = m_tree.EntriesOf(m_tree.Path(strRel));
            ASSERT_EQ(entries.size(), 1u) << row.strName;
            const std::string& strName = entries[0].strName;
            EXPECT_LE(strName.size() + std::strlen(".trashinfo"), 255u);
            EXPECT_EQ(ReadText(m_tree.Files() + strName), strRel);
            EXPECT_EQ(strName.substr(strName.size() - row.strExt.size()), row.strExt) << strName;
            if (IsUtf8(row.strName))
                EXPECT_TRUE(IsUtf8(strName)) << strName;
        }
    }
}

// A path longer than PATH_MAX on any volume: the entry is found from its folder, Path=
// from the path.
TEST_P(Trash, FileOfADeepTree)
{
    const std::string strLevel(200, 'd');
    std::string strPath = m_tree.Root();
    int fd = OpenDir(strPath);
    for (int i = 0; i < 30 && fd >= 0; ++i) {
        const int nParent = fd;
        fd = ::mkdirat(nParent, strLevel.c_str(), 0755) == 0
            ? ::openat(nParent, strLevel.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
            : -1;
        ::close(nParent);
        strPath += "/" + strLevel;
    }
    ASSERT_GE(fd, 0);
    const int nFile = ::openat(fd, "deep.txt", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(nFile, 0);
    ::close(nFile);
    int nError = 0;
    EXPECT_TRUE(RemoveFileAt(fd, "deep.txt", strPath + "/deep.txt", true, nError)) << nError;
    EXPECT_EQ(m_tree.EntriesOf(strPath + "/deep.txt").size(), 1u);
    ::close(fd);
}

// A run keeps the trash it found, yet finds it again when it was removed meanwhile or
// when the home trash moved.
TEST_P(Trash, ACacheFindsTheTrashAgain)
{
    CTrashCache cache;
    const int fd = OpenDir(m_tree.Root());
    ASSERT_GE(fd, 0);
    const auto trash = [&](const char* pszName) {
        int nError = 0;
        return m_tree.Write(pszName, pszName) && MoveToTrashAt(fd, pszName, m_tree.Path(pszName), cache, nError);
    };
    EXPECT_TRUE(trash("first"));
    ASSERT_EQ(std::system(("rm -rf -- '" + m_tree.Trash() + "'").c_str()), 0);
    EXPECT_TRUE(trash("second"));
    EXPECT_EQ(ReadText(m_tree.Files() + "second"), "second");
    if (GetParam() == TrashVolume::home) {
        CTempTrashHome other;
        EXPECT_TRUE(trash("third"));
        EXPECT_EQ(ReadText(other.TrashFiles() + "third"), "third");
    }
    ::close(fd);
}

// A bind mount is a volume of its own, though its file system is the home trash's: a
// rename cannot leave it, so its files go to its own trash.
TEST(FileDelete, BindMountUsesItsOwnTrash)
{
    CTrashVolumeTree tree(TrashVolume::home);
    ASSERT_TRUE(tree.Write("source/f.log", "bound"));
    ASSERT_EQ(::mkdir(tree.Path("bind").c_str(), 0755), 0);
    if (::mount(tree.Path("source").c_str(), tree.Path("bind").c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "no bind mount can be made here: " << std::strerror(errno);
    int nError = 0;
    EXPECT_TRUE(RemoveFile(tree.Path("bind/f.log"), true, nError)) << nError;
    const std::string strTrash = tree.Path("bind/.Trash-" + std::to_string(::getuid()));
    EXPECT_EQ(ReadText(strTrash + "/files/f.log"), "bound");
    EXPECT_NE(ReadText(strTrash + "/info/f.log.trashinfo").find("\nPath=f.log\n"), std::string::npos);
    EXPECT_TRUE(tree.Entries().empty()); // nothing in the home trash
    ::umount2(tree.Path("bind").c_str(), MNT_DETACH);
}

// Where the home trash's files/ lies on another mount than the file, though its trash
// folder does not, the rename fails with EXDEV: the volume's own trash takes the file.
TEST(FileDelete, AHomeTrashAcrossMountsFallsBackOnTheVolumesTrash)
{
    CTrashVolumeTree tree(TrashVolume::own);
    if (!tree.Skip().empty())
        GTEST_SKIP() << tree.Skip();
    const std::string strData = tree.Top() + "/data";
    ::setenv("XDG_DATA_HOME", strData.c_str(), 1); // the tree gives the old value back
    ASSERT_EQ(std::system(("mkdir -p '" + strData + "/Trash/files' '" + strData + "/Trash/info'").c_str()), 0);
    if (::mount("tmpfs", (strData + "/Trash/files").c_str(), "tmpfs", 0, "mode=0700") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
    ASSERT_TRUE(tree.Write("f.log", "crossed"));
    int nError = 0;
    EXPECT_TRUE(RemoveFile(tree.Path("f.log"), true, nError)) << nError;
    EXPECT_EQ(ReadText(tree.Files() + "f.log"), "crossed");
    EXPECT_EQ(tree.EntriesOf(tree.Path("f.log")).size(), 1u);
    ::umount2((strData + "/Trash/files").c_str(), MNT_DETACH);
}
} // namespace
