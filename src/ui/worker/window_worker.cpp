/*
 * Runs one body per Start on a fresh QThread and calls the end handler on the receiver's thread
 * once that thread finishes. The handler clears m_pThread before it calls ended, so IsRunning is
 * already false inside it. The destructor sets the stop flag and joins any thread still held.
 */
#include "ui/worker/window_worker.h"

#include <QThread>

namespace
{
CWindowWorker::Starter s_starter = nullptr;
}

CWindowWorker::CWindowWorker(QObject* pReceiver, CStopFlag& nStop) : m_pReceiver(pReceiver), m_nStop(nStop) {}

CWindowWorker::~CWindowWorker()
{
    if (!m_pThread)
        return;
    // The worker finishes its current step; it never waits for this thread.
    m_nStop = 1;
    m_pThread->wait();
    m_nEnded.load(std::memory_order_acquire);
    delete m_pThread;
}

void CWindowWorker::SetStarter(Starter starter)
{
    s_starter = starter;
}

bool CWindowWorker::Start(std::function<void()> body, std::function<void()> ended)
{
    m_nEnded = 0;
    m_pThread = QThread::create([this, body = std::move(body)] {
        body();
        m_nEnded.store(1, std::memory_order_release);
    });
    QObject::connect(m_pThread, &QThread::finished, m_pReceiver, [this, ended] {
        // Pairs with the worker's last store: what it wrote is seen here.
        m_nEnded.load(std::memory_order_acquire);
        m_pThread->deleteLater();
        m_pThread = nullptr;
        ended();
    });
    if (s_starter)
        s_starter(*m_pThread);
    else
        m_pThread->start(QThread::NormalPriority);
    // Neither running nor finished means the starter left the thread unstarted. In that case ended
    // runs here, synchronously, before Start returns false.
    if (m_pThread->isRunning() || m_pThread->isFinished())
        return true;
    delete m_pThread;
    m_pThread = nullptr;
    m_nStop = 1;
    ended();
    return false;
}
