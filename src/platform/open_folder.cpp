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

int OpenFolder(const std::string& strPath, int& nError)
{
    if (strPath.empty() || std::memchr(strPath.data(), '\0', strPath.size()) != nullptr) {
        nError = ENOENT;
        return -1;
    }
    // A path the kernel finds nothing at is not walked: the walk follows no link the
    // kernel would not, so it would fail too. A folder that is gone costs one call.
    struct stat stPath;
    if (::fstatat(AT_FDCWD, strPath.c_str(), &stPath, AT_SYMLINK_NOFOLLOW) != 0 &&
        (errno == ENOENT || errno == ENOTDIR)) {
        nError = errno;
        return -1;
    }
    // What is left to resolve; a followed link puts its target in front of the rest.
    std::string strRest = strPath;
    CChain chain;
    if (!chain.Start(strRest.front() == '/')) {
        nError = errno;
        return -1;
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
        if (strName == ".")
            continue;
        if (strName == "..") {
            chain.Up();
            continue;
        }
        const int fd = ::openat(chain.Top(), strName.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat st;
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            nError = errno;
            if (fd >= 0)
                ::close(fd);
            return -1;
        }
        if (S_ISDIR(st.st_mode)) {
            chain.Push(fd);
            continue;
        }
        if (!S_ISLNK(st.st_mode)) {
            ::close(fd);
            nError = ENOTDIR;
            return -1;
        }
        char target[PATH_MAX];
        const ssize_t nTarget = ::readlinkat(fd, "", target, sizeof target);
        ::close(fd);
        if (!LinkMayBeFollowed(st)) {
            nError = EPERM;
            return -1;
        }
        if (++nLinks > kMaxLinks || nTarget <= 0 || size_t(nTarget) >= sizeof target) {
            nError = nTarget < 0 ? errno : ELOOP;
            return -1;
        }
        const std::string_view strTarget(target, size_t(nTarget));
        strRest = std::string(strTarget) + "/" + strRest.substr(nPos);
        nPos = 0;
        if (strTarget.front() == '/' && !chain.Start(true)) {
            nError = errno;
            return -1;
        }
    }
    int fd = ::openat(chain.Top(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) {
        // A folder that may be read but not searched cannot look up "." in itself; its
        // descriptor reopened through /proc needs only the right to read it.
        const std::string strSelf = "/proc/self/fd/" + std::to_string(chain.Top());
        fd = ::open(strSelf.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT)
            errno = EACCES; // no /proc here
    }
    if (fd < 0)
        nError = errno;
    return fd;
}
