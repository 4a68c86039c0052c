#pragma once

#include "platform/volumes.h"

#include <QIcon>

// The desktop theme's icon of the name, else the one the program ships (a minimal desktop
// or a bare X server has no theme).
inline QIcon ThemeIcon(const char* pszName, const char* pszOwn)
{
    return QIcon::fromTheme(QString::fromLatin1(pszName), QIcon(QString::fromLatin1(pszOwn)));
}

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
