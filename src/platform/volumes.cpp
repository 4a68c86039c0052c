/*
 * Lists mounted volumes through QStorageInfo, drops pseudo file systems, and sorts each into a
 * DriveType from its file-system type, mount point and the kernel's removable flag. GetDriveType
 * and GetExistingDrives enumerate the mounts afresh on every call. Drive strings are mount points
 * joined by ':'; GetExistingDrives builds one, SplitDriveString takes one apart, and
 * AreExistingDrives checks that each entry is an existing folder.
 */
#include "platform/volumes.h"

#include <QFile>
#include <QStorageInfo>

#include <algorithm>
#include <fstream>
#include <sys/stat.h>

namespace
{
bool IsPseudoFileSystem(const QByteArray& type)
{
    static const char* const s_pseudo[] = {
        "proc",      "sysfs",   "cgroup",     "cgroup2",  "devpts",     "devtmpfs",
        "securityfs", "debugfs", "tracefs",    "configfs", "pstore",     "bpf",
        "mqueue",    "hugetlbfs", "fusectl",  "binfmt_misc", "autofs",  "rpc_pipefs",
        "nsfs",      "efivarfs", "selinuxfs", "rootfs",   "fuse.portal", "fuse.gvfsd-fuse",
    };
    // Exact, case-sensitive match; any type not listed counts as a real file system.
    return std::any_of(std::begin(s_pseudo), std::end(s_pseudo),
                       [&](const char* p) { return type == p; });
}

bool IsRemoteFileSystem(std::string_view type)
{
    static const char* const s_remote[] = {
        "nfs",        "nfs4",          "cifs",      "smb3",           "smbfs",
        "ncpfs",      "afs",           "9p",        "ceph",           "davfs",
        "lustre",     "glusterfs",     "fuse.sshfs", "fuse.rclone",   "fuse.glusterfs",
        "fuse.s3fs",  "fuse.curlftpfs", "fuse.davfs2",
    };
    // Exact match as well; a fuse type counts as remote only when its full 'fuse.' name is listed.
    return std::any_of(std::begin(s_remote), std::end(s_remote),
                       [&](const char* p) { return type == p; });
}

// The removable flag of the block device, or of the disk that holds the partition.
bool IsRemovableDevice(const QByteArray& device)
{
    if (!device.startsWith("/dev/"))
        return false;
    // Example: /dev/sda1 reads /sys/class/block/sda1/removable; a partition has none, so
    // '/../removable' reads its disk's, as the kernel resolves '..' from the folder the sda1 link
    // leads to.
    const std::string strBlock = "/sys/class/block/" + device.mid(5).toStdString();
    for (const char* pszFile : {"/removable", "/../removable"}) {
        std::ifstream in(strBlock + pszFile);
        char c = 0;
        // The first non-blank character decides, '1' meaning removable; if neither file can be
        // read, the device counts as not removable.
        if (in >> c)
            return c == '1';
    }
    return false;
}

std::string RootOf(const QStorageInfo& info)
{
    // encodeName gives the path in the local 8-bit file-name encoding, the bytes system calls
    // take.
    return QFile::encodeName(info.rootPath()).toStdString();
}

DriveType TypeOf(const QStorageInfo& info)
{
    return ClassifyVolume(info.fileSystemType().toStdString(), RootOf(info), IsRemovableDevice(info.device()));
}

} // namespace

DriveType ClassifyVolume(std::string_view type, std::string_view mountPoint, bool bRemovableDevice)
{
    // A remote type wins over everything else; a vfat stick mounted under /run/media/ with flag 0
    // still comes out removable through its mount point.
    if (IsRemoteFileSystem(type))
        return driveRemote;
    // Before the removable flag: an optical drive's device is marked removable too.
    if (type == "iso9660" || type == "udf")
        return driveCdRom;
    if (type == "tmpfs" || type == "ramfs")
        return driveRamDisk;
    if (bRemovableDevice || mountPoint.starts_with("/media/") || mountPoint.starts_with("/run/media/"))
        return driveRemovable;
    return driveFixed;
}

std::string_view TrimBlanks(std::string_view s)
{
    // Only spaces and tabs count as blanks: ' /home\t' gives '/home', and an all-blank view gives
    // an empty one.
    const size_t nFirst = s.find_first_not_of(" \t");
    if (nFirst == std::string_view::npos)
        return {};
    return s.substr(nFirst, s.find_last_not_of(" \t") - nFirst + 1);
}

std::vector<CVolume> GetMountedVolumes()
{
    std::vector<CVolume> volumes;
    for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
        // Invalid entries and pseudo file systems are left out; a volume without a label is named
        // by its mount point.
        if (!info.isValid() || IsPseudoFileSystem(info.fileSystemType()))
            continue;
        CVolume v;
        v.m_strRoot = RootOf(info);
        v.m_strName = info.name().isEmpty() ? v.m_strRoot : info.name().toStdString();
        v.m_nType = TypeOf(info);
        volumes.push_back(std::move(v));
    }
    return volumes;
}

DriveType GetDriveType(const std::string& strRoot)
{
    for (const CVolume& v : GetMountedVolumes()) {
        // The root must equal a mount point string exactly; no match gives driveUnknown.
        if (v.m_strRoot == strRoot)
            return v.m_nType;
    }
    return driveUnknown;
}

DriveType GetPathDriveType(const std::string& strPath)
{
    // QStorageInfo finds the volume holding the path, so any path under a mount works; pseudo file
    // systems are not skipped here.
    const QStorageInfo info(QFile::decodeName(QByteArray::fromStdString(strPath)));
    return info.isValid() ? TypeOf(info) : driveUnknown;
}

std::string GetExistingDrives()
{
    std::string strDrives;
    for (const CVolume& v : GetMountedVolumes()) {
        // A mount point holding ":" cannot stand in a Drive string.
        if (v.m_strRoot.find(':') != std::string::npos)
            continue;
        if (!strDrives.empty())
            strDrives += ':';
        // Example: mounts '/', '/home' and '/run/media/x' give '/:/home:/run/media/x'.
        strDrives += v.m_strRoot;
    }
    return strDrives;
}

std::vector<std::string> SplitDriveString(std::string_view drives)
{
    std::vector<std::string> entries;
    size_t nStart = 0;
    for (;;) {
        // When no ':' is left, nEnd is npos and substr takes the rest, so the last entry is always
        // added: '/ ::/home' gives '/', '', '/home', and '' gives one empty entry.
        const size_t nEnd = drives.find(':', nStart);
        entries.emplace_back(TrimBlanks(drives.substr(nStart, nEnd - nStart)));
        if (nEnd == std::string_view::npos)
            break;
        nStart = nEnd + 1;
    }
    return entries;
}

bool AreExistingDrives(std::string_view drives)
{
    // A blank string means no drives and passes.
    if (TrimBlanks(drives).empty())
        return true;
    for (const std::string& strEntry : SplitDriveString(drives)) {
        struct stat st;
        // Every entry must be non-empty, absolute and an existing folder after links are followed;
        // one empty entry, as in '/::/home', fails the whole string.
        if (strEntry.empty() || strEntry[0] != '/' || ::stat(strEntry.c_str(), &st) != 0 ||
            !S_ISDIR(st.st_mode))
            return false;
    }
    return true;
}
