#pragma once

#include "support/list_file.h"

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>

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
