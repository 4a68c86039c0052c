#include "platform/trash_cache.h"

#include "platform/open_folder.h"
#include "platform/program_folder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>

// The trash follows the freedesktop.org layout: the home trash for files on its mount,
// else the volume's $topdir/.Trash/$uid (a sticky, non-link .Trash) or $topdir/.Trash-$uid.
namespace
{
// Opens the folder name of parentFd (with bMake made with mode 0700 when missing); refuses
// links and folders of other users, so nobody can point our trash elsewhere.
int OpenOwnFolder(int parentFd, const char* pszName, bool bMake = true)
{
    if (bMake && ::mkdirat(parentFd, pszName, 0700) != 0 && errno != EEXIST)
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

// Opens files/ and info/ of the trash folder trashFd, found at strDir.
bool OpenTrash(int trashFd, const std::string& strDir, CTrashFolder& trash, bool bMake = true)
{
    trash.strDir = strDir;
    trash.files.Reset(OpenOwnFolder(trashFd, "files", bMake));
    trash.info.Reset(OpenOwnFolder(trashFd, "info", bMake));
    return trash.files.Get() >= 0 && trash.info.Get() >= 0;
}

// Makes every folder of the absolute path that is missing.
bool MakePath(const std::string& strPath)
{
    for (size_t i = 1; i <= strPath.size(); ++i) {
        if (i < strPath.size() && strPath[i] != '/')
            continue;
        if (::mkdir(strPath.substr(0, i).c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// A mount point as /proc/self/mountinfo writes it: blank, tab, line break and backslash
// as three octal digits.
std::string Unescape(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size()) {
            out += char((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The mount point of the mount nMountId, or else of the first mount of the device.
std::string MountPoint(uint64_t nMountId, dev_t dev)
{
    std::ifstream in("/proc/self/mountinfo");
    const std::string strDevice = std::to_string(major(dev)) + ":" + std::to_string(minor(dev));
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string strId, strParent, strDev, strRoot, strPoint;
        fields >> strId >> strParent >> strDev >> strRoot >> strPoint;
        if (nMountId != 0 ? strId == std::to_string(nMountId) : strDev == strDevice)
            return Unescape(strPoint);
    }
    return {};
}

// A path below the mount point strTop.
std::string TopPath(const std::string& strTop, const std::string& strRel)
{
    return (strTop == "/" ? strTop : strTop + "/") + strRel;
}
} // namespace

bool OpenTrashFolder(const std::string& strDir, CTrashFolder& trash, int& nError)
{
    const CUniqueFd dir(OpenFolder(strDir, nError));
    if (dir.Get() < 0)
        return false;
    errno = 0;
    if (OpenTrash(dir.Get(), strDir, trash, false))
        return true;
    nError = errno ? errno : EPERM;
    return false;
}

bool CTrashCache::KeyOf(int fd, CMountKey& key)
{
    struct statx stx;
    if (::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &stx) != 0)
        return false;
    key = {(stx.stx_mask & STATX_MNT_ID) ? stx.stx_mnt_id : 0, makedev(stx.stx_dev_major, stx.stx_dev_minor)};
    return true;
}

void CTrashCache::Forget()
{
    m_bHomeLooked = m_bHomeFound = false;
    m_home = CTrashFolder();
    m_volumes.clear();
}

bool CTrashCache::FindHome(int& nError)
{
    // HOME and XDG_DATA_HOME are read at every call: a changed one names another trash.
    const std::string strParent = DataHomeFolder();
    if (m_bHomeLooked && strParent == m_strHomeParent)
        return m_bHomeFound;
    Forget();
    m_bHomeLooked = true;
    m_strHomeParent = strParent;
    const CUniqueFd parent(MakePath(strParent) ? ::open(strParent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1);
    const CUniqueFd home(parent.Get() >= 0 ? OpenOwnFolder(parent.Get(), "Trash") : -1);
    m_bHomeFound =
        home.Get() >= 0 && OpenTrash(home.Get(), strParent + "/Trash", m_home) && KeyOf(home.Get(), m_homeKey);
    if (!m_bHomeFound)
        nError = errno;
    return m_bHomeFound;
}

const CTrashFolder* CTrashCache::Find(int nFolderFd, int& nError)
{
    CMountKey key;
    if (!KeyOf(nFolderFd, key)) {
        nError = errno;
        return nullptr;
    }
    if (FindHome(nError) && key == m_homeKey)
        return &m_home;
    return VolumeTrash(key, nError);
}

const CTrashFolder* CTrashCache::FindOnVolume(int nFolderFd, int& nError)
{
    CMountKey key;
    if (!KeyOf(nFolderFd, key)) {
        nError = errno;
        return nullptr;
    }
    return VolumeTrash(key, nError);
}

const CTrashFolder* CTrashCache::VolumeTrash(const CMountKey& key, int& nError)
{
    if (const auto it = m_volumes.find(key); it != m_volumes.end())
        return &it->second;

    // Read once per volume: the mount point, checked to be the root of that very mount.
    CTrashFolder trash;
    trash.strTopDir = MountPoint(key.first, key.second);
    const CUniqueFd top(trash.strTopDir.empty() ? -1 : ::open(trash.strTopDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    CMountKey topKey;
    if (top.Get() < 0 || !KeyOf(top.Get(), topKey) || topKey != key) {
        nError = EXDEV;
        return nullptr;
    }
    const std::string strUid = std::to_string(::getuid());
    // $topdir/.Trash must be a real sticky folder, never a link.
    struct stat shared;
    bool bOpen = false;
    if (::fstatat(top.Get(), ".Trash", &shared, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(shared.st_mode)
        && (shared.st_mode & S_ISVTX)) {
        const CUniqueFd base(::openat(top.Get(), ".Trash", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        const CUniqueFd own(base.Get() >= 0 ? OpenOwnFolder(base.Get(), strUid.c_str()) : -1);
        bOpen = own.Get() >= 0 && OpenTrash(own.Get(), TopPath(trash.strTopDir, ".Trash/" + strUid), trash);
    }
    if (!bOpen) {
        const CUniqueFd own(OpenOwnFolder(top.Get(), (".Trash-" + strUid).c_str()));
        bOpen = own.Get() >= 0 && OpenTrash(own.Get(), TopPath(trash.strTopDir, ".Trash-" + strUid), trash);
    }
    if (!bOpen) {
        nError = errno ? errno : EPERM;
        return nullptr;
    }
    return &m_volumes.emplace(key, std::move(trash)).first->second;
}

std::string HomeTrashFolder()
{
    return DataHomeFolder() + "/Trash";
}
