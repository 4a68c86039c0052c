#pragma once

#include "platform/unique_fd.h"

#include <cstdint>
#include <map>
#include <string>
#include <sys/types.h>
#include <utility>

// One freedesktop.org trash folder, open: files/NAME beside info/NAME.trashinfo.
struct CTrashFolder
{
    CUniqueFd files;
    CUniqueFd info;
    std::string strTopDir; // the volume's mount point; empty for the home trash (Path= is then absolute)
    std::string strDir;    // the trash folder itself, holding files/ and info/
};

// Opens the existing trash folder strDir (resolved with OpenFolder's link-owner rule) with
// its files/ and info/, which must be our own folders and no links; false with nError.
// strTopDir stays empty: the folder is only read and taken from.
bool OpenTrashFolder(const std::string& strDir, CTrashFolder& trash, int& nError);

// The trash folders of one run: each volume's trash is found once and its folders stay
// open while the object lives, so trashing many files, at any depth, costs no lookups.
// A volume is known by its mount (bind mounts of one file system are volumes of their
// own, as a rename cannot cross them) and its device.
class CTrashCache
{
public:
    // The trash for the entries of the open folder nFolderFd: the home trash when the
    // folder lies on the home trash's mount, else the volume's own $topdir trash.
    // nullptr with nError when there is none.
    const CTrashFolder* Find(int nFolderFd, int& nError);
    // The volume's own trash, also where the home trash is on the same mount.
    const CTrashFolder* FindOnVolume(int nFolderFd, int& nError);
    // Drops every folder found, after one was removed: the next Find looks again.
    void Forget();

private:
    using CMountKey = std::pair<uint64_t, dev_t>; // mount id (0 where unknown), device

    static bool KeyOf(int fd, CMountKey& key);
    bool FindHome(int& nError);
    const CTrashFolder* VolumeTrash(const CMountKey& key, int& nError);

    std::string m_strHomeParent; // the folder the home trash was found in
    bool m_bHomeLooked = false;
    bool m_bHomeFound = false;
    CMountKey m_homeKey;
    CTrashFolder m_home;
    std::map<CMountKey, CTrashFolder> m_volumes;
};

// The home trash folder: $XDG_DATA_HOME/Trash (see DataHomeFolder).
std::string HomeTrashFolder();
