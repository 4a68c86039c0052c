#include "platform/program_folder.h"
#include "platform/open_folder.h"
#include "platform/skipped_folders.h"
#include "platform/trash_cache.h"
#include "platform/unique_fd.h"
#include "support/special_files.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>
#include <functional>
#include <pwd.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>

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

const std::string kNoMountNamespace = "no mount namespace of its own here";

// Runs fn in a child process with a mount namespace of its own, whose mounts nobody else
// sees; its text result comes back through a pipe.
std::string InOwnMountNamespace(const std::function<std::string()>& fn)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return kNoMountNamespace;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string result = kNoMountNamespace;
        if (::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0)
            result = fn();
        const ssize_t n = ::write(fds[1], result.data(), result.size());
        ::_exit(n == ssize_t(result.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string result;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        result.append(buf, size_t(n));
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return result;
}

// The Program and data folders are known by device and inode together. With the root of a
// fresh tmpfs put over the program's folder (as a copy of the program on it would have),
// the root of another fresh tmpfs, inode 1 as well on another device, is neither the
// Program folder nor a root a search skips.
TEST(ProgramFolder, OnATmpfsRootTheRootOfAnotherTmpfsIsNotIt)
{
    QTemporaryDir dir;
    const std::string strOwn = dir.path().toStdString() + "/own", strOther = dir.path().toStdString() + "/other";
    const CSmallTmpfs own(strOwn, 1024), other(strOther, 1024);
    if (!own.IsMounted() || !other.IsMounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    const std::string& strProgram = GetProgramFolder();
    const std::string strResult = InOwnMountNamespace([&]() -> std::string {
        if (::mount(strOwn.c_str(), strProgram.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return kNoMountNamespace;
        struct stat stProgram, stOther;
        if (::stat(strProgram.c_str(), &stProgram) != 0 || ::stat(strOther.c_str(), &stOther) != 0 ||
            stProgram.st_ino != stOther.st_ino || stProgram.st_dev == stOther.st_dev)
            return "the two roots are not one inode on two devices";
        std::string strFaults;
        if (!IsProgramFolder(strProgram))
            strFaults += "the program's folder is not the Program folder; ";
        if (IsProgramFolder(strOther))
            strFaults += "the other root is taken for the Program folder; ";
        int nError = 0;
        const CUniqueFd fd(OpenFolder(strOther, nError));
        if (fd.Get() < 0 || CSkippedFolders(fd.Get()).RootSkipped())
            strFaults += "a search skips the other root; ";
        return strFaults;
    });
    if (strResult == kNoMountNamespace)
        GTEST_SKIP() << strResult;
    EXPECT_EQ(strResult, "");
}
} // namespace
