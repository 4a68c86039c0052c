#include "platform/folder_listing.h"

#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace
{
class FolderListingTest : public ::testing::Test
{
protected:
    CTempTree m_tree{{{"b.txt", 3}, {"A.txt", 5}, {"a.txt", 7}, {"sub/"}, {"C/"},
                      {"\xC3\xA9t\xC3\xA9"}, {"\xC3\x89T\xC3\x89"}}};

    int OpenRoot() const { return ::open(m_tree.Root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }
};

TEST_F(FolderListingTest, ReadsEntriesInNameOrderWithTheirKind)
{
    ASSERT_EQ(::symlink("sub", m_tree.Path("link").c_str()), 0);
    const int fd = OpenRoot();
    ASSERT_GE(fd, 0);
    CFolderListing listing;
    int nError = 0;
    ASSERT_TRUE(listing.Read(fd, nError));
    ::close(fd);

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
    EXPECT_EQ(CFolderListing::EntrySize(fd, "link"), 5); // the link's own length
    EXPECT_EQ(CFolderListing::EntrySize(fd, "missing"), -1);
    ::close(fd);
}

// More entries than one read returns: every one is there, also when a short read is
// taken as the last one.
class FolderListingManyTest : public ::testing::TestWithParam<bool>
{
};

TEST_P(FolderListingManyTest, ManyEntriesComeInSeveralReads)
{
    CTempTree tree;
    for (int i = 0; i < 6000; ++i)
        tree.Add({"many/file-with-a-rather-long-name-" + std::to_string(i)});
    const int fd = ::open(tree.Path("many").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    CFolderListing listing;
    int nError = 0;
    ASSERT_TRUE(listing.Read(fd, nError, GetParam() && CFolderListing::FillsBuffers(fd)));
    ::close(fd);
    ASSERT_EQ(listing.Count(), 6000u);
    EXPECT_EQ(listing.NameView(0), "file-with-a-rather-long-name-0");
    EXPECT_EQ(listing.NameView(1), "file-with-a-rather-long-name-1");
    EXPECT_EQ(listing.NameView(2), "file-with-a-rather-long-name-10");
}

INSTANTIATE_TEST_SUITE_P(ShortReadEnds, FolderListingManyTest, ::testing::Bool());

TEST(FolderListing, FailsWithTheSystemError)
{
    CFolderListing listing;
    int nError = 0;
    EXPECT_FALSE(listing.Read(-1, nError));
    EXPECT_EQ(nError, EBADF);
    EXPECT_EQ(listing.Count(), 0u);
}
} // namespace
