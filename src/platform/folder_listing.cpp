/*
 * Lists one open folder with getdents64 into a per-thread buffer, packing every name, NUL-closed,
 * into one char vector while each entry keeps its name's offset and length, inode and kind. Read
 * fills the listing from scratch each call and, unless told otherwise, sorts the entries by
 * CompareNames afterwards. EntrySize is separate: it looks at a single name again to tell whether
 * it is still a file and how big it is.
 */
#include "platform/folder_listing.h"

#include "platform/name_order.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr size_t kBufferSize = 256 * 1024;

// Loaded on each pass of the read loop, so a test's replacement takes effect on the next read.
std::atomic<CFolderListing::ReadEntries> s_pfnReadEntries{nullptr};

bool IsDotOrDotDot(const char* psz)
{
    return psz[0] == '.' && (psz[1] == '\0' || (psz[1] == '.' && psz[2] == '\0'));
}
} // namespace

void CFolderListing::SetReadEntries(ReadEntries pfnRead)
{
    s_pfnReadEntries = pfnRead;
}

bool CFolderListing::ReadPath(const std::string& strPath, int& nError, bool bNameOrder)
{
    // O_DIRECTORY makes a non-folder fail here; the descriptor is closed whatever Read returns.
    const int fd = ::open(strPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        Clear();
        nError = errno;
        return false;
    }
    const bool bRead = Read(fd, nError, bNameOrder);
    ::close(fd);
    return bRead;
}

bool CFolderListing::Read(int nFolderFd, int& nError, bool bNameOrder)
{
    // One large buffer per thread: big folders come in a few calls, and frames of a deep
    // walk do not each carry one.
    thread_local std::unique_ptr<char[]> t_pBuffer(new char[kBufferSize]);
    char* const pBuffer = t_pBuffer.get();

    Clear();
    // Only an empty read ends the folder: a signal can cut any read short.
    for (;;) {
        const CFolderListing::ReadEntries pfnRead = s_pfnReadEntries.load(std::memory_order_relaxed);
        const ssize_t nRead = pfnRead ? pfnRead(nFolderFd, pBuffer, kBufferSize)
                                      : ::getdents64(nFolderFd, pBuffer, kBufferSize);
        if (nRead < 0) {
            if (errno == EINTR)
                continue;
            nError = errno;
            Clear();
            return false;
        }
        if (nRead == 0)
            break;
        for (ssize_t nPos = 0; nPos < nRead;) {
            // Records vary in length: d_reclen, not sizeof(dirent64), steps to the next one.
            const auto* d = reinterpret_cast<const struct dirent64*>(pBuffer + nPos);
            nPos += d->d_reclen;
            const char* pszName = d->d_name;
            if (IsDotOrDotDot(pszName))
                continue;
            Kind nKind = KindOf(DTTOIF(d->d_type));
            uint64_t nInode = d->d_ino;
            // Some file systems give no type; then an lstat-style fstatat decides, and a name that
            // fails it is kept as kOther, neither file nor folder.
            if (d->d_type == DT_UNKNOWN) {
                struct stat st;
                nKind = ::fstatat(nFolderFd, pszName, &st, AT_SYMLINK_NOFOLLOW) == 0 ? KindOf(st.st_mode)
                                                                                   : kOther;
                if (nKind != kOther)
                    nInode = st.st_ino;
            }
            const size_t nLength = std::strlen(pszName);
            const size_t nOffset = m_names.size();
            // m_names may reallocate, so entries hold offsets, never pointers into it.
            m_names.insert(m_names.end(), pszName, pszName + nLength + 1);
            m_entries.push_back({nInode, uint32_t(nOffset), uint32_t(nLength), nKind});
        }
    }
    if (!bNameOrder)
        return true;
    // Only the entries move; the names stay where they were appended.
    std::sort(m_entries.begin(), m_entries.end(), [this](const Entry& a, const Entry& b) {
        return CompareNames({m_names.data() + a.m_nOffset, a.m_nLength},
                            {m_names.data() + b.m_nOffset, b.m_nLength}) < 0;
    });
    return true;
}

void CFolderListing::Clear()
{
    m_names.clear();
    m_entries.clear();
}

CFolderListing::Kind CFolderListing::KindOf(unsigned nMode)
{
    if (S_ISDIR(nMode))
        return kFolder;
    return S_ISREG(nMode) || S_ISLNK(nMode) ? kFile : kOther;
}

int64_t CFolderListing::EntrySize(int nFolderFd, const char* pszName, CFileStat* pStat)
{
    struct stat st;
    // ENOENT means the name is gone; any other failure leaves it found but unreadable.
    if (::fstatat(nFolderFd, pszName, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? kGone : kUnreadable; // a folder without search right, say
    // A folder or FIFO now at that name counts as gone.
    if (KindOf(st.st_mode) != kFile)
        return kGone;
    if (pStat) {
        *pStat = {st.st_size, uint64_t(st.st_dev), uint64_t(st.st_ino), TimeNs(st.st_mtim), TimeNs(st.st_ctim)};
    }
    return st.st_size;
}
