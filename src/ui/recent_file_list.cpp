/*
 * Keeps up to nMaxFiles paths, newest first, mirrored in the settings group. The constructor loads
 * File1 upward, skipping blanks and repeats, and Add and Remove each rewrite the whole group
 * through Write.
 */
#include "ui/recent_file_list.h"

#include "platform/settings_file.h"


namespace
{

const QString g_group = QStringLiteral("Recent File List");

} // namespace

CRecentFileList::CRecentFileList()
{
    QSettings s = OpenSettings();
    s.beginGroup(g_group);
    for (int i = 1; i <= nMaxFiles; ++i) {
        const QString path = s.value(QStringLiteral("File%1").arg(i)).toString();
        if (!path.isEmpty() && !m_files.contains(path))
            m_files.append(path);
    }
}

void CRecentFileList::Add(const QString& path)
{
    // With A, B, C, D stored, adding C gives C, A, B, D; adding E then drops the oldest and gives
    // E, C, A, B.
    m_files.removeAll(path);
    m_files.prepend(path);
    while (m_files.size() > nMaxFiles)
        m_files.removeLast();
    Write();
}

void CRecentFileList::Remove(const QString& path)
{
    m_files.removeAll(path);
    Write();
}

QString CRecentFileList::ReadFirst()
{
    QSettings s = OpenSettings();
    return s.value(g_group + QStringLiteral("/File1"), QStringLiteral("<<NONE>>")).toString();
}

void CRecentFileList::Write() const
{
    QSettings s = OpenSettings();
    s.beginGroup(g_group);
    // Clearing the group first means keys beyond the new length do not survive a shorter list.
    s.remove(QString());
    for (int i = 0; i < m_files.size(); ++i)
        s.setValue(QStringLiteral("File%1").arg(i + 1), m_files[i]);
}
