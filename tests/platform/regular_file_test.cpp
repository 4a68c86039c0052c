// The one way the program opens its own files: never through a link, never waiting on a
// FIFO or a device; and whole reads and writes that say when they stop short.
#include "platform/regular_file.h"

#include "platform/unique_fd.h"
#include "support/special_files.h"
#include "support/temp_tree.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Names apart from the other tests' helpers: the sanitizer builds compile tests in batches.
const auto RegularCaseName = [](const auto& info) { return std::string(info.param.pszName); };

struct RegularOpenCase
{
    const char* pszName;
    const char* pszPath; // in the tree: file, folder, fifo, link-file, link-none; or a full path
    int nFlags;
    int nError; // 0: opens
};

void PrintTo(const RegularOpenCase& c, std::ostream* os) { *os << c.pszName; }

class RegularFileOpen : public testing::TestWithParam<RegularOpenCase>
{};

TEST_P(RegularFileOpen, OpensOnlyARegularFileNeverThroughALinkAndNeverWaits)
{
    const RegularOpenCase& c = GetParam();
    CTempTree tree{{{"file", 5}, {"folder/"}}};
    const CTempFifo fifo(tree.Path("fifo"));
    ASSERT_TRUE(fifo.IsMade());
    ASSERT_EQ(::symlink("file", tree.Path("link-file").c_str()), 0);
    ASSERT_EQ(::symlink("none", tree.Path("link-none").c_str()), 0);
    const CUniqueFd dir(::open(tree.Root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_GE(dir.Get(), 0);
    const bool bMade = (c.nFlags & O_CREAT) && !tree.Exists(c.pszPath);
    int nError = 0;
    struct stat st = {};
    const CUniqueFd fd(OpenRegularAt(dir.Get(), c.pszPath, c.nFlags, nError, &st));
    if (c.nError) {
        EXPECT_EQ(fd.Get(), -1);
        EXPECT_EQ(nError, c.nError);
        EXPECT_FALSE(tree.Exists("none")) << "a file was made through the link";
        return;
    }
    ASSERT_GE(fd.Get(), 0) << nError;
    const int nStatus = ::fcntl(fd.Get(), F_GETFL);
    EXPECT_EQ(nStatus & O_NONBLOCK, 0); // reads and writes wait as usual
    EXPECT_EQ(nStatus & O_APPEND, c.nFlags & O_APPEND);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_ino, InodeOf(fd.Get()));
    if (bMade)
        EXPECT_EQ(st.st_mode & 0077, 0u) << "a file made is the user's alone";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegularFileOpen,
    testing::Values(RegularOpenCase{"regular", "file", O_RDONLY, 0},
                    RegularOpenCase{"regular_for_append", "file", O_RDWR | O_APPEND | O_CREAT, 0},
                    RegularOpenCase{"made_where_missing", "new", O_RDWR | O_APPEND | O_CREAT, 0},
                    RegularOpenCase{"missing", "new", O_RDONLY, ENOENT},
                    RegularOpenCase{"link_to_regular", "link-file", O_RDONLY, ELOOP},
                    RegularOpenCase{"link_to_nothing_not_made", "link-none", O_RDWR | O_APPEND | O_CREAT, ELOOP},
                    RegularOpenCase{"fifo", "fifo", O_RDONLY, EINVAL},
                    RegularOpenCase{"fifo_for_append", "fifo", O_RDWR | O_APPEND | O_CREAT, EINVAL},
                    RegularOpenCase{"folder", "folder", O_RDONLY, EINVAL},
                    RegularOpenCase{"device", "/dev/null", O_RDWR, EINVAL}),
    RegularCaseName);

struct RegularWriteCase
{
    const char* pszName;
    int nFlags;
    off_t nAt;
    rlim_t nSizeLimit; // of files the writing process may make
    bool bWritten;
    int nError;
    const char* pszAfter;
};

void PrintTo(const RegularWriteCase& c, std::ostream* os) { *os << c.pszName; }

class RegularFileWrite : public testing::TestWithParam<RegularWriteCase>
{};

// Writes "abcdef" into a file holding "0123456789", in a child that may be given a file
// size limit; a write stopped short by it is an error, never taken for written.
TEST_P(RegularFileWrite, WritesAllOrSaysWhy)
{
    const RegularWriteCase& c = GetParam();
    CTempTree tree;
    const std::string strFile = tree.Path("file");
    ASSERT_TRUE(WriteText(strFile, "0123456789"));
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{c.nSizeLimit, c.nSizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        int nError = 0;
        const CUniqueFd dir(::open(tree.Root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        const CUniqueFd fd(OpenRegularAt(dir.Get(), "file", c.nFlags, nError));
        const bool bWritten = fd.Get() >= 0 && WriteAll(fd.Get(), "abcdef", nError, c.nAt);
        // What was written is read whole from the start, wherever the offset stands.
        std::string strRead = "=";
        const bool bRead = ReadAll(fd.Get(), strRead, nError);
        ::_exit(bWritten == c.bWritten && nError == c.nError && bRead && strRead == "=" + std::string(c.pszAfter) ? 0
                                                                                                                  : 1);
    }
    int nStatus = 0;
    ASSERT_EQ(::waitpid(pid, &nStatus, 0), pid);
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0);
    EXPECT_EQ(ReadText(strFile), c.pszAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegularFileWrite,
    testing::Values(RegularWriteCase{"at_the_offset", O_RDWR, -1, RLIM_INFINITY, true, 0, "abcdef6789"},
                    RegularWriteCase{"appended", O_RDWR | O_APPEND, -1, RLIM_INFINITY, true, 0, "0123456789abcdef"},
                    RegularWriteCase{"from_a_place", O_RDWR, 7, RLIM_INFINITY, true, 0, "0123456abcdef"},
                    RegularWriteCase{"stopped_short", O_RDWR | O_APPEND, -1, 13, false, EFBIG, "0123456789abc"}),
    RegularCaseName);
} // namespace
