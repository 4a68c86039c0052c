#include "automation/event_report.h"

#include "automation/event_kind.h"
#include "automation/run_log.h"
#include "engine/age_guard.h"
#include "engine/clean_run.h"
#include "platform/c_format.h"
#include "platform/system_error.h"

std::string LogSourceText(const CEventReport& report)
{
    return report.m_pKind ? report.m_pKind->m_pfnSource(report.m_params) : std::string();
}

std::string LogDryRunLine()
{
    return "Dry run:\tnothing was deleted, moved or written back; the totals are what a real run would take.";
}

std::string LogRecoveryLine(const CEventReport& report)
{
    switch (report.m_nRecovery) {
    case recoveryRestored:
        return "Note:\t\tThe source file was damaged by a save that did not end; it was restored from the copy kept "
               "before that save.";
    case recoveryForeign:
        return "Note:\t\tA recovery copy under the source file's device and inode belongs to another file; it was "
               "left alone.";
    default:
        return {};
    }
}

std::string LogFaultLine(const CEventFault& fault)
{
    switch (fault.m_nKind) {
    case faultListNotOpened:
        return "Error:\t\tCan't open the source file.";
    case faultListNotRead:
        return "Error:\t\tCan't read data from the source file.";
    case faultListNotWritten:
        return "Error:\t\tCan't write data to the source file.";
    case faultListNotOwn:
        return "Error:\t\tThe source file is refused: another user could replace it (" + LogName(fault.m_strFolder) +
               ").";
    case faultListing:
        break;
    }
    return "Error found:\t" + SystemErrorCause(fault.m_nError) + " (" + LogName(fault.m_strFolder) + ").";
}

std::vector<std::string> LogTotalsLines(const CEventReport& r)
{
    std::vector<std::string> lines;
    const long long nNotRemoved = r.m_nFoundFiles - r.m_nRemovedFiles;
    if (r.m_params.m_nMode == modeAutoFolder) {
        CCleanTotals totals;
        totals.m_bClean = true;
        totals.m_nFolders = r.m_nFolders;
        totals.m_nFoundFiles = r.m_nFoundFiles;
        totals.m_nFoundBytes = r.m_nFoundBytes;
        totals.m_nRemovedFiles = r.m_nRemovedFiles;
        totals.m_nRemovedBytes = r.m_nRemovedBytes;
        lines.push_back(CleanResultTexts(totals).m_strText);
        if (r.m_nMissing > 0)
            lines.push_back(FormatC("Note:\t\t%lld folder(s) is not exist. Your folderlist needs for refresh.",
                                    (long long)r.m_nMissing));
        if (r.m_nUnreadable > 0)
            lines.push_back(FormatC("Note:\t\t%lld folder(s) exist but could not be read.", (long long)r.m_nUnreadable));
    } else {
        lines.push_back(FormatC("Found:\t\t%lld file(s), %lld bytes (%s KB)", (long long)r.m_nFoundFiles,
                                (long long)r.m_nFoundBytes, KilobytesText(r.m_nFoundBytes).c_str()));
        lines.push_back(FormatC("Deleted:\t%lld file(s), %lld bytes (%s KB)", (long long)r.m_nRemovedFiles,
                                (long long)r.m_nRemovedBytes, KilobytesText(r.m_nRemovedBytes).c_str()));
    }
    if (nNotRemoved > 0)
        lines.push_back(FormatC("Note:\t\t%lld file(s) not were removed.", nNotRemoved));
    if (r.m_nKeptFiles > 0)
        lines.push_back("Note:\t\t" + KeptFilesNote(r.m_nKeptFiles, r.m_params.m_nKeepHours));
    return lines;
}

std::string LogHistoryLine(const CEventReport& r)
{
    if (r.m_strHistoryId.empty())
        return {};
    return FormatC("History:\t%s (%lld file(s) in the trash)", r.m_strHistoryId.c_str(), (long long)r.m_nHistoryFiles);
}

std::vector<std::string> LogClosingLines(const CEventReport& r)
{
    std::vector<std::string> lines;
    if (r.m_bCancelled)
        lines.push_back("Note:\t\tEvent has cancelled by user.");
    for (const CEventFault& fault : r.m_faults)
        if (fault.m_nKind == faultListNotWritten)
            lines.push_back(LogFaultLine(fault));
    if (r.m_bFailed)
        lines.push_back("Result:\t\tOperation failed.");
    return lines;
}

std::vector<std::string> LogLines(const CEventReport& r)
{
    std::vector<std::string> lines;
    if (r.m_params.m_bDryRun)
        lines.push_back(LogDryRunLine());
    if (std::string strNote = LogRecoveryLine(r); !strNote.empty())
        lines.push_back(std::move(strNote));
    for (const CEventFault& fault : r.m_faults)
        if (fault.m_nKind != faultListNotWritten)
            lines.push_back(LogFaultLine(fault));
    if (r.m_bRan) {
        for (std::string& strLine : LogTotalsLines(r))
            lines.push_back(std::move(strLine));
        if (std::string strHistory = LogHistoryLine(r); !strHistory.empty())
            lines.push_back(std::move(strHistory));
    }
    for (std::string& strLine : LogClosingLines(r))
        lines.push_back(std::move(strLine));
    return lines;
}

const char* FileOutcomeName(FileOutcome nOutcome)
{
    switch (nOutcome) {
    case fileDeleted:
        return "deleted";
    case fileTrashed:
        return "trashed";
    case fileWouldDelete:
        return "would-delete";
    case fileKept:
        return "kept";
    case fileNotRemoved:
        break;
    }
    return "not-removed";
}
