#include "platform/open_folder.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr int kMaxLinks = 40; // as the kernel allows on one lookup

bool LinkMayBeFollowed(const struct stat& st)
{
    return st.st_uid == 0 || st.st_uid == ::geteuid() || st.st_uid == ::getuid();
}

// How many leading components of the absolute path strPath match the kept names, and in
// nPos where the rest begins.
size_t KeptComponents(const std::string& strPath, const std::vector<std::string>& names, size_t& nPos)
{
    size_t nKept = 0;
    nPos = 0;
    for (size_t n = 0; nKept < names.size();) {
        while (n < strPath.size() && strPath[n] == '/')
            ++n;
        const size_t nEnd = std::min(strPath.find('/', n), strPath.size());
        const std::string_view name(strPath.data() + n, nEnd - n);
        if (name == ".") {
            n = nEnd;
            continue;
        }
        if (name.empty() || name != names[nKept])
            break;
        ++nKept;
        n = nPos = nEnd;
    }
    return nKept;
}
} // namespace

// The chain of folders walked so far, kept in the opener; ".." steps back along it, never
// above the starting folder of an absolute path (the kernel's rule for "/..").
class CFolderChain
{
public:
    explicit CFolderChain(CFolderOpener& opener) : m_fds(opener.m_fds), m_names(opener.m_names) {}
    bool Start(bool bAbsolute)
    {
        m_fds.clear();
        m_names.clear();
        m_bAbsolute = bAbsolute;
        const int fd = ::open(bAbsolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        m_fds.emplace_back(fd);
        return true;
    }
    // Goes on from the kept folders of an absolute path, after its first nKept components.
    void Resume(size_t nKept)
    {
        m_fds.resize(nKept + 1);
        m_names.resize(nKept);
        m_bAbsolute = true;
    }
    // How many leading components of the absolute path strPath are kept from the
    // previous path, and in nPos where the rest begins.
    size_t Kept(const std::string& strPath, size_t& nPos) const { return KeptComponents(strPath, m_names, nPos); }
    int Top() const { return m_fds.back().Get(); }
    void Push(int fd, const std::string& strName)
    {
        m_fds.emplace_back(fd);
        if (m_bLiteral)
            m_names.push_back(strName);
    }
    // A link followed: the folders below no longer follow the path's own components.
    void LinkFollowed() { m_bLiteral = false; }
    void Up()
    {
        m_bLiteral = false;
        if (m_fds.size() > 1) {
            m_fds.pop_back();
            m_names.resize(std::min(m_names.size(), m_fds.size() - 1));
        } else if (!m_bAbsolute) {
            // A relative path may climb above where it started: ask the kernel once.
            const int fd = ::openat(Top(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (fd >= 0)
                m_fds.back().Reset(fd);
        }
    }
    // Keeps only the folders that follow the path's own components, for the next path.
    void Finish()
    {
        if (!m_bAbsolute) {
            m_fds.clear();
            m_names.clear();
        }
        m_fds.resize(std::min(m_fds.size(), m_names.size() + 1));
    }

private:
    std::vector<CUniqueFd>& m_fds;
    std::vector<std::string>& m_names;
    bool m_bAbsolute = true;
    bool m_bLiteral = true;
};

namespace
{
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

// The error for a path whose walk met a link it may not follow: none, when the kernel
// finds nothing at the path at all (the walk follows no link the kernel would not, so the
// path leads nowhere either way).
int RefusedLinkError(const std::string& strPath)
{
    struct stat st;
    if (::fstatat(AT_FDCWD, strPath.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return errno;
    return EPERM;
}

// Resolves strPath from nPos on, one component at a time from the chain's top folder.
// pName null: the path names a folder, returned opened for reading. pName given: the path
// names a file; its last component is resolved too (a link under the same rule), and the
// folder that holds it is returned opened for reading, its name there in *pName (it may
// be missing).
int Resolve(CFolderChain& chain, const std::string& strPath, size_t nPos, std::string* pName, int& nError)
{
    // What is left to resolve; a followed link puts its target in front of the rest.
    std::string strRest = strPath;
    int nLinks = 0;
    while (nPos < strRest.size()) {
        if (strRest[nPos] == '/') {
            ++nPos;
            continue;
        }
        const size_t nEnd = std::min(strRest.find('/', nPos), strRest.size());
        const std::string strName = strRest.substr(nPos, nEnd - nPos);
        nPos = nEnd;
        const bool bLast = strRest.find_first_not_of('/', nPos) == std::string::npos;
        if (pName && bLast && (nPos < strRest.size() || strName == "." || strName == "..")) {
            nError = EISDIR; // a file's name cannot end in "/", "." or ".."
            return -1;
        }
        if (strName == ".")
            continue;
        if (strName == "..") {
            chain.Up();
            continue;
        }
        if (bLast && !pName) {
            // The folder itself in one call; a link, or a folder that may be read but
            // not searched, takes the long way below.
            const int fd = ::openat(chain.Top(), strName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0)
                return fd;
            if (errno == ENOENT) {
                nError = ENOENT;
                return -1;
            }
        }
        const int fd = ::openat(chain.Top(), strName.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat st;
        if (fd < 0 && pName && bLast && errno == ENOENT) {
            *pName = strName;
            return OpenForReading(chain.Top(), nError);
        }
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            nError = errno;
            if (fd >= 0)
                ::close(fd);
            return -1;
        }
        if (S_ISDIR(st.st_mode) && !(pName && bLast)) {
            chain.Push(fd, strName);
            continue;
        }
        if (!S_ISLNK(st.st_mode)) {
            ::close(fd);
            if (pName && bLast && !S_ISDIR(st.st_mode)) {
                *pName = strName;
                return OpenForReading(chain.Top(), nError);
            }
            nError = pName && bLast ? EINVAL : ENOTDIR; // a folder is no file
            return -1;
        }
        char target[PATH_MAX];
        const ssize_t nTarget = ::readlinkat(fd, "", target, sizeof target);
        ::close(fd);
        if (!LinkMayBeFollowed(st)) {
            nError = pName ? EPERM : RefusedLinkError(strPath);
            return -1;
        }
        if (++nLinks > kMaxLinks || nTarget <= 0 || size_t(nTarget) >= sizeof target) {
            nError = nTarget < 0 ? errno : ELOOP;
            return -1;
        }
        const std::string_view strTarget(target, size_t(nTarget));
        strRest = std::string(strTarget) + (pName && bLast ? "" : "/") + strRest.substr(nPos);
        nPos = 0;
        chain.LinkFollowed();
        if (strTarget.front() == '/' && !chain.Start(true)) {
            nError = errno;
            return -1;
        }
    }
    if (pName) {
        nError = EISDIR;
        return -1;
    }
    return OpenForReading(chain.Top(), nError);
}

int Open(CFolderOpener& opener, const std::string& strPath, std::string* pName, int& nError)
{
    if (strPath.empty() || std::memchr(strPath.data(), '\0', strPath.size()) != nullptr) {
        nError = ENOENT;
        return -1;
    }
    CFolderChain chain(opener);
    size_t nPos = 0;
    const size_t nKept = strPath.front() == '/' ? chain.Kept(strPath, nPos) : 0;
    if (nKept > 0) {
        chain.Resume(nKept);
    } else if (!chain.Start(strPath.front() == '/')) {
        nError = errno;
        return -1;
    }
    const int fd = Resolve(chain, strPath, nPos, pName, nError);
    chain.Finish();
    return fd;
}
} // namespace

int OpenFolder(const std::string& strPath, int& nError)
{
    return CFolderOpener().Open(strPath, nError);
}

int OpenFileFolder(const std::string& strPath, std::string& strName, int& nError)
{
    CFolderOpener opener;
    return Open(opener, strPath, &strName, nError);
}

std::string DescriptorPath(int fd)
{
    char path[PATH_MAX];
    const std::string strSelf = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(strSelf.c_str(), path, sizeof path);
    return n > 0 && size_t(n) < sizeof path ? std::string(path, size_t(n)) : std::string();
}

const char* SplitFilePath(const std::string& strPath, std::string& strFolder)
{
    const size_t nSlash = strPath.rfind('/');
    if (nSlash == std::string::npos || nSlash + 1 == strPath.size())
        return nullptr;
    strFolder = nSlash == 0 ? "/" : strPath.substr(0, nSlash);
    return strPath.c_str() + nSlash + 1;
}

int OpenParentFolder(const std::string& strPath, const char*& pszName, int& nError)
{
    std::string strFolder;
    pszName = SplitFilePath(strPath, strFolder);
    if (!pszName) {
        nError = EINVAL;
        return -1;
    }
    return OpenFolder(strFolder, nError);
}

int CFolderOpener::Open(const std::string& strPath, int& nError)
{
    return ::Open(*this, strPath, nullptr, nError);
}
