/*
 * RunSelected visits the selected rows in list order, handing each folder to ScanFolder through
 * one ScanState that carries the age guard, the observer and running counters across all folders.
 * Each folder's own figures are the counters after its scan minus those saved before it. The sink
 * gets a start and a done event per visited folder, then one finished event after the history
 * record is saved. CleanResultTexts and KeptNoteLine turn the returned totals into the progress
 * window's title, result lines and note.
 */
#include "engine/clean_run.h"

#include "engine/scan_folder.h"
#include "engine/space_recorder.h"
#include "platform/c_format.h"
#include "platform/system_error.h"

#include <QtGlobal>

CCleanTotals RunSelected(const CCleanRunParams& params, const CStopFlag& stop,
                         CWorkerSink<CCleanRunEvent>* pSink, CPreviewList* pPreview, CSpaceNow* pNow)
{
    // Set before the empty check, so even an empty run tells which kind it was.
    CCleanTotals totals;
    totals.m_bClean = params.m_bClean;
    // With no items no record is begun and no event is sent, not even CRunFinished.
    if (params.m_items.empty())
        return totals;
    std::optional<CRunRecord> record;
    // Begun before the first folder, so the record is on this thread before anything goes into the
    // trash.
    CRunRecord::Begin(record, params.m_history);
    // The counters in state are cumulative over the whole run, which is why per-folder figures are
    // taken as differences.
    ScanState state;
    state.m_guard = params.m_guard;
    state.m_pObserver = params.m_pObserver;
    for (const CCleanRunItem& item : params.m_items) {
        // The flag is read only between folders: a folder once started always reaches its done
        // event.
        if (stop.load() != 0)
            break;
        const std::string strPath(item.m_record.GetPath());
        Report<CCleanRunEvent>(pSink, CFolderStarted{item.m_nRow, strPath});
        state.SetFolder(item.m_record);
        CFolderDone done{{item.m_nRow, strPath}};
        CFoundVisitor visit;
        // nFolder is the index the folder will get when it is pushed after the scan, so every file
        // recorded here points at its own folder. A clean leaves visit empty.
        if (pPreview && !params.m_bClean) {
            const auto nFolder = uint32_t(pPreview->m_folders.size());
            visit = [pPreview, pNow, nFolder](std::string_view name, const CFileStat& stat, bool bReachable) {
                pPreview->m_files.push_back({nFolder, std::string(name), stat, bReachable});
                if (pNow)
                    pNow->AddType(name, stat.m_nSize);
            };
        } else if (pNow && !params.m_bClean) {
            visit = [pNow](std::string_view name, const CFileStat& stat, bool) { pNow->AddType(name, stat.m_nSize); };
        }
        // A clean measures what it removed and an analyze what it found, so the snapshot follows
        // the same choice.
        const int64_t nFilesBefore = params.m_bClean ? state.m_nRemovedFiles : state.m_nFoundFiles;
        const int64_t nBytesBefore = params.m_bClean ? state.m_nRemovedBytes : state.m_nFoundBytes;
        // No listing on this system means "no more files": every failure is a folder
        // that is gone or cannot be read.
        done.m_bListed = ScanFolder(state, params.m_bClean, params.m_bRecycle, visit) == 1;
        // The scan's error is taken as it stands after ScanFolder.
        done.m_nError = state.m_nError;
        // Only a listed folder adds figures. A clean adds what it freed to the thread's
        // CSpaceRecorder, and an analyze with pNow adds what the folder would free.
        if (done.m_bListed && params.m_bClean)
            CSpaceRecorder::Add(strPath, state.m_nRemovedFiles - nFilesBefore, state.m_nRemovedBytes - nBytesBefore,
                                params.m_bRecycle);
        else if (done.m_bListed && pNow)
            pNow->m_folders.push_back({item.m_nRow, strPath, state.m_nFoundFiles - nFilesBefore,
                                       state.m_nFoundBytes - nBytesBefore});
        // Pushed even when the listing failed, so that folder indexes stay in step with the files'
        // m_nFolder.
        if (pPreview && !params.m_bClean)
            pPreview->m_folders.push_back({item.m_nRow, strPath, done.m_bListed, state.m_nError});
        // Only a clean gets a result text and a clean time; an analyze leaves them empty.
        if (done.m_bListed) {
            ++totals.m_nFolders;
            if (params.m_bClean) {
                done.m_strResult = state.m_strResult;
                done.m_dtClean = CKVDateTime::Now();
            }
        } else {
            // The error decides which count grows: a folder that is gone is missing, any other
            // failure is unreadable.
            ++(FolderIsGone(state.m_nError) ? totals.m_nMissing : totals.m_nUnreadable);
        }
        Report<CCleanRunEvent>(pSink, std::move(done));
    }
    // Also true when the flag was set during the last folder, after which the loop ends anyway.
    totals.m_bUserBreak = stop.load() != 0;
    totals.m_nFoundFiles = state.m_nFoundFiles;
    totals.m_nFoundBytes = state.m_nFoundBytes;
    totals.m_nRemovedFiles = state.m_nRemovedFiles;
    totals.m_nRemovedBytes = state.m_nRemovedBytes;
    totals.m_nKeptFiles = state.m_nKeptFiles;
    // 0 when the guard is off.
    totals.m_nKeptHours = params.m_guard.Hours();
    // Saved before CRunFinished is reported, so the finished event already carries the history id
    // and file count.
    totals.m_kept = CRunRecord::End(record);
    Report<CCleanRunEvent>(pSink, CRunFinished{totals});
    return totals;
}

CCleanResultTexts CleanResultTexts(const CCleanTotals& t, CTextTranslator pfnTranslate)
{
    // With a null translator the texts stay English, as the run log wants.
    const auto inLanguage = [pfnTranslate](const char* pszText) {
        return InLanguage(pfnTranslate, "CCleanResultTexts", pszText);
    };
    CCleanResultTexts texts;
    texts.m_strTitle = t.m_bClean ? inLanguage(QT_TRANSLATE_NOOP("CCleanResultTexts", "Clean's result"))
                                  : inLanguage(QT_TRANSLATE_NOOP("CCleanResultTexts", "Analyze's result"));
    if (t.m_bUserBreak)
        texts.m_strTitle += inLanguage(QT_TRANSLATE_NOOP("CCleanResultTexts", " (user break)"));
    // Cast to long long to match %lld whatever type int64_t is on the platform.
    const long long nFound = t.m_nFoundFiles;
    const long long nRemoved = t.m_nRemovedFiles;
    const long long nFolders = t.m_nFolders;
    texts.m_strText =
        t.m_bClean ? FormatC(inLanguage(QT_TRANSLATE_NOOP("CCleanResultTexts",
                                                  "Found:\t\t%lld file(s) in %lld selected folder(s)\nRemoved:\t%lld file(s)\n"
                                                  "Total found:\t%.0f bytes (%s KB)\nTotal deleted:\t%.0f bytes (%s KB)"))
                                 .c_str(),
                             nFound, nFolders, nRemoved, double(t.m_nFoundBytes), KilobytesText(t.m_nFoundBytes, pfnTranslate).c_str(),
                             double(t.m_nRemovedBytes), KilobytesText(t.m_nRemovedBytes, pfnTranslate).c_str())
                   : FormatC(inLanguage(QT_TRANSLATE_NOOP("CCleanResultTexts",
                                                  "Found for clean:\n\t%lld file(s) in %lld selected folder(s)\nTotal size:\n"
                                                  "\t%.0f bytes (%s KB)"))
                                 .c_str(),
                             nFound, nFolders, double(t.m_nFoundBytes), KilobytesText(t.m_nFoundBytes, pfnTranslate).c_str());
    if (t.m_nMissing > 0)
        texts.m_strNote = FormatC(inLanguage(QT_TRANSLATE_NOOP("CCleanResultTexts",
                                                       "Note: %lld folder(s) is not exist. Your folderlist needs for refresh.\n"
                                                       "This folder(s) now marked as unselected."))
                                      .c_str(),
                                  (long long)t.m_nMissing);
    // A folder that is there but cannot be listed needs no refresh: it has a line of its own.
    if (t.m_nUnreadable > 0) {
        const std::string strUnreadable =
            FormatC(inLanguage(QT_TRANSLATE_NOOP("CCleanResultTexts",
                                                 "Note: %lld folder(s) exist but could not be read.")).c_str(),
                    (long long)t.m_nUnreadable);
        // The "marked as unselected" line appears once. With 2 missing and 1 unreadable, the
        // missing note keeps its own copy and "\nNote: 1 folder(s) exist but could not be read."
        // follows. Without missing folders, the unreadable line brings that sentence itself.
        texts.m_strNote += texts.m_strNote.empty()
                               ? strUnreadable + "\n" +
                                     inLanguage(QT_TRANSLATE_NOOP("CCleanResultTexts",
                                                                  "This folder(s) now marked as unselected."))
                               : "\n" + strUnreadable;
    }
    // Only for a clean with no missing folders. For example, found 10 and removed 7 gives "3
    // file(s) not were removed."
    if (t.m_nMissing == 0 && t.m_bClean && nFound > nRemoved)
        texts.m_strNote += (texts.m_strNote.empty() ? "" : "\n") +
                           FormatC(inLanguage(QT_TRANSLATE_NOOP("CCleanResultTexts",
                                                                "Note: %lld file(s) not were removed.")).c_str(),
                                   nFound - nRemoved);
    // The age guard's line always comes last in the note.
    const std::string strKept = KeptNoteLine(t, pfnTranslate);
    if (!strKept.empty())
        texts.m_strNote += (texts.m_strNote.empty() ? "" : "\n") + strKept;
    return texts;
}

std::string KeptNoteLine(const CCleanTotals& t, CTextTranslator pfnTranslate)
{
    // An empty result tells CleanResultTexts to add no line.
    if (t.m_nKeptFiles == 0)
        return {};
    // The macro only marks the text for translation; InLanguage translates it.
    const char* pszNote = QT_TRANSLATE_NOOP("CCleanResultTexts", "Note: %s");
    return FormatC(InLanguage(pfnTranslate, "CCleanResultTexts", pszNote).c_str(),
                   KeptFilesNote(t.m_nKeptFiles, t.m_nKeptHours, pfnTranslate).c_str());
}

