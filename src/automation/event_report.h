#pragma once

#include "automation/start_mode.h"
#include "engine/file_outcome.h"
#include "model/folder_list_file.h"
#include "platform/c_format.h"

#include <cstdint>
#include <string>
#include <vector>

struct CEventKind;

// A folder of a folder event as its clean ended.
struct CEventFolder
{
    std::string m_strPath;
    bool m_bListed = false;
    int m_nError = 0;        // why it could not be listed
    std::string m_strResult; // the record's result ("OK" or the not-all text); "" when not listed
    int64_t m_nFiles = 0;    // taken (a dry run: a real run would take them)
    int64_t m_nBytes = 0;
    int64_t m_nRemovedFiles = 0; // a dry run: the files a real run would remove
    int64_t m_nRemovedBytes = 0;
    int64_t m_nKeptFiles = 0;
};

// What went wrong in an event, in the order it happened.
enum EventFaultKind {
    faultListNotOpened,  // the list file cannot be opened
    faultListNotRead,    // the list file cannot be read whole
    faultListNotOwn,     // another user could replace the list file (m_strFolder: why)
    faultListing,        // a folder of a file event cannot be listed (m_strFolder, m_nError)
    faultListNotWritten, // the list could not be written back
};
struct CEventFault
{
    EventFaultKind m_nKind = faultListing;
    std::string m_strFolder;
    int m_nError = 0;
};

// The structured end report of one event: the one source of its run-log block (and with it
// the standard-output block), the tray's notification and the JSON report.
struct CEventReport
{
    const CEventKind* m_pKind = nullptr;
    CEventParams m_params;
    int64_t m_nStartNs = 0; // wall clock, nanoseconds since the epoch
    int64_t m_nEndNs = 0;
    RecoveryResult m_nRecovery = recoveryNone; // what the list's reading did with a recovery copy
    bool m_bRan = false;          // the body ran (the start did not fail)
    bool m_bCancelled = false;
    bool m_bFailed = false;
    int64_t m_nFolders = 0; // folders listed (a folder event)
    int64_t m_nMissing = 0;    // folders gone (a folder event)
    int64_t m_nUnreadable = 0; // folders there that could not be listed (a folder event)
    int64_t m_nFoundFiles = 0;
    int64_t m_nFoundBytes = 0;
    int64_t m_nRemovedFiles = 0; // a dry run: the files a real run would remove
    int64_t m_nRemovedBytes = 0;
    int64_t m_nKeptFiles = 0;
    std::string m_strHistoryId; // the clean history's run, "" for none
    int64_t m_nHistoryFiles = 0;
    std::vector<CEventFault> m_faults;
    std::vector<CEventFolder> m_folders; // a folder event's, in list order
};

// Where a report goes besides the log while the event runs: Begin on the starting thread,
// then every file (CFileObserver) and End on the worker, which ends the event's output.
class CEventReportSink : public CFileObserver
{
public:
    virtual void Begin(const CEventReport& report) = 0;
    virtual void End(const CEventReport& report) = 0;
};

// The texts of a report: without a translator in the run log's words (English, exactly as
// ever), with one in the window's language.
std::string LogSourceText(const CEventReport& report);
// The line that marks a dry run's block.
std::string LogDryRunLine(CTextTranslator pfnTranslate = nullptr);
// The note of a recovery copy the list's reading met, "" for none.
std::string LogRecoveryLine(const CEventReport& report, CTextTranslator pfnTranslate = nullptr);
// A folder that could not be listed keeps the system's words.
std::string LogFaultLine(const CEventFault& fault, CTextTranslator pfnTranslate = nullptr);
// The totals, then their notes (missing folders, files not removed, kept by the guard).
std::vector<std::string> LogTotalsLines(const CEventReport& report, CTextTranslator pfnTranslate = nullptr);
// The clean history's line, "" when the run kept no record.
std::string LogHistoryLine(const CEventReport& report, CTextTranslator pfnTranslate = nullptr);
// The closing lines: cancelled, the write-back's fault, the failure.
std::vector<std::string> LogClosingLines(const CEventReport& report, CTextTranslator pfnTranslate = nullptr);
// Every report line of the block between its start and completion entries, in order.
std::vector<std::string> LogLines(const CEventReport& report);
// The report as a notification tells it: the lines of the log, translated, without a line per
// folder that could not be listed (they would bury the result).
std::vector<std::string> SummaryLines(const CEventReport& report, CTextTranslator pfnTranslate);

// What a per-file outcome is called in reports ("deleted", "trashed", "would-delete",
// "kept", "not-removed").
const char* FileOutcomeName(FileOutcome nOutcome);
