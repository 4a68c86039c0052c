#pragma once

#include "engine/worker.h"

#include <QObject>
#include <atomic>
#include <functional>

class QThread;

// The one worker of a search dialog: runs a body on its own thread and then, on the
// dialog's thread after the worker's last queued report, the end handler. A worker that
// cannot start counts as stopped and the end handler runs at once, so the dialog never
// stays busy. Destroying it stops the worker and waits for it.
class CDialogWorker
{
public:
    CDialogWorker(QObject* pContext, CStopFlag& nStop) : m_pContext(pContext), m_nStop(nStop) {}
    ~CDialogWorker();
    CDialogWorker(const CDialogWorker&) = delete;
    CDialogWorker& operator=(const CDialogWorker&) = delete;

    bool IsRunning() const { return m_pThread != nullptr; }
    // False when the thread could not be started.
    bool Start(std::function<void()> body, std::function<void()> ended);

private:
    QObject* const m_pContext;
    CStopFlag& m_nStop;
    QThread* m_pThread = nullptr;
    std::atomic<int> m_nEnded{0};
};
