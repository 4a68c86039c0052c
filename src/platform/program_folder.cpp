/*
 * Works out, once per process, the folder holding the running program file and the folder for its
 * data, and answers questions about them. TheFolders caches both in a function-local static. The
 * data folder is the Program folder when that is writable and has no ../share/kelvane beside it,
 * otherwise DataHomeFolder() plus "/kelvane/". GetDataFolder makes that folder on every call,
 * while DataFolderPath only returns the path. Folder checks compare device and inode rather than
 * path strings, and the home and XDG lookups read the environment again on every call.
 */
#include "platform/program_folder.h"

#include "platform/open_folder.h"
#include "platform/unique_fd.h"

#include <QDir>
#include <QFile>

#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
struct Folders
{
    std::string m_strProgram;
    std::string m_strData;
};

std::string ReadProgramFolder()
{
    std::string strExe(PATH_MAX, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", strExe.data(), strExe.size());
    // When the link cannot be read, "/" stands as the Program folder.
    if (n <= 0)
        return "/";
    strExe.resize(size_t(n));
    // Cutting after the last "/" keeps the trailing slash, so "/opt/kv/bin/kv" gives
    // "/opt/kv/bin/".
    return strExe.substr(0, strExe.rfind('/') + 1);
}

bool InstalledLayout(const std::string& strProgram)
{
    // The Program folder already ends in "/", so "/usr/bin/" leads to "/usr/bin/../share/kelvane".
    return ::access((strProgram + "../share/kelvane").c_str(), F_OK) == 0;
}

// Found once: the walk asks for every subfolder it meets.
const Folders& TheFolders()
{
    // A function-local static is initialised once, even with several threads calling at once.
    static const Folders s_folders = [] {
        Folders f;
        f.m_strProgram = ReadProgramFolder();
        if (!InstalledLayout(f.m_strProgram) && ::access(f.m_strProgram.c_str(), W_OK) == 0) {
            f.m_strData = f.m_strProgram;
        } else {
            f.m_strData = DataHomeFolder() + "/kelvane/";
        }
        return f;
    }();
    return s_folders;
}

bool SameFolder(const struct stat& st, const std::string& strFolder)
{
    struct stat stFolder;
    return ::stat(strFolder.c_str(), &stFolder) == 0 && st.st_dev == stFolder.st_dev && st.st_ino == stFolder.st_ino;
}
} // namespace

const std::string& GetProgramFolder()
{
    return TheFolders().m_strProgram;
}

bool IsInstalledProgram()
{
    return InstalledLayout(GetProgramFolder());
}

std::string GetDataFolder()
{
    const std::string& strData = TheFolders().m_strData;
    QDir().mkpath(QFile::decodeName(QByteArray::fromStdString(strData)));
    return strData;
}

const std::string& DataFolderPath()
{
    return TheFolders().m_strData;
}

bool IsProgramFolder(const std::string& strPath)
{
    int nError = 0;
    const CUniqueFd fd(OpenFolder(strPath, nError));
    return fd.Get() >= 0 && IsProgramFolderAt(fd.Get());
}

bool IsProgramFolderAt(int nFolderFd)
{
    struct stat st;
    if (::fstat(nFolderFd, &st) != 0)
        return false;
    const Folders& f = TheFolders();
    return SameFolder(st, f.m_strProgram) || SameFolder(st, f.m_strData);
}

std::string HomeFolder()
{
    // An empty HOME counts as unset.
    if (const char* pszHome = std::getenv("HOME"); pszHome && *pszHome)
        return pszHome;
    const struct passwd* pw = ::getpwuid(::getuid());
    return pw && pw->pw_dir ? pw->pw_dir : "";
}

std::string DataHomeFolder()
{
    const char* pszData = std::getenv("XDG_DATA_HOME");
    // A relative or empty value falls back to the home-based default.
    if (pszData && *pszData == '/')
        return pszData;
    return HomeFolder() + "/.local/share";
}

std::string ConfigHomeFolder()
{
    const char* pszConfig = std::getenv("XDG_CONFIG_HOME");
    if (pszConfig && *pszConfig == '/')
        return pszConfig;
    return HomeFolder() + "/.config";
}
