#pragma once

#include "ui/clean_commands.h"

#include <QEventLoop>
#include <QTest>

// Serves the worker's calls until the run of the window side has ended; ctest's time limit
// catches a hang.
inline void WaitForRun(CCleanCommands& c)
{
    QEventLoop loop;
    QObject::connect(&c, &CCleanCommands::RunFinished, &loop, &QEventLoop::quit);
    if (c.IsRunning())
        loop.exec();
    QVERIFY(!c.IsRunning());
}
