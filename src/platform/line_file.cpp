#include "platform/line_file.h"

#include "platform/open_folder.h"
#include "platform/safe_file.h"
#include "platform/unique_fd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr int kLockedOpenTries = 8; // a rewrite may give the name a new file while we wait for the lock

// The file of the spot: never a link, nothing but a regular file (a FIFO would block).
int OpenAt(int nDirFd, const char* pszName, int nFlags, int& nError)
{
    const int fd = ::openat(nDirFd, pszName, nFlags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd < 0) {
        nError = errno;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        nError = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(fd);
        return -1;
    }
    return fd;
}

bool ReadFrom(int fd, off_t nOffset, size_t nMax, std::string& strText, int& nError)
{
    char buf[65536];
    while (nMax > 0) {
        const ssize_t n = ::pread(fd, buf, std::min(sizeof buf, nMax), nOffset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            nError = errno;
            return false;
        }
        if (n == 0)
            break;
        strText.append(buf, size_t(n));
        nOffset += n;
        nMax -= size_t(n);
    }
    return true;
}

bool AppendAll(int fd, std::string_view data, int& nError)
{
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            nError = n < 0 ? errno : EIO;
            return false;
        }
        data.remove_prefix(size_t(n));
    }
    return true;
}

CFileStamp StampOf(const struct stat& st)
{
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}
} // namespace

bool AppendLines(const std::string& strFile, std::string_view lines, const CLineFileBound& bound, int& nError)
{
    const char* pszName = nullptr;
    const CUniqueFd dir(OpenParentFolder(strFile, pszName, nError));
    if (dir.Get() < 0)
        return false;
    for (int nTry = 0; nTry < kLockedOpenTries; ++nTry) {
        const CUniqueFd fd(OpenAt(dir.Get(), pszName, O_RDWR | O_APPEND | O_CREAT, nError));
        if (fd.Get() < 0)
            return false;
        struct stat st, stNow;
        int nLock;
        while ((nLock = ::flock(fd.Get(), LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (nLock != 0 || ::fstat(fd.Get(), &st) != 0) {
            nError = errno;
            return false;
        }
        if (::fstatat(dir.Get(), pszName, &stNow, AT_SYMLINK_NOFOLLOW) != 0
            || stNow.st_dev != st.st_dev || stNow.st_ino != st.st_ino)
            continue; // a rewrite replaced the file meanwhile: append to the new one
        // A line cut short must not take the first line of these.
        char cLast = '\n';
        if (st.st_size > 0 && ::pread(fd.Get(), &cLast, 1, st.st_size - 1) != 1)
            cLast = '\n';
        if (!AppendAll(fd.Get(), cLast == '\n' ? std::string(lines) : "\n" + std::string(lines), nError))
            return false;
        std::string strFirst;
        int nReadError = 0;
        if (!bound.m_fnNeeded || ::fstat(fd.Get(), &st) != 0 || !ReadFrom(fd.Get(), 0, 4096, strFirst, nReadError))
            return true;
        strFirst.resize(std::min(strFirst.find('\n'), strFirst.size()));
        if (!bound.m_fnNeeded(strFirst, st.st_size))
            return true;
        std::string strAll;
        if (!ReadFrom(fd.Get(), 0, size_t(st.st_size), strAll, nReadError))
            return true; // written; the rewrite waits for the next append
        const CFileStamp stamp = StampOf(st);
        // Only while the name still holds the file we hold locked and read: whatever the
        // path leads to meanwhile, no other file is replaced.
        CFileSpot spot;
        if (const std::optional<std::string> kept = bound.m_fnKeep(strAll); kept && spot.Resolve(strFile, nReadError))
            SaveFileWhole(spot, *kept, true, &stamp, nullptr, nReadError);
        return true;
    }
    nError = EAGAIN;
    return false;
}

bool ReadLines(const std::string& strFile, std::string& strText, bool& bDamagedTail, int& nError)
{
    strText.clear();
    bDamagedTail = false;
    const char* pszName = nullptr;
    const CUniqueFd dir(OpenParentFolder(strFile, pszName, nError));
    const CUniqueFd fd(dir.Get() < 0 ? -1 : OpenAt(dir.Get(), pszName, O_RDONLY, nError));
    struct stat st {};
    if (fd.Get() < 0)
        return false;
    if (::fstat(fd.Get(), &st) != 0) {
        nError = errno;
        return false;
    }
    strText.reserve(size_t(st.st_size));
    if (!ReadFrom(fd.Get(), 0, SIZE_MAX, strText, nError))
        return false;
    const size_t nEnd = strText.rfind('\n');
    const size_t nWhole = nEnd == std::string::npos ? 0 : nEnd + 1;
    bDamagedTail = nWhole < strText.size();
    strText.resize(nWhole);
    return true;
}
