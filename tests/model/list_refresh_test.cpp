#include "model/kv_doc.h"
#include "model/list_refresh.h"
#include "support/refresh_cases.h"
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
    void Removed(int i) override { m_removed.push_back(i); }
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
    int m_nSteps = 0;
};

void AddRecords(CKVDoc& doc, const QStringList& paths)
{
    for (const QString& path : paths) {
        CFolderData rec;
        rec.SetPath(path.toStdString());
        doc.GetFolderList().Add(std::move(rec));
    }
}

constexpr int N = CUserIO::ansNo;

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
