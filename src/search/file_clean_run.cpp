/*
 * Runs File Clean's "Delete file" over the chosen rows and builds its status lines.
 * DeleteChosenFiles takes the files in order, passes each through DeleteUnlessKept, reports each
 * row to the sink before and after, and adds the size of each deleted file to CSpaceRecorder. The
 * summary functions format the counters through the translator in the CFileCleanTexts context, and
 * EndedSummary builds on the others.
 */
#include "search/file_clean_run.h"

#include "engine/space_recorder.h"
#include "platform/c_format.h"
#include "platform/file_delete.h"
#include "platform/folder_listing.h"
#include "platform/open_folder.h"
#include "platform/unique_fd.h"

#include <QCoreApplication>

namespace
{
enum class Outcome
{
    deleted,
    failed, // nError
    kept,   // by the age guard
};

// With the guard on, the file's folder is opened once, for the look at the file's age and
// for its deletion, which that look spares its own type check.
Outcome DeleteUnlessKept(const std::string& strPath, bool bRecycle, const CAgeGuard& guard, int& nError)
{
    // With the guard off no age is needed, so the file is removed by its path alone.
    if (!guard.IsOn())
        return RemoveFile(strPath, bRecycle, nError) ? Outcome::deleted : Outcome::failed;
    const char* pszName = nullptr;
    const CUniqueFd folder(OpenParentFolder(strPath, pszName, nError));
    CFileStat stat;
    // A folder that cannot be opened, or an entry whose size cannot be read, leaves the age
    // unknown, and the guard's rule for unknown ages decides.
    if (folder.Get() < 0 || CFolderListing::EntrySize(folder.Get(), pszName, &stat) < 0) {
        if (guard.KeepsUnknown())
            return Outcome::kept;
        return RemoveFile(strPath, bRecycle, nError) ? Outcome::deleted : Outcome::failed;
    }
    if (guard.Keeps(stat))
        return Outcome::kept;
    // Deletes through the same folder descriptor and name whose age was just checked.
    return RemoveFoundFileAt(folder.Get(), pszName, strPath, bRecycle, nError) ? Outcome::deleted : Outcome::failed;
}
} // namespace

CRunKept DeleteChosenFiles(const std::vector<CChosenFile>& files, bool bRecycle, CStopFlag& nStop,
                           const GoOnAfterDeleteFailure& goOn, CWorkerSink<CChosenFileEvent>* pSink,
                           const CAgeGuard& guard, const CRunHistory& history)
{
    // The record spans the whole loop: it is begun before the first file and ended after the last
    // file or a stop.
    std::optional<CRunRecord> record;
    CRunRecord::Begin(record, history);
    for (const CChosenFile& file : files) {
        // nStop is set either from outside or by goOn's refusal below, and the run ends before the
        // next file is reported.
        if (nStop != 0)
            break;
        Report(pSink, CChosenFileEvent{file.m_nId, file.m_strPath, false});
        int nError = 0;
        const Outcome outcome = DeleteUnlessKept(file.m_strPath, bRecycle, guard, nError);
        if (outcome == Outcome::kept) {
            // A kept file gets a closing event with m_bKept set and m_bDeleted false.
            Report(pSink, CChosenFileEvent{file.m_nId, {}, false, true});
            continue;
        }
        const bool bDeleted = outcome == Outcome::deleted;
        // The freed size goes under the file's folder: "/a/b.txt" gives "/a", and "/b.txt" (slash
        // at 0) gives "/" through the max with 1.
        if (bDeleted)
            CSpaceRecorder::Add(file.m_strPath.substr(0, std::max<size_t>(file.m_strPath.rfind('/'), 1)), 1,
                                file.m_nSize, bRecycle);
        // Only a failure asks goOn; its false ends the loop after this row's closing report.
        if (!bDeleted && !goOn(nError))
            nStop = 1;
        Report(pSink, CChosenFileEvent{file.m_nId, {}, bDeleted});
    }
    return CRunRecord::End(record);
}

// File Clean's status texts, in a translation context of their own.
constexpr const char* kSummaryContext = "CFileCleanTexts";

std::string FoundSummary(const CSearchCounters& c, CTextTranslator pfnTranslate)
{
    // When no file was found the line is just " 0", without sizes.
    if (c.m_nFoundFiles == 0)
        return " 0";
    return FormatC(InLanguage(pfnTranslate, kSummaryContext,
                              QT_TRANSLATE_NOOP("CFileCleanTexts", "%lld Total size: %lld (%s KB)")).c_str(),
                   (long long)c.m_nFoundFiles, (long long)c.m_nFoundBytes,
                   KilobytesText(c.m_nFoundBytes, pfnTranslate).c_str());
}

std::string FoundAndDeletedSummary(const CSearchCounters& c, CTextTranslator pfnTranslate)
{
    return FormatC(InLanguage(pfnTranslate, kSummaryContext,
                              QT_TRANSLATE_NOOP("CFileCleanTexts", "%lld Total found size: %lld (%s KB)\t Deleted: %lld "
                                                                 "Total deleted size: %lld (%s KB)")).c_str(),
                   (long long)c.m_nFoundFiles, (long long)c.m_nFoundBytes,
                   KilobytesText(c.m_nFoundBytes, pfnTranslate).c_str(), (long long)c.m_nDeletedFiles,
                   (long long)c.m_nDeletedBytes, KilobytesText(c.m_nDeletedBytes, pfnTranslate).c_str());
}

std::string EndedSummary(const CSearchCounters& c, bool bDeleted, int nKeptHours, bool bUserBreak,
                         CTextTranslator pfnTranslate)
{
    std::string strSummary = bDeleted ? FoundAndDeletedSummary(c, pfnTranslate) : FoundSummary(c, pfnTranslate);
    // The age guard's note is added only when it kept at least one file.
    if (c.m_nKeptFiles != 0)
        strSummary += InLanguage(pfnTranslate, kSummaryContext, QT_TRANSLATE_NOOP("CFileCleanTexts", "\t Note: ")) +
                      KeptFilesNote(c.m_nKeptFiles, nKeptHours, pfnTranslate);
    if (bUserBreak)
        strSummary += InLanguage(pfnTranslate, kSummaryContext, QT_TRANSLATE_NOOP("CFileCleanTexts", " [user break]"));
    return strSummary;
}

std::string RemainingSummary(const CSearchCounters& c, CTextTranslator pfnTranslate)
{
    return FormatC(InLanguage(pfnTranslate, kSummaryContext,
                              QT_TRANSLATE_NOOP("CFileCleanTexts", " %lld\tTotal size: %lld (%s KB)")).c_str(),
                   (long long)c.m_nFoundFiles, (long long)c.m_nFoundBytes,
                   KilobytesText(c.m_nFoundBytes, pfnTranslate).c_str());
}
