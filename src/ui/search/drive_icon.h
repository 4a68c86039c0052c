#pragma once

#include "platform/volumes.h"

#include <QIcon>

// The desktop theme's icon for a drive of the type.
inline QIcon DriveIcon(DriveType nType)
{
    switch (nType) {
    case driveRemovable:
        return QIcon::fromTheme(QStringLiteral("drive-removable-media"));
    case driveRemote:
        return QIcon::fromTheme(QStringLiteral("folder-remote"));
    case driveCdRom:
        return QIcon::fromTheme(QStringLiteral("media-optical"));
    default:
        return QIcon::fromTheme(QStringLiteral("drive-harddisk"));
    }
}
