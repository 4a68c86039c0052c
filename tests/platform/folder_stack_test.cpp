/*
 * Checks that CFolderStack walks down from an opened root by pushed names while keeping at most a
 * set number of descriptors open, so going back up must reopen folders it closed. The tests
 * compare inodes to show that a reopened folder is the one that was left, even after folders are
 * moved or replaced. They also show that links and other file systems are refused without an
 * error.
 */
#include "platform/folder_stack.h"

#include "support/temp_tree.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>

namespace
{
// The count includes ".", ".." and the descriptor opendir holds; only differences between two
// counts are used, so these extras cancel.
size_t OpenDescriptors()
{
    size_t n = 0;
    if (DIR* d = ::opendir("/proc/self/fd")) {
        while (::readdir(d))
            ++n;
        ::closedir(d);
    }
    return n;
}

TEST(FolderStack, DeepChainStaysWithinItsBudgetAndFindsItsWayBack)
{
    CTempTree tree;
    std::string strRel;
    std::vector<std::string> paths;
    for (int i = 0; i < 60; ++i) {
        strRel += "d" + std::to_string(i) + "/";
        paths.push_back(tree.Path(strRel));
    }
    tree.Add({strRel});

    const size_t nBefore = OpenDescriptors();
    // A budget of 4 against 60 levels forces most folders to be closed and later reopened.
    CFolderStack stack(4);
    int nError = 0;
    ASSERT_TRUE(stack.OpenRoot(tree.Root(), nError));
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(stack.Push(("d" + std::to_string(i)).c_str(), nError)) << i;
        // At most the budget of 4 plus one more descriptor may be open beyond the starting count.
        EXPECT_LE(OpenDescriptors(), nBefore + 4 + 1);
    }
    for (int i = 59; i >= 0; --i) {
        const int fd = stack.TopFd(nError);
        ASSERT_GE(fd, 0) << i;
        EXPECT_EQ(InodeOf(fd), InodeOf(paths[i])) << i;
        stack.Pop();
        EXPECT_LE(OpenDescriptors(), nBefore + 4 + 1);
    }
    EXPECT_EQ(InodeOf(stack.TopFd(nError)), InodeOf(tree.Root()));
}

class FolderStackMoveTest : public ::testing::Test
{
protected:
    // With a budget of 2, a to f are pushed, then e is moved under x and f is popped, leaving e on
    // top.
    void SetUp() override
    {
        int nError = 0;
        ASSERT_TRUE(m_stack.OpenRoot(m_tree.Root(), nError));
        for (const char* psz : {"a", "b", "c", "d", "e", "f"})
            ASSERT_TRUE(m_stack.Push(psz, nError)) << psz;
        // e's ".." now leads to x, so the way back to d goes by names from an open ancestor.
        ASSERT_EQ(std::rename(m_tree.Path("a/b/c/d/e").c_str(), m_tree.Path("x/e").c_str()), 0);
        m_stack.Pop();
    }

    CTempTree m_tree{{{"a/b/c/d/e/f/"}, {"x/"}}};
    CFolderStack m_stack{2};
};

TEST_F(FolderStackMoveTest, WayBackGoesToTheFolderItCameFrom)
{
    m_stack.Pop();
    int nError = 0;
    EXPECT_EQ(InodeOf(m_stack.TopFd(nError)), InodeOf(m_tree.Path("a/b/c/d")));
}

TEST_F(FolderStackMoveTest, FolderReplacedMeanwhileIsNotEntered)
{
    // A new folder takes d's name, so a reopen by name finds a different inode.
    ASSERT_EQ(std::rename(m_tree.Path("a/b/c/d").c_str(), m_tree.Path("a/b/c/old").c_str()), 0);
    m_tree.Add({"a/b/c/d/"});
    m_stack.Pop();
    int nError = 0;
    // The newcomer is never handed out: TopFd and the Push below both report ENOENT.
    EXPECT_EQ(m_stack.TopFd(nError), -1);
    EXPECT_EQ(nError, ENOENT);
    nError = 0;
    EXPECT_FALSE(m_stack.Push("any", nError));
    EXPECT_EQ(nError, ENOENT);
    m_stack.Pop();
    EXPECT_EQ(InodeOf(m_stack.TopFd(nError)), InodeOf(m_tree.Path("a/b/c")));
}

// A search reads ahead on other threads only once it meets a folder that is not in memory;
// folders just made, and a link met on the way, are in memory.
TEST(FolderStack, FoldersJustMadeAreFoundInMemory)
{
    CTempTree tree{{{"a/b/c/"}}};
    ASSERT_EQ(::symlink("a", tree.Path("link").c_str()), 0);
    CFolderStack stack;
    int nError = 0;
    ASSERT_TRUE(stack.OpenRoot(tree.Root(), nError));
    // A link is refused with nError left at 0: a refusal, not a failure.
    EXPECT_FALSE(stack.Push("link", nError));
    EXPECT_EQ(nError, 0);
    for (const char* psz : {"a", "b", "c"})
        ASSERT_TRUE(stack.Push(psz, nError)) << psz;
    EXPECT_TRUE(stack.AllInMemory());
}

TEST(FolderStack, NeitherLinksNorOtherFileSystemsAreEntered)
{
    CTempTree tree{{{"real/"}}};
    ASSERT_EQ(::symlink("real", tree.Path("link").c_str()), 0);
    CFolderStack stack;
    // Starting at -1 shows that the 0 checked below was written by Push.
    int nError = -1;
    ASSERT_TRUE(stack.OpenRoot(tree.Root(), nError));
    EXPECT_FALSE(stack.Push("link", nError));
    EXPECT_EQ(nError, 0);
    nError = -1;
    EXPECT_FALSE(stack.Push("missing", nError));
    EXPECT_EQ(nError, ENOENT);

    CFolderStack fromRoot;
    ASSERT_TRUE(fromRoot.OpenRoot("/", nError));
    nError = -1;
    EXPECT_FALSE(fromRoot.Push("proc", nError)); // proc is a file system of its own
    EXPECT_EQ(nError, 0);
    EXPECT_EQ(fromRoot.Depth(), 1u);
}
} // namespace
