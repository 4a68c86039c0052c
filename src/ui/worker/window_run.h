#pragma once

#include "engine/worker.h"
#include "ui/posting_sink.h"
#include "ui/worker/report_gate.h"
#include "ui/worker/update_pacer.h"
#include "ui/worker/window_worker.h"

#include <functional>
#include <utility>

// The one way a window runs a worker that reports events (the clean of the main window, File
// Clean's search and deletion, Find folder): it owns the stop flag, the sink the worker
// reports through, the pacer of what the window shows and the worker. Each event is handed
// to the window's handler on the window's thread, in order, none dropped; the handler keeps
// what it needs and asks for a paced show (ShowSoon), which calls the window's show a few
// times a second however fast the events come. The run ends on one path, also when the
// system refuses the thread: every event the worker left is handled, what is unshown is
// shown, then the window's end handler runs, once per run.
//
// Two kinds of events may take another way, each decided on the worker's thread:
// - those of which only the latest is shown (the folder a search is in): one at a time is
//   on its way to the window, and those that come meanwhile are dropped, so reports nobody
//   could read do not slow a walk through many folders;
// - those that need an answer from a person before the worker goes on (a folder that
//   cannot be read): they are handled on the worker's thread, which waits for the answer
//   there (a question through CUserIO), and never reach the window's handler.
//
// A new window run: one member of this type (the window's widgets before it, as it waits for
// its worker when it goes), Start with the core run as the body, a handler and a show.
template <class Event>
class CWindowRun : private CWorkerSink<Event>
{
public:
    using Handler = std::function<void(const Event&)>;
    using Filter = std::function<bool(const Event&)>;

    // pReceiver: the window whose thread handles the events and runs the end handler.
    CWindowRun(QObject* pReceiver, int nShowIntervalMs, Handler onEvent, std::function<void()> show)
        : m_onEvent(std::move(onEvent)), m_sink(pReceiver, [this](const Event& event) { Handle(event); }),
          m_pacer(pReceiver, nShowIntervalMs, std::move(show)), m_worker(pReceiver, m_nStop)
    {
    }

    // Worker's thread: the events of which only the latest is shown.
    void SetLatestOnly(Filter isLatestOnly) { m_latestOnly = std::move(isLatestOnly); }
    // Worker's thread: handles an event that needs an answer before the worker goes on;
    // true when it took the event.
    void SetAskedOnWorker(Filter ask) { m_ask = std::move(ask); }

    // Set by the window to stop the worker before its next step; the run keeps it set
    // from a refused start on.
    CStopFlag& StopFlag() { return m_nStop; }
    bool Stopped() const { return m_nStop.load() != 0; }
    // From Start until the worker's thread has finished (the events it left are handled
    // after, on the end path).
    bool IsRunning() const { return m_worker.IsRunning(); }

    // Clears the stop flag and runs body on a thread of its own, with the sink to report
    // through; ended runs on the window's thread once the worker has ended and every event
    // it reported was handled and shown. False when the thread could not be started (the
    // stop flag is set and ended has run already).
    bool Start(std::function<void(CWorkerSink<Event>* pSink)> body, std::function<void()> ended)
    {
        m_nStop = 0;
        m_gate.Taken();
        return m_worker.Start([this, body = std::move(body)] { body(this); },
                              [this, ended = std::move(ended)] {
                                  m_sink.HandleRest();
                                  m_pacer.Now();
                                  ended();
                              });
    }

    // Window's thread: what the events brought is to be shown, paced.
    void ShowSoon() { m_pacer.Soon(); }
    // Window's thread: shows what is unshown at once (before a result replaces it).
    void ShowNow() { m_pacer.Now(); }

private:
    // Worker's thread.
    void Post(Event event) override
    {
        if (m_ask && m_ask(event))
            return;
        if (m_latestOnly && m_latestOnly(event) && !m_gate.TryPass())
            return;
        m_sink.Post(std::move(event));
    }

    // Window's thread.
    void Handle(const Event& event)
    {
        if (m_latestOnly && m_latestOnly(event))
            m_gate.Taken();
        m_onEvent(event);
    }

    CStopFlag m_nStop{0};
    Filter m_latestOnly;
    Filter m_ask;
    CReportGate m_gate;
    const Handler m_onEvent;
    CPostingSink<Event> m_sink;
    CUpdatePacer m_pacer;
    CWindowWorker m_worker; // last: it stops and waits for the worker before the rest goes
};
