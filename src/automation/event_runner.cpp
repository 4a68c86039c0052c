#include "automation/event_runner.h"

#include "automation/run_record.h"
#include "engine/clean_run.h"
#include "platform/c_format.h"
#include "platform/system_error.h"
#include "platform/volumes.h"
#include "search/search_folder_tree.h"

#include <cstdio>
#include <string_view>
#include <unordered_map>

namespace
{

// Hands the clean's results to the records and keeps them for a write-back that has to
// merge; the worker owns the list while the event runs.
class CRecordUpdater : public CWorkerSink<CCleanRunEvent>
{
public:
    CRecordUpdater(CFolderList& list, std::vector<CFolderDone>& results) : m_list(list), m_results(results) {}
    void Post(CCleanRunEvent event) override
    {
        if (auto* pDone = std::get_if<CFolderDone>(&event);
            pDone && ApplyFolderDone(m_list, *pDone, true) == doneRecorded)
            m_results.push_back(std::move(*pDone));
    }

private:
    CFolderList& m_list;
    std::vector<CFolderDone>& m_results;
};

// A folder the file event cannot list gets its line in the log.
class CErrorLines : public CSearchSink
{
public:
    explicit CErrorLines(const CLogWriter& log) : m_log(log) {}
    void EnteringSubfolder(const std::string&) override {}
    void ListingFailed(const std::string& strFolder, int nError) override
    {
        m_log(logLine, "Error found:\t" + SystemErrorCause(nError) + " (" + LogName(strFolder) + ").");
    }
    void Deleting(const std::string&) override {}
    void Found(const CFoundFile&) override {}

private:
    const CLogWriter& m_log;
};

// Writes the run's record to the clean history and names it in the log, so the run can be
// found there and restored.
void SaveRecord(CRunRecord& record, const CLogWriter& log)
{
    const std::string strId = record.Save();
    if (!strId.empty())
        log(logLine, FormatC("History:\t%s (%lld file(s) in the trash)", strId.c_str(), (long long)record.FileCount()));
}

} // namespace

CEventParams WithKeepHoursSetting(CEventParams params)
{
    const CKeepHoursSetting setting = KeepHoursSetting();
    params.m_nKeepHours = setting.m_nHours;
    params.m_strKeepHoursFault = setting.m_strFault;
    return params;
}

CEventRunner::CEventRunner(CLogWriter log, CWorkerSink<CEventEnded>* pSink)
    : m_log(std::move(log)), m_pSink(pSink)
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
    if (params.m_nMode != modeAutoFolder && params.m_nMode != modeAutoFile)
        return beginRefused;
    // No second run over a running one, nor over one that was cancelled and is ending.
    if (!m_runLock.try_acquire())
        return beginRefused;
    if (m_thread.joinable())
        m_thread.join(); // the last worker has released the lock and is ending
    m_params = params;
    m_guard = CAgeGuard::StartingNow(params.m_nKeepHours);
    m_nStop = 0;
    if (!PrepareEvent()) {
        EndEvent(true);
        m_runLock.release();
        return beginFailed;
    }
    m_thread = std::thread([this] {
        if (m_params.m_nMode == modeAutoFolder)
            RunFolderEvent();
        else
            RunFileEvent();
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

bool CEventRunner::PrepareEvent()
{
    if (m_params.m_nMode == modeAutoFolder)
        m_log(logStart, LogName(m_params.m_strSource));
    else
        m_log(logStart, "filemask: " + LogName(m_params.m_strSource) + " , drive(s): " + LogName(m_params.m_strDrives));
    // Without a valid guard fresh files would go: nobody is there to be asked.
    if (!m_params.m_strKeepHoursFault.empty()) {
        const std::string strLine = LogName(m_params.m_strKeepHoursFault) + "; the event was not run.";
        m_log(logLine, "Error:\t\t" + strLine);
        std::fprintf(stderr, "kelvane: %s\n", strLine.c_str());
        return false;
    }
    return m_params.m_nMode != modeAutoFolder || LoadSourceList();
}

bool CEventRunner::LoadSourceList()
{
    m_pFolderList = std::make_unique<CFolderList>();
    m_results.clear();
    m_bListWhole = false;
    int nError = 0;
    // A list another user could replace is refused unread: the event may run as root.
    const LoadListResult result =
        LoadFolderListFile(m_params.m_strSource, *m_pFolderList, m_listFile, nError, ownerOwnOnly);
    switch (m_listFile.m_nRecovery) {
    case recoveryRestored:
        m_log(logLine, "Note:\t\tThe source file was damaged by a save that did not end; it was restored "
                       "from the copy kept before that save.");
        break;
    case recoveryForeign:
        m_log(logLine, "Note:\t\tA recovery copy under the source file's device and inode belongs to another "
                       "file; it was left alone.");
        break;
    default:
        break;
    }
    switch (result) {
    case loadDone:
        m_bListWhole = true;
        return true;
    case loadNotOpened:
        m_log(logLine, "Error:\t\tCan't open the source file.");
        return false;
    case loadNotOwn: {
        const std::string strWhy = "The source file is refused: another user could replace it (" +
                                   LogName(m_listFile.m_ownerFault.Text()) + ").";
        m_log(logLine, "Error:\t\t" + strWhy);
        std::fprintf(stderr, "kelvane: %s\n", strWhy.c_str());
        return false;
    }
    default:
        m_log(logLine, "Error:\t\tCan't read data from the source file.");
        return false;
    }
}

void CEventRunner::ApplyResults(CFolderList& list) const
{
    std::unordered_map<std::string_view, const CFolderDone*> byPath;
    for (const CFolderDone& done : m_results)
        byPath[done.m_strPath] = &done;
    for (int i = 0; i < list.GetCount(); ++i) {
        CFolderData* pRecord = list.GetAt(i);
        if (const auto it = byPath.find(pRecord->GetPath()); it != byPath.end()) {
            pRecord->SetLastResult(it->second->m_strResult);
            pRecord->SetLastClean(it->second->m_dtClean);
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
    // Every record is cleaned with its own options: a list has no selection here.
    CCleanRunParams params;
    params.m_bClean = true;
    params.m_bRecycle = m_params.m_bUseRecycleBin;
    params.m_guard = m_guard;
    params.m_items.reserve(size_t(m_pFolderList->GetCount()));
    for (int i = 0; i < m_pFolderList->GetCount(); ++i)
        params.m_items.push_back({i, *m_pFolderList->GetAt(i)});
    CRecordUpdater updater(*m_pFolderList, m_results);
    CRunRecord record(kHistoryFolderEvent, m_params.m_strSource);
    const CCleanTotals totals = RunSelected(params, m_nStop, &updater);

    m_log(logLine, CleanResultTexts(totals).m_strText);
    if (totals.m_nMissing > 0)
        m_log(logLine, FormatC("Note:\t\t%lld folder(s) is not exist. Your folderlist needs for refresh.",
                               (long long)totals.m_nMissing));
    if (totals.m_nUnreadable > 0)
        m_log(logLine, FormatC("Note:\t\t%lld folder(s) exist but could not be read.", (long long)totals.m_nUnreadable));
    if (totals.m_nFoundFiles > totals.m_nRemovedFiles)
        m_log(logLine, FormatC("Note:\t\t%lld file(s) not were removed.",
                               (long long)(totals.m_nFoundFiles - totals.m_nRemovedFiles)));
    LogKept(totals.m_nKeptFiles);
    SaveRecord(record, m_log);
}

void CEventRunner::RunFileEvent()
{
    CSearchCounters counters;
    CErrorLines errors(m_log);
    CRunRecord record(kHistoryFileEvent, m_params.m_strDrives);
    CFileSearchParams params;
    params.m_strMask = m_params.m_strSource;
    params.m_bNoMatchCase = m_params.m_bNoMatchCase;
    params.m_bDelete = true;
    params.m_bRecycle = m_params.m_bUseRecycleBin;
    params.m_guard = m_guard;
    SearchRoots(SplitDriveString(m_params.m_strDrives), params, m_nStop, counters, &errors);
    m_log(logLine, FormatC("Found:\t\t%lld file(s), %lld bytes (%s KB)", (long long)counters.m_nFoundFiles,
                           (long long)counters.m_nFoundBytes, KilobytesText(counters.m_nFoundBytes).c_str()));
    m_log(logLine, FormatC("Deleted:\t%lld file(s), %lld bytes (%s KB)", (long long)counters.m_nDeletedFiles,
                           (long long)counters.m_nDeletedBytes, KilobytesText(counters.m_nDeletedBytes).c_str()));
    if (counters.m_nDeletedFiles < counters.m_nFoundFiles)
        m_log(logLine, FormatC("Note:\t\t%lld file(s) not were removed.",
                               (long long)(counters.m_nFoundFiles - counters.m_nDeletedFiles)));
    LogKept(counters.m_nKeptFiles);
    SaveRecord(record, m_log);
}

void CEventRunner::LogKept(int64_t nKept)
{
    if (nKept > 0)
        m_log(logLine, "Note:\t\t" + KeptFilesNote(nKept, m_guard.Hours()));
}

CEventEnded CEventRunner::EndEvent(bool bFailed)
{
    CEventEnded ended{bFailed, m_nStop.load() != 0};
    if (ended.m_bCancelled)
        m_log(logLine, "Note:\t\tEvent has cancelled by user.");
    m_nStop = 1;
    // The files are gone by now; a list that keeps its old results must not pass unnoticed.
    if (m_params.m_nMode == modeAutoFolder && m_bListWhole && !SaveSourceList()) {
        m_log(logLine, "Error:\t\tCan't write data to the source file.");
        ended.m_bFailed = true;
    }
    if (ended.m_bFailed)
        m_log(logLine, "Result:\t\tOperation failed.");
    m_log(logComplete, "");
    return ended;
}
