#pragma once

#include "ui/clean_commands.h"
#include "ui/proc_msg_wnd.h"

#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// The progress window's texts and its button, as a run leaves them.
inline QString Message(CProcMsgWnd* p) { return p->GetWindow()->findChild<QLabel*>("message")->text(); }
inline QString Note(CProcMsgWnd* p) { return p->GetWindow()->findChild<QLabel*>("note")->text(); }
inline QPushButton* Button(CProcMsgWnd* p) { return p->GetWindow()->findChild<QPushButton*>("button"); }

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
