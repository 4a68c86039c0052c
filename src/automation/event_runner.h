#pragma once

#include "automation/run_log.h"
#include "automation/start_mode.h"
#include "engine/age_guard.h"
#include "engine/worker.h"
#include "engine/clean_run.h"
#include "model/folder_list.h"
#include "model/folder_list_file.h"

#include <functional>
#include <memory>
#include <semaphore>
#include <string>
#include <thread>

// The one event a worker reports: its end, after the log's closing lines and the list's
// write-back.
struct CEventEnded
{
    bool m_bFailed = false;
    bool m_bCancelled = false;
};

// Writes one log entry (WriteLog, or WriteLog and a copy elsewhere).
using CLogWriter = std::function<void(LogKind, const std::string&)>;

// The age guard's setting read into the event's parameters, as the windows read it.
CEventParams WithKeepHoursSetting(CEventParams params);

// Runs unattended events one at a time: the start entry and the list's load on the calling
// thread, the event body on a worker, which holds the run lock for the whole event, writes
// the report lines and the closing lines, writes the list back and posts CEventEnded.
class CEventRunner
{
public:
    explicit CEventRunner(CLogWriter log = WriteLog, CWorkerSink<CEventEnded>* pSink = nullptr);
    // Cancels a running event and waits for its end.
    ~CEventRunner();
    CEventRunner(const CEventRunner&) = delete;
    CEventRunner& operator=(const CEventRunner&) = delete;

    enum BeginResult {
        beginRefused, // an event still runs (or has not ended yet): nothing happened
        beginFailed,  // the event could not start; its block is closed in the log
        beginStarted, // the worker runs; CEventEnded follows
    };
    BeginResult BeginEvent(const CEventParams& params);
    // True from BeginEvent until the event's end; "Cancel event" works only then.
    bool IsRunning() const { return m_nStop.load() == 0; }
    // The running event stops at its next check and ends as usual.
    void CancelEvent();
    // Waits until no event runs (the run lock is free).
    void WaitForEnd();

private:
    bool PrepareEvent();
    bool LoadSourceList();
    bool SaveSourceList();
    void ApplyResults(CFolderList& list) const;
    void RunFolderEvent();
    void RunFileEvent();
    // The note of files the age guard kept, when it kept any.
    void LogKept(int64_t nKept);
    CEventEnded EndEvent(bool bFailed);

    const CLogWriter m_log;
    CWorkerSink<CEventEnded>* const m_pSink;
    std::binary_semaphore m_runLock{1};
    CEventParams m_params;
    CAgeGuard m_guard;
    std::unique_ptr<CFolderList> m_pFolderList;
    CListFile m_listFile;               // where the list was read, and what was read there
    std::vector<CFolderDone> m_results; // of the folders the event cleaned
    bool m_bListWhole = false; // the list was read to its end: only then is it written back
    CStopFlag m_nStop{1};      // 0 while an event runs
    std::thread m_thread;
};
