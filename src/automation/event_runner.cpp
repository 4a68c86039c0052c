#include "automation/event_runner.h"

#include "engine/clean_run.h"
#include "engine/scan_folder.h"
#include "platform/volumes.h"
#include "platform/wall_clock.h"
#include "search/search_folder_tree.h"

#include <cstdio>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>


// Adds each file to the report (the folder being cleaned, what a dry run would take) and
// hands it on to the report's sink.
class CEventRunner::CFileTally : public CFileObserver
{
public:
    CFileTally(CEventReport& report, CEventReportSink* pSink) : m_report(report), m_pSink(pSink) {}
    void File(const CFileOutcome& file) override
    {
        CEventFolder* pFolder = m_report.m_folders.empty() ? nullptr : &m_report.m_folders.back();
        if (file.m_nOutcome == fileKept) {
            if (pFolder)
                ++pFolder->m_nKeptFiles;
        } else {
            if (pFolder) {
                ++pFolder->m_nFiles;
                pFolder->m_nBytes += file.m_nSize;
            }
            if (file.m_nOutcome == fileNotRemoved) {
                m_bNotAll = true;
            } else {
                if (pFolder) {
                    ++pFolder->m_nRemovedFiles;
                    pFolder->m_nRemovedBytes += file.m_nSize;
                }
                if (file.m_nOutcome == fileWouldDelete) {
                    ++m_nWouldFiles;
                    m_nWouldBytes += file.m_nSize;
                }
            }
        }
        if (m_pSink)
            m_pSink->File(file);
    }
    // Whether a file of the folder begun last could not be (or would not be) removed.
    bool TakeNotAll() { return std::exchange(m_bNotAll, false); }
    int64_t m_nWouldFiles = 0;
    int64_t m_nWouldBytes = 0;

private:
    CEventReport& m_report;
    CEventReportSink* const m_pSink;
    bool m_bNotAll = false;
};

namespace
{

// Hands the clean's results to the records and keeps them for a write-back that has to
// merge, and each folder's end to the report; the worker owns the list while the event runs.
class CRecordUpdater : public CWorkerSink<CCleanRunEvent>
{
public:
    CRecordUpdater(CFolderList& list, std::vector<CFolderDone>& results, CEventReport& report,
                   const std::function<bool()>& takeNotAll)
        : m_list(list), m_results(results), m_report(report), m_takeNotAll(takeNotAll)
    {
    }
    void Post(CCleanRunEvent event) override
    {
        if (const auto* pStarted = std::get_if<CFolderStarted>(&event)) {
            m_report.m_folders.push_back({pStarted->m_strPath});
            return;
        }
        auto* pDone = std::get_if<CFolderDone>(&event);
        if (!pDone)
            return;
        CEventFolder& folder = m_report.m_folders.back();
        folder.m_bListed = pDone->m_bListed;
        folder.m_nError = pDone->m_bListed ? 0 : pDone->m_nError;
        const bool bNotAll = m_takeNotAll();
        if (!pDone->m_bListed)
            return;
        if (m_report.m_params.m_bDryRun) {
            // What the record would say: a file out of reach would stay.
            folder.m_strResult = bNotAll ? kResultNotAll : kResultOk;
            return;
        }
        folder.m_strResult = pDone->m_strResult;
        if (m_list.ApplyResult(*pDone, true) == resultRecorded)
            m_results.push_back(std::move(*pDone));
    }

private:
    CFolderList& m_list;
    std::vector<CFolderDone>& m_results;
    CEventReport& m_report;
    const std::function<bool()>& m_takeNotAll;
};

// A folder the file event cannot list is a fault of the report, with its log line.
class CErrorLines : public CWorkerSink<CSearchEvent>
{
public:
    explicit CErrorLines(std::function<void(const std::string&, int)> fault) : m_fault(std::move(fault)) {}
    void Post(CSearchEvent event) override
    {
        if (const auto* pFailed = std::get_if<CSearchListingFailed>(&event))
            m_fault(pFailed->m_strFolder, pFailed->m_nError);
    }

private:
    std::function<void(const std::string&, int)> m_fault;
};

} // namespace

CEventParams WithKeepHoursSetting(CEventParams params)
{
    const CKeepHoursSetting setting = KeepHoursSetting();
    params.m_nKeepHours = setting.m_nHours;
    params.m_strKeepHoursFault = setting.m_strFault;
    return params;
}

CEventRunner::CEventRunner(CWorkerSink<CEventEnded>* pSink, bool bEcho)
    : m_block(bEcho), m_log([this](LogKind nKind, const std::string& strText) { m_block.Write(nKind, strText); }),
      m_pSink(pSink)
{
}

CEventRunner::CEventRunner(CLogWriter log, CWorkerSink<CEventEnded>* pSink) : m_log(std::move(log)), m_pSink(pSink)
{
}

CEventRunner::~CEventRunner()
{
    CancelEvent();
    if (m_thread.joinable())
        m_thread.join();
}

CEventRunner::BeginResult CEventRunner::BeginEvent(const CEventParams& params)
{
    const CEventKind* pKind = FindEventKind(params.m_nMode);
    if (!pKind)
        return beginRefused;
    // No second run over a running one, nor over one that was cancelled and is ending.
    if (!m_runLock.try_acquire())
        return beginRefused;
    if (m_thread.joinable())
        m_thread.join(); // the last worker has released the lock and is ending
    m_params = params;
    m_pKind = pKind;
    m_guard = CAgeGuard::StartingNow(params.m_nKeepHours);
    m_pReport = std::make_shared<CEventReport>();
    m_pReport->m_pKind = pKind;
    m_pReport->m_params = params;
    m_pReport->m_params.m_nKeepHours = m_guard.Hours();
    m_pReport->m_nStartNs = WallClockNs();
    m_nStop = 0;
    if (m_pReportSink)
        m_pReportSink->Begin(*m_pReport);
    if (!PrepareEvent()) {
        EndEvent(true);
        m_runLock.release();
        return beginFailed;
    }
    m_thread = std::thread([this] {
        (this->*m_pKind->m_pfnRun)();
        Report(m_pSink, EndEvent(false));
        m_runLock.release();
    });
    return beginStarted;
}

void CEventRunner::CancelEvent()
{
    int nRunning = 0;
    m_nStop.compare_exchange_strong(nRunning, 1);
}

void CEventRunner::WaitForEnd()
{
    m_runLock.acquire();
    m_runLock.release();
}

void CEventRunner::Log(LogKind nKind, const std::string& strText)
{
    m_log(nKind, strText);
}

void CEventRunner::Fault(EventFaultKind nKind, const std::string& strFolder, int nError)
{
    m_pReport->m_faults.push_back({nKind, strFolder, nError});
    Log(logLine, LogFaultLine(m_pReport->m_faults.back()));
}

bool CEventRunner::PrepareEvent()
{
    Log(logStart, LogSourceText(*m_pReport));
    if (m_params.m_bDryRun)
        Log(logLine, LogDryRunLine());
    // Without a valid guard fresh files would go: nobody is there to be asked.
    if (!m_params.m_strKeepHoursFault.empty()) {
        const std::string strLine = LogName(m_params.m_strKeepHoursFault) + "; the event was not run.";
        Log(logLine, "Error:\t\t" + strLine);
        std::fprintf(stderr, "kelvane: %s\n", strLine.c_str());
        return false;
    }
    return m_params.m_nMode == modeAutoFolder ? LoadSourceList() : true;
}

bool CEventRunner::LoadSourceList()
{
    m_pFolderList = std::make_unique<CFolderList>();
    m_results.clear();
    m_bListWhole = false;
    int nError = 0;
    // A list another user could replace is refused unread: the event may run as root.
    // (A list a cut save left damaged is put back whole by the reading, also in a dry run.)
    const LoadListResult result =
        LoadFolderListFile(m_params.m_strSource, *m_pFolderList, m_listFile, nError, ownerOwnOnly);
    m_pReport->m_nRecovery = m_listFile.m_nRecovery;
    if (const std::string strNote = LogRecoveryLine(*m_pReport); !strNote.empty())
        Log(logLine, strNote);
    switch (result) {
    case loadDone:
        m_bListWhole = true;
        return true;
    case loadNotOpened:
        Fault(faultListNotOpened);
        return false;
    case loadNotOwn:
        Fault(faultListNotOwn, m_listFile.m_ownerFault.Text());
        std::fprintf(stderr, "kelvane: %s\n", LogFaultLine(m_pReport->m_faults.back()).substr(8).c_str());
        return false;
    default:
        Fault(faultListNotRead);
        return false;
    }
}

void CEventRunner::ApplyResults(CFolderList& list) const
{
    std::unordered_map<std::string_view, const CFolderDone*> byPath;
    for (const CFolderDone& done : m_results)
        byPath[done.m_strPath] = &done;
    // The result goes to the row of the same folder in the list read again.
    for (int i = 0; i < list.GetCount(); ++i) {
        if (const auto it = byPath.find(list.GetAt(i)->GetPath()); it != byPath.end()) {
            CFolderResult result = *it->second;
            result.m_nRow = i;
            list.ApplyResult(result, true);
        }
    }
}

bool CEventRunner::SaveSourceList()
{
    // A list read only in part would cut the file's other records off.
    if (!m_pFolderList || !m_bListWhole)
        return false;
    // Never made anew, replaced whole or left as it was, keeping its owner and mode, and
    // only while the file is still the one that was read. A list another program saved
    // meanwhile is read again and gets this event's results, so none of its records is lost.
    for (int nTry = 0; nTry < 5; ++nTry) {
        int nError = 0;
        const SaveResult r =
            m_pFolderList->StoreToFile(m_listFile.m_spot, true, &m_listFile.m_stamp, &m_listFile.m_stamp, nError);
        if (r != saveChanged)
            return r == saveDone;
        auto pFresh = std::make_unique<CFolderList>();
        if (LoadFolderListFile(m_listFile, *pFresh, nError, ownerOwnOnly) != loadDone)
            return false;
        ApplyResults(*pFresh);
        m_pFolderList = std::move(pFresh);
    }
    return false;
}

void CEventRunner::RunFolderEvent()
{
    CEventReport& report = *m_pReport;
    // Every record is cleaned with its own options: a list has no selection here. A dry
    // run is the analyze of the same records: the same rules, and nothing taken.
    CFileTally tally(report, m_pReportSink);
    CCleanRunParams params;
    params.m_bClean = !m_params.m_bDryRun;
    params.m_bRecycle = m_params.m_bUseRecycleBin;
    params.m_guard = m_guard;
    params.m_pObserver = &tally;
    params.m_items.reserve(size_t(m_pFolderList->GetCount()));
    for (int i = 0; i < m_pFolderList->GetCount(); ++i)
        params.m_items.push_back({i, *m_pFolderList->GetAt(i)});
    const std::function<bool()> takeNotAll = [&tally] { return tally.TakeNotAll(); };
    CRecordUpdater updater(*m_pFolderList, m_results, report, takeNotAll);
    if (!m_params.m_bDryRun)
        params.m_history = {m_pKind->m_pszHistoryKind, m_params.m_strSource, {}};
    const CCleanTotals totals = RunSelected(params, m_nStop, &updater);

    report.m_nFolders = totals.m_nFolders;
    report.m_nMissing = totals.m_nMissing;
    report.m_nUnreadable = totals.m_nUnreadable;
    report.m_nFoundFiles = totals.m_nFoundFiles;
    report.m_nFoundBytes = totals.m_nFoundBytes;
    report.m_nRemovedFiles = m_params.m_bDryRun ? tally.m_nWouldFiles : totals.m_nRemovedFiles;
    report.m_nRemovedBytes = m_params.m_bDryRun ? tally.m_nWouldBytes : totals.m_nRemovedBytes;
    report.m_nKeptFiles = totals.m_nKeptFiles;
    report.m_nHistoryFiles = totals.m_kept.m_nFiles;
    report.m_strHistoryId = totals.m_kept.m_strId;
    LogTotals();
}

void CEventRunner::RunFileEvent()
{
    CEventReport& report = *m_pReport;
    CSearchCounters counters;
    CErrorLines errors([this](const std::string& strFolder, int nError) { Fault(faultListing, strFolder, nError); });
    // Only a report or a dry run needs to hear of each file.
    CFileTally tally(report, m_pReportSink);
    CFileSearchParams params;
    params.m_strMask = m_params.m_strSource;
    params.m_bNoMatchCase = m_params.m_bNoMatchCase;
    params.m_bDelete = !m_params.m_bDryRun;
    params.m_bRecycle = m_params.m_bUseRecycleBin;
    params.m_guard = m_guard;
    params.m_pObserver = m_params.m_bDryRun || m_pReportSink ? &tally : nullptr;
    params.m_history = {m_pKind->m_pszHistoryKind, m_params.m_strDrives, {}};
    const CRunKept kept = SearchRoots(SplitDriveString(m_params.m_strDrives), params, m_nStop, counters, &errors);

    report.m_nFoundFiles = counters.m_nFoundFiles;
    report.m_nFoundBytes = counters.m_nFoundBytes;
    report.m_nRemovedFiles = m_params.m_bDryRun ? tally.m_nWouldFiles : counters.m_nDeletedFiles;
    report.m_nRemovedBytes = m_params.m_bDryRun ? tally.m_nWouldBytes : counters.m_nDeletedBytes;
    report.m_nKeptFiles = counters.m_nKeptFiles;
    report.m_nHistoryFiles = kept.m_nFiles;
    report.m_strHistoryId = kept.m_strId;
    LogTotals();
}

void CEventRunner::LogTotals()
{
    m_pReport->m_bRan = true;
    for (const std::string& strLine : LogTotalsLines(*m_pReport))
        Log(logLine, strLine);
    if (const std::string strHistory = LogHistoryLine(*m_pReport); !strHistory.empty())
        Log(logLine, strHistory);
}

CEventEnded CEventRunner::EndEvent(bool bFailed)
{
    CEventReport& report = *m_pReport;
    report.m_bCancelled = m_nStop.load() != 0;
    report.m_bFailed = bFailed;
    m_nStop = 1;
    // The files are gone by now; a list that keeps its old results must not pass unnoticed.
    // A dry run changes nothing, so it writes nothing back.
    if (m_params.m_nMode == modeAutoFolder && m_bListWhole && !m_params.m_bDryRun && !SaveSourceList()) {
        report.m_faults.push_back({faultListNotWritten});
        report.m_bFailed = true;
    }
    report.m_nEndNs = WallClockNs();
    for (const std::string& strLine : LogClosingLines(report))
        Log(logLine, strLine);
    Log(logComplete, "");
    if (m_pReportSink)
        m_pReportSink->End(report);
    return {report.m_bFailed, report.m_bCancelled, m_pReport};
}
