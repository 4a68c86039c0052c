#pragma once

#include "engine/worker.h"

#include <atomic>
#include <functional>

class QObject;
class QThread;

// The one way a window runs a worker: a body on a thread of its own at normal priority,
// then, on the window's thread, the end handler, once the worker's thread has finished.
// One worker at a time per helper. A thread the system refuses counts as a worker that
// was stopped at once: the stop flag is set and the end handler runs before Start
// returns, so the window never stays busy. Destroying the helper sets the stop flag and
// waits for the worker; the end handler then no longer runs. Whatever the worker reports
// through (a CPostingSink) must outlive the helper: declare it before.
class CWindowWorker
{
public:
    // pReceiver: the window whose thread runs the end handler.
    CWindowWorker(QObject* pReceiver, CStopFlag& nStop);
    ~CWindowWorker();
    CWindowWorker(const CWindowWorker&) = delete;
    CWindowWorker& operator=(const CWindowWorker&) = delete;

    // From Start until just before the end handler runs.
    bool IsRunning() const { return m_pThread != nullptr; }
    // False when the thread could not be started (the end handler has run already).
    bool Start(std::function<void()> body, std::function<void()> ended);

    // How the threads are started; null for QThread::start. Tests put in a start that
    // leaves the thread unstarted, as a refusing system does.
    using Starter = void (*)(QThread&);
    static void SetStarter(Starter starter);

private:
    QObject* const m_pReceiver;
    CStopFlag& m_nStop;
    QThread* m_pThread = nullptr;
    // Set last by the worker: what it did is seen by whoever reads it after its end.
    std::atomic<int> m_nEnded{0};
};
