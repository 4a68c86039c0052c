#include "search/file_clean_run.h"
#include "support/temp_tree.h"
#include "support/test_helpers.h"

#include <QLocale>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace
{
class CEventText : public CWorkerSink<CChosenFileEvent>
{
public:
    void Post(CChosenFileEvent event) override
    {
        m_strText += std::to_string(event.m_nId) +
                     (event.m_strPath.empty() ? (event.m_bDeleted ? " deleted\n" : " kept\n") : " start\n");
    }
    std::string m_strText;
};
} // namespace

// Only the chosen files go, in order; a file that cannot be deleted asks whether to go on.
TEST(DeleteChosenFiles, DeletesTheChosenAndAsksAtAFailure)
{
    struct Case
    {
        const char* name;
        bool bGoOn; // the answer to "Continue the operation?"
        const char* events;
        bool bLastKept;
    };
    const Case cases[] = {
        {"go on", true, "1 start\n1 deleted\n2 start\n2 kept\n3 start\n3 deleted\n", false},
        {"stop", false, "1 start\n1 deleted\n2 start\n2 kept\n", true},
    };
    for (const Case& c : cases) {
        CTempTree tree({{"a.tmp", 1}, {"c.tmp", 1}, {"unchosen.tmp", 1}});
        std::vector<int> asked; // the error of each question
        const auto goOn = [&](int nError) {
            asked.push_back(nError);
            return c.bGoOn;
        };
        CEventText sink;
        CStopFlag nStop{0};
        DeleteChosenFiles({{1, tree.Path("a.tmp")}, {2, tree.Path("gone.tmp")}, {3, tree.Path("c.tmp")}}, false,
                          nStop, goOn, &sink);
        EXPECT_EQ(sink.m_strText, c.events) << c.name;
        EXPECT_FALSE(tree.Exists("a.tmp")) << c.name;
        EXPECT_EQ(tree.Exists("c.tmp"), c.bLastKept) << c.name;
        EXPECT_TRUE(tree.Exists("unchosen.tmp")) << c.name;
        // The question's box, its text and caption: File Clean's window test.
        EXPECT_EQ(asked, std::vector<int>{ENOENT}) << c.name;
        EXPECT_EQ(nStop.load(), c.bGoOn ? 0 : 1) << c.name;
    }
}

TEST(DeleteChosenFiles, AStopSetBeforeDeletesNothing)
{
    CTempTree tree({{"a.tmp", 1}});
    CStopFlag nStop{1};
    DeleteChosenFiles({{1, tree.Path("a.tmp")}}, false, nStop, [](int) { return true; });
    EXPECT_TRUE(tree.Exists("a.tmp"));
}

// The chosen files go where the user chose, whether the age guard is on or off: into the
// trash when it is chosen, for good otherwise; a file the guard keeps stays where it is.
TEST(DeleteChosenFiles, IntoTheTrashExactlyWhenChosenWithTheGuardOnOrOff)
{
    // The guard's hour ends an hour from now: it keeps the file modified later than that.
    const int64_t nNow = ::time(nullptr);
    const struct timespec later[2] = {{nNow + 36000, 0}, {nNow + 36000, 0}};
    for (const bool bGuard : {false, true}) {
        for (const bool bRecycle : {false, true}) {
            const std::string strCase = std::string(bGuard ? "guard on" : "guard off") +
                                        (bRecycle ? ", into the trash" : ", for good");
            CTempTrashHome home;
            CTempTree tree({{"old.tmp", 3}, {"new.tmp", 4}});
            ASSERT_EQ(::utimensat(AT_FDCWD, tree.Path("new.tmp").c_str(), later, 0), 0);
            int nAsked = 0;
            CStopFlag nStop{0};
            const CAgeGuard guard = bGuard ? CAgeGuard(1, (nNow + 7200) * 1000000000) : CAgeGuard();
            DeleteChosenFiles({{1, tree.Path("old.tmp")}, {2, tree.Path("new.tmp")}}, bRecycle, nStop,
                              [&nAsked](int) {
                                  ++nAsked;
                                  return true;
                              }, nullptr, guard);
            EXPECT_EQ(nAsked, 0) << strCase;
            EXPECT_FALSE(tree.Exists("old.tmp")) << strCase;
            EXPECT_EQ(ReadText(home.TrashFiles() + "old.tmp").size(), bRecycle ? 3u : 0u) << strCase;
            EXPECT_EQ(tree.Exists("new.tmp"), bGuard) << strCase;
            EXPECT_EQ(ReadText(home.TrashFiles() + "new.tmp").size(), bRecycle && !bGuard ? 4u : 0u) << strCase;
        }
    }
}

TEST(FileCleanTexts, MadeFromTheCounters)
{
    const CSearchCounters none;
    const CSearchCounters some{3, 5120, 2, 1536};
    EXPECT_EQ(FoundSummary(none), " 0");
    EXPECT_EQ(FoundSummary(some), "3 Total size: 5120 (5.0 KB)");
    EXPECT_EQ(FoundAndDeletedSummary(some),
              "3 Total found size: 5120 (5.0 KB)\t Deleted: 2 Total deleted size: 1536 (1.5 KB)");
    EXPECT_EQ(RemainingSummary(some), " 3\tTotal size: 5120 (5.0 KB)");
}

// In the window every summary goes through its translator, and its sizes take the user's
// decimal point; without one they stay English with the C point whatever the locale.
TEST(FileCleanTexts, InTheWindowsLanguageAndNumbers)
{
    const CTextTranslator german = [](const char*, const char* pszText) {
        std::string s = pszText;
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"Total found size", "Gefunden gesamt"},
                                       {"Total deleted size", "Gelöscht gesamt"}, {"Total size", "Größe gesamt"},
                                       {"Deleted", "Gelöscht"}})
            for (size_t n = s.find(from); n != std::string::npos; n = s.find(from, n + to.size()))
                s.replace(n, from.size(), to);
        return s;
    };
    const CSearchCounters some{3, 5120, 2, 1536};
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FoundSummary(some, german), "3 Größe gesamt: 5120 (5,0 KB)");
    EXPECT_EQ(FoundAndDeletedSummary(some, german),
              "3 Gefunden gesamt: 5120 (5,0 KB)\t Gelöscht: 2 Gelöscht gesamt: 1536 (1,5 KB)");
    EXPECT_EQ(RemainingSummary(some, german), " 3\tGröße gesamt: 5120 (5,0 KB)");
    EXPECT_EQ(FoundSummary(some), "3 Total size: 5120 (5.0 KB)");
    QLocale::setDefault(QLocale::c());
}
