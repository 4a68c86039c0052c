/*
 * RemoveListedFile checks one previewed file again against its open folder and deletes it only
 * while it is still the listed file and the age guard does not keep it. RunPreviewClean walks the
 * preview's folders in order, skipping those without a checked file. It opens each through a
 * shared CFolderOpener and passes every checked file to RemoveListedFile. Each fate is counted
 * into clean totals, and the same events a clean sends are reported.
 */
#include "engine/preview_clean.h"

#include "engine/scan_folder.h"
#include "engine/space_recorder.h"
#include "platform/file_delete.h"
#include "platform/open_folder.h"
#include "platform/system_error.h"
#include "platform/unique_fd.h"

#include <algorithm>

ListedFileFate RemoveListedFile(int nFolderFd, const CPreviewFile& file, const std::string& strPath, bool bRecycle,
                                const CAgeGuard& guard, int& nError)
{
    const char* pszName = file.m_strName.c_str();
    CFileStat now;
    // Fills now with the entry's present status and returns its size, or the kGone or kUnreadable
    // marker.
    const int64_t nSize = CFolderListing::EntrySize(nFolderFd, pszName, &now);
    // A file listed without status has nothing to compare against, so it is treated as changed.
    if (nSize == CFolderListing::kGone || !file.m_bReachable)
        return ListedFileFate::changed;
    // An unreadable entry has an unknown age: the guard keeps it while on, otherwise it fails.
    if (nSize == CFolderListing::kUnreadable)
        return guard.KeepsUnknown() ? ListedFileFate::kept : ListedFileFate::failed;
    const CFileStat& then = file.m_stat;
    // A different inode means the name now holds another file; a new size or time means it was
    // rewritten. Either way it is left alone.
    if (now.m_nDevice != then.m_nDevice || now.m_nInode != then.m_nInode || now.m_nSize != then.m_nSize ||
        now.m_nModifiedNs != then.m_nModifiedNs)
        return ListedFileFate::changed;
    // The guard judges the present status, so a status change since the listing can still keep the
    // file.
    if (guard.Keeps(now))
        return ListedFileFate::kept;
    // The look above found a file: the deletion needs no look of its own.
    return RemoveFoundFileAt(nFolderFd, pszName, strPath, bRecycle, nError) ? ListedFileFate::removed
                                                                            : ListedFileFate::failed;
}

namespace
{
// Whether each folder holds a checked file.
std::vector<uint8_t> CheckedFolders(const CPreviewList& list)
{
    // m_nFolder of every file must be below the folder count.
    std::vector<uint8_t> checked(list.m_folders.size(), 0);
    for (const CPreviewFile& file : list.m_files) {
        if (file.m_bChecked)
            checked[file.m_nFolder] = 1;
    }
    return checked;
}
} // namespace

int CheckedFolderCount(const CPreviewList& list)
{
    const std::vector<uint8_t> checked = CheckedFolders(list);
    return int(std::count(checked.begin(), checked.end(), 1));
}

CCleanTotals RunPreviewClean(const CPreviewCleanParams& params, const CStopFlag& stop,
                             CWorkerSink<CCleanRunEvent>* pSink, std::vector<uint8_t>* pRemoved)
{
    const CPreviewList& list = params.m_list;
    CCleanTotals totals;
    totals.m_bClean = true;
    // Set before the loop, since a stop may end the run early.
    totals.m_nKeptHours = params.m_guard.Hours();
    // Every flag starts at 0, so files of skipped or unvisited folders stay unmarked.
    if (pRemoved)
        pRemoved->assign(list.m_files.size(), 0);
    std::optional<CRunRecord> record;
    CRunRecord::Begin(record, params.m_history);
    const std::vector<uint8_t> checked = CheckedFolders(list);
    CFolderOpener opener; // the listed folders mostly share their ancestors
    size_t nFile = 0; // the files are grouped by folder, in the folders' order
    for (uint32_t nFolder = 0; nFolder < list.m_folders.size(); ++nFolder) {
        const size_t nFirst = nFile;
        // nFile moves past a folder's files even when that folder is skipped. For example, with
        // files 0–2 in folder 0 and 3–4 in folder 1, skipping folder 0 still leaves nFile at 3.
        while (nFile < list.m_files.size() && list.m_files[nFile].m_nFolder == nFolder)
            ++nFile;
        const CPreviewFolder& folder = list.m_folders[nFolder];
        // Skipped folders come before the stop check and are not counted or reported.
        if (!folder.m_bListed || !checked[nFolder])
            continue;
        if (stop.load() != 0)
            break;
        Report<CCleanRunEvent>(pSink, CFolderStarted{folder.m_nRow, folder.m_strPath});
        CFolderDone done{{folder.m_nRow, folder.m_strPath}};
        int nError = 0;
        // CUniqueFd closes the descriptor when the iteration ends. A negative descriptor means the
        // open failed and nError holds why.
        const CUniqueFd fd(opener.Open(folder.m_strPath, nError));
        done.m_bListed = fd.Get() >= 0;
        if (!done.m_bListed) {
            ++(FolderIsGone(nError) ? totals.m_nMissing : totals.m_nUnreadable);
            Report<CCleanRunEvent>(pSink, std::move(done));
            continue;
        }
        ++totals.m_nFolders;
        // Starts as OK and drops to not-all at the first checked file that does not go.
        done.m_strResult = kResultOk;
        const int64_t nFilesBefore = totals.m_nRemovedFiles, nBytesBefore = totals.m_nRemovedBytes;
        std::string strPath;
        for (size_t n = nFirst; n < nFile; ++n) {
            const CPreviewFile& file = list.m_files[n];
            if (!file.m_bChecked)
                continue;
            strPath = list.Path(file);
            const ListedFileFate fate = RemoveListedFile(fd.Get(), file, strPath, params.m_bRecycle, params.m_guard,
                                                         nError);
            // A kept file counts only as kept, never as found.
            if (fate == ListedFileFate::kept) {
                ++totals.m_nKeptFiles;
                continue;
            }
            // Changed and failed files count as found but not removed, so the result note reports
            // them as not removed. Sizes come from the preview's status.
            ++totals.m_nFoundFiles;
            totals.m_nFoundBytes += file.m_stat.m_nSize;
            if (fate != ListedFileFate::removed) {
                done.m_strResult = kResultNotAll;
                continue;
            }
            ++totals.m_nRemovedFiles;
            totals.m_nRemovedBytes += file.m_stat.m_nSize;
            if (pRemoved)
                (*pRemoved)[n] = 1;
        }
        // Every opened folder records its difference, even when it is zero.
        CSpaceRecorder::Add(folder.m_strPath, totals.m_nRemovedFiles - nFilesBefore,
                            totals.m_nRemovedBytes - nBytesBefore, params.m_bRecycle);
        done.m_dtClean = CKVDateTime::Now();
        Report<CCleanRunEvent>(pSink, std::move(done));
    }
    totals.m_bUserBreak = stop.load() != 0;
    // Saved before the finished event, which carries the history id.
    totals.m_kept = CRunRecord::End(record);
    Report<CCleanRunEvent>(pSink, CRunFinished{totals});
    return totals;
}
