#include "platform/program_folder.h"

#include <gtest/gtest.h>

#include <QString>

#include <filesystem>

namespace
{
std::string Upper(const std::string& s)
{
    return QString::fromStdString(s).toUpper().toStdString();
}

TEST(ProgramFolder, IsTheFolderOfTheRunningProgram)
{
    const std::string strExpected =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
    EXPECT_EQ(GetProgramFolder(), strExpected);
}

TEST(ProgramFolder, DataFolderIsTheProgramFolderWhenWritable)
{
    // The tests run from their build tree, which its user may write to.
    EXPECT_EQ(GetDataFolder(), GetProgramFolder());
}

TEST(ProgramFolder, IsProgramFolderComparesThePathWithSlashWithoutCase)
{
    const std::string strFolder = GetProgramFolder();
    const std::string strPath = strFolder.substr(0, strFolder.size() - 1);
    EXPECT_TRUE(IsProgramFolder(strPath));
    EXPECT_TRUE(IsProgramFolder(Upper(strPath)));
    EXPECT_FALSE(IsProgramFolder(strFolder)); // the path with "/" added twice
    EXPECT_FALSE(IsProgramFolder(strPath + "/sub"));
    EXPECT_FALSE(IsProgramFolder(strPath.substr(0, strPath.rfind('/'))));
    EXPECT_FALSE(IsProgramFolder(strPath + "x"));
}
} // namespace
