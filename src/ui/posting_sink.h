#pragma once

#include "engine/worker.h"

#include <QObject>
#include <functional>

// The window side of a worker's sink: each event is queued to the receiver's thread (the
// interface thread) and handled there, in the order the worker posted them. Posting never
// waits. Events still queued when the receiver is destroyed are dropped with it, so the
// receiver must outlive the worker (it waits for it before it goes).
template <class Event>
class CPostingSink : public CWorkerSink<Event>
{
public:
    using Handler = std::function<void(const Event&)>;

    CPostingSink(QObject* pReceiver, Handler handler) : m_pReceiver(pReceiver), m_handler(std::move(handler)) {}

    void Post(Event event) override
    {
        QMetaObject::invokeMethod(
            m_pReceiver, [handler = m_handler, event = std::move(event)] { handler(event); },
            Qt::QueuedConnection);
    }

private:
    QObject* const m_pReceiver;
    const Handler m_handler;
};
