/*
 * Checks SearchFolders, which walks a tree below a root, matches folder names against a search
 * text and posts each event to a sink. CListSink keeps found paths relative to the root, counts
 * entering events and anything else it is given, and can run a hook on each entry. The stop test
 * uses that hook to set the stop flag in the middle of the walk.
 */
#include "search/folder_search.h"

#include "platform/program_folder.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

namespace
{
class CListSink : public CWorkerSink<CFolderSearchEvent>
{
public:
    explicit CListSink(std::string strRoot) : m_strRoot(std::move(strRoot)) {}
    void Post(CFolderSearchEvent event) override
    {
        if (std::holds_alternative<CSearchEntering>(event)) {
            ++m_nEntered;
            if (m_onEnter)
                m_onEnter();
        } else if (const auto* pFound = std::get_if<CFolderFound>(&event)) {
            // Cuts the root and the slash after it, so found paths read like "a/MyTemp2", each
            // followed by one blank.
            m_found += pFound->m_strPath.substr(m_strRoot.size() + 1) + " ";
        } else {
            // Any event that is neither an entry nor a found folder is counted here.
            ++m_nFailed;
        }
    }

    std::string m_strRoot;
    std::string m_found;
    int m_nEntered = 0;
    int m_nFailed = 0;
    std::function<void()> m_onEnter;
};

struct NameCase
{
    const char* pszSearch;
    bool bWholeName;
    bool bIgnoreCase;
    const char* pszFound;
};

class FolderSearchTest : public ::testing::TestWithParam<NameCase>
{
};
} // namespace

// Depth first: a matching folder is searched inside as well, the outer one comes first.
TEST_P(FolderSearchTest, FindsFoldersByName)
{
    const NameCase& c = GetParam();
    // Entries ending in '/' are folders; x/Temp.txt is a file, and no row lists it.
    CTempTree tree({{"Temp/Temp/"}, {"TEMP/"}, {"a/MyTemp2/"}, {"temp1/"}, {"b/temp/"}, {"x/Temp.txt"}});
    CListSink sink(tree.Root());
    std::atomic<int> nStop{0};
    SearchFolders(tree.Root(), c.pszSearch, c.bWholeName, c.bIgnoreCase, nStop, sink);
    EXPECT_EQ(sink.m_found, c.pszFound);
}

// Part-name matching also finds MyTemp2 and temp1, whole-name matching finds only equal names, and
// ignoring case adds TEMP and b/temp; "a:b" finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Names, FolderSearchTest,
    ::testing::Values(NameCase{"temp", false, true, "a/MyTemp2 b/temp TEMP Temp Temp/Temp temp1 "},
                      NameCase{"Temp", true, false, "Temp Temp/Temp "},
                      NameCase{"TEMP", true, true, "b/temp TEMP Temp Temp/Temp "},
                      NameCase{"emp", false, false, "a/MyTemp2 b/temp Temp Temp/Temp temp1 "},
                      NameCase{"a:b", false, true, ""}));

TEST(FolderSearch, StopEndsTheWalk)
{
    CTempTree tree({{"a/"}, {"b/"}, {"c/"}});
    CListSink sink(tree.Root());
    std::atomic<int> nStop{0};
    // The hook sets the stop flag at the first entering event, and the walk ends there: one entry
    // is counted and no match is posted.
    sink.m_onEnter = [&] { nStop = 1; };
    SearchFolders(tree.Root(), "b", false, true, nStop, sink);
    EXPECT_EQ(sink.m_nEntered, 1);
    EXPECT_EQ(sink.m_found, "");
}

TEST(FolderSearch, TheProgramFolderIsNeverListed)
{
    // GetProgramFolder ends in a slash; the search runs in its parent for its exact name, and the
    // found list must not contain it.
    const std::string strProgram = GetProgramFolder();
    const std::string strFolder = strProgram.substr(0, strProgram.size() - 1);
    const std::string strParent = strFolder.substr(0, strFolder.rfind('/'));
    const std::string strName = strFolder.substr(strFolder.rfind('/') + 1);
    CListSink sink(strParent);
    std::atomic<int> nStop{0};
    SearchFolders(strParent, strName, true, false, nStop, sink);
    EXPECT_EQ(sink.m_found.find(strName + " "), std::string::npos) << sink.m_found;
}
