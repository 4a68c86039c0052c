/*
 * Turns a CEventReport into the lines of its run-log block and of its notification. The
 * Log...Line(s) functions each make one part, and ReportLines puts the parts in a fixed order: the
 * dry-run mark, the recovery note and the faults, then the totals and history only when the body
 * ran, then the closing lines. Without a translator the words stay the run log's. LogLines uses
 * that and keeps every fault, while SummaryLines translates and leaves out the faults of folders
 * that could not be listed. Write-back faults are held back for the closing lines, where the
 * runner also logs them as the event ends.
 */
#include "automation/event_report.h"

#include "automation/event_kind.h"
#include "automation/run_log.h"
#include "engine/age_guard.h"
#include "engine/clean_run.h"
#include "platform/c_format.h"
#include "platform/system_error.h"

#include <QtGlobal>

namespace
{

// Every text here is looked up in the context "CEventReport", whatever the translator is.
std::string Text(CTextTranslator pfnTranslate, const char* pszText)
{
    return InLanguage(pfnTranslate, "CEventReport", pszText);
}

} // namespace

std::string LogSourceText(const CEventReport& report)
{
    // A report with no kind gives an empty source text instead of calling through a null pointer.
    return report.m_pKind ? report.m_pKind->m_pfnSource(report.m_params) : std::string();
}

std::string LogDryRunLine(CTextTranslator pfnTranslate)
{
    return Text(pfnTranslate, QT_TRANSLATE_NOOP("CEventReport", "Dry run:\tnothing was deleted, moved or written back; "
                                                                "the totals are what a real run would take."));
}

std::string LogRecoveryLine(const CEventReport& report, CTextTranslator pfnTranslate)
{
    // recoveryNone, and any value not listed here, give "", which every caller takes as no line.
    switch (report.m_nRecovery) {
    case recoveryRestored:
        return Text(pfnTranslate, QT_TRANSLATE_NOOP("CEventReport",
                                                    "Note:\t\tThe source file was damaged by a save that did not end; "
                                                    "it was restored from the copy kept before that save."));
    case recoveryForeign:
        return Text(pfnTranslate, QT_TRANSLATE_NOOP("CEventReport",
                                                    "Note:\t\tA recovery copy under the source file's device and "
                                                    "inode belongs to another file; it was left alone."));
    default:
        return {};
    }
}

std::string LogFaultLine(const CEventFault& fault, CTextTranslator pfnTranslate)
{
    // Only the list's own faults have fixed texts. faultListing, and any other kind, fall through
    // to the system's words for m_nError in the form "Error found:\t<cause> (<folder>).", which is
    // never translated.
    switch (fault.m_nKind) {
    case faultListNotOpened:
        return Text(pfnTranslate, QT_TRANSLATE_NOOP("CEventReport", "Error:\t\tCan't open the source file."));
    case faultListNotRead:
        return Text(pfnTranslate, QT_TRANSLATE_NOOP("CEventReport", "Error:\t\tCan't read data from the source file."));
    case faultListNotWritten:
        return Text(pfnTranslate, QT_TRANSLATE_NOOP("CEventReport", "Error:\t\tCan't write data to the source file."));
    case faultListNotOwn:
        // For this kind, m_strFolder holds the reason the owner check gave, not a folder.
        return FormatC(Text(pfnTranslate, QT_TRANSLATE_NOOP("CEventReport", "Error:\t\tThe source file is refused: "
                                                                            "another user could replace it (%s).")).c_str(),
                       LogName(fault.m_strFolder).c_str());
    case faultListing:
        break;
    }
    return "Error found:\t" + SystemErrorCause(fault.m_nError) + " (" + LogName(fault.m_strFolder) + ").";
}

std::vector<std::string> LogTotalsLines(const CEventReport& r, CTextTranslator pfnTranslate)
{
    std::vector<std::string> lines;
    // This is found minus removed: with 10 found and 7 removed, the note says 3. In a dry run,
    // removed counts what a real run would take, so the note names the files out of reach. Zero or
    // less writes no note.
    const long long nNotRemoved = r.m_nFoundFiles - r.m_nRemovedFiles;
    // A folder event reuses the clean's shared result text, built from totals with m_bClean set. A
    // file event writes its found and deleted lines itself.
    if (r.m_params.m_nMode == modeAutoFolder) {
        CCleanTotals totals;
        totals.m_bClean = true;
        totals.m_nFolders = r.m_nFolders;
        totals.m_nFoundFiles = r.m_nFoundFiles;
        totals.m_nFoundBytes = r.m_nFoundBytes;
        totals.m_nRemovedFiles = r.m_nRemovedFiles;
        totals.m_nRemovedBytes = r.m_nRemovedBytes;
        lines.push_back(CleanResultTexts(totals, pfnTranslate).m_strText);
        // Missing and unreadable folders each get a note only when their count is above zero.
        if (r.m_nMissing > 0)
            lines.push_back(FormatC(Text(pfnTranslate, QT_TRANSLATE_NOOP("CEventReport", "Note:\t\t%lld folder(s) is not "
                                                                                        "exist. Your folderlist needs for refresh."))
                                        .c_str(),
                                    (long long)r.m_nMissing));
        if (r.m_nUnreadable > 0)
            lines.push_back(FormatC(Text(pfnTranslate, QT_TRANSLATE_NOOP("CEventReport", "Note:\t\t%lld folder(s) exist "
                                                                                        "but could not be read."))
                                        .c_str(),
                                    (long long)r.m_nUnreadable));
    } else {
        lines.push_back(FormatC(Text(pfnTranslate, QT_TRANSLATE_NOOP("CEventReport", "Found:\t\t%lld file(s), %lld bytes "
                                                                                    "(%s KB)")).c_str(),
                                (long long)r.m_nFoundFiles, (long long)r.m_nFoundBytes,
                                KilobytesText(r.m_nFoundBytes, pfnTranslate).c_str()));
        lines.push_back(FormatC(Text(pfnTranslate, QT_TRANSLATE_NOOP("CEventReport", "Deleted:\t%lld file(s), %lld bytes "
                                                                                    "(%s KB)")).c_str(),
                                (long long)r.m_nRemovedFiles, (long long)r.m_nRemovedBytes,
                                KilobytesText(r.m_nRemovedBytes, pfnTranslate).c_str()));
    }
    if (nNotRemoved > 0)
        lines.push_back(FormatC(Text(pfnTranslate, QT_TRANSLATE_NOOP("CEventReport", "Note:\t\t%lld file(s) not were "
                                                                                    "removed.")).c_str(),
                                nNotRemoved));
    // The files the guard kept are told together with the event's keep hours.
    if (r.m_nKeptFiles > 0)
        lines.push_back(FormatC(Text(pfnTranslate, QT_TRANSLATE_NOOP("CEventReport", "Note:\t\t%s")).c_str(),
                                KeptFilesNote(r.m_nKeptFiles, r.m_params.m_nKeepHours, pfnTranslate).c_str()));
    return lines;
}

std::string LogHistoryLine(const CEventReport& r, CTextTranslator pfnTranslate)
{
    // No history id means the run kept no record, and "" tells the caller to skip the line.
    if (r.m_strHistoryId.empty())
        return {};
    return FormatC(Text(pfnTranslate, QT_TRANSLATE_NOOP("CEventReport", "History:\t%s (%lld file(s) in the trash)")).c_str(),
                   r.m_strHistoryId.c_str(), (long long)r.m_nHistoryFiles);
}

std::vector<std::string> LogClosingLines(const CEventReport& r, CTextTranslator pfnTranslate)
{
    std::vector<std::string> lines;
    // The order is fixed: the cancel note, then each write-back fault, then the failure line, so a
    // write-back fault always comes before the failure it sets.
    if (r.m_bCancelled)
        lines.push_back(Text(pfnTranslate, QT_TRANSLATE_NOOP("CEventReport", "Note:\t\tEvent has cancelled by user.")));
    for (const CEventFault& fault : r.m_faults)
        if (fault.m_nKind == faultListNotWritten)
            lines.push_back(LogFaultLine(fault, pfnTranslate));
    if (r.m_bFailed)
        lines.push_back(Text(pfnTranslate, QT_TRANSLATE_NOOP("CEventReport", "Result:\t\tOperation failed.")));
    return lines;
}

namespace
{

// The report's lines in order; without bEachFolder, none of a folder that could not be listed.
std::vector<std::string> ReportLines(const CEventReport& r, CTextTranslator pfnTranslate, bool bEachFolder)
{
    std::vector<std::string> lines;
    if (r.m_params.m_bDryRun)
        lines.push_back(LogDryRunLine(pfnTranslate));
    if (std::string strNote = LogRecoveryLine(r, pfnTranslate); !strNote.empty())
        lines.push_back(std::move(strNote));
    // Write-back faults are left for the closing lines, which come after the totals. Faults of
    // single folders that could not be listed are dropped unless bEachFolder is set.
    for (const CEventFault& fault : r.m_faults)
        if (fault.m_nKind != faultListNotWritten && (bEachFolder || fault.m_nKind != faultListing))
            lines.push_back(LogFaultLine(fault, pfnTranslate));
    // Totals and history follow only a body that ran. A start that PrepareEvent refused has
    // neither.
    if (r.m_bRan) {
        for (std::string& strLine : LogTotalsLines(r, pfnTranslate))
            lines.push_back(std::move(strLine));
        if (std::string strHistory = LogHistoryLine(r, pfnTranslate); !strHistory.empty())
            lines.push_back(std::move(strHistory));
    }
    for (std::string& strLine : LogClosingLines(r, pfnTranslate))
        lines.push_back(std::move(strLine));
    return lines;
}

} // namespace

std::vector<std::string> LogLines(const CEventReport& r)
{
    // The log takes the untranslated words and a line for every folder fault.
    return ReportLines(r, nullptr, true);
}

std::vector<std::string> SummaryLines(const CEventReport& r, CTextTranslator pfnTranslate)
{
    return ReportLines(r, pfnTranslate, false);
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
        // fileNotRemoved, and any value outside the switch, are named "not-removed".
        break;
    }
    return "not-removed";
}
