#pragma once

#include "automation/event_kind.h"
#include "automation/event_report.h"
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
// write-back, with the event's report.
struct CEventEnded
{
    bool m_bFailed = false;
    bool m_bCancelled = false;
    std::shared_ptr<const CEventReport> m_pReport;
};

// Takes one log entry in the runner's place (tests keep them in memory).
using CLogWriter = std::function<void(LogKind, const std::string&)>;

// The age guard's setting read into the event's parameters, as the windows read it.
CEventParams WithKeepHoursSetting(CEventParams params);

// Runs unattended events one at a time: the start entry and the list's load on the calling
// thread, the event body on a worker, which holds the run lock for the whole event, writes
// the report lines and the closing lines, writes the list back and posts CEventEnded. Each
// event fills a CEventReport as it goes; every log line is a text of that report
// (event_report.h), written as the step it tells of is done.
class CEventRunner
{
public:
    // The entries go to the run log, in the runner's own block, and with bEcho also to
    // standard output.
    explicit CEventRunner(CWorkerSink<CEventEnded>* pSink = nullptr, bool bEcho = false);
    // The entries go to log instead.
    explicit CEventRunner(CLogWriter log, CWorkerSink<CEventEnded>* pSink = nullptr);
    // Cancels a running event and waits for its end.
    ~CEventRunner();
    CEventRunner(const CEventRunner&) = delete;
    CEventRunner& operator=(const CEventRunner&) = delete;

    // Where the reports of the next events go while they run (a JSON report), or nowhere.
    void SetReportSink(CEventReportSink* pSink) { m_pReportSink = pSink; }

    enum BeginResult {
        beginRefused, // an event still runs (or has not ended yet): nothing happened
        beginFailed,  // the event could not start; its block is closed in the log
        beginStarted, // the worker runs; CEventEnded follows
    };
    BeginResult BeginEvent(const CEventParams& params);
    // True from BeginEvent until the event is cancelled or ends: "Cancel event" works only
    // then. (A cancelled event may still be finishing; WaitForEnd waits for it.)
    bool CanCancel() const { return m_nStop.load() == 0; }
    // The running event stops at its next check and ends as usual.
    void CancelEvent();
    // Waits until no event runs (the run lock is free).
    void WaitForEnd();
    // The report of the last event begun; read it only while no event runs.
    std::shared_ptr<const CEventReport> LastReport() const { return m_pReport; }

private:
    // The kinds' bodies (event_kind.h), on the worker.
    friend std::span<const CEventKind> EventKinds();
    void RunFolderEvent();
    void RunFileEvent();

    void Log(LogKind nKind, const std::string& strText);
    void Fault(EventFaultKind nKind, const std::string& strFolder = {}, int nError = 0);
    bool PrepareEvent();
    bool LoadSourceList();
    bool SaveSourceList();
    void ApplyResults(CFolderList& list) const;
    // The totals' lines and the history's, once the body has filled the report.
    void LogTotals();
    CEventEnded EndEvent(bool bFailed);

    class CFileTally;

    CLogBlock m_block;
    const CLogWriter m_log;
    CWorkerSink<CEventEnded>* const m_pSink;
    CEventReportSink* m_pReportSink = nullptr;
    std::binary_semaphore m_runLock{1};
    CEventParams m_params;
    const CEventKind* m_pKind = nullptr;
    CAgeGuard m_guard;
    std::shared_ptr<CEventReport> m_pReport;
    std::unique_ptr<CFolderList> m_pFolderList;
    CListFile m_listFile;               // where the list was read, and what was read there
    std::vector<CFolderDone> m_results; // of the folders the event cleaned
    bool m_bListWhole = false; // the list was read to its end: only then is it written back
    CStopFlag m_nStop{1};      // 0 while an event runs
    std::thread m_thread;
};
