#pragma once

#include <atomic>
#include <string>
#include <string_view>

// What the folder search tells its caller, on the search's own thread.
class CFolderSearchSink
{
public:
    virtual ~CFolderSearchSink() = default;
    // Before a folder is examined.
    virtual void Entering(const std::string& strPath) = 0;
    // A folder whose name matches.
    virtual void Found(const std::string& strPath) = 0;
    // A folder that cannot be listed; the search goes on with the next one.
    virtual void ListingFailed(const std::string& strPath, int nError) = 0;
};

// Walks the folders under strRoot depth first (each folder's subfolders completely before
// its next entry, in name order) and reports those whose name matches. The Program and
// data folders are never reported nor entered; links are never followed and the walk
// stays on the file system of strRoot. nStop is tested before every entry.
void SearchFolders(const std::string& strRoot, std::string_view search, bool bWholeName, bool bIgnoreCase,
                   const std::atomic<int>& nStop, CFolderSearchSink& sink);
