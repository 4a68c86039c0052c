#include "platform/program_folder.h"
#include "support/test_helpers.h"
#include "platform/trash_cache.h"

#include <gtest/gtest.h>
#include <pwd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace
{
std::string Upper(const std::string& s)
{
    return QString::fromStdString(s).toUpper().toStdString();
}

struct CopyCase
{
    const char* name;
    // Where the copy of the program lies, below a temporary folder.
    const char* pszFolder;
    // Started through a link at this place instead, when set.
    const char* pszLink;
    // share/kelvane/ stands beside the copy's folder, as after an install.
    bool bInstalled;
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class ProgramCopyTest : public ::testing::TestWithParam<CopyCase>
{
};

// The built program names its data folder when a bare list name cannot be found; that
// folder is the folder of the program file itself unless it is installed.
TEST_P(ProgramCopyTest, NamesTheFolderOfItsOwnFile)
{
    const CopyCase& c = GetParam();
    const QString program = QStringLiteral(KV_PROGRAM_FILE);
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString folder = tmp.filePath(QString::fromUtf8(c.pszFolder));
    const QString copy = folder + "/kelvane";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(program, copy));
    QString started = copy;
    if (c.pszLink) {
        started = tmp.filePath(QString::fromUtf8(c.pszLink));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(started).path()));
        ASSERT_TRUE(QFile::link(copy, started));
    }
    if (c.bInstalled)
        ASSERT_TRUE(QDir().mkpath(folder + "/../share/kelvane"));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("XDG_DATA_HOME", tmp.filePath("data"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory("/");
    p.start(started, {"-auto=folder", "none.kvl"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString expected = c.bInstalled ? tmp.filePath("data/kelvane/") : folder + "/";
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()).toStdString(),
              ("kelvane: Wrong filename in command line.\nCan't open file: " + expected + "none.kvl\n")
                  .toStdString());
    EXPECT_EQ(p.exitCode(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Copies, ProgramCopyTest,
    ::testing::Values(CopyCase{"PlainFolder", "build", nullptr, false},
                      CopyCase{"OddCharacters", "a b\"$%\\ \xc3\xbc", nullptr, false},
                      CopyCase{"ThroughALink", "real/bin", "links/kv", false},
                      CopyCase{"InstalledWritesIntoTheUsersDataFolder", "usr/bin", nullptr, true}),
    [](const ::testing::TestParamInfo<CopyCase>& i) { return std::string(i.param.name); });

// Without HOME (env -i, some cron setups) the home folder comes from the password
// database, never "/": the data folder and the home trash lie there.
TEST(ProgramFolder, HomeWithoutHomeVariableComesFromThePasswordDatabase)
{
    const struct passwd* pw = ::getpwuid(::getuid());
    ASSERT_NE(pw, nullptr);
    const std::string strHome = pw->pw_dir;
    CTempTrashHome saved; // puts HOME and XDG_DATA_HOME back afterwards
    ::unsetenv("XDG_DATA_HOME");
    for (const bool bEmpty : {false, true}) {
        if (bEmpty)
            ::setenv("HOME", "", 1);
        else
            ::unsetenv("HOME");
        EXPECT_EQ(HomeFolder(), strHome);
        EXPECT_EQ(DataHomeFolder(), strHome + "/.local/share");
        EXPECT_EQ(HomeTrashFolder(), strHome + "/.local/share/Trash");
    }
}

// The folder is known by what it is (device and inode), not by its spelling.
TEST(ProgramFolder, IsProgramFolderComparesTheFolderItself)
{
    const std::string strFolder = GetProgramFolder();
    ASSERT_EQ(strFolder.back(), '/');
    const std::string strPath = strFolder.substr(0, strFolder.size() - 1);
    const std::string strParent = strPath.substr(0, strPath.rfind('/'));
    for (const std::string& strSame : {strPath, strFolder, strPath + "/.", strParent + "//" + strPath.substr(strParent.size() + 1)})
        EXPECT_TRUE(IsProgramFolder(strSame)) << strSame;
    EXPECT_FALSE(IsProgramFolder(Upper(strPath))); // another name on Linux
    EXPECT_FALSE(IsProgramFolder(strPath + "/CMakeFiles"));
    EXPECT_FALSE(IsProgramFolder(strParent));
    EXPECT_FALSE(IsProgramFolder(strPath + "x"));
}
} // namespace
