#include "ui/search/dialog_worker.h"

#include <QThread>

CDialogWorker::~CDialogWorker()
{
    if (m_pThread) {
        m_nStop = 1;
        m_pThread->wait();
        m_nEnded.load(std::memory_order_acquire);
        delete m_pThread;
    }
}

bool CDialogWorker::Start(std::function<void()> body, std::function<void()> ended)
{
    m_nEnded = 0;
    m_pThread = QThread::create([this, body = std::move(body)] {
        body();
        m_nEnded.store(1, std::memory_order_release);
    });
    QObject::connect(m_pThread, &QThread::finished, m_pContext, [this, ended] {
        // Pairs with the worker's last store: what it wrote is seen here.
        m_nEnded.load(std::memory_order_acquire);
        m_pThread->deleteLater();
        m_pThread = nullptr;
        ended();
    });
    m_pThread->start(QThread::NormalPriority);
    if (m_pThread->isRunning() || m_pThread->isFinished())
        return true;
    delete m_pThread;
    m_pThread = nullptr;
    m_nStop = 1;
    ended();
    return false;
}
