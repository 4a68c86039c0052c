#include "automation/event_runner.h"
#include "support/temp_tree.h"
#include "support/test_helpers.h"

#include <QFile>
#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <grp.h>
#include <mutex>
#include <random>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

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

// A list of these folders written to strPath.
void WriteList(const std::string& strPath, const std::vector<std::string>& folders)
{
    CFolderList list;
    for (const std::string& strFolder : folders) {
        CFolderData record;
        record.SetPath(strFolder);
        list.Add(std::move(record));
    }
    int nError = 0;
    CFileSpot spot;
    ASSERT_TRUE(spot.Resolve(strPath, nError)) << nError;
    ASSERT_EQ(list.StoreToFile(spot, false, nullptr, nullptr, nError), saveDone) << nError;
}

// A folder event over the list that deletes for good.
CEventParams FolderEvent(const std::string& strList)
{
    CEventParams params;
    params.m_nMode = modeAutoFolder;
    params.m_strSource = strList;
    params.m_bUseRecycleBin = false;
    return params;
}

// Runs a folder event over the list to its end; whether it failed.
bool RunFolderEvent(const std::string& strList)
{
    CHeldLog log;
    CEndSink sink;
    CEventRunner runner(log.Writer(), &sink);
    if (runner.BeginEvent(FolderEvent(strList)) != CEventRunner::beginStarted)
        return true;
    runner.WaitForEnd();
    return sink.m_ends.empty() || sink.m_ends[0].m_bFailed;
}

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
    EXPECT_TRUE(runner.CanCancel());
    EXPECT_EQ(runner.BeginEvent(params), CEventRunner::beginRefused);
    runner.CancelEvent();
    EXPECT_FALSE(runner.CanCancel());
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
    EXPECT_FALSE(runner.CanCancel());
    EXPECT_FALSE(tree.Exists("none.kvl"));
    params.m_nMode = modeNoEvent;
    EXPECT_EQ(runner.BeginEvent(params), CEventRunner::beginRefused);
}

// A root job's list lies in a folder another user may write; that user puts a link to a
// root-only file in the list's place and a list back again, in a loop, while root runs the
// event a few hundred times. Such a list is refused unread (another user could replace it);
// whatever an event does, the link's target keeps its bytes, owner and mode.
TEST(EventRunnerWriteBackWorker, AnotherUsersLinkSwappedInNeverRedirectsIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root and another user";
    CTempTree tree{{{"shared/"}, {"clean/"}, {"clean/a.tmp", 3}}};
    ASSERT_EQ(::chmod(tree.Root().c_str(), 0755), 0);
    const std::string strShared = tree.Path("shared"), strList = tree.Path("shared/list.kvl");
    const std::string strTarget = tree.Path("root-only");
    QFile target(QString::fromStdString(strTarget));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write(QByteArray(300, 'r'));
    target.close();
    ASSERT_EQ(::chmod(strTarget.c_str(), 0600), 0);
    WriteList(strList, {tree.Path("clean")});
    const std::string list = ReadText(strList);
    ASSERT_EQ(::chown(strShared.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown(strList.c_str(), 65534, 65534), 0);

    const std::string strLink = tree.Path("shared/link"), strFresh = tree.Path("shared/fresh");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(1);
        // The link takes the list's place for moments of random length; then a list
        // takes it again, for longer, so that most events read a list.
        std::minstd_rand random(42);
        for (int i = 0; i < 200000; ++i) {
            ::usleep(useconds_t(2000 + random() % 6000));
            ::unlink(strLink.c_str());
            if (::symlink(strTarget.c_str(), strLink.c_str()) != 0 || ::rename(strLink.c_str(), strList.c_str()) != 0)
                ::_exit(1);
            ::usleep(useconds_t(random() % 1000));
            const int fd = ::open(strFresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0 || ::write(fd, list.data(), list.size()) != ssize_t(list.size()) || ::close(fd) != 0 ||
                ::rename(strFresh.c_str(), strList.c_str()) != 0)
                ::_exit(1);
        }
        ::_exit(0);
    }
    // A run refused at once would otherwise follow the next within one moment of the link.
    int nFailed = 0;
    std::minstd_rand random(7);
    for (int nRun = 0; nRun < 300; ++nRun) {
        nFailed += RunFolderEvent(strList) ? 1 : 0;
        ::usleep(useconds_t(random() % 5000));
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the swapping child ended early";
    std::printf("runs that could not read or write back the list: %d of 300\n", nFailed);

    struct stat st;
    ASSERT_EQ(::stat(strTarget.c_str(), &st), 0);
    EXPECT_EQ(ReadText(strTarget), std::string(300, 'r'));
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// A list saved whole by another program while the event runs keeps what that program
// added: the event reads it again and writes its results into the records of the folders
// it cleaned.
TEST(EventRunnerWriteBackWorker, MergesIntoAListSavedMeanwhile)
{
    CTempTree tree{{{"one/"}, {"one/a.tmp", 5}, {"two/"}}};
    const std::string strList = tree.Path("list.kvl");
    WriteList(strList, {tree.Path("one")});
    CHeldLog log;
    log.HoldOn("Found:"); // the clean is done, the write-back not yet
    CEndSink sink;
    CEventRunner runner(log.Writer(), &sink);
    ASSERT_EQ(runner.BeginEvent(FolderEvent(strList)), CEventRunner::beginStarted);
    log.WaitForEntries(2);
    WriteList(strList, {tree.Path("two"), tree.Path("one")});
    log.Release();
    runner.WaitForEnd();
    ASSERT_EQ(sink.m_ends.size(), 1u);
    EXPECT_FALSE(sink.m_ends[0].m_bFailed);

    CFolderList list;
    CListFile file;
    int nError = 0;
    ASSERT_EQ(LoadFolderListFile(strList, list, file, nError), loadDone);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(0)->GetPath(), tree.Path("two"));
    EXPECT_EQ(list.GetAt(0)->GetLastResult(), "");
    EXPECT_EQ(list.GetAt(1)->GetPath(), tree.Path("one"));
    EXPECT_NE(list.GetAt(1)->GetLastResult(), "");
    EXPECT_FALSE(tree.Exists("one/a.tmp"));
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

namespace
{

// Keeps what the report's sink is told.
class CReportCapture : public CEventReportSink
{
public:
    void Begin(const CEventReport& report) override { m_bDryAtBegin = report.m_params.m_bDryRun; }
    void File(const CFileOutcome& file) override
    {
        m_files.push_back(std::string(file.m_strPath) + " " + FileOutcomeName(file.m_nOutcome));
    }
    void End(const CEventReport&) override { ++m_nEnds; }
    bool m_bDryAtBegin = false;
    std::vector<std::string> m_files;
    int m_nEnds = 0;
};

struct CRunResult
{
    std::vector<std::string> lines; // the block's entries
    std::shared_ptr<const CEventReport> pReport;
    CReportCapture capture;
};

void RunEvent(const CEventParams& params, CRunResult& result)
{
    CHeldLog log;
    CEndSink sink;
    CEventRunner runner(log.Writer(), &sink);
    runner.SetReportSink(&result.capture);
    ASSERT_EQ(runner.BeginEvent(params), CEventRunner::beginStarted);
    runner.WaitForEnd();
    result.lines = log.Entries();
    ASSERT_EQ(sink.m_ends.size(), 1u);
    result.pReport = sink.m_ends[0].m_pReport;
    ASSERT_TRUE(result.pReport);
}

// The report lines of a block, without its start and completion entries.
std::vector<std::string> ReportLines(const std::vector<std::string>& entries)
{
    return {entries.begin() + 1, entries.end() - 1};
}

} // namespace

// A dry run selects as the real run does and takes nothing: no file goes, the list is not
// written back, and its totals are those of the real run that follows; every line of both
// blocks is a text of the event's report.
TEST(EventRunnerWorker, DryRunTakesNothingAndTotalsAsTheRealRun)
{
    CTempTree tree({{"one/a.tmp", 5}, {"one/b.txt", 3}, {"one/sub/c.tmp", 9}, {"two/d.tmp", 11}, {"e.tmp", 2}});
    ASSERT_EQ(::symlink("/etc/passwd", tree.Path("one/link.tmp").c_str()), 0);
    ASSERT_EQ(::mkfifo(tree.Path("one/fifo.tmp").c_str(), 0600), 0);
    const std::string strList = tree.Path("list.kvl");
    WriteList(strList, {tree.Path("one"), tree.Path("gone"), tree.Path("two")});
    std::string list = ReadText(strList);

    CEventParams folder = FolderEvent(strList);
    CEventParams file;
    file.m_nMode = modeAutoFile;
    file.m_strSource = "*.tmp";
    file.m_strDrives = tree.Path("one") + ":" + tree.Path("missing");
    file.m_bUseRecycleBin = false;
    for (CEventParams params : {folder, file}) {
        SCOPED_TRACE(params.m_nMode);
        params.m_bDryRun = true;
        CRunResult dry;
        RunEvent(params, dry);
        EXPECT_TRUE(tree.Exists("one/a.tmp"));
        EXPECT_TRUE(tree.Exists("one/link.tmp"));
        EXPECT_TRUE(tree.Exists("two/d.tmp"));
        EXPECT_EQ(ReadText(strList), list);
        EXPECT_TRUE(dry.capture.m_bDryAtBegin);
        EXPECT_EQ(dry.capture.m_nEnds, 1);
        for (const std::string& strFile : dry.capture.m_files)
            EXPECT_NE(strFile.find(" would-delete"), std::string::npos) << strFile;
        ASSERT_GE(dry.lines.size(), 3u);
        EXPECT_EQ(dry.lines[1], LogDryRunLine());
        EXPECT_EQ(ReportLines(dry.lines), LogLines(*dry.pReport));
        EXPECT_TRUE(dry.pReport->m_strHistoryId.empty());

        params.m_bDryRun = false;
        CRunResult real;
        RunEvent(params, real);
        EXPECT_FALSE(tree.Exists("one/a.tmp"));
        EXPECT_FALSE(tree.Exists("one/link.tmp"));
        EXPECT_TRUE(tree.Exists("one/fifo.tmp"));
        EXPECT_EQ(ReportLines(real.lines), LogLines(*real.pReport));
        EXPECT_EQ(LogTotalsLines(*dry.pReport), LogTotalsLines(*real.pReport));
        EXPECT_EQ(dry.capture.m_files.size(), real.capture.m_files.size());
        for (const std::string& strFile : real.capture.m_files)
            EXPECT_NE(strFile.find(" deleted"), std::string::npos) << strFile;
        if (params.m_nMode == modeAutoFolder) {
            EXPECT_EQ(dry.pReport->m_nMissing, 1);
            ASSERT_EQ(real.pReport->m_folders.size(), 3u);
            EXPECT_EQ(real.pReport->m_folders[0].m_nFiles, 3); // no options: every file and the link
            EXPECT_EQ(real.pReport->m_folders[0].m_strResult, "OK");
            EXPECT_FALSE(real.pReport->m_folders[1].m_bListed);
            EXPECT_EQ(real.pReport->m_folders[1].m_nError, ENOENT);
            EXPECT_EQ(dry.pReport->m_folders[2].m_strResult, "OK");
            EXPECT_NE(ReadText(strList), list); // the real run writes its results back
            list = ReadText(strList);
            // Put back for the file event.
            tree.Add({"one/a.tmp", 5});
            tree.Add({"two/d.tmp", 11});
            ASSERT_EQ(::symlink("/etc/passwd", tree.Path("one/link.tmp").c_str()), 0);
        } else {
            ASSERT_EQ(real.pReport->m_faults.size(), 1u);
            EXPECT_EQ(real.pReport->m_faults[0].m_nKind, faultListing);
            EXPECT_EQ(real.pReport->m_nRemovedFiles, 3); // a.tmp, the link and sub/c.tmp
        }
    }
}

// The tray's summary is the log's block in the window's language: every line goes through
// the translator, and a folder that could not be listed has no line of its own there.
TEST(EventReport, TheSummaryIsTheLogTranslatedWithoutALinePerFolder)
{
    const CTextTranslator marked = [](const char*, const char* pszText) { return "\xc2\xbb" + std::string(pszText); };
    for (const StartMode nMode : {modeAutoFolder, modeAutoFile}) {
        SCOPED_TRACE(nMode);
        CEventReport report;
        report.m_params.m_nMode = nMode;
        report.m_params.m_bDryRun = true;
        report.m_nRecovery = recoveryRestored;
        report.m_bRan = report.m_bCancelled = report.m_bFailed = true;
        report.m_nMissing = 1;
        report.m_nFoundFiles = 3;
        report.m_nRemovedFiles = 2;
        report.m_nKeptFiles = 1;
        report.m_strHistoryId = "20261213-1";
        report.m_faults = {{faultListing, "/unreadable", EACCES}, {faultListNotWritten}};

        const std::vector<std::string> log = LogLines(report);
        const std::vector<std::string> summary = SummaryLines(report, marked);
        ASSERT_EQ(summary.size() + 1, log.size());
        EXPECT_NE(std::find(log.begin(), log.end(), LogFaultLine(report.m_faults[0])), log.end());
        for (size_t i = 0; i < summary.size(); ++i) {
            EXPECT_EQ(summary[i].rfind("\xc2\xbb", 0), 0u) << summary[i];
            EXPECT_EQ(summary[i].find("/unreadable"), std::string::npos) << summary[i];
        }
    }
}
