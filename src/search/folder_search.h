#pragma once

#include "engine/worker.h"
#include "search/search_folder_tree.h"

#include <atomic>
#include <string>
#include <string_view>
#include <variant>

// A folder whose name matches.
struct CFolderFound
{
    std::string m_strPath;
};
// What the folder search reports, in order, on the search's own thread: each folder before
// it is examined, each match, and each folder that cannot be listed (the search goes on
// with the next one).
using CFolderSearchEvent = std::variant<CSearchEntering, CFolderFound, CSearchListingFailed>;

// Walks the folders under strRoot depth first (each folder's subfolders completely before
// its next entry, in name order) and reports those whose name matches. The Program and
// data folders are never reported nor entered; links are never followed and the walk
// stays on the file system of strRoot. nStop is tested before every entry.
void SearchFolders(const std::string& strRoot, std::string_view search, bool bWholeName, bool bIgnoreCase,
                   const std::atomic<int>& nStop, CWorkerSink<CFolderSearchEvent>& sink);
