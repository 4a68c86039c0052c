#pragma once

#include "ui/search/dialog_worker.h"

#include <QThread>

// While it lives, the search dialogs' worker threads do not start, as when the system
// refuses a new thread: the thread is left neither running nor finished.
class CRefusedWorkerStart
{
public:
    CRefusedWorkerStart() { CDialogWorker::SetStarter([](QThread&) {}); }
    ~CRefusedWorkerStart() { CDialogWorker::SetStarter(nullptr); }
    CRefusedWorkerStart(const CRefusedWorkerStart&) = delete;
    CRefusedWorkerStart& operator=(const CRefusedWorkerStart&) = delete;
};
