#include "platform/open_folder.h"

#include "support/test_helpers.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
struct PathCase
{
    const char* pszName;
    const char* pszPath;   // relative to the tree; "/" alone is the file system's root
    const char* pszOpened; // the folder reached, relative to the tree; null: refused
    int nError;
};

class OpenFolderTest : public ::testing::TestWithParam<PathCase>
{
protected:
    // real/ and victim/ are folders; own links point at them in several ways.
    CTempTree m_tree{{{"real/sub/"}, {"victim/"}, {"file.txt", 3}}};

    void SetUp() override
    {
        ASSERT_EQ(::symlink(m_tree.Path("real").c_str(), m_tree.Path("abs").c_str()), 0);
        ASSERT_EQ(::symlink("real/sub", m_tree.Path("rel").c_str()), 0);
        ASSERT_EQ(::symlink("../victim", m_tree.Path("real/up").c_str()), 0);
        ASSERT_EQ(::symlink("loop", m_tree.Path("loop").c_str()), 0);
        ASSERT_EQ(::symlink("file.txt", m_tree.Path("tofile").c_str()), 0);
    }
};

TEST_P(OpenFolderTest, ResolvesOneComponentAtATime)
{
    const PathCase& c = GetParam();
    const std::string strPath = std::string(c.pszPath) == "/" ? "/" : m_tree.Path(c.pszPath);
    int nError = 0;
    const int fd = OpenFolder(strPath, nError);
    if (!c.pszOpened) {
        EXPECT_LT(fd, 0);
        EXPECT_EQ(nError, c.nError);
        return;
    }
    ASSERT_GE(fd, 0) << nError;
    struct stat st;
    ASSERT_EQ(::fstat(fd, &st), 0);
    const std::string strOpened = std::string(c.pszPath) == "/" ? "/" : m_tree.Path(c.pszOpened);
    EXPECT_EQ(st.st_ino, InodeOf(strOpened));
    ::close(fd);
}

const PathCase kPathCases[] = {PathCase{"PlainFolder", "real/sub", "real/sub", 0},
                      PathCase{"ClosingSlashAndDots", "real/./sub/", "real/sub", 0},
                      PathCase{"DotDot", "real/sub/../../victim", "victim", 0},
                      PathCase{"OwnAbsoluteLink", "abs/sub", "real/sub", 0},
                      PathCase{"OwnRelativeLink", "rel", "real/sub", 0},
                      PathCase{"OwnLinkClimbingUp", "real/up", "victim", 0},
                      PathCase{"FileSystemRoot", "/", "/", 0},
                      PathCase{"Missing", "real/none", nullptr, ENOENT},
                      PathCase{"AFile", "file.txt", nullptr, ENOTDIR},
                      PathCase{"LinkToAFile", "tofile", nullptr, ENOTDIR},
                      PathCase{"LinkLoop", "loop", nullptr, ELOOP}};

INSTANTIATE_TEST_SUITE_P(
    Paths, OpenFolderTest, ::testing::ValuesIn(kPathCases),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.pszName); });

// One opener over every path in turn, in both orders, reaches what a fresh resolution
// reaches: the kept ancestors change no result, also after links and "..".
TEST_F(OpenFolderTest, AnOpenerKeepingAncestorsReachesTheSameFolders)
{
    for (const bool bReverse : {false, true}) {
        CFolderOpener opener;
        for (size_t n = 0; n < std::size(kPathCases); ++n) {
            const PathCase& c = kPathCases[bReverse ? std::size(kPathCases) - 1 - n : n];
            const std::string strPath = std::string(c.pszPath) == "/" ? "/" : m_tree.Path(c.pszPath);
            for (int nTime = 0; nTime < 2; ++nTime) {
                int nError = 0;
                const int fd = opener.Open(strPath, nError);
                if (!c.pszOpened) {
                    EXPECT_LT(fd, 0) << c.pszName;
                    EXPECT_EQ(nError, c.nError) << c.pszName;
                    continue;
                }
                ASSERT_GE(fd, 0) << c.pszName << " " << nError;
                struct stat st;
                ASSERT_EQ(::fstat(fd, &st), 0);
                ::close(fd);
                const std::string strOpened = std::string(c.pszPath) == "/" ? "/" : m_tree.Path(c.pszOpened);
                EXPECT_EQ(st.st_ino, InodeOf(strOpened)) << c.pszName;
            }
        }
    }
}

// A link put in the place of a kept ancestor leads nowhere: the opener goes on from the
// folder it resolved, as a walk does, while a fresh resolution refuses the link.
TEST(OpenFolder, ALinkSwappedInForAKeptAncestorIsNotFollowed)
{
    CTempTree tree{{{"home/a/"}, {"home/b/"}, {"victim/b/"}}};
    CFolderOpener opener;
    int nError = 0;
    int fd = opener.Open(tree.Path("home/a"), nError);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_EQ(::rename(tree.Path("home").c_str(), tree.Path("moved").c_str()), 0);
    const bool bForeign = MakeForeignLink(tree.Path("victim"), tree.Path("home"));
    if (!bForeign)
        ASSERT_EQ(::symlink(tree.Path("victim").c_str(), tree.Path("home").c_str()), 0);
    fd = opener.Open(tree.Path("home/b"), nError);
    ASSERT_GE(fd, 0) << nError;
    struct stat st;
    ASSERT_EQ(::fstat(fd, &st), 0);
    ::close(fd);
    EXPECT_EQ(st.st_ino, InodeOf(tree.Path("moved/b")));
    if (bForeign) {
        EXPECT_LT(OpenFolder(tree.Path("home/b"), nError), 0);
        EXPECT_EQ(nError, EPERM);
    }
}

// The link-owner rule holds where the opener goes on from kept ancestors too: another
// user's link to a real folder, met right below the kept folders or as the path's last
// component, is refused as a fresh resolution refuses it.
TEST(OpenFolder, ALinkOfAnotherUserMetWhileResumingIsRefused)
{
    CTempTree tree{{{"home/a/"}, {"home/b/"}, {"victim/sub/"}}};
    if (!MakeForeignLink(tree.Path("victim"), tree.Path("home/link")))
        GTEST_SKIP() << "links cannot be given to another user here (not root)";
    ASSERT_TRUE(MakeForeignLink(tree.Path("victim"), tree.Path("home/b/link")));
    for (const char* pszPath : {"home/link", "home/link/sub", "home/b/link", "home/b/link/sub"}) {
        for (const char* pszBefore : {"", "home/a", "home/b", "home/b/link"}) {
            CFolderOpener opener;
            int nError = 0;
            if (*pszBefore) {
                const int fd = opener.Open(tree.Path(pszBefore), nError);
                if (fd >= 0)
                    ::close(fd);
            }
            for (int nTime = 0; nTime < 2; ++nTime) {
                nError = 0;
                const int fd = opener.Open(tree.Path(pszPath), nError);
                EXPECT_LT(fd, 0) << pszPath << " after " << pszBefore;
                EXPECT_EQ(nError, EPERM) << pszPath << " after " << pszBefore;
                if (fd >= 0)
                    ::close(fd);
            }
        }
    }
}

TEST(OpenFolder, PathWithANulByteNeverReachesTheFileSystem)
{
    CTempTree tree{{{"a/"}}};
    int nError = 0;
    EXPECT_LT(OpenFolder(tree.Path("a") + std::string(1, '\0') + "/etc", nError), 0);
    EXPECT_EQ(nError, ENOENT);
}

// A link that another user planted where a folder is expected, anywhere in the path,
// is refused; root's own links are followed.
TEST(OpenFolder, LinksOfOtherUsersAreRefused)
{
    CTempTree tree{{{"victim/secret.txt", 4}, {"home/"}}};
    if (!MakeForeignLink(tree.Path("victim"), tree.Path("home/Downloads")))
        GTEST_SKIP() << "links cannot be given to another user here (not root)";
    int nError = 0;
    EXPECT_LT(OpenFolder(tree.Path("home/Downloads"), nError), 0);
    EXPECT_EQ(nError, EPERM);
    ASSERT_EQ(::symlink(tree.Path("home").c_str(), tree.Path("mid").c_str()), 0);
    EXPECT_LT(OpenFolder(tree.Path("mid/Downloads"), nError), 0);
    EXPECT_EQ(nError, EPERM);

    ASSERT_EQ(::lchown(tree.Path("home/Downloads").c_str(), 0, 0), 0);
    const int fd = OpenFolder(tree.Path("mid/Downloads"), nError);
    EXPECT_GE(fd, 0);
    ::close(fd);
}

// Where nothing is at the path at all, the path is missing, whatever link of another user
// lies on the way; a link that is there as the path's last component is refused. A fresh
// resolution and an opener with kept ancestors answer alike.
TEST(OpenFolder, AForeignLinkLeadingNowhereIsAMissingPath)
{
    CTempTree tree{{{"home/"}}};
    if (!MakeForeignLink(tree.Path("none"), tree.Path("home/gone")))
        GTEST_SKIP() << "links cannot be given to another user here (not root)";
    CFolderOpener opener;
    for (const auto& [pszPath, nExpected] : {std::pair{"home/gone/sub", ENOENT}, std::pair{"home/gone", EPERM}}) {
        int nError = 0;
        EXPECT_LT(OpenFolder(tree.Path(pszPath), nError), 0);
        EXPECT_EQ(nError, nExpected) << pszPath;
        for (int nTime = 0; nTime < 2; ++nTime) {
            nError = 0;
            EXPECT_LT(opener.Open(tree.Path(pszPath), nError), 0);
            EXPECT_EQ(nError, nExpected) << pszPath;
        }
    }
}
} // namespace
