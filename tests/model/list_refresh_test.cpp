#include "model/kv_doc.h"
#include "model/list_refresh.h"
#include "support/refresh_cases.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Answers the questions from a script (unscripted: No) and records what the refresh asked
// and what the document said it removed.
class CScriptedSink : public CListRefresh::ISink
{
public:
    CScriptedSink(CKVDoc& doc, const std::vector<CListRefresh::Answer>& answers) : m_answers(answers)
    {
        QObject::connect(&doc, &CKVDoc::RowsRemoved, [this](const QList<int>& rows) {
            m_removed.insert(m_removed.end(), rows.begin(), rows.end());
            ++m_nBatches;
        });
    }

    void Paused(int nPercent) override { m_percents.push_back(nPercent); }
    void Step() override { ++m_nSteps; }

    // The refresh's question about a missing folder.
    CListRefresh::AskMissing Asker()
    {
        return [this](const QString& path, const QString& cause) {
            m_asked << path.section('/', -1);
            m_causes << cause;
            if (m_onQuestion)
                m_onQuestion();
            const size_t nAsked = size_t(m_asked.size());
            return nAsked > m_answers.size() ? CListRefresh::ansNo : m_answers[nAsked - 1];
        };
    }

    QStringList Asked() const { return m_asked; }
    QStringList Causes() const { return m_causes; }

    std::vector<CListRefresh::Answer> m_answers;
    // Called while each question stands, to look at the list then.
    std::function<void()> m_onQuestion;
    QStringList m_asked; // the last part of each path asked about
    QStringList m_causes;
    std::vector<int> m_percents;
    std::vector<int> m_removed;
    int m_nBatches = 0;
    int m_nSteps = 0;
};

void AddRecords(CKVDoc& doc, const QStringList& paths)
{
    for (const QString& path : paths) {
        CFolderData rec;
        rec.SetPath(path.toStdString());
        doc.AddRecord(std::move(rec));
    }
    doc.SetModifiedFlag(false);
}

constexpr auto Y = CListRefresh::ansYes, A = CListRefresh::ansYesToAll, N = CListRefresh::ansNo;

class ListRefreshTest : public testing::TestWithParam<RefreshCase>
{
};
} // namespace

TEST_P(ListRefreshTest, RemovesMissingFolders)
{
    const RefreshCase& c = GetParam();
    CTempTree tree;
    CKVDoc doc;
    AddRecords(doc, LayoutPaths(tree, c.layout));
    CScriptedSink sink(doc, c.answers);
    CListRefresh refresh(doc, sink, c.bAutomatic, sink.Asker());
    refresh.Run();

    EXPECT_EQ(sink.Asked(), c.asked);
    QStringList remaining;
    for (int i = 0; i < doc.GetFolderList().GetCount(); ++i)
        remaining << QString::fromStdString(std::string(doc.GetFolderList().GetAt(i)->GetPath())).section('/', -1);
    EXPECT_EQ(remaining, c.remaining);
    EXPECT_EQ(sink.m_nSteps, c.nSteps);
    EXPECT_EQ(sink.m_removed, c.removedRows);
    EXPECT_EQ(sink.m_percents, c.percents);
    EXPECT_EQ(refresh.GetRemoved(), int(c.removedRows.size()));
    EXPECT_EQ(refresh.GetReport(), QString::fromUtf8(c.report));
    EXPECT_EQ(doc.IsModified(), refresh.GetRemoved() > 0);
    for (const QString& cause : sink.Causes())
        EXPECT_EQ(cause, "Cause: No such file or directory.\n");
}

INSTANTIATE_TEST_SUITE_P(Answers, ListRefreshTest, testing::ValuesIn(RefreshCases()),
                         [](const testing::TestParamInfo<RefreshCase>& i) { return std::string(i.param.name); });

// The question shows the per cent of the meter's last step: the position before that step.
TEST(ListRefreshPercentTest, QuestionShowsLastMeterPercent)
{
    CTempTree tree;
    CKVDoc doc;
    AddRecords(doc, LayoutPaths(tree, "MEEMEEEEEM"));
    CScriptedSink sink(doc, {N, N, N});
    CListRefresh(doc, sink, false, sink.Asker()).Run();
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
        doc.AddRecord(std::move(rec));
    }
    CScriptedSink sink(doc, {N, N});
    CListRefresh(doc, sink, false, sink.Asker()).Run();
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
        doc.AddRecord(std::move(rec));
    }
    doc.SetCurrentIndex(700);
    // "Yes" for the first nine, then "Yes to All" at the tenth.
    std::vector<CListRefresh::Answer> answers(9, Y);
    answers.push_back(A);
    CScriptedSink sink(doc, answers);
    std::vector<int> countsWhenAsked;
    sink.m_onQuestion = [&] { countsWhenAsked.push_back(doc.GetFolderList().GetCount()); };
    CListRefresh refresh(doc, sink, false, sink.Asker());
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
