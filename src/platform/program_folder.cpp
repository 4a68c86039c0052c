#include "platform/program_folder.h"

#include "platform/case_fold.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <climits>
#include <string_view>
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
    if (n <= 0)
        return "/";
    strExe.resize(size_t(n));
    return strExe.substr(0, strExe.rfind('/') + 1);
}

bool InstalledLayout(const std::string& strProgram)
{
    return ::access((strProgram + "../share/kelvane").c_str(), F_OK) == 0;
}

// Found once: the walk asks for every subfolder it meets.
const Folders& TheFolders()
{
    static const Folders s_folders = [] {
        Folders f;
        f.m_strProgram = ReadProgramFolder();
        if (!InstalledLayout(f.m_strProgram) && ::access(f.m_strProgram.c_str(), W_OK) == 0) {
            f.m_strData = f.m_strProgram;
        } else {
            const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
            f.m_strData = QFile::encodeName(home).toStdString() + "/kelvane/";
        }
        return f;
    }();
    return s_folders;
}

// The folder without its closing "/", so a path is compared without building path + "/".
bool SameFolder(const std::string& strPath, const std::string& strFolder)
{
    return EqualNoCase(strPath, std::string_view(strFolder).substr(0, strFolder.size() - 1));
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

bool IsProgramFolder(const std::string& strPath)
{
    const Folders& f = TheFolders();
    return SameFolder(strPath, f.m_strProgram) || SameFolder(strPath, f.m_strData);
}
