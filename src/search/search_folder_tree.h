#pragma once

#include "engine/age_guard.h"
#include "engine/file_outcome.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A matching file as the search reports it.
struct CFoundFile
{
    std::string_view m_strName;
    std::string_view m_strPath;   // full path
    std::string_view m_strFolder; // full path of the folder holding it
    int64_t m_nSize = 0;
    // False when the file is listed but cannot be reached (its folder lacks the search
    // right): its size and kind cannot be read, and it is reported with size 0.
    bool m_bReachable = true;
};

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

// What the search tells its caller while it runs, on the search's own thread.
class CSearchSink
{
public:
    virtual ~CSearchSink() = default;
    // Before a subfolder is examined.
    virtual void EnteringSubfolder(const std::string& strPath) = 0;
    // A folder's listing cannot be read; reported once for that folder.
    virtual void ListingFailed(const std::string& strFolder, int nError) = 0;
    // Before a found file is deleted.
    virtual void Deleting(const std::string& strPath) = 0;
    // A matching file of a search that does not delete.
    virtual void Found(const CFoundFile& file) = 0;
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
                      CSearchCounters& counters, CSearchSink* pSink);

// Searches each root in turn (empty ones are skipped) until nStop is found set.
void SearchRoots(const std::vector<std::string>& roots, const CFileSearchParams& params,
                 const std::atomic<int>& nStop, CSearchCounters& counters, CSearchSink* pSink);
