#include "platform/file_delete.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QStorageInfo>
#include <QString>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The trash follows the freedesktop.org layout: files/NAME beside info/NAME.trashinfo, in
// the home trash when the file lies on its file system, else in the volume's
// $topdir/.Trash/$uid (a sticky, non-link .Trash) or $topdir/.Trash-$uid. The file is
// moved by renameat from its open folder, so nothing is re-resolved from a path.
namespace
{
// A descriptor that closes itself.
class CFd
{
public:
    explicit CFd(int fd = -1) : m_fd(fd) {}
    ~CFd() { Reset(-1); }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    int Get() const { return m_fd; }
    void Reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// Opens the folder name of parentFd (made with mode 0700 when missing); refuses links and
// folders of other users, so nobody can point our trash elsewhere.
int OpenOwnFolder(int parentFd, const char* pszName)
{
    if (::mkdirat(parentFd, pszName, 0700) != 0 && errno != EEXIST)
        return -1;
    const int fd = ::openat(parentFd, pszName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && (::fstat(fd, &st) != 0 || st.st_uid != ::getuid())) {
        ::close(fd);
        errno = EPERM;
        return -1;
    }
    return fd;
}

std::string HomeTrashParent()
{
    const char* pszData = std::getenv("XDG_DATA_HOME");
    if (pszData && *pszData == '/')
        return pszData;
    const char* pszHome = std::getenv("HOME");
    return std::string(pszHome ? pszHome : "") + "/.local/share";
}

// Makes every folder of the absolute path that is missing.
bool MakePath(const std::string& strPath)
{
    for (size_t i = 1; i <= strPath.size(); ++i) {
        if (i < strPath.size() && strPath[i] != '/')
            continue;
        const std::string strPart = strPath.substr(0, i);
        if (::mkdir(strPart.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

struct CTrash
{
    CFd files;
    CFd info;
    std::string strTopDir; // empty for the home trash: Path= is then absolute
};

// Opens files/ and info/ of the trash folder trashFd.
bool OpenTrash(int trashFd, CTrash& trash)
{
    trash.files.Reset(OpenOwnFolder(trashFd, "files"));
    trash.info.Reset(OpenOwnFolder(trashFd, "info"));
    return trash.files.Get() >= 0 && trash.info.Get() >= 0;
}

// The trash for a file on the device dev, whose full path is strPath.
bool FindTrash(dev_t dev, const std::string& strPath, CTrash& trash)
{
    const std::string strParent = HomeTrashParent();
    struct stat st;
    if (MakePath(strParent) && ::stat(strParent.c_str(), &st) == 0 && st.st_dev == dev) {
        const CFd parent(::open(strParent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        const CFd home(parent.Get() >= 0 ? OpenOwnFolder(parent.Get(), "Trash") : -1);
        return home.Get() >= 0 && OpenTrash(home.Get(), trash);
    }

    const size_t nSlash = strPath.rfind('/');
    const std::string strFolder = nSlash == 0 ? "/" : strPath.substr(0, nSlash);
    const std::string strTop = QFile::encodeName(QStorageInfo(QFile::decodeName(strFolder.c_str())).rootPath()).toStdString();
    const CFd top(strTop.empty() ? -1 : ::open(strTop.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (top.Get() < 0 || ::fstat(top.Get(), &st) != 0 || st.st_dev != dev) {
        errno = EXDEV;
        return false;
    }
    trash.strTopDir = strTop;
    const std::string strUid = std::to_string(::getuid());
    // $topdir/.Trash must be a real sticky folder, never a link.
    struct stat shared;
    if (::fstatat(top.Get(), ".Trash", &shared, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(shared.st_mode)
        && (shared.st_mode & S_ISVTX)) {
        const CFd base(::openat(top.Get(), ".Trash", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        const CFd own(base.Get() >= 0 ? OpenOwnFolder(base.Get(), strUid.c_str()) : -1);
        if (own.Get() >= 0 && OpenTrash(own.Get(), trash))
            return true;
    }
    const CFd own(OpenOwnFolder(top.Get(), (".Trash-" + strUid).c_str()));
    return own.Get() >= 0 && OpenTrash(own.Get(), trash);
}

// The Path= value: relative to the volume's top folder in its own trash, else absolute.
std::string TrashInfoPath(const CTrash& trash, const std::string& strPath)
{
    std::string strStored = strPath;
    const std::string& top = trash.strTopDir;
    if (!top.empty()) {
        const std::string strPrefix = top == "/" ? "/" : top + "/";
        if (strPath.compare(0, strPrefix.size(), strPrefix) == 0)
            strStored = strPath.substr(strPrefix.size());
    }
    return QByteArray::fromStdString(strStored).toPercentEncoding("/").toStdString();
}

std::atomic<unsigned> g_nNameCounter{0};

// renameat that never replaces an existing target.
bool MoveNoReplace(int fromFd, const char* pszFrom, int toFd, const char* pszTo)
{
    if (::renameat2(fromFd, pszFrom, toFd, pszTo, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL)
        return false;
    // A file system without the flag: look first.
    struct stat st;
    if (::fstatat(toFd, pszTo, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::renameat(fromFd, pszFrom, toFd, pszTo) == 0;
}
} // namespace

bool MoveToTrashAt(int nFolderFd, const char* pszName, const std::string& strPath, int& nError)
{
    struct stat st;
    if (::fstatat(nFolderFd, pszName, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        nError = errno;
        return false;
    }
    if (S_ISDIR(st.st_mode)) { // only files and links are ever taken
        nError = EISDIR;
        return false;
    }
    CTrash trash;
    if (!FindTrash(st.st_dev, strPath, trash)) {
        nError = errno ? errno : EPERM;
        return false;
    }
    const std::string strInfo = "[Trash Info]\nPath=" + TrashInfoPath(trash, strPath) + "\nDeletionDate="
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString() + "\n";

    // The info file claims the name first; a taken name gets a number that grows across
    // calls, so many files of one name do not probe every number again.
    std::string strName = pszName;
    for (int nTry = 0; nTry < 1000; ++nTry) {
        if (nTry > 0)
            strName = std::string(pszName) + "." + std::to_string(++g_nNameCounter);
        const std::string strInfoName = strName + ".trashinfo";
        const int fd = ::openat(trash.info.Get(), strInfoName.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            nError = errno;
            return false;
        }
        const bool bWritten = ::write(fd, strInfo.data(), strInfo.size()) == ssize_t(strInfo.size());
        ::close(fd);
        if (bWritten && MoveNoReplace(nFolderFd, pszName, trash.files.Get(), strName.c_str()))
            return true;
        const int nRenameError = bWritten ? errno : EIO;
        ::unlinkat(trash.info.Get(), strInfoName.c_str(), 0);
        if (nRenameError != EEXIST) {
            nError = nRenameError;
            return false;
        }
    }
    nError = EEXIST;
    return false;
}

bool RemoveFileAt(int nFolderFd, const char* pszName, const std::string& strPath, bool bRecycle,
                  int& nError)
{
    if (bRecycle)
        return MoveToTrashAt(nFolderFd, pszName, strPath, nError);
    if (::unlinkat(nFolderFd, pszName, 0) == 0)
        return true;
    nError = errno;
    return false;
}

bool RemoveFile(const std::string& strPath, bool bRecycle, int& nError)
{
    // The entry is taken relative to its folder, as during a walk.
    const size_t nSlash = strPath.rfind('/');
    if (nSlash == std::string::npos || nSlash + 1 == strPath.size()) {
        nError = EINVAL;
        return false;
    }
    const std::string strFolder = nSlash == 0 ? "/" : strPath.substr(0, nSlash);
    const CFd folder(::open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0) {
        nError = errno;
        return false;
    }
    return RemoveFileAt(folder.Get(), strPath.c_str() + nSlash + 1, strPath, bRecycle, nError);
}
