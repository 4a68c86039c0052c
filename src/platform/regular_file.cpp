/*
 * Opens, reads and writes the program's own files through folder descriptors. OpenRegularChecked
 * is the one open path: it opens with O_NONBLOCK so that nothing can block the open, keeps the
 * descriptor only for a regular file, then clears the flag. CFileSpot pairs a shared folder
 * descriptor with a name, and OpenRegularFileAt and AppendLocked work against that pair.
 * AppendLocked loops through these steps: open or create, flock, confirm that the name still holds
 * the locked inode, rotate if needed, append, then optionally replace the file whole through
 * SaveFileWhole under a stamp guard.
 */
#include "platform/regular_file.h"

#include "platform/open_folder.h"
#include "platform/safe_file.h"
#include "platform/unique_fd.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Tries of an append whose file a rotation or a trim replaced while it waited for the lock.
constexpr int kLockedAppendTries = 20;

// Opens without waiting and keeps the descriptor only for a regular file, which then
// blocks as usual (O_NONBLOCK would mean nothing to it but the flag would stay set).
int OpenRegularChecked(int nDirFd, const char* pszName, int nFlags, int& nError, struct stat* pSt, mode_t nMode)
{
    const int fd = ::openat(nDirFd, pszName, nFlags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, nMode);
    if (fd < 0) {
        nError = errno;
        return -1;
    }
    // When fstat fails, st stays zeroed, so the error reported is EINVAL; errno is kept only for a
    // regular file whose flag change failed.
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        nError = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(fd);
        return -1;
    }
    if (pSt)
        *pSt = st;
    return fd;
}

bool LockFile(int fd, int& nError)
{
    // Blocks until the lock is granted, retrying when a signal interrupts the wait.
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            nError = errno;
            return false;
        }
    }
    return true;
}
} // namespace

int OpenRegularAt(int nDirFd, const char* pszName, int nFlags, int& nError, struct stat* pSt, mode_t nMode)
{
    // O_NOFOLLOW makes a link at the final name fail with ELOOP.
    return OpenRegularChecked(nDirFd, pszName, nFlags | O_NOFOLLOW, nError, pSt, nMode);
}

int OpenRegularFile(const std::string& strPath, int& nError)
{
    // Refused before the open where the path names anything else; checked again once open.
    struct stat st;
    // stat follows links, so a link to a regular file passes here.
    if (::stat(strPath.c_str(), &st) != 0) {
        nError = errno;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        nError = EINVAL;
        return -1;
    }
    return OpenRegularChecked(AT_FDCWD, strPath.c_str(), O_RDONLY, nError, nullptr, 0);
}

bool CanOpenRegularFile(const std::string& strPath)
{
    int nError = 0;
    const CUniqueFd fd(OpenRegularFile(strPath, nError));
    return fd.Get() >= 0;
}

bool ReadChunks(int fd, const std::function<bool(std::string_view chunk)>& fnChunk, int& nError)
{
    char buf[65536];
    for (off_t nOffset = 0;;) {
        // pread from an explicit offset leaves the descriptor's own offset untouched.
        const ssize_t n = ::pread(fd, buf, sizeof buf, nOffset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            nError = errno;
            return false;
        }
        // Short reads carry on; only a zero read or a false from fnChunk ends the loop, and both
        // count as success.
        if (n == 0 || !fnChunk(std::string_view(buf, size_t(n))))
            return true;
        nOffset += n;
    }
}

bool ReadAll(int fd, std::string& strText, int& nError, size_t nMax)
{
    // Example: with nMax 100000, the first chunk gives 65536 bytes and leaves 34464; the next
    // takes 34464, nMax reaches 0 and reading stops.
    return nMax == 0 || ReadChunks(
                            fd,
                            [&](std::string_view chunk) {
                                const size_t nTake = std::min(chunk.size(), nMax);
                                strText.append(chunk.substr(0, nTake));
                                nMax -= nTake;
                                return nMax > 0;
                            },
                            nError);
}

bool WriteAll(int fd, std::string_view data, int& nError, off_t nAt)
{
    for (size_t nDone = 0; nDone < data.size();) {
        const ssize_t n = nAt < 0 ? ::write(fd, data.data() + nDone, data.size() - nDone)
                                  : ::pwrite(fd, data.data() + nDone, data.size() - nDone, nAt + off_t(nDone));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes would loop forever, so it is reported as EIO.
        if (n <= 0) {
            nError = n < 0 ? errno : EIO;
            return false;
        }
        nDone += size_t(n);
    }
    return true;
}

CFileStamp StampOf(const struct stat& st)
{
    return {st.st_dev, st.st_ino, int64_t(st.st_size), int64_t(st.st_mtim.tv_sec), int64_t(st.st_mtim.tv_nsec)};
}

bool CFileSpot::Resolve(const std::string& strPath, int& nError)
{
    std::string strName;
    const int fd = OpenFileFolder(strPath, strName, nError);
    if (fd < 0)
        return false;
    // Copies of a spot share this one descriptor, which is closed when the last copy goes.
    m_pDir = std::make_shared<CUniqueFd>(fd);
    m_strName = std::move(strName);
    return true;
}

bool CFileSpot::ResolveParent(const std::string& strPath, int& nError)
{
    const char* pszName = nullptr;
    const int fd = OpenParentFolder(strPath, pszName, nError);
    if (fd < 0)
        return false;
    m_pDir = std::make_shared<CUniqueFd>(fd);
    m_strName = pszName;
    return true;
}

int CFileSpot::DirFd() const { return m_pDir ? m_pDir->Get() : -1; }

int OpenRegularFileAt(const CFileSpot& spot, CFileStamp& stamp, int& nError)
{
    struct stat st;
    const int fd = OpenRegularAt(spot.DirFd(), spot.Name().c_str(), O_RDONLY, nError, &st);
    if (fd < 0) {
        // A link at the name is reported as EPERM rather than ELOOP.
        if (nError == ELOOP)
            nError = EPERM;
        return -1;
    }
    stamp = StampOf(st);
    return fd;
}

bool AppendLocked(const CFileSpot& spot, const CLockedAppend& append, int& nError)
{
    const int nDirFd = spot.DirFd();
    // Points into the spot's string, so it is valid only while spot lives.
    const char* pszName = spot.Name().c_str();
    for (int nTry = 0; nTry < kLockedAppendTries; ++nTry) {
        struct stat st, stNow;
        const CUniqueFd fd(
            OpenRegularAt(nDirFd, pszName, O_RDWR | O_APPEND | O_CREAT, nError, nullptr, append.m_nMode));
        if (fd.Get() < 0 || !LockFile(fd.Get(), nError))
            return false;
        if (::fstat(fd.Get(), &st) != 0) {
            nError = errno;
            return false;
        }
        // A missing name or a different inode means the name was rotated or replaced while we
        // waited; after 20 tries the result is EAGAIN.
        if (::fstatat(nDirFd, pszName, &stNow, AT_SYMLINK_NOFOLLOW) != 0 || stNow.st_dev != st.st_dev ||
            stNow.st_ino != st.st_ino)
            continue; // the name holds a new file meanwhile: append to that one
        std::string strText = append.m_fnText(fd.Get(), st.st_size);
        if (strText.empty())
            return true;
        // Example: with m_nRotateBytes 1000 and a size of 1200, the file is renamed and the next
        // try creates a fresh file through O_CREAT.
        if (append.m_nRotateBytes >= 0 && st.st_size >= append.m_nRotateBytes) {
            const std::string strOld = spot.Name() + ".old";
            if (::renameat(nDirFd, pszName, nDirFd, strOld.c_str()) != 0) {
                nError = errno;
                return false;
            }
            continue;
        }
        // Defaults to a line break, so an empty file or a failed pread adds nothing.
        char cLast = '\n';
        if (append.m_bWholeLines && st.st_size > 0 && ::pread(fd.Get(), &cLast, 1, st.st_size - 1) == 1 &&
            cLast != '\n')
            strText.insert(0, 1, '\n');
        if (!WriteAll(fd.Get(), strText, nError))
            return false;
        // The second fstat gives the size after the write, for m_fnKeep.
        if (!append.m_fnKeep || ::fstat(fd.Get(), &st) != 0)
            return true;
        // Only while the name still holds the file we hold locked and read: whatever the
        // path leads to meanwhile, no other file is replaced.
        const CFileStamp stamp = StampOf(st);
        int nKeepError = 0;
        if (const std::optional<std::string> kept = append.m_fnKeep(fd.Get(), st.st_size))
            SaveFileWhole(spot, *kept, true, &stamp, nullptr, nKeepError);
        return true;
    }
    nError = EAGAIN;
    return false;
}
