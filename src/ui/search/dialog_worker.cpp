/*
 * Runs one background body per Start and reports back on the dialog's thread. A 200 ms timer calls
 * the report callback while the thread runs. When QThread::finished arrives, queued to the
 * dialog's thread, End stops the timer, reports once more, runs the end handler and emits
 * WorkerEnded. A CWorkerDialog ignores done while IsBusy is true.
 */
#include "ui/search/dialog_worker.h"

#include <QThread>

namespace
{
CDialogWorker::Starter s_starter = nullptr;
}

void CWorkerDialog::done(int nResult)
{
    if (!IsBusy())
        QDialog::done(nResult);
}

CDialogWorker::CDialogWorker(CWorkerDialog* pDialog, CStopFlag& nStop) : m_pDialog(pDialog), m_nStop(nStop)
{
    m_reportTimer.setInterval(200);
    QObject::connect(&m_reportTimer, &QTimer::timeout, pDialog, [this] { m_reports(); });
}

CDialogWorker::~CDialogWorker()
{
    if (m_pThread) {
        m_nStop = 1;
        m_pThread->wait();
        m_nEnded.load(std::memory_order_acquire);
        delete m_pThread;
    }
}

void CDialogWorker::SetStarter(Starter starter)
{
    s_starter = starter;
}

bool CDialogWorker::Start(std::function<void()> body, std::function<void()> ended, std::function<void()> reports)
{
    m_reports = reports ? std::move(reports) : [] {};
    m_nEnded = 0;
    m_pThread = QThread::create([this, body = std::move(body)] {
        body();
        m_nEnded.store(1, std::memory_order_release);
    });
    QObject::connect(m_pThread, &QThread::finished, m_pDialog, [this, ended] {
        // Pairs with the worker's last store: what it wrote is seen here.
        m_nEnded.load(std::memory_order_acquire);
        // deleteLater, because this runs inside the thread's own finished signal; clearing
        // m_pThread makes IsRunning false before the end handler runs.
        m_pThread->deleteLater();
        m_pThread = nullptr;
        End(ended);
    });
    if (s_starter)
        s_starter(*m_pThread);
    else
        m_pThread->start(QThread::NormalPriority);
    // A failed start leaves the thread neither running nor finished; it is then deleted, the stop
    // flag set and End run at once, so the caller still gets its end handler.
    if (m_pThread->isRunning() || m_pThread->isFinished()) {
        m_reportTimer.start();
        return true;
    }
    delete m_pThread;
    m_pThread = nullptr;
    m_nStop = 1;
    End(ended);
    return false;
}

void CDialogWorker::End(const std::function<void()>& ended)
{
    m_reportTimer.stop();
    m_reports();
    ended();
    emit m_pDialog->WorkerEnded();
}
