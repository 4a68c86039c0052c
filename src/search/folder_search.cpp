#include "search/folder_search.h"

#include "platform/case_fold.h"
#include "search/search_folder_tree.h"

namespace
{
// The drive search's walk reports every folder it enters in the order wanted here.
class CNameSink : public CWorkerSink<CSearchEvent>
{
public:
    CNameSink(std::string_view search, bool bWholeName, bool bIgnoreCase, CWorkerSink<CFolderSearchEvent>& sink)
        : m_search(search), m_strFoldedSearch(bIgnoreCase && !bWholeName ? FoldCase(search) : std::string()),
          m_bWholeName(bWholeName), m_bIgnoreCase(bIgnoreCase), m_sink(sink)
    {
    }
    void Post(CSearchEvent event) override
    {
        if (auto* pEntering = std::get_if<CSearchEntering>(&event)) {
            const std::string& strPath = pEntering->m_strPath;
            const bool bMatches = NameMatches(std::string_view(strPath).substr(strPath.rfind('/') + 1));
            std::string strFound = bMatches ? strPath : std::string();
            m_sink.Post(std::move(*pEntering));
            if (bMatches)
                m_sink.Post(CFolderFound{std::move(strFound)});
        } else if (auto* pFailed = std::get_if<CSearchListingFailed>(&event)) {
            m_sink.Post(std::move(*pFailed));
        }
    }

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
    CWorkerSink<CFolderSearchEvent>& m_sink;
};
} // namespace

void SearchFolders(const std::string& strRoot, std::string_view search, bool bWholeName, bool bIgnoreCase,
                   const std::atomic<int>& nStop, CWorkerSink<CFolderSearchEvent>& sink)
{
    CNameSink nameSink(search, bWholeName, bIgnoreCase, sink);
    CSearchCounters counters;
    // The empty mask takes no file: only the folders are walked.
    SearchFolderTree(strRoot, {"", true, false, false}, nStop, counters, &nameSink);
}
