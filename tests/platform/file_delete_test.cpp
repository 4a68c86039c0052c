#include "platform/file_delete.h"

#include "platform/test_helpers.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace
{
std::string ReadText(const std::string& strPath)
{
    QFile f(QString::fromStdString(strPath));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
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
