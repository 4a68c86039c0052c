#pragma once

#include "engine/clean_run.h"

#include <cstdint>
#include <string>
#include <vector>

// The parameters of "Clean checked": a copy of the preview, whose checked files are taken.
struct CPreviewCleanParams
{
    CPreviewList m_list;
    bool m_bRecycle = false;
    CAgeGuard m_guard;
    CRunHistory m_history; // the run's record in the clean history
};

// What became of one file of a preview's clean.
enum class ListedFileFate { removed, changed, kept, failed };

// The one place where the preview's clean deletes, through the clean's own deletion: the
// entry of the open folder goes only while it is still the file that was listed (device,
// inode, size and modification time) and the age guard does not keep it.
ListedFileFate RemoveListedFile(int nFolderFd, const CPreviewFile& file, const std::string& strPath, bool bRecycle,
                                const CAgeGuard& guard, int& nError);

// The folders a clean of the preview visits: those holding a checked file. A folder whose
// files were all unchecked (or hidden by the filter) is left as it is, record included.
int CheckedFolderCount(const CPreviewList& list);

// The worker body of "Clean checked": the checked files, folder by folder in list order,
// with the events and totals of a clean (a file the guard keeps now is not counted, a file
// changed since the listing counts as not removed); a folder's result is "OK" when every
// checked file of it went. The stop flag is read before each folder. pRemoved gets one flag
// per file of the list, set for each file removed.
CCleanTotals RunPreviewClean(const CPreviewCleanParams& params, const CStopFlag& stop,
                             CWorkerSink<CCleanRunEvent>* pSink = nullptr, std::vector<uint8_t>* pRemoved = nullptr);
