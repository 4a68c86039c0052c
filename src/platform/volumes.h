#pragma once

#include <string>
#include <string_view>
#include <vector>

// Mounted file systems stand for the drives of the program: a drive root is a mount
// point, and a Drive string lists folders separated by ":" (as PATH does).

enum DriveType
{
    driveUnknown, // no mount-table entry
    driveRemovable,
    driveFixed,
    driveRemote,
    driveCdRom,
    driveRamDisk,
};

struct CVolume
{
    std::string m_strRoot; // the mount point, "/" included
    std::string m_strName; // the label, else the mount point
    DriveType m_nType = driveUnknown;
};

// Real file systems in mount-table order, without pseudo file systems (proc, sysfs...).
std::vector<CVolume> GetMountedVolumes();
// The type of a mount-table entry: its file-system type, its mount point, and whether
// its block device is marked removable.
DriveType ClassifyVolume(std::string_view type, std::string_view mountPoint, bool bRemovableDevice);
// The type of the file system mounted exactly at strRoot; driveUnknown when none is.
DriveType GetDriveType(const std::string& strRoot);
// The type of the file system that holds the path.
DriveType GetPathDriveType(const std::string& strPath);

// The mount points of the real file systems joined by ":".
std::string GetExistingDrives();
// The entries of a Drive string, blanks cut at both ends.
std::vector<std::string> SplitDriveString(std::string_view drives);
// A Drive string or one of its entries without the blanks and tabs at both ends.
std::string_view TrimBlanks(std::string_view s);
// True when every entry of the Drive string is an existing absolute folder (an empty
// text is true).
bool AreExistingDrives(std::string_view drives);
