#pragma once

#include <atomic>
#include <utility>

// The one contract of every worker thread of the program (the analyze/clean run, the drive
// file search, the folder search, the unattended events):
//
// - In: a parameters record holding copies of everything the worker reads (records, roots,
//   mask, options, and for a run that may delete the history kind it is recorded under), so
//   it never reads the document or a window while it runs; and a stop flag, set by the
//   window side and read by the worker between its steps.
// - Out: progress and results as events handed to a sink in the order they happen. Posting
//   never waits: the window side's sink (the window's CWindowRun, ui/worker/window_run.h)
//   queues each event to the interface thread, which turns it into the window's exact
//   texts and steps and applies a result to a record only where the row still holds the
//   same folder.
// - The worker blocks only where it needs an answer from a person: a narrow typed question
//   its caller passes in (File Clean's "go on after a failed delete?"), which the window
//   side asks through CUserIO on the interface thread. Core code never includes CUserIO.
//
// Tests and unattended callers may pass no sink and use what the worker returns.

using CStopFlag = std::atomic<int>;

template <class Event>
class CWorkerSink
{
public:
    virtual ~CWorkerSink() = default;
    // Called on the worker's thread; must not wait for the interface thread.
    virtual void Post(Event event) = 0;
};

// Hands the event to the sink, when there is one.
template <class Event>
void Report(CWorkerSink<Event>* pSink, Event event)
{
    if (pSink)
        pSink->Post(std::move(event));
}
