#include "model/kv_doc.h"
#include "model/list_refresh.h"
#include "support/scripted_user_io.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <string>
#include <vector>

namespace {
// Answers the questions from a script and records what the refresh asked and did.
class CScriptedSink : public CListRefresh::ISink
{
public:
    explicit CScriptedSink(const std::vector<int>& answers)
    {
        for (int n : answers)
            m_io.SetNextAnswer(n);
    }

    void Paused(int nPercent) override { m_percents.push_back(nPercent); }
    void Removed(const QList<int>& rows) override
    {
        m_removed.insert(m_removed.end(), rows.begin(), rows.end());
        ++m_nBatches;
    }
    void Step() override { ++m_nSteps; }

    QStringList Asked() const
    {
        QStringList l;
        for (const auto& q : m_io.m_refreshQuestions)
            l << q.first.section('/', -1);
        return l;
    }
    QStringList Causes() const
    {
        QStringList l;
        for (const auto& q : m_io.m_refreshQuestions)
            l << q.second;
        return l;
    }

    CScriptedUserIO m_io;
    std::vector<int> m_percents;
    std::vector<int> m_removed;
    int m_nBatches = 0;
    int m_nSteps = 0;
};

struct RefreshCase
{
    const char* name;
    // One letter per record: E an existing folder, M a missing one. Records are named r0, r1...
    std::string layout;
    bool bAutomatic;
    std::vector<int> answers;
    QStringList asked;
    QStringList remaining;
    // The index each removal reports, in the list as it stood before its batch.
    std::vector<int> removedRows;
    int nSteps;
    const char* report;
};

// Names the case instead of dumping its bytes into the test's name.
void PrintTo(const RefreshCase& c, std::ostream* os) { *os << c.name; }

constexpr int Y = CUserIO::ansYes, A = CUserIO::ansYesToAll, N = CUserIO::ansNo, C = CUserIO::ansCancel;

class ListRefreshTest : public testing::TestWithParam<RefreshCase>
{
};
} // namespace

TEST_P(ListRefreshTest, RemovesMissingFolders)
{
    const RefreshCase& c = GetParam();
    CTempTree tree;
    CKVDoc doc;
    for (size_t i = 0; i < c.layout.size(); ++i) {
        const std::string name = "r" + std::to_string(i);
        if (c.layout[i] == 'E')
            tree.Add({name + "/"});
        CFolderData rec;
        rec.SetPath(tree.Path(name));
        doc.GetFolderList().Add(std::move(rec));
    }
    CScriptedSink sink(c.answers);
    CListRefresh refresh(doc, sink, c.bAutomatic);
    refresh.Run();

    EXPECT_EQ(sink.Asked(), c.asked);
    QStringList remaining;
    for (int i = 0; i < doc.GetFolderList().GetCount(); ++i)
        remaining << QString::fromStdString(std::string(doc.GetFolderList().GetAt(i)->GetPath())).section('/', -1);
    EXPECT_EQ(remaining, c.remaining);
    EXPECT_EQ(sink.m_nSteps, c.nSteps);
    EXPECT_EQ(sink.m_removed, c.removedRows);
    EXPECT_EQ(refresh.GetRemoved(), int(c.removedRows.size()));
    EXPECT_EQ(refresh.GetReport(), QString::fromUtf8(c.report));
    EXPECT_EQ(doc.IsModified(), refresh.GetRemoved() > 0);
    for (const QString& cause : sink.Causes())
        EXPECT_EQ(cause, "Cause: No such file or directory.\n");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ListRefreshTest,
    testing::Values(
        RefreshCase{"AllExist", "EEE", false, {}, {}, {"r0", "r1", "r2"}, {}, 3,
                    "Operation is completed. 0 item(s) there was is deleted."},
        RefreshCase{"AutomaticThreeOfTen", "EMEEMEEEEM", true, {}, {},
                    {"r0", "r2", "r3", "r5", "r6", "r7", "r8"}, {1, 3, 7}, 10,
                    "Operation is completed. 3 item(s) there was is deleted.\nNote: 3 folder(s) is not exist."},
        RefreshCase{"NoForEach", "EMEM", false, {N, N}, {"r1", "r3"}, {"r0", "r1", "r2", "r3"}, {}, 4,
                    "Operation is completed. 0 item(s) there was is deleted.\nNote: 2 folder(s) is not exist."},
        RefreshCase{"YesToAllAtFirst", "MEMM", false, {A}, {"r0"}, {"r1"}, {0, 1, 1}, 4,
                    "Operation is completed. 3 item(s) there was is deleted.\nNote: 3 folder(s) is not exist."},
        // The record after two removed neighbours is still examined.
        RefreshCase{"TwoConsecutiveYes", "EMMME", false, {Y, Y, N}, {"r1", "r2", "r3"}, {"r0", "r3", "r4"}, {1, 1}, 5,
                    "Operation is completed. 2 item(s) there was is deleted.\nNote: 3 folder(s) is not exist."},
        RefreshCase{"MissingLast", "EM", false, {Y}, {"r1"}, {"r0"}, {1}, 2,
                    "Operation is completed. 1 item(s) there was is deleted.\nNote: 1 folder(s) is not exist."},
        RefreshCase{"CancelAtSecond", "MEMEM", false, {Y, C}, {"r0", "r2"}, {"r1", "r2", "r3", "r4"}, {0}, 3,
                    "Operation is cancelled by user. 1 item(s) there was is deleted.\nNote: 2 folder(s) is not exist."},
        RefreshCase{"EmptyList", "", false, {}, {}, {}, {}, 0,
                    "Operation is completed. 0 item(s) there was is deleted."}),
    [](const testing::TestParamInfo<RefreshCase>& i) { return std::string(i.param.name); });

// The question shows the per cent of the meter's last step: the position before that step.
TEST(ListRefreshPercentTest, QuestionShowsLastMeterPercent)
{
    CTempTree tree;
    CKVDoc doc;
    const std::string layout = "MEEMEEEEEM";
    for (size_t i = 0; i < layout.size(); ++i) {
        const std::string name = "r" + std::to_string(i);
        if (layout[i] == 'E')
            tree.Add({name + "/"});
        CFolderData rec;
        rec.SetPath(tree.Path(name));
        doc.GetFolderList().Add(std::move(rec));
    }
    CScriptedSink sink({N, N, N});
    CListRefresh(doc, sink, false).Run();
    // Record 0 before any step, record 3 after three steps (last position 2), record 9 after nine.
    EXPECT_EQ(sink.m_percents, (std::vector<int>{0, 20, 80}));
}

// The cause line carries the system's reason of the failed lookup, not always "missing".
TEST(ListRefreshCauseTest, CauseNamesTheReason)
{
    CTempTree tree({{"plain.txt"}});
    CKVDoc doc;
    for (const std::string& rel : {"gone", "plain.txt/sub"}) {
        CFolderData rec;
        rec.SetPath(tree.Path(rel));
        doc.GetFolderList().Add(std::move(rec));
    }
    CScriptedSink sink({N, N});
    CListRefresh(doc, sink, false).Run();
    EXPECT_EQ(sink.Causes(), QStringList({"Cause: No such file or directory.\n", "Cause: Not a directory.\n"}));
}

// A long list: the removals leave in batches at the meter's visible steps, never one pass
// per removed folder; every record is still examined once and the right ones go. Before
// each question the list holds none of the folders already answered "Yes".
TEST(ListRefreshBatchTest, RemovalsLeaveInBatches)
{
    CTempTree tree;
    CKVDoc doc;
    const int nTotal = 1000;
    QStringList kept;
    for (int i = 0; i < nTotal; ++i) {
        const std::string name = "r" + std::to_string(i);
        // Missing: every second folder, and a run of ten at the start.
        const bool bMissing = i % 2 == 1 || i < 10;
        if (!bMissing) {
            tree.Add({name + "/"});
            kept << QString::fromStdString(name);
        }
        CFolderData rec;
        rec.SetPath(tree.Path(name));
        doc.GetFolderList().Add(std::move(rec));
    }
    doc.SetCurrentIndex(700);
    // "Yes" for the first nine, then "Yes to All" at the tenth.
    CScriptedSink sink(std::vector<int>(9, Y));
    sink.m_io.SetNextAnswer(A);
    std::vector<int> countsWhenAsked;
    sink.m_io.m_onRefreshQuestion = [&] { countsWhenAsked.push_back(doc.GetFolderList().GetCount()); };
    CListRefresh refresh(doc, sink, false);
    refresh.Run();

    std::vector<int> expectedCounts;
    for (int n = 0; n < 10; ++n)
        expectedCounts.push_back(nTotal - n);
    EXPECT_EQ(countsWhenAsked, expectedCounts);
    QStringList remaining;
    for (int i = 0; i < doc.GetFolderList().GetCount(); ++i)
        remaining << QString::fromStdString(std::string(doc.GetFolderList().GetAt(i)->GetPath())).section('/', -1);
    EXPECT_EQ(remaining, kept);
    EXPECT_EQ(sink.m_nSteps, nTotal);
    EXPECT_EQ(int(sink.m_removed.size()), nTotal - int(kept.size()));
    EXPECT_EQ(refresh.GetRemoved(), nTotal - int(kept.size()));
    // Nine single removals before the questions, then one batch per visible step at most.
    EXPECT_LE(sink.m_nBatches, 9 + 100);
    // As if removed one by one: the current index went down once per removed record.
    EXPECT_EQ(doc.GetCurrentIndex(), 700 - refresh.GetRemoved());
}
