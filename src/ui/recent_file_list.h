#pragma once

#include <QStringList>

// The most recently used folder lists, newest first, kept in the per-user settings
// (group "Recent File List", keys File1..File4).
class CRecentFileList
{
public:
    static constexpr int nMaxFiles = 4;

    CRecentFileList();

    const QStringList& Files() const { return m_files; }
    // Moves or puts the path at the top and writes the list.
    void Add(const QString& path);
    void Remove(const QString& path);
    // "File1" as stored, "<<NONE>>" when there is none.
    static QString ReadFirst();

private:
    void Write() const;

    QStringList m_files;
};
