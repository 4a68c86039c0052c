#include "automation/event_runner.h"

#include "engine/clean_run.h"
#include "model/kv_archive.h"
#include "platform/c_format.h"
#include "platform/safe_file.h"
#include "platform/system_error.h"
#include "search/search_folder_tree.h"

#include <QFile>
#include <unistd.h>

namespace {

// Hands the clean's results to the records; the worker owns the list while the event runs.
class CRecordUpdater : public CWorkerSink<CCleanRunEvent>
{
public:
    explicit CRecordUpdater(CFolderList& list) : m_list(list) {}
    void Post(CCleanRunEvent event) override
    {
        if (const auto* pDone = std::get_if<CFolderDone>(&event); pDone && pDone->m_bListed) {
            CFolderData* pRecord = m_list.GetAt(pDone->m_nRow);
            pRecord->SetLastResult(pDone->m_strResult);
            pRecord->SetLastClean(pDone->m_dtClean);
        }
    }

private:
    CFolderList& m_list;
};

// A folder the file event cannot list gets its line in the log.
class CErrorLines : public CSearchSink
{
public:
    explicit CErrorLines(const CLogWriter& log) : m_log(log) {}
    void EnteringSubfolder(const std::string&) override {}
    void ListingFailed(const std::string& strFolder, int nError) override
    {
        std::string strText = SystemErrorText(nError);
        strText.resize(strText.size() - 2); // the closing full stop and line break
        m_log(logLine, "Error found:\t" + strText + " (" + strFolder + ").");
    }
    void Deleting(const std::string&) override {}
    void Found(const CFoundFile&) override {}

private:
    const CLogWriter& m_log;
};

double Kilobytes(int64_t nBytes) { return double(nBytes) / 1024; }

} // namespace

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
    if (m_params.m_nMode == modeAutoFolder) {
        m_log(logStart, m_params.m_strSource);
        return LoadSourceList();
    }
    m_log(logStart, "filemask: " + m_params.m_strSource + " , drive(s): " + m_params.m_strDrives);
    return true;
}

bool CEventRunner::LoadSourceList()
{
    m_pFolderList = std::make_unique<CFolderList>();
    m_bListWhole = false;
    int nError = 0;
    const int fd = OpenRegularFile(m_params.m_strSource, nError);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        m_log(logLine, "Error:\t\tCan't open the source file.");
        return false;
    }
    // A file of length 0 is an empty list, as when it is opened in the window.
    int32_t ok = 1;
    if (file.size() != 0) {
        CKVArchive ar(&file, CKVArchive::load);
        m_pFolderList->Load(ar, &ok);
        if (ar.ReadFailed())
            ok = 0;
    }
    if (!ok) {
        m_log(logLine, "Error:\t\tCan't read data from the source file.");
        return false;
    }
    m_bListWhole = true;
    return true;
}

bool CEventRunner::SaveSourceList() const
{
    // A list read only in part would cut the file's other records off.
    if (!m_pFolderList || !m_bListWhole)
        return false;
    // Never made anew, replaced whole or left as it was, keeping its owner and mode.
    int nError = 0;
    return m_pFolderList->StoreToFile(m_params.m_strSource, true, nError) == saveDone;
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
    CRecordUpdater updater(*m_pFolderList);
    const CCleanTotals totals = RunSelected(params, m_nStop, &updater);

    m_log(logLine, CleanResultTexts(totals).m_strText);
    if (totals.m_nMissing > 0)
        m_log(logLine, FormatC("Note:\t\t%lld folder(s) is not exist. Your folderlist needs for refresh.",
                               (long long)totals.m_nMissing));
    if (totals.m_nFoundFiles > totals.m_nRemovedFiles)
        m_log(logLine, FormatC("Note:\t\t%lld file(s) not were removed.",
                               (long long)(totals.m_nFoundFiles - totals.m_nRemovedFiles)));
    LogKept(totals.m_nKeptFiles);
}

void CEventRunner::RunFileEvent()
{
    CSearchCounters counters;
    CErrorLines errors(m_log);
    const std::string& strDrives = m_params.m_strDrives;
    for (size_t nPos = 0; nPos <= strDrives.size() && m_nStop.load() == 0;) {
        size_t nEnd = strDrives.find(':', nPos);
        if (nEnd == std::string::npos)
            nEnd = strDrives.size();
        if (nEnd > nPos)
            SearchFolderTree(strDrives.substr(nPos, nEnd - nPos), m_params.m_strSource, m_params.m_bNoMatchCase,
                             true, m_params.m_bUseRecycleBin, m_nStop, counters, &errors, m_guard);
        nPos = nEnd + 1;
    }
    m_log(logLine, FormatC("Found:\t\t%lld file(s), %lld bytes (%.1f KB)", (long long)counters.m_nFoundFiles,
                           (long long)counters.m_nFoundBytes, Kilobytes(counters.m_nFoundBytes)));
    m_log(logLine, FormatC("Deleted:\t%lld file(s), %lld bytes (%.1f KB)", (long long)counters.m_nDeletedFiles,
                           (long long)counters.m_nDeletedBytes, Kilobytes(counters.m_nDeletedBytes)));
    if (counters.m_nDeletedFiles < counters.m_nFoundFiles)
        m_log(logLine, FormatC("Note:\t\t%lld file(s) not were removed.",
                               (long long)(counters.m_nFoundFiles - counters.m_nDeletedFiles)));
    LogKept(counters.m_nKeptFiles);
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
