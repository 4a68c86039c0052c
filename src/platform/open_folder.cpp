#include "platform/open_folder.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kMaxLinks = 40; // as the kernel allows on one lookup

// The chain of folders walked so far, as O_PATH descriptors; ".." steps back along it,
// never above the starting folder of an absolute path (the kernel's rule for "/..").
class CChain
{
public:
    ~CChain() { Reset(); }
    void Reset()
    {
        for (int fd : m_fds)
            ::close(fd);
        m_fds.clear();
    }
    bool Start(bool bAbsolute)
    {
        Reset();
        m_bAbsolute = bAbsolute;
        const int fd = ::open(bAbsolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        m_fds.push_back(fd);
        return true;
    }
    int Top() const { return m_fds.back(); }
    void Push(int fd) { m_fds.push_back(fd); }
    void Up()
    {
        if (m_fds.size() > 1) {
            ::close(m_fds.back());
            m_fds.pop_back();
        } else if (!m_bAbsolute) {
            // A relative path may climb above where it started: ask the kernel once.
            const int fd = ::openat(Top(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (fd >= 0) {
                ::close(m_fds.back());
                m_fds.back() = fd;
            }
        }
    }
private:
    bool m_bAbsolute = true;
    std::vector<int> m_fds;
};

bool LinkMayBeFollowed(const struct stat& st)
{
    return st.st_uid == 0 || st.st_uid == ::geteuid() || st.st_uid == ::getuid();
}
} // namespace

namespace
{
// Resolves strPath one component at a time (see OpenFolder). pName null: the path names a
// folder, whose O_PATH descriptor is the chain's top at the end. pName given: the path
// names a file; its last component is resolved too (a link under the same rule), and the
// top is the folder that holds it, whose name there goes to *pName (it may be missing).
bool Resolve(const std::string& strPath, CChain& chain, std::string* pName, int& nError)
{
    if (strPath.empty() || std::memchr(strPath.data(), '\0', strPath.size()) != nullptr) {
        nError = ENOENT;
        return false;
    }
    // A path the kernel finds nothing at is not walked: the walk follows no link the
    // kernel would not, so it would fail too. A folder that is gone costs one call.
    struct stat stPath;
    if (!pName && ::fstatat(AT_FDCWD, strPath.c_str(), &stPath, AT_SYMLINK_NOFOLLOW) != 0 &&
        (errno == ENOENT || errno == ENOTDIR)) {
        nError = errno;
        return false;
    }
    // What is left to resolve; a followed link puts its target in front of the rest.
    std::string strRest = strPath;
    if (!chain.Start(strRest.front() == '/')) {
        nError = errno;
        return false;
    }
    int nLinks = 0;
    size_t nPos = 0;
    while (nPos < strRest.size()) {
        if (strRest[nPos] == '/') {
            ++nPos;
            continue;
        }
        const size_t nEnd = std::min(strRest.find('/', nPos), strRest.size());
        const std::string strName = strRest.substr(nPos, nEnd - nPos);
        nPos = nEnd;
        const bool bLast = pName && strRest.find_first_not_of('/', nPos) == std::string::npos;
        if (bLast && (nPos < strRest.size() || strName == "." || strName == "..")) {
            nError = EISDIR; // a file's name cannot end in "/", "." or ".."
            return false;
        }
        if (strName == ".")
            continue;
        if (strName == "..") {
            chain.Up();
            continue;
        }
        const int fd = ::openat(chain.Top(), strName.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat st;
        if (fd < 0 && bLast && errno == ENOENT) {
            *pName = strName;
            return true;
        }
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            nError = errno;
            if (fd >= 0)
                ::close(fd);
            return false;
        }
        if (S_ISDIR(st.st_mode) && !bLast) {
            chain.Push(fd);
            continue;
        }
        if (!S_ISLNK(st.st_mode)) {
            ::close(fd);
            if (bLast && !S_ISDIR(st.st_mode)) {
                *pName = strName;
                return true;
            }
            nError = bLast ? EINVAL : ENOTDIR; // a folder is no file
            return false;
        }
        char target[PATH_MAX];
        const ssize_t nTarget = ::readlinkat(fd, "", target, sizeof target);
        ::close(fd);
        if (!LinkMayBeFollowed(st)) {
            nError = EPERM;
            return false;
        }
        if (++nLinks > kMaxLinks || nTarget <= 0 || size_t(nTarget) >= sizeof target) {
            nError = nTarget < 0 ? errno : ELOOP;
            return false;
        }
        const std::string_view strTarget(target, size_t(nTarget));
        strRest = std::string(strTarget) + (bLast ? "" : "/") + strRest.substr(nPos);
        nPos = 0;
        if (strTarget.front() == '/' && !chain.Start(true)) {
            nError = errno;
            return false;
        }
    }
    if (pName) {
        nError = EISDIR;
        return false;
    }
    return true;
}

// Reopens an O_PATH folder descriptor for reading.
int OpenForReading(int nPathFd, int& nError)
{
    int fd = ::openat(nPathFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) {
        // A folder that may be read but not searched cannot look up "." in itself; its
        // descriptor reopened through /proc needs only the right to read it.
        const std::string strSelf = "/proc/self/fd/" + std::to_string(nPathFd);
        fd = ::open(strSelf.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT)
            errno = EACCES; // no /proc here
    }
    if (fd < 0)
        nError = errno;
    return fd;
}
} // namespace

int OpenFolder(const std::string& strPath, int& nError)
{
    CChain chain;
    return Resolve(strPath, chain, nullptr, nError) ? OpenForReading(chain.Top(), nError) : -1;
}

int OpenFileFolder(const std::string& strPath, std::string& strName, int& nError)
{
    CChain chain;
    return Resolve(strPath, chain, &strName, nError) ? OpenForReading(chain.Top(), nError) : -1;
}
