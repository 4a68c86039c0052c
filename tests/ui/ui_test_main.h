#pragma once

#include "model/folder_list.h"
#include "model/kv_archive.h"

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>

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
    if (!ok)
        paths.append(QStringLiteral("<damaged>"));
    return paths;
}

// The C library's text for an error number in the locale the test runs under, followed by
// "." and a line break, as the program shows it.
inline QString ErrnoText(int nError)
{
    return QString::fromLocal8Bit(std::strerror(nError)) + ".\n";
}

// Each window test runs with its own settings and data folders.
#define KV_UI_TEST_MAIN(TestClass)                                                \
    int main(int argc, char** argv)                                               \
    {                                                                             \
        QTemporaryDir home;                                                       \
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());           \
        qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());               \
        QApplication app(argc, argv);                                             \
        TestClass test;                                                           \
        return QTest::qExec(&test, argc, argv);                                   \
    }
