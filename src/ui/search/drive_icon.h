/*
 * Maps a drive type to an icon-theme name paired with a bundled SVG resource. Removable, remote
 * and optical types have their own pair, and any other type gets the hard-disk pair.
 */
#pragma once

#include "platform/volumes.h"
#include "ui/theme_icon.h"

// The icon of a drive of the type.
inline QIcon DriveIcon(DriveType nType)
{
    switch (nType) {
    case driveRemovable:
        return ThemeIcon("drive-removable-media", ":/icons/drive_removable.svg");
    case driveRemote:
        return ThemeIcon("folder-remote", ":/icons/drive_remote.svg");
    case driveCdRom:
        return ThemeIcon("media-optical", ":/icons/drive_optical.svg");
    default:
        return ThemeIcon("drive-harddisk", ":/icons/drive.svg");
    }
}
