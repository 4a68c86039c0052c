#include "platform/skipped_folders.h"

#include "platform/program_folder.h"
#include "platform/trash_cache.h"
#include "platform/unique_fd.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace
{
bool IsTopTrashName(const char* pszName)
{
    if (std::strcmp(pszName, ".Trash") == 0)
        return true;
    if (std::strncmp(pszName, ".Trash-", 7) != 0 || pszName[7] == '\0')
        return false;
    return std::all_of(pszName + 7, pszName + std::strlen(pszName), [](char c) { return c >= '0' && c <= '9'; });
}
} // namespace

CSkippedFolders::CSkippedFolders(int nRootFd)
{
    struct stat st;
    for (const std::string& strPath : {GetProgramFolder(), DataFolderPath(), HomeTrashFolder()}) {
        if (::stat(strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            m_ids.emplace_back(st.st_dev, st.st_ino);
    }
    // From the root up to "/": the top of the root's file system holds its trash folders,
    // and a root inside a skipped folder searches nothing.
    struct stat stRoot;
    if (::fstat(nRootFd, &stRoot) != 0)
        return;
    CUniqueFd folder(::fcntl(nRootFd, F_DUPFD_CLOEXEC, 0));
    struct stat stFolder = stRoot;
    bool bTopFound = false;
    std::vector<std::pair<dev_t, ino_t>> chain;
    for (int nDepth = 0; folder.Get() >= 0 && nDepth < 4096; ++nDepth) {
        chain.emplace_back(stFolder.st_dev, stFolder.st_ino);
        CUniqueFd parent(::openat(folder.Get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat stParent;
        const bool bUp = parent.Get() >= 0 && ::fstat(parent.Get(), &stParent) == 0 &&
                         !(stParent.st_dev == stFolder.st_dev && stParent.st_ino == stFolder.st_ino);
        if (!bTopFound && (!bUp || stParent.st_dev != stRoot.st_dev)) {
            bTopFound = true;
            // Listed through a descriptor of its own: a duplicate would move the walk's
            // reading position in the root.
            if (DIR* pDir = ::fdopendir(::openat(folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))) {
                while (const dirent* e = ::readdir(pDir)) {
                    struct stat stTrash;
                    if (IsTopTrashName(e->d_name) &&
                        ::fstatat(folder.Get(), e->d_name, &stTrash, AT_SYMLINK_NOFOLLOW) == 0 &&
                        S_ISDIR(stTrash.st_mode))
                        m_ids.emplace_back(stTrash.st_dev, stTrash.st_ino);
                }
                ::closedir(pDir);
            }
        }
        if (!bUp)
            break;
        folder = std::move(parent);
        stFolder = stParent;
    }
    m_bRootSkipped = std::any_of(chain.begin(), chain.end(), [this](const auto& id) { return Contains(id.first, id.second); });
}

bool CSkippedFolders::Contains(dev_t dev, ino_t ino) const
{
    return std::find(m_ids.begin(), m_ids.end(), std::make_pair(dev, ino)) != m_ids.end();
}

bool CSkippedFolders::MayBe(uint64_t nListedInode) const
{
    return std::any_of(m_ids.begin(), m_ids.end(), [&](const auto& id) { return uint64_t(id.second) == nListedInode; });
}

bool CSkippedFolders::InodesListed(int nFolderFd)
{
    // Others, such as overlay file systems, may list numbers their folders do not have.
    struct statfs st;
    if (::fstatfs(nFolderFd, &st) != 0)
        return false;
    switch (st.f_type) {
    case EXT4_SUPER_MAGIC: // also ext2 and ext3
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
        return true;
    default:
        return false;
    }
}

bool CSkippedFolders::IsSkipped(int nFolderFd) const
{
    struct stat st;
    return ::fstat(nFolderFd, &st) == 0 && Contains(st.st_dev, st.st_ino);
}
