#pragma once

#include <cstdint>
#include <sys/types.h>
#include <utility>
#include <vector>

// The folders a search never enters, known by identity (device and inode), so every
// spelling of them is caught: the Program folder, the data folder, and the trash folders
// (the home trash, and .Trash and every .Trash-<uid> at the top of the file system the
// search walks), so a search neither counts nor takes what the trash holds.
class CSkippedFolders
{
public:
    // For a walk from the open folder nRootFd.
    explicit CSkippedFolders(int nRootFd);
    // The root is one of them or lies inside one: nothing is searched.
    bool RootSkipped() const { return m_bRootSkipped; }
    // Whether the open folder is one of them.
    bool IsSkipped(int nFolderFd) const;
    // Whether a folder that its parent's listing gives this inode number (d_ino) may be one
    // of them: false only when none of them has that number. On the file systems whose
    // listings give the very inode numbers their folders have (InodesListed), a walk that
    // stays on one of them needs to look at a folder itself only when this is true.
    bool MayBe(uint64_t nListedInode) const;
    // Whether the listings of the file system of the open folder give true inode numbers.
    static bool InodesListed(int nFolderFd);

private:
    bool Contains(dev_t dev, ino_t ino) const;

    std::vector<std::pair<dev_t, ino_t>> m_ids;
    bool m_bRootSkipped = false;
};
