/*
 * Round-trips a folder list through a key-value archive: one writes a record per path into a
 * truncated file, the other loads it back as paths, with a marker for an unopenable file or a
 * damaged load.
 */
#pragma once

#include "model/folder_list.h"
#include "model/kv_archive.h"

#include <QFile>
#include <QStringList>
#include <QTest>

// Writes a folder list of these paths.
inline void WriteListFile(const QString& path, const QStringList& folders)
{
    CFolderList list;
    for (const QString& f : folders) {
        CFolderData r;
        r.SetPath(f.toStdString());
        list.Add(std::move(r));
    }
    QFile file(path);
    // QVERIFY returns from this function on failure, so nothing is stored after a failed open.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    CKVArchive ar(&file, CKVArchive::store);
    QVERIFY(list.Store(ar));
}

// The paths of a list file as read back.
inline QStringList ReadListFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<unreadable>")};
    CFolderList list;
    CKVArchive ar(&file, CKVArchive::load);
    int32_t ok = 1;
    list.Load(ar, &ok);
    QStringList paths;
    for (int i = 0; i < list.GetCount(); ++i)
        paths.append(QString::fromStdString(std::string(list.GetAt(i)->GetPath())));
    // Records held after Load are still listed before this marker.
    if (!ok)
        paths.append(QStringLiteral("<damaged>"));
    return paths;
}
