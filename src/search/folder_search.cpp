#include "search/folder_search.h"

#include "platform/case_fold.h"
#include "search/search_folder_tree.h"

namespace
{
// The drive search's walk reports every folder it enters in the order wanted here.
class CNameSink : public CSearchSink
{
public:
    CNameSink(std::string_view search, bool bWholeName, bool bIgnoreCase, CFolderSearchSink& sink)
        : m_search(search), m_strFoldedSearch(bIgnoreCase && !bWholeName ? FoldCase(search) : std::string()),
          m_bWholeName(bWholeName), m_bIgnoreCase(bIgnoreCase), m_sink(sink)
    {
    }
    void EnteringSubfolder(const std::string& strPath) override
    {
        m_sink.Entering(strPath);
        const std::string_view name = std::string_view(strPath).substr(strPath.rfind('/') + 1);
        if (NameMatches(name))
            m_sink.Found(strPath);
    }
    void ListingFailed(const std::string& strFolder, int nError) override { m_sink.ListingFailed(strFolder, nError); }
    void Deleting(const std::string&) override {}
    void Found(const CFoundFile&) override {}

private:
    // The whole name or a part of it, with or without regard to case (case folding of the
    // UTF-8 text); the search text is folded once for the whole walk.
    bool NameMatches(std::string_view name) const
    {
        if (m_bWholeName)
            return m_bIgnoreCase ? EqualNoCase(name, m_search) : name == m_search;
        if (m_bIgnoreCase)
            return FoldCase(name).find(m_strFoldedSearch) != std::string::npos;
        return name.find(m_search) != std::string_view::npos;
    }

    const std::string_view m_search;
    const std::string m_strFoldedSearch; // part of a name without regard to case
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
    SearchFolderTree(strRoot, {"", true, false, false}, nStop, counters, &nameSink);
}
