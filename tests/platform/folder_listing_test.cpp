/*
 * Checks that CFolderListing reads a whole folder from an open descriptor into name-ordered
 * entries, each with its own kind. It also checks that its static EntrySize reports one entry's
 * size and times without following links. Each test opens the folder, calls Read, and closes the
 * descriptor before checking the results. Reads are stressed with many entries, a stream of
 * signals, and a swapped-in read call that fails with EINTR.
 */
#include "platform/folder_listing.h"

#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
class FolderListingTest : public ::testing::Test
{
protected:
    // A trailing slash makes a folder; the number is the file's size in bytes.
    CTempTree m_tree{{{"b.txt", 3}, {"A.txt", 5}, {"a.txt", 7}, {"sub/"}, {"C/"},
                      {"\xC3\xA9t\xC3\xA9"}, {"\xC3\x89T\xC3\x89"}}};

    int OpenRoot() const { return ::open(m_tree.Root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }
};

TEST_F(FolderListingTest, ReadsEntriesInNameOrderWithTheirKind)
{
    // The link targets a folder yet is expected as no folder: the kind is the entry's own.
    ASSERT_EQ(::symlink("sub", m_tree.Path("link").c_str()), 0);
    const int fd = OpenRoot();
    ASSERT_GE(fd, 0);
    CFolderListing listing;
    int nError = 0;
    ASSERT_TRUE(listing.Read(fd, nError));
    ::close(fd);

    // This is not byte order, which would put "C" before "a.txt": "A.txt" sits just before
    // "a.txt", and the two names written as escaped bytes come last.
    const std::vector<std::pair<std::string, bool>> expected = {
        {"A.txt", false}, {"a.txt", false}, {"b.txt", false}, {"C", true}, {"link", false},
        {"sub", true}, {"\xC3\x89T\xC3\x89", false}, {"\xC3\xA9t\xC3\xA9", false}};
    ASSERT_EQ(listing.Count(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(listing.NameView(i), expected[i].first) << i;
        EXPECT_EQ(std::string(listing.Name(i)), expected[i].first) << i;
        EXPECT_EQ(listing.IsFolder(i), expected[i].second) << i;
    }
}

TEST_F(FolderListingTest, SizesComeFromTheEntryItself)
{
    ASSERT_EQ(::symlink("a.txt", m_tree.Path("link").c_str()), 0);
    const int fd = OpenRoot();
    ASSERT_GE(fd, 0);
    EXPECT_EQ(CFolderListing::EntrySize(fd, "a.txt"), 7);
    // 5 is the length of the text "a.txt", not that file's 7 bytes.
    EXPECT_EQ(CFolderListing::EntrySize(fd, "link"), 5); // the link's own length
    EXPECT_EQ(CFolderListing::EntrySize(fd, "missing"), -1);
    EXPECT_EQ(CFolderListing::EntrySize(fd, "sub"), -1); // no file
    // The same look gives the times a rule on a file's age needs.
    const struct timespec times[2] = {{1000, 0}, {2000, 0}};
    // Setting the times also sets the status-change time to now, which is why m_nStatusNs is
    // expected to be later than 2000 s.
    ASSERT_EQ(::utimensat(fd, "a.txt", times, 0), 0);
    CFileStat stat;
    EXPECT_EQ(CFolderListing::EntrySize(fd, "a.txt", &stat), 7);
    // 2000 s is 2,000,000,000,000 ns; the int64_t cast keeps the product out of int, where it
    // would overflow.
    EXPECT_EQ(stat.m_nModifiedNs, int64_t(2000) * 1000000000);
    EXPECT_GT(stat.m_nStatusNs, int64_t(2000) * 1000000000);
    ::close(fd);
}

// More entries than one read returns: every one is there, also while signals keep
// arriving (a signal cuts a read short without ending the folder).
TEST(FolderListingWorker, ManyEntriesComeWholeWhileSignalsArrive)
{
    CTempTree tree;
    constexpr int kEntries = 20000;
    for (int i = 0; i < kEntries; ++i)
        tree.Add({"many/file-with-a-rather-long-name-" + std::to_string(i)});
    struct sigaction sa = {};
    sa.sa_handler = [](int) {};
    sa.sa_flags = SA_RESTART;
    struct sigaction old = {};
    ASSERT_EQ(::sigaction(SIGUSR1, &sa, &old), 0);

    const pthread_t reader = ::pthread_self();
    std::atomic<bool> bDone{false};
    std::thread signaller([&] {
        while (!bDone) {
            ::pthread_kill(reader, SIGUSR1);
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    });
    std::vector<size_t> counts;
    for (int n = 0; n < 10; ++n) {
        const int fd = ::open(tree.Path("many").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        CFolderListing listing;
        int nError = 0;
        EXPECT_TRUE(listing.Read(fd, nError));
        ::close(fd);
        counts.push_back(listing.Count());
    }
    // The signaller is stopped before the old action comes back, because a SIGUSR1 that meets the
    // default action ends the process.
    bDone = true;
    signaller.join();
    ::sigaction(SIGUSR1, &old, nullptr);
    EXPECT_EQ(counts, std::vector<size_t>(10, size_t(kEntries)));

    const int fd = ::open(tree.Path("many").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    CFolderListing listing;
    int nError = 0;
    ASSERT_TRUE(listing.Read(fd, nError));
    ::close(fd);
    // Names compare byte by byte, so "-10" sorts before "-2" and takes index 2.
    EXPECT_EQ(listing.NameView(0), "file-with-a-rather-long-name-0");
    EXPECT_EQ(listing.NameView(1), "file-with-a-rather-long-name-1");
    EXPECT_EQ(listing.NameView(2), "file-with-a-rather-long-name-10");
}

// A read cut short by a signal (EINTR, as without SA_RESTART) is read again: the listing
// is whole, once, with a read failing that way after every good one.
TEST(FolderListing, AReadCutShortBySignalIsReadAgain)
{
    CTempTree tree;
    constexpr int kEntries = 5000; // more than one read returns
    for (int i = 0; i < kEntries; ++i)
        tree.Add({"many/file-with-a-rather-long-name-" + std::to_string(i)});
    // It is static because the hook must be a captureless lambda to become a function pointer; it
    // is reset here so a repeated run starts at zero.
    static int s_nCalls;
    s_nCalls = 0;
    CFolderListing::SetReadEntries([](int fd, void* pBuffer, size_t nSize) -> long {
        // Calls 0, 2, 4, ... fail with EINTR and the odd ones do the real read, so every real read
        // is preceded by a failed one.
        if (s_nCalls++ % 2 == 0) {
            errno = EINTR;
            return -1;
        }
        return ::getdents64(fd, pBuffer, nSize);
    });
    const int fd = ::open(tree.Path("many").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    CFolderListing listing;
    int nError = 0;
    const bool bRead = listing.Read(fd, nError);
    CFolderListing::SetReadEntries(nullptr);
    ::close(fd);
    EXPECT_TRUE(bRead);
    EXPECT_EQ(nError, 0);
    EXPECT_EQ(listing.Count(), size_t(kEntries));
    // More than four calls means real reads at calls 1 and 3 at least, so the entries needed more
    // than one read and Read retried after a good read too.
    EXPECT_GT(s_nCalls, 4);
}

TEST(FolderListing, FailsWithTheSystemError)
{
    CFolderListing listing;
    int nError = 0;
    // Descriptor -1 gives the kernel's EBADF, passed through as is, and the failed Read leaves no
    // entries.
    EXPECT_FALSE(listing.Read(-1, nError));
    EXPECT_EQ(nError, EBADF);
    EXPECT_EQ(listing.Count(), 0u);
}
} // namespace
