#include "automation/event_runner.h"
#include "support/temp_tree.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// Keeps the entries in memory; an entry can hold the worker until the test lets it go.
class CHeldLog
{
public:
    CLogWriter Writer()
    {
        return [this](LogKind nKind, const std::string& strText) {
            std::unique_lock lock(m_mutex);
            m_entries.push_back(nKind == logLine ? strText : nKind == logStart ? "start " + strText : "complete");
            m_cv.notify_all();
            if (strText.rfind(m_strHoldOn, 0) == 0 && !m_strHoldOn.empty())
                m_cv.wait(lock, [this] { return m_bReleased; });
        };
    }
    void HoldOn(const std::string& strPrefix) { m_strHoldOn = strPrefix; }
    void WaitForEntries(size_t n)
    {
        std::unique_lock lock(m_mutex);
        m_cv.wait(lock, [&] { return m_entries.size() >= n; });
    }
    void Release()
    {
        std::lock_guard lock(m_mutex);
        m_bReleased = true;
        m_cv.notify_all();
    }
    std::vector<std::string> Entries()
    {
        std::lock_guard lock(m_mutex);
        return m_entries;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<std::string> m_entries;
    std::string m_strHoldOn;
    bool m_bReleased = false;
};

class CEndSink : public CWorkerSink<CEventEnded>
{
public:
    void Post(CEventEnded ended) override { m_ends.push_back(ended); }
    std::vector<CEventEnded> m_ends;
};

} // namespace

// No second run starts over a running one, nor over a cancelled one that has not ended;
// a cancelled event writes its totals, the note and the closing lines, and ends once.
TEST(EventRunnerWorker, RunLockAndCancel)
{
    const CTempTree tree({{"a.tmp", 5}});
    CHeldLog log;
    log.HoldOn("Error found:");
    CEndSink sink;
    CEventRunner runner(log.Writer(), &sink);
    CEventParams params;
    params.m_nMode = modeAutoFile;
    params.m_strSource = "*.tmp";
    params.m_strDrives = tree.Path("missing") + ":" + tree.Root();
    params.m_bUseRecycleBin = false;

    ASSERT_EQ(runner.BeginEvent(params), CEventRunner::beginStarted);
    log.WaitForEntries(2); // the worker waits in the missing root's error line
    EXPECT_TRUE(runner.IsRunning());
    EXPECT_EQ(runner.BeginEvent(params), CEventRunner::beginRefused);
    runner.CancelEvent();
    EXPECT_FALSE(runner.IsRunning());
    EXPECT_EQ(runner.BeginEvent(params), CEventRunner::beginRefused);
    log.Release();
    runner.WaitForEnd();

    const std::vector<std::string> entries = log.Entries();
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0], "start filemask: *.tmp , drive(s): " + params.m_strDrives);
    EXPECT_EQ(entries[2], "Found:\t\t0 file(s), 0 bytes (0.0 KB)");
    EXPECT_EQ(entries[3], "Deleted:\t0 file(s), 0 bytes (0.0 KB)");
    EXPECT_EQ(entries[4], "Note:\t\tEvent has cancelled by user.");
    EXPECT_EQ(entries[5], "complete");
    EXPECT_TRUE(tree.Exists("a.tmp")); // the second root was never searched
    ASSERT_EQ(sink.m_ends.size(), 1u);
    EXPECT_FALSE(sink.m_ends[0].m_bFailed);
    EXPECT_TRUE(sink.m_ends[0].m_bCancelled);

    // Ended, the same event runs again, this time to its end.
    log.HoldOn("");
    ASSERT_EQ(runner.BeginEvent(params), CEventRunner::beginStarted);
    runner.WaitForEnd();
    EXPECT_FALSE(tree.Exists("a.tmp"));
    EXPECT_EQ(log.Entries()[8], "Found:\t\t1 file(s), 5 bytes (0.0 KB)");
    ASSERT_EQ(sink.m_ends.size(), 2u);
    EXPECT_FALSE(sink.m_ends[1].m_bCancelled);
}

// A start that cannot begin closes its block on the calling thread and posts nothing.
TEST(EventRunnerWorker, FailedStartClosesTheBlock)
{
    const CTempTree tree;
    CHeldLog log;
    CEndSink sink;
    CEventRunner runner(log.Writer(), &sink);
    CEventParams params;
    params.m_nMode = modeAutoFolder;
    params.m_strSource = tree.Path("none.kvl");
    EXPECT_EQ(runner.BeginEvent(params), CEventRunner::beginFailed);
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"start " + params.m_strSource,
                                                      "Error:\t\tCan't open the source file.",
                                                      "Result:\t\tOperation failed.", "complete"}));
    EXPECT_TRUE(sink.m_ends.empty());
    EXPECT_FALSE(runner.IsRunning());
    EXPECT_FALSE(tree.Exists("none.kvl"));
    params.m_nMode = modeNoEvent;
    EXPECT_EQ(runner.BeginEvent(params), CEventRunner::beginRefused);
}

// The event reads the age guard from its parameters: a fresh file stays, and the log says so
// in a note line after the totals.
TEST(EventRunnerWorker, AgeGuardKeepsFreshFilesAndNotesThem)
{
    const CTempTree tree({{"a.tmp", 5}, {"sub/b.tmp", 7}});
    CHeldLog log;
    CEventRunner runner(log.Writer());
    CEventParams params;
    params.m_nMode = modeAutoFile;
    params.m_strSource = "*.tmp";
    params.m_strDrives = tree.Root();
    params.m_bUseRecycleBin = false;
    params.m_nKeepHours = 1;
    ASSERT_EQ(runner.BeginEvent(params), CEventRunner::beginStarted);
    runner.WaitForEnd();
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"start filemask: *.tmp , drive(s): " + tree.Root(),
                                                      "Found:\t\t0 file(s), 0 bytes (0.0 KB)",
                                                      "Deleted:\t0 file(s), 0 bytes (0.0 KB)",
                                                      "Note:\t\t2 file(s) changed in the last 1 hour(s) were kept.",
                                                      "complete"}));
    EXPECT_TRUE(tree.Exists("a.tmp"));
    EXPECT_TRUE(tree.Exists("sub/b.tmp"));
}
