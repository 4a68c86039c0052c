#pragma once

#include "engine/age_guard.h"
#include "engine/file_outcome.h"
#include "engine/run_record.h"
#include "engine/worker.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// What the search reports while it runs, in order, on the search's own thread, through
// the worker contract's sink (engine/worker.h):
// - before a subfolder is examined: its path;
struct CSearchEntering
{
    std::string m_strPath;
};
// - a folder whose listing cannot be read, once for that folder;
struct CSearchListingFailed
{
    std::string m_strFolder;
    int m_nError = 0;
};
// - before a found file is deleted: its path;
struct CSearchDeleting
{
    std::string m_strPath;
};
// - a matching file of a search that does not delete.
struct CFoundFile
{
    std::string m_strPath; // full path
    size_t m_nNameAt = 0;  // where its name begins in the path
    int64_t m_nSize = 0;
    // False when the file is listed but cannot be reached (its folder lacks the search
    // right): its size and kind cannot be read, and it is reported with size 0.
    bool m_bReachable = true;

    std::string_view Name() const { return std::string_view(m_strPath).substr(m_nNameAt); }
    // The full path of the folder holding it.
    std::string_view Folder() const
    {
        return std::string_view(m_strPath).substr(0, std::max<size_t>(m_nNameAt, 2) - 1);
    }
};
using CSearchEvent = std::variant<CSearchEntering, CSearchListingFailed, CSearchDeleting, CFoundFile>;

// What a drive file search looks for and does with what it finds.
struct CFileSearchParams
{
    std::string m_strMask;
    bool m_bNoMatchCase = true;
    bool m_bDelete = false;  // found files are deleted, not reported
    bool m_bRecycle = false; // deleted into the trash
    // Reads folders ahead of the walk from the start, also on a warm cache (for tests and
    // measurements).
    bool m_bReadAheadAtOnce = false;
    CAgeGuard m_guard; // matching files it keeps are only counted as kept
    // Told of every matching file and what became of it (the events' report), when set.
    CFileObserver* m_pObserver = nullptr;
    CRunHistory m_history; // SearchRoots' record in the clean history, for a search that deletes
};

// Totals over one or more searches; the caller resets them before the first.
struct CSearchCounters
{
    int64_t m_nFoundFiles = 0;
    int64_t m_nFoundBytes = 0;
    int64_t m_nDeletedFiles = 0;
    int64_t m_nDeletedBytes = 0;
    int64_t m_nKeptFiles = 0; // matching, kept by the age guard
};

// Searches the folder tree under strFolder (with or without a closing "/") for the files
// whose names match the mask, and reports or deletes each. In every folder the
// subfolders come first, each searched completely, in name order, then the folder's own
// files. The Program and data folders are never entered, links are never followed, and
// the walk stays on the file system of strFolder. nStop is tested before every entry;
// pSink may be null. A matching file the age guard keeps is neither found nor deleted, only
// counted as kept. A search that does not delete walks on two threads, and from the first
// folder that is not in memory on, other threads read the folders ahead of the walk
// (opening and listing only); the reports and deletions stay on the calling thread, in the
// same order. A stop ends all of them before this returns.
void SearchFolderTree(const std::string& strFolder, const CFileSearchParams& params, const std::atomic<int>& nStop,
                      CSearchCounters& counters, CWorkerSink<CSearchEvent>* pSink);

// Searches each root in turn (empty ones are skipped) until nStop is found set. A search
// that deletes keeps its record in the clean history, as the parameters name it.
CRunKept SearchRoots(const std::vector<std::string>& roots, const CFileSearchParams& params,
                     const std::atomic<int>& nStop, CSearchCounters& counters, CWorkerSink<CSearchEvent>* pSink);
