#include "platform/file_delete.h"

#include "platform/test_helpers.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// Byte for byte: the path may hold bytes that are not UTF-8.
std::string ReadText(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FileDelete, ForGoodRemovesTheEntryOfTheOpenFolder)
{
    CTempTree tree{{{"dir/f.tmp", 10}, {"target.txt", 4}}};
    ASSERT_EQ(::symlink("../target.txt", tree.Path("dir/l.tmp").c_str()), 0);
    const int fd = ::open(tree.Path("dir").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

TEST(FileDelete, RecycleMovesTheFileIntoTheUsersTrash)
{
    CTempTrashHome home;
    CTempTree tree{{{"dir/old.log", 12}}};
    int nError = 0;
    ASSERT_TRUE(RemoveFile(tree.Path("dir/old.log"), true, nError)) << nError;
    EXPECT_FALSE(tree.Exists("dir/old.log"));
    EXPECT_EQ(QFile(QString::fromStdString(home.TrashFiles() + "old.log")).size(), 12);
    const std::string strInfo = ReadText(home.TrashInfo() + "old.log.trashinfo");
    EXPECT_NE(strInfo.find("[Trash Info]\n"), std::string::npos) << strInfo;
    EXPECT_NE(strInfo.find("Path=" + tree.Path("dir/old.log") + "\n"), std::string::npos) << strInfo;
}

// The trash takes the entry of the open folder, never what a path names by then: a
// folder moved away and replaced by a link, a name that is not UTF-8 beside one that a
// text conversion would make of it, a link whose target is gone, a name trashed twice.
TEST(FileDelete, RecycleTakesTheEntryOfTheOpenFolder)
{
    CTempTrashHome home;
    CTempTree tree{{{"root/a/victim.log", 3}, {"outside/victim.log", 5}, {"root/a/a\xef\xbf\xbd.tmp/keep.txt", 1},
                    {"root/a/twice", 1}}};
    ASSERT_EQ(::symlink("nowhere", tree.Path("root/a/dangling").c_str()), 0);
    // Made by hand: the tree helper's text conversion would replace the byte FF.
    const int nBad = ::open(tree.Path("root/a/a\xff.tmp").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(nBad, 0);
    ASSERT_EQ(::write(nBad, "xx", 2), 2);
    ::close(nBad);
    const int fd = ::open(tree.Path("root/a").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::rename(tree.Path("root/a").c_str(), tree.Path("root/moved").c_str()), 0);
    ASSERT_EQ(::symlink("../outside", tree.Path("root/a").c_str()), 0);

    int nError = 0;
    EXPECT_TRUE(RemoveFileAt(fd, "victim.log", tree.Path("root/a/victim.log"), true, nError)) << nError;
    EXPECT_TRUE(tree.Exists("outside/victim.log"));
    EXPECT_FALSE(tree.Exists("root/moved/victim.log"));
    EXPECT_EQ(QFile(QString::fromStdString(home.TrashFiles() + "victim.log")).size(), 3);

    EXPECT_TRUE(RemoveFileAt(fd, "a\xff.tmp", tree.Path("root/a/a\xff.tmp"), true, nError)) << nError;
    EXPECT_FALSE(tree.Exists("root/moved/a\xff.tmp"));
    EXPECT_TRUE(tree.Exists("root/moved/a\xef\xbf\xbd.tmp/keep.txt"));
    EXPECT_NE(ReadText(home.TrashInfo() + "a\xff.tmp.trashinfo").find("Path=" + tree.Path("root/a/a%FF.tmp")),
              std::string::npos);

    EXPECT_FALSE(RemoveFileAt(fd, "a\xef\xbf\xbd.tmp", tree.Path("root/a/x"), true, nError));
    EXPECT_EQ(nError, EISDIR); // folders are never taken
    EXPECT_TRUE(RemoveFileAt(fd, "dangling", tree.Path("root/a/dangling"), true, nError)) << nError;
    EXPECT_FALSE(tree.Exists("root/moved/dangling"));

    EXPECT_TRUE(RemoveFileAt(fd, "twice", tree.Path("root/a/twice"), true, nError)) << nError;
    CTempTree again{{{"twice", 1}}};
    EXPECT_TRUE(RemoveFile(again.Path("twice"), true, nError)) << nError;
    EXPECT_TRUE(QFile::exists(QString::fromStdString(home.TrashFiles() + "twice")));
    int nInfos = 0;
    for (const QString& name : QDir(QString::fromStdString(home.TrashInfo())).entryList({"twice*"}, QDir::Files))
        nInfos += name.endsWith(".trashinfo") ? 1 : 0;
    EXPECT_EQ(nInfos, 2);
    ::close(fd);
    // Qt cannot remove names that are not UTF-8 when the temporary folders go.
    ::unlink((home.TrashFiles() + "a\xff.tmp").c_str());
    ::unlink((home.TrashInfo() + "a\xff.tmp.trashinfo").c_str());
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
} // namespace
