#include "platform/folder_stack.h"

#include "platform/open_folder.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::atomic<bool> g_bOpenat2{true};
std::atomic<bool> g_bResolveCached{true};

size_t DefaultBudget()
{
    static std::once_flag s_raised;
    std::call_once(s_raised, [] {
        struct rlimit rl;
        if (::getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur < rl.rlim_max) {
            rl.rlim_cur = rl.rlim_max;
            ::setrlimit(RLIMIT_NOFILE, &rl);
        }
    });
    struct rlimit rl;
    if (::getrlimit(RLIMIT_NOFILE, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY)
        return 1024;
    // The other half stays with the rest of the program.
    return std::clamp<size_t>(size_t(rl.rlim_cur / 2), 4, 1 << 16);
}
} // namespace

int OpenOnSameMount(int nParentFd, const char* pszName, bool& bSameMount, bool* pbInMemory)
{
    if (pbInMemory)
        *pbInMemory = false;
    if (g_bOpenat2.load(std::memory_order_relaxed)) {
        struct open_how how = {};
        how.flags = kOpenFlags;
        how.resolve = RESOLVE_NO_XDEV | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
        if (pbInMemory && g_bResolveCached.load(std::memory_order_relaxed)) {
            // First from memory only: EAGAIN when the disk would have to be read.
            struct open_how cached = how;
            cached.resolve |= RESOLVE_CACHED;
            const int fd = int(::syscall(SYS_openat2, nParentFd, pszName, &cached, sizeof cached));
            if (fd >= 0 || (errno != EAGAIN && errno != EINVAL && errno != ENOSYS && errno != EPERM)) {
                bSameMount = true;
                *pbInMemory = true; // found, or found to be a link, a file, missing...
                return fd;
            }
            if (errno == EINVAL)
                g_bResolveCached.store(false, std::memory_order_relaxed); // before Linux 5.12
        }
        const int fd = int(::syscall(SYS_openat2, nParentFd, pszName, &how, sizeof how));
        if (fd >= 0 || (errno != ENOSYS && errno != EPERM)) {
            bSameMount = true;
            return fd;
        }
        g_bOpenat2.store(false, std::memory_order_relaxed);
    }
    bSameMount = false;
    return ::openat(nParentFd, pszName, kOpenFlags);
}

CFolderStack::CFolderStack(size_t nBudget)
    : m_nBudget(nBudget != 0 ? std::max<size_t>(nBudget, 2) : DefaultBudget())
{
}

CFolderStack::~CFolderStack()
{
    for (size_t i = 0; i < m_nDepth; ++i)
        Close(i);
}

bool CFolderStack::OpenRoot(const std::string& strRoot, int& nError)
{
    const int fd = OpenFolder(strRoot, nError);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0)
            nError = errno;
        if (fd >= 0)
            ::close(fd);
        for (size_t i = 0; i < m_nDepth; ++i)
            Close(i);
        m_nDepth = 0;
        return false;
    }
    StartAt(strRoot, fd, st);
    return true;
}

int CFolderStack::DuplicateAt(size_t nIndex) const
{
    const int fd = m_frames[nIndex].m_nFd;
    return fd >= 0 ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
}

void CFolderStack::StartAt(const std::string& strPath, int nFd)
{
    struct stat st = {};
    ::fstat(nFd, &st);
    StartAt(strPath, nFd, st);
}

void CFolderStack::StartAt(const std::string& strPath, int nFd, const struct stat& st)
{
    for (size_t i = 0; i < m_nDepth; ++i)
        Close(i);
    if (m_frames.empty())
        m_frames.emplace_back();
    Frame& root = m_frames[0];
    root.m_strName = strPath;
    root.m_nFd = nFd;
    root.m_dev = st.st_dev;
    root.m_ino = st.st_ino;
    root.m_bKnown = true;
    m_nDepth = 1;
    m_nOpen = 1;
    m_nLowOpen = 1;
    m_nTopError = 0;
}

// Opens frame nIndex by its name from its open parent. A new frame must lie on the root's
// file system; a reopened one must be the very folder that was opened before.
bool CFolderStack::OpenFrame(size_t nIndex, bool bReopen, int& nError)
{
    Frame& frame = m_frames[nIndex];
    const int nParentFd = m_frames[nIndex - 1].m_nFd;
    bool bSameMount = false;
    bool bInMemory = true;
    int fd = bReopen ? ::openat(nParentFd, frame.m_strName.c_str(), kOpenFlags)
                     : OpenOnSameMount(nParentFd, frame.m_strName.c_str(), bSameMount, &bInMemory);
    m_bAllInMemory = m_bAllInMemory && bInMemory;
    if (fd < 0 && (errno == EMFILE || errno == ENFILE) && MakeRoom(nIndex - 1)) {
        // The rest of the program holds more than was left to us: make do with less.
        m_nBudget = std::max<size_t>(m_nOpen, 2);
        fd = bReopen ? ::openat(nParentFd, frame.m_strName.c_str(), kOpenFlags)
                     : OpenOnSameMount(nParentFd, frame.m_strName.c_str(), bSameMount);
    }
    if (fd < 0) {
        // A link, a file or a mount point met where a folder was listed is not entered,
        // and is no error.
        nError = (!bReopen && (errno == ELOOP || errno == ENOTDIR || errno == EXDEV)) ? 0 : errno;
        return false;
    }
    if (bSameMount) {
        frame.m_bKnown = false; // taken only if the folder has to be closed on the way
    } else {
        struct stat st;
        if (::fstat(fd, &st) != 0) {
            nError = errno;
            ::close(fd);
            return false;
        }
        const bool bSame = bReopen ? (frame.m_bKnown && st.st_dev == frame.m_dev && st.st_ino == frame.m_ino)
                                   : st.st_dev == m_frames[0].m_dev;
        if (!bSame) {
            nError = bReopen ? ENOENT : 0;
            ::close(fd);
            return false;
        }
        frame.m_dev = st.st_dev;
        frame.m_ino = st.st_ino;
        frame.m_bKnown = true;
    }
    frame.m_nFd = fd;
    ++m_nOpen;
    NoteOpen(nIndex);
    return true;
}

// Closes the open middle folder farthest from the top, other than nKeep; false when
// there is none.
bool CFolderStack::MakeRoom(size_t nKeep)
{
    while (m_nLowOpen + 1 < m_nDepth && m_frames[m_nLowOpen].m_nFd < 0)
        ++m_nLowOpen;
    for (size_t i = m_nLowOpen; i + 1 < m_nDepth; ++i) {
        Frame& frame = m_frames[i];
        if (i != nKeep && frame.m_nFd >= 0) {
            // Its identity is taken now, for the check when it is reopened.
            struct stat st;
            if (!frame.m_bKnown && ::fstat(frame.m_nFd, &st) == 0) {
                frame.m_dev = st.st_dev;
                frame.m_ino = st.st_ino;
                frame.m_bKnown = true;
            }
            Close(i);
            return true;
        }
    }
    return false;
}

void CFolderStack::Close(size_t nIndex)
{
    Frame& frame = m_frames[nIndex];
    if (frame.m_nFd >= 0) {
        ::close(frame.m_nFd);
        frame.m_nFd = -1;
        --m_nOpen;
    }
}

void CFolderStack::NoteOpen(size_t nIndex)
{
    if (nIndex >= 1 && nIndex < m_nLowOpen)
        m_nLowOpen = nIndex;
}

// A new top frame, not open yet; room is made for its descriptor.
CFolderStack::Frame& CFolderStack::AddFrame(const char* pszName)
{
    while (m_nOpen >= m_nBudget && MakeRoom(m_nDepth - 1)) {
    }
    if (m_frames.size() == m_nDepth)
        m_frames.emplace_back();
    Frame& frame = m_frames[m_nDepth++];
    frame.m_strName = pszName;
    frame.m_nFd = -1;
    frame.m_bKnown = false;
    return frame;
}

bool CFolderStack::Push(const char* pszName, int& nError)
{
    if (TopFd(nError) < 0)
        return false;
    AddFrame(pszName);
    if (!OpenFrame(m_nDepth - 1, false, nError)) {
        --m_nDepth;
        return false;
    }
    return true;
}

void CFolderStack::PushOpened(const char* pszName, int nFd)
{
    AddFrame(pszName).m_nFd = nFd;
    ++m_nOpen;
    NoteOpen(m_nDepth - 1);
}

void CFolderStack::Pop()
{
    if (m_nDepth == 0)
        return;
    const size_t nTop = m_nDepth - 1;
    if (nTop >= 1 && m_frames[nTop - 1].m_nFd < 0 && m_frames[nTop].m_nFd >= 0) {
        // The cheap way back is "..", taken only when it is still the folder we came from.
        Frame& parent = m_frames[nTop - 1];
        const int fd = ::openat(m_frames[nTop].m_nFd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat st;
        if (fd >= 0 && parent.m_bKnown && ::fstat(fd, &st) == 0 && st.st_dev == parent.m_dev &&
            st.st_ino == parent.m_ino) {
            parent.m_nFd = fd;
            ++m_nOpen;
            NoteOpen(nTop - 1);
        } else if (fd >= 0) {
            ::close(fd);
        }
    }
    Close(nTop);
    m_nDepth = nTop;
    m_nTopError = 0;
}

int CFolderStack::TopFd(int& nError)
{
    if (m_nDepth == 0) {
        nError = EBADF;
        return -1;
    }
    const size_t nTop = m_nDepth - 1;
    if (m_frames[nTop].m_nFd < 0 && m_nTopError == 0)
        Reopen(nTop, m_nTopError);
    if (m_frames[nTop].m_nFd < 0) {
        nError = m_nTopError;
        return -1;
    }
    return m_frames[nTop].m_nFd;
}

// Reopens a closed frame by name from its nearest open ancestor, checking every folder
// on the way, so a folder moved meanwhile is never taken for the one that was listed.
void CFolderStack::Reopen(size_t nIndex, int& nError)
{
    size_t nOpen = nIndex;
    while (m_frames[nOpen].m_nFd < 0)
        --nOpen; // the root stays open
    for (size_t i = nOpen + 1; i <= nIndex; ++i) {
        if (!OpenFrame(i, true, nError)) {
            if (nError == 0)
                nError = ENOENT;
            return;
        }
        // The folders in between are only stepping stones.
        if (m_nOpen > m_nBudget && i - 1 >= 1)
            Close(i - 1);
    }
}
