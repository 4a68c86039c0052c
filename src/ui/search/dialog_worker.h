#pragma once

#include "engine/worker.h"

#include <QDialog>
#include <QTimer>
#include <atomic>
#include <functional>

class QThread;

// A dialog that runs workers: it cannot be ended (Close, the close box, Escape or any
// other result) while its worker uses it.
class CWorkerDialog : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;
    // True while a worker runs.
    virtual bool IsBusy() const = 0;
    void done(int nResult) override;

signals:
    // A worker has ended and the dialog is idle again.
    void WorkerEnded();
};

// The one worker of a search dialog: runs a body on its own thread, takes the worker's
// reports on the dialog's thread a few times a second, and at the end (after the worker's
// last queued report) takes them once more and runs the end handler. A worker that cannot
// start counts as stopped and the end handler runs at once, so the dialog never stays
// busy. Destroying it stops the worker and waits for it.
class CDialogWorker
{
public:
    CDialogWorker(CWorkerDialog* pDialog, CStopFlag& nStop);
    ~CDialogWorker();
    CDialogWorker(const CDialogWorker&) = delete;
    CDialogWorker& operator=(const CDialogWorker&) = delete;

    bool IsRunning() const { return m_pThread != nullptr; }
    // False when the thread could not be started.
    bool Start(std::function<void()> body, std::function<void()> ended, std::function<void()> reports = {});

    // How the workers' threads are started; null for QThread::start. Tests put in a start
    // that fails.
    using Starter = void (*)(QThread&);
    static void SetStarter(Starter starter);

private:
    void End(const std::function<void()>& ended);

    CWorkerDialog* const m_pDialog;
    CStopFlag& m_nStop;
    QThread* m_pThread = nullptr;
    std::atomic<int> m_nEnded{0};
    std::function<void()> m_reports;
    QTimer m_reportTimer;
};
