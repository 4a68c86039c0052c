#pragma once

#include "engine/worker.h"

#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>
#include <mutex>

// The window side of a worker's sink: the events are queued to the receiver's thread (the
// interface thread) and handled there, in the order the worker posted them. Posting never
// waits for that thread. The first event after a quiet spell is handed over at once; while
// the worker keeps posting, the interface thread takes what has come in rounds a few
// milliseconds apart, so a worker that reports thousands of events a second does not wake
// it thousands of times. A round may still be due when the worker's thread has finished,
// so whatever follows the worker's end calls HandleRest first. The sink is a member of its
// receiver, and both outlive the worker (the receiver waits for it before it goes); events
// still queued are dropped with them.
template <class Event>
class CPostingSink : public CWorkerSink<Event>
{
public:
    using Handler = std::function<void(const Event&)>;

    CPostingSink(QObject* pReceiver, Handler handler) : m_pReceiver(pReceiver), m_handler(std::move(handler))
    {
        m_round.setSingleShot(true);
        m_round.setInterval(kRoundMs);
        QObject::connect(&m_round, &QTimer::timeout, pReceiver, [this] { HandleRound(); });
    }

    void Post(Event event) override
    {
        {
            const std::lock_guard lock(m_mutex);
            m_queue.push_back(std::move(event));
            if (m_bRoundDue)
                return;
            m_bRoundDue = true;
        }
        QMetaObject::invokeMethod(m_pReceiver, [this] { HandleRound(); }, Qt::QueuedConnection);
    }

    // Interface thread, once the worker has ended: handles every event it left, before
    // whatever follows its end.
    void HandleRest()
    {
        {
            const std::lock_guard lock(m_mutex);
            TakeQueued();
            m_bRoundDue = false;
        }
        m_round.stop();
        HandleTaken();
    }

private:
    static constexpr int kRoundMs = 10;

    // The next round is due after the interval, or at the next event once a round finds
    // nothing.
    void HandleRound()
    {
        bool bTook;
        {
            const std::lock_guard lock(m_mutex);
            bTook = TakeQueued();
            m_bRoundDue = bTook;
        }
        if (bTook)
            m_round.start();
        HandleTaken();
    }

    // Under the mutex: the queued events go behind those taken already.
    bool TakeQueued()
    {
        if (m_queue.empty())
            return false;
        for (Event& event : m_queue)
            m_taken.push_back(std::move(event));
        m_queue.clear();
        return true;
    }

    // A handler that runs an event loop of its own lets a round start inside it: that
    // round goes on with the events taken already, so the order holds.
    void HandleTaken()
    {
        while (!m_taken.empty()) {
            const Event event = std::move(m_taken.front());
            m_taken.pop_front();
            m_handler(event);
        }
    }

    QObject* const m_pReceiver;
    const Handler m_handler;
    QTimer m_round;
    std::mutex m_mutex;
    std::deque<Event> m_queue; // posted, not taken yet (under the mutex)
    bool m_bRoundDue = false;  // a round will look at the queue (under the mutex)
    std::deque<Event> m_taken; // taken by the interface thread, not handled yet
};
