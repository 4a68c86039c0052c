#pragma once

#include "ui/worker/window_worker.h"

#include <QThread>

// While it lives, the windows' worker threads do not start, as when the system
// refuses a new thread: the thread is left neither running nor finished.
class CRefusedWorkerStart
{
public:
    CRefusedWorkerStart() { CWindowWorker::SetStarter([](QThread&) {}); }
    ~CRefusedWorkerStart() { CWindowWorker::SetStarter(nullptr); }
    CRefusedWorkerStart(const CRefusedWorkerStart&) = delete;
    CRefusedWorkerStart& operator=(const CRefusedWorkerStart&) = delete;
};
