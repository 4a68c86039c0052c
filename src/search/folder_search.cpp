#include "search/folder_search.h"

#include "platform/case_fold.h"
#include "platform/program_folder.h"
#include "search/search_folder_tree.h"

bool FolderNameMatches(std::string_view name, std::string_view search, bool bWholeName, bool bIgnoreCase)
{
    if (bWholeName)
        return bIgnoreCase ? EqualNoCase(name, search) : name == search;
    if (bIgnoreCase)
        return FoldCase(name).find(FoldCase(search)) != std::string::npos;
    return name.find(search) != std::string_view::npos;
}

namespace
{
// The drive search's walk reports every folder it enters in the order wanted here.
class CNameSink : public CSearchSink
{
public:
    CNameSink(std::string_view search, bool bWholeName, bool bIgnoreCase, CFolderSearchSink& sink)
        : m_search(search), m_bWholeName(bWholeName), m_bIgnoreCase(bIgnoreCase), m_sink(sink)
    {
    }
    void EnteringSubfolder(const std::string& strPath) override
    {
        m_sink.Entering(strPath);
        const std::string_view name = std::string_view(strPath).substr(strPath.rfind('/') + 1);
        if (FolderNameMatches(name, m_search, m_bWholeName, m_bIgnoreCase) && !IsProgramFolder(strPath))
            m_sink.Found(strPath);
    }
    void ListingFailed(const std::string& strFolder, int nError) override { m_sink.ListingFailed(strFolder, nError); }
    void Deleting(const std::string&) override {}
    void Found(const CFoundFile&) override {}

private:
    const std::string_view m_search;
    const bool m_bWholeName;
    const bool m_bIgnoreCase;
    CFolderSearchSink& m_sink;
};
} // namespace

void SearchFolders(const std::string& strRoot, std::string_view search, bool bWholeName, bool bIgnoreCase,
                   const std::atomic<int>& nStop, CFolderSearchSink& sink)
{
    CNameSink nameSink(search, bWholeName, bIgnoreCase, sink);
    CSearchCounters counters;
    // The empty mask takes no file: only the folders are walked.
    SearchFolderTree(strRoot, "", true, false, false, nStop, counters, &nameSink);
}
