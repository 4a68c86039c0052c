#include "platform/safe_file.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// An open descriptor, closed with the object.
struct CFileHandle
{
    int m_fd = -1;
    CFileHandle() = default;
    explicit CFileHandle(int fd) : m_fd(fd) {}
    ~CFileHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;
};

// 0 or the error number.
int WriteAll(int fd, std::string_view data)
{
    for (size_t nDone = 0; nDone < data.size();) {
        const ssize_t n = ::pwrite(fd, data.data() + nDone, data.size() - nDone, off_t(nDone));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        nDone += size_t(n);
    }
    return 0;
}

int ReadAll(int fd, std::string& data)
{
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        data.append(buf, size_t(n));
    }
}

int SyncFile(int fd)
{
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

bool IsNoRoom(int nError)
{
    return nError == ENOSPC || nError == EDQUOT;
}

// The file a chain of links ends at; the path itself when it is no link.
std::string FollowLinks(std::string strPath)
{
    for (int i = 0; i < 40; ++i) {
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(strPath.c_str(), buf, sizeof buf);
        if (n <= 0 || size_t(n) == sizeof buf)
            break;
        std::string strTarget(buf, size_t(n));
        const size_t nSlash = strPath.rfind('/');
        if (strTarget[0] != '/' && nSlash != std::string::npos)
            strTarget.insert(0, strPath, 0, nSlash + 1);
        strPath = std::move(strTarget);
    }
    return strPath;
}

// A temporary file of a save that was killed holds no lock any more (every save locks
// its own before it has a name): it is removed. False while a running save holds it.
bool RemoveStaleTemp(int nDirFd, const char* pszTemp)
{
    CFileHandle f(::openat(nDirFd, pszTemp, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    if (f.m_fd < 0)
        return errno == ENOENT;
    struct stat st, stNow;
    if (::fstat(f.m_fd, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(f.m_fd, LOCK_EX | LOCK_NB) != 0)
        return false;
    if (::fstatat(nDirFd, pszTemp, &stNow, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (stNow.st_dev != st.st_dev || stNow.st_ino != st.st_ino)
        return false;
    return ::unlinkat(nDirFd, pszTemp, 0) == 0 || errno == ENOENT;
}

// Runs claim (which makes the temporary name) until it succeeds or fails for another
// reason than the name being taken; a save still running beside us is waited for a while.
template <typename Claim>
int ClaimTempName(int nDirFd, const std::string& strTemp, Claim claim)
{
    for (int i = 0; !claim(); ++i) {
        if (errno != EEXIST)
            return errno;
        if (!RemoveStaleTemp(nDirFd, strTemp.c_str())) {
            if (i >= 200)
                return EEXIST;
            ::usleep(5000);
        }
    }
    return 0;
}

enum BesideResult {
    besideDone,
    besideFailed,
    besideNoTmpFile, // the file system makes no unnamed files (O_TMPFILE)
    besideNotCreated, // no temporary file could be made in the folder
    besideNoRoom,    // it could not be filled and named, or not given the old owner
};

// The new content in a temporary file of the folder, synced, then renamed over the name.
// bTmpFile: an unnamed file, which a kill leaves nowhere, named only just before the
// rename; otherwise a named one from the start. Every failure removes what it made.
BesideResult WriteBeside(int nDirFd, const std::string& strName, const struct stat* pOld,
                         std::string_view data, bool bTmpFile, int& nError)
{
    const std::string strTemp = "." + strName + ".kvsave";
    CFileHandle f;
    bool bNamed = false;
    // Whatever went wrong, a temporary name of ours is taken away again.
    struct CNameGuard
    {
        int nDirFd;
        const std::string& strTemp;
        const CFileHandle& f;
        bool& bNamed;
        ~CNameGuard()
        {
            struct stat st, stNow;
            if (bNamed && ::fstat(f.m_fd, &st) == 0 &&
                ::fstatat(nDirFd, strTemp.c_str(), &stNow, AT_SYMLINK_NOFOLLOW) == 0 &&
                st.st_dev == stNow.st_dev && st.st_ino == stNow.st_ino)
                ::unlinkat(nDirFd, strTemp.c_str(), 0);
        }
    } guard{nDirFd, strTemp, f, bNamed};

    if (bTmpFile) {
        f.m_fd = ::openat(nDirFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (f.m_fd < 0) {
            nError = errno;
            return nError == EOPNOTSUPP || nError == EISDIR || nError == EINVAL ? besideNoTmpFile
                                                                                  : besideNotCreated;
        }
    } else {
        nError = ClaimTempName(nDirFd, strTemp, [&] {
            f.m_fd = ::openat(nDirFd, strTemp.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0666);
            return f.m_fd >= 0;
        });
        if (nError)
            return nError == EEXIST ? besideFailed : besideNotCreated;
        bNamed = true;
    }
    ::flock(f.m_fd, LOCK_EX);

    struct stat stTemp;
    if (::fstat(f.m_fd, &stTemp) != 0) {
        nError = errno;
        return besideFailed;
    }
    if (pOld) {
        // Another user's file (or group) can keep its owner only where we may give it away.
        if ((stTemp.st_uid != pOld->st_uid || stTemp.st_gid != pOld->st_gid) &&
            ::fchown(f.m_fd, pOld->st_uid, pOld->st_gid) != 0) {
            nError = errno;
            return besideNoRoom;
        }
        if (::fchmod(f.m_fd, pOld->st_mode & 07777) != 0) {
            nError = errno;
            return besideFailed;
        }
    }
    if ((nError = WriteAll(f.m_fd, data)) || (nError = SyncFile(f.m_fd)))
        return IsNoRoom(nError) ? besideNoRoom : besideFailed;

    // A new file named at once already carries its name.
    bool bNameTaken = false;
    if (bTmpFile) {
        const std::string strProc = "/proc/self/fd/" + std::to_string(f.m_fd);
        const auto link = [&](const char* pszName) {
            return ::linkat(AT_FDCWD, strProc.c_str(), nDirFd, pszName, AT_SYMLINK_FOLLOW) == 0;
        };
        // An old file is replaced through the temporary name, held only for the moment
        // before the rename (a kill there leaves it for the next save to remove).
        bNameTaken = !pOld && link(strName.c_str());
        if (!bNameTaken) {
            if (pOld || errno == EEXIST)
                nError = ClaimTempName(nDirFd, strTemp, [&] { return link(strTemp.c_str()); });
            else
                nError = errno;
            if (nError == EEXIST)
                return besideFailed;
            if (nError)
                return IsNoRoom(nError) || nError == EMLINK ? besideNoRoom : besideNoTmpFile;
            bNamed = true;
        }
    }
    if (!bNameTaken) {
        // The name must still be ours: a save that took it for a leftover may have made
        // its own under it.
        struct stat stNow;
        if (::fstatat(nDirFd, strTemp.c_str(), &stNow, AT_SYMLINK_NOFOLLOW) != 0 ||
            stNow.st_dev != stTemp.st_dev || stNow.st_ino != stTemp.st_ino) {
            nError = EEXIST;
            return besideFailed;
        }
        if (::renameat(nDirFd, strTemp.c_str(), nDirFd, strName.c_str()) != 0) {
            nError = errno;
            // A sticky folder lets only the owner replace the file.
            return nError == EPERM || IsNoRoom(nError) ? besideNoRoom : besideFailed;
        }
        bNamed = false;
    }
    if ((nError = SyncFile(nDirFd)))
        return besideFailed;
    return besideDone;
}

// The old bytes are kept first; every write and the final sync are checked, and on any
// failure the old bytes go back.
SaveResult WriteInPlace(int nDirFd, const std::string& strName, std::string_view data, int& nError)
{
    CFileHandle f(::openat(nDirFd, strName.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    struct stat st;
    if (f.m_fd < 0 || ::fstat(f.m_fd, &st) != 0) {
        nError = errno;
        return saveNotOpened;
    }
    if (!S_ISREG(st.st_mode)) {
        nError = EINVAL;
        return saveNotOpened;
    }
    if (::fcntl(f.m_fd, F_SETFL, 0) != 0) {
        nError = errno;
        return saveNotOpened;
    }
    std::string old;
    if ((nError = ReadAll(f.m_fd, old)))
        return saveNotOpened;
    // Room for the longer content is claimed before any old byte is overwritten.
    if (data.size() > old.size() && ::fallocate(f.m_fd, FALLOC_FL_KEEP_SIZE, 0, off_t(data.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        nError = errno;
    if (!nError && !(nError = WriteAll(f.m_fd, data)) && ::ftruncate(f.m_fd, off_t(data.size())) != 0)
        nError = errno;
    if (!nError)
        nError = SyncFile(f.m_fd);
    if (!nError)
        return saveDone;
    WriteAll(f.m_fd, old);
    (void)::ftruncate(f.m_fd, off_t(old.size()));
    SyncFile(f.m_fd);
    return saveFailed;
}
} // namespace

int OpenRegularFile(const std::string& strPath, int& nError)
{
    struct stat st;
    if (::stat(strPath.c_str(), &st) != 0) {
        nError = errno;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        nError = EINVAL;
        return -1;
    }
    // Without waiting even if a FIFO was put there meanwhile; checked again once open.
    const int fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        nError = errno;
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        nError = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(fd);
        return -1;
    }
    return fd;
}

bool CanOpenRegularFile(const std::string& strPath)
{
    int nError = 0;
    const CFileHandle f(OpenRegularFile(strPath, nError));
    return f.m_fd >= 0;
}

SaveResult SaveFileWhole(const std::string& strPath, std::string_view data, bool bMustExist, int& nError)
{
    const std::string strFile = FollowLinks(strPath);
    const size_t nSlash = strFile.rfind('/');
    const std::string strFolder =
        nSlash == std::string::npos ? std::string(".") : nSlash == 0 ? std::string("/") : strFile.substr(0, nSlash);
    const std::string strName = nSlash == std::string::npos ? strFile : strFile.substr(nSlash + 1);
    if (strName.empty() || strName == "." || strName == "..") {
        nError = EISDIR;
        return saveNotOpened;
    }
    const CFileHandle dir(::open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.m_fd < 0) {
        nError = errno;
        return saveNotOpened;
    }
    struct stat stOld;
    const bool bExists = ::fstatat(dir.m_fd, strName.c_str(), &stOld, AT_SYMLINK_NOFOLLOW) == 0;
    if (!bExists && (errno != ENOENT || bMustExist)) {
        nError = errno;
        return saveNotOpened;
    }
    if (bExists && !S_ISREG(stOld.st_mode)) {
        nError = EINVAL;
        return saveNotOpened;
    }
    // A file we may not write is not replaced either, whatever the folder allows.
    if (bExists && ::faccessat(dir.m_fd, strName.c_str(), W_OK, AT_EACCESS) != 0) {
        nError = errno;
        return saveNotOpened;
    }
    // A file with several names keeps them all only when written in place.
    BesideResult r = bExists && stOld.st_nlink > 1
        ? besideNoRoom
        : WriteBeside(dir.m_fd, strName, bExists ? &stOld : nullptr, data, true, nError);
    if (r == besideNoTmpFile)
        r = WriteBeside(dir.m_fd, strName, bExists ? &stOld : nullptr, data, false, nError);
    switch (r) {
    case besideDone:
        return saveDone;
    case besideFailed:
        return saveFailed;
    default:
        break;
    }
    if (!bExists)
        return r == besideNotCreated ? saveNotOpened : saveFailed;
    return WriteInPlace(dir.m_fd, strName, data, nError);
}
