#pragma once

#include <QIcon>
#include <QString>

// The desktop theme's icon of the name, else the one the program ships (a minimal desktop
// or a bare X server has no theme).
inline QIcon ThemeIcon(const char* pszName, const char* pszOwn)
{
    return QIcon::fromTheme(QString::fromLatin1(pszName), QIcon(QString::fromLatin1(pszOwn)));
}

// An icon the program installs into the hicolor theme: its name there, and the picture in
// the program's resources that is installed under that name.
struct COwnIcon
{
    const char* m_pszName;
    const char* m_pszOwn;
};

inline QIcon ThemeIcon(const COwnIcon& icon)
{
    return ThemeIcon(icon.m_pszName, icon.m_pszOwn);
}

// The program's icon: the window icon, the tray's, and the launchers'.
inline constexpr COwnIcon kProgramIcon{"kelvane", ":/icons/kelvane.svg"};
// The icons of the launchers "Create shortcut" writes for an event, in the order of the
// event kinds: clean folders, clean files, no event.
inline constexpr COwnIcon kEventIcons[] = {{"kelvane-event-folder", ":/icons/event_folder.svg"},
                                           {"kelvane-event-file", ":/icons/event_file.svg"},
                                           {"kelvane-event-wait", ":/icons/event_wait.svg"}};
