#include "platform/log_file.h"

#include "platform/safe_file.h"
#include "platform/unique_fd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace
{
bool WriteAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(size_t(n));
    }
    return true;
}
} // namespace

bool AppendLogBlock(const std::string& strPath, std::string_view header, std::string_view block, int64_t nRotateBytes)
{
    CFileSpot spot;
    int nError = 0;
    if (!spot.Resolve(strPath, nError))
        return false;
    const int nDirFd = spot.DirFd();
    const char* pszName = spot.Name().c_str();
    // A run that rotated the log while we waited for the lock leaves us the old file:
    // the name is opened again.
    for (int nTry = 0; nTry < 20; ++nTry) {
        // Anything but a regular file (a FIFO would block the event) is refused.
        const CUniqueFd f(::openat(nDirFd, pszName,
                                   O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644));
        struct stat st, stNow;
        if (f.Get() < 0 || ::fstat(f.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
            ::fcntl(f.Get(), F_SETFL, O_APPEND) != 0)
            return false;
        while (::flock(f.Get(), LOCK_EX) != 0) {
            if (errno != EINTR)
                return false;
        }
        if (::fstatat(nDirFd, pszName, &stNow, AT_SYMLINK_NOFOLLOW) != 0 || stNow.st_dev != st.st_dev ||
            stNow.st_ino != st.st_ino || ::fstat(f.Get(), &st) != 0)
            continue;
        if (!block.empty() && st.st_size >= nRotateBytes) {
            const std::string strOld = spot.Name() + ".old";
            if (::renameat(nDirFd, pszName, nDirFd, strOld.c_str()) != 0)
                return false;
            continue;
        }
        std::string data;
        if (st.st_size == 0)
            data = header;
        data += block;
        return WriteAll(f.Get(), data);
    }
    return false;
}
