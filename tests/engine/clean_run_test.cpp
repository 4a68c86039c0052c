#include "engine/clean_run.h"
#include "model/folder_list.h"
#include "support/temp_tree.h"

#include <QDir>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <mutex>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Records every call of the run as one line and plays the list view over a folder list.
class CRecordingSink : public CCleanRunSink
{
public:
    explicit CRecordingSink(CFolderList& list) : m_list(list) {}

    void SetRange(int lo, int hi, int step) override
    {
        Log("range " + std::to_string(lo) + " " + std::to_string(hi) + " " + std::to_string(step));
        m_nPos = lo;
        m_nStep = step;
    }
    void SetMessage(const std::string& t) override
    {
        Log("message " + t);
        if (m_onMessage)
            m_onMessage(++m_nMessages);
    }
    int StepIt() override
    {
        const int p = m_nPos;
        m_nPos += m_nStep;
        Log("step " + std::to_string(p));
        return p;
    }
    void SetTitle(const std::string& t) override { Log("title " + t); }
    void HideBar() override { Log("hidebar"); }
    void SetDoneLook(bool b) override { Log(std::string("donelook ") + (b ? "1" : "0")); }
    void SetButtonText(const std::string& t) override { Log("button " + t); }
    void ShowNote(const std::string& t, bool s) override { Log("note " + t + (s ? " silent" : "")); }
    bool FetchRecord(int nRow, CFolderData& record) override
    {
        record = *m_list.GetAt(nRow);
        return true;
    }
    void StoreResult(int nRow, const std::string& strPath, const std::string& strResult,
                     const CKVDateTime& dt) override
    {
        Log("store " + std::to_string(nRow) + " " + strResult);
        CFolderData* p = m_list.GetAt(nRow);
        EXPECT_EQ(p->GetPath(), strPath);
        p->SetLastResult(strResult);
        p->SetLastClean(dt);
    }
    void UnselectRow(int nRow) override { Log("unselect " + std::to_string(nRow)); }

    std::vector<std::string> Lines(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const auto& l : m_log)
            if (l.compare(0, prefix.size(), prefix) == 0)
                out.push_back(l.substr(prefix.size()));
        return out;
    }

    std::vector<std::string> m_log;
    std::function<void(int)> m_onMessage; // called with the count of messages so far

private:
    void Log(const std::string& s) { m_log.push_back(s); }
    CFolderList& m_list;
    int m_nPos = 0;
    int m_nStep = 1;
    int m_nMessages = 0;
};

const char* const kMissingNote1 =
    "Note: 1 folder(s) is not exist. Your folderlist needs for refresh.\n"
    "This folder(s) now marked as unselected.";

// Folders d0, d1, ... of the tree, each holding one taken file, as records of the list.
void AddFoldersOfOneFile(CTempTree& tree, CFolderList& list, int n)
{
    for (int i = 0; i < n; ++i) {
        const std::string d = "d" + std::to_string(i);
        tree.Add({d + "/f.tmp", 10});
        CFolderData r;
        r.SetPath(tree.Path(d));
        list.Add(std::move(r));
    }
}

class CleanRun : public ::testing::Test
{
protected:
    // Adds a record for the folder rel of the tree and returns its row.
    int AddFolder(const std::string& rel)
    {
        CFolderData r;
        r.SetPath(m_tree.Path(rel));
        m_list.Add(std::move(r));
        return m_list.GetCount() - 1;
    }
    CCleanRunParams AllRows(bool bClean, bool bRecycle = false) const
    {
        CCleanRunParams p;
        for (int i = 0; i < m_list.GetCount(); ++i)
            p.m_rows.push_back(i);
        p.m_bClean = bClean;
        p.m_bRecycle = bRecycle;
        return p;
    }
    void Run(const CCleanRunParams& p)
    {
        m_nCancel = 0;
        RunSelected(p, m_nCancel, m_sink);
    }

    CTempTree m_tree;
    CFolderList m_list;
    CRecordingSink m_sink{m_list};
    std::atomic<int> m_nCancel{0};
};

TEST_F(CleanRun, AnalyzeOfFourFoldersStepsTheTitleAndChangesNoRecord)
{
    for (const char* d : {"a", "b", "c", "d"}) {
        m_tree.Add({std::string(d) + "/x.tmp", 100});
        m_tree.Add({std::string(d) + "/sub/y.tmp", 7});
        AddFolder(d);
    }
    const CFolderList before = m_list;
    Run(AllRows(false));

    const std::vector<std::string> titles = {"Analyze selected: 0%", "Analyze selected: 25%",
                                             "Analyze selected: 50%", "Analyze selected: 75%",
                                             "Analyze's result"};
    EXPECT_EQ(m_sink.Lines("title "), titles);
    EXPECT_EQ(m_sink.Lines("range "), std::vector<std::string>{"0 4 1"});
    // Folder order, then the result text.
    const std::vector<std::string> messages = {
        "Scan folder:\n" + m_tree.Path("a"), "Scan folder:\n" + m_tree.Path("b"),
        "Scan folder:\n" + m_tree.Path("c"), "Scan folder:\n" + m_tree.Path("d"),
        "Found for clean:\n\t4 file(s) in 4 selected folder(s)\nTotal size:\n\t400 bytes (0.4 KB)"};
    EXPECT_EQ(m_sink.Lines("message "), messages);
    const std::vector<std::string> tail = {
        "hidebar", "donelook 1", "title Analyze's result", "message " + messages.back(),
        "button Close", "note "};
    EXPECT_EQ(std::vector<std::string>(m_sink.m_log.end() - 6, m_sink.m_log.end()), tail);
    EXPECT_TRUE(m_sink.Lines("store ").empty());
    EXPECT_EQ(m_nCancel.load(), 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m_list.GetAt(i)->GetLastResult(), before.GetAt(i)->GetLastResult());
        EXPECT_EQ(m_list.GetAt(i)->m_dtLastClean, before.GetAt(i)->m_dtLastClean);
        EXPECT_EQ(m_list.GetAt(i)->m_dtChanged, before.GetAt(i)->m_dtChanged);
    }
    EXPECT_TRUE(m_tree.Exists("a/x.tmp"));
}

TEST_F(CleanRun, CleanOfThreeFilesGivesTheExactResultAndStampsTheRecord)
{
    m_tree.Add({"f/one.dat", 1000});
    m_tree.Add({"f/two.dat", 2000});
    m_tree.Add({"f/three", 3000});
    m_tree.Add({"f/sub/kept.dat", 50});
    AddFolder("f");
    const CKVDateTime dtBefore = CKVDateTime::Now();
    Run(AllRows(true));
    const CKVDateTime dtAfter = CKVDateTime::Now();

    EXPECT_EQ(m_sink.Lines("message ").back(),
              "Found:\t\t3 file(s) in 1 selected folder(s)\nRemoved:\t3 file(s)\n"
              "Total found:\t6000 bytes (5.9 KB)\nTotal deleted:\t6000 bytes (5.9 KB)");
    EXPECT_EQ(m_sink.Lines("message ").front(), "Clean folder:\n" + m_tree.Path("f"));
    EXPECT_EQ(m_sink.Lines("title "),
              (std::vector<std::string>{"Clean selected: 0%", "Clean's result"}));
    EXPECT_EQ(m_sink.Lines("note "), std::vector<std::string>{""});
    const CFolderData& r = *m_list.GetAt(0);
    EXPECT_EQ(r.GetLastResult(), "OK");
    ASSERT_TRUE(r.m_dtLastClean.IsValid());
    EXPECT_GE(r.m_dtLastClean.m_dt, dtBefore.m_dt);
    EXPECT_LE(r.m_dtLastClean.m_dt, dtAfter.m_dt);
    EXPECT_FALSE(m_tree.Exists("f/one.dat"));
    EXPECT_FALSE(m_tree.Exists("f/three"));
    EXPECT_TRUE(m_tree.Exists("f/sub/kept.dat"));
}

TEST_F(CleanRun, EmptyFolderIsDoneWithNoFilesAndOK)
{
    m_tree.Add({"e/sub/"});
    AddFolder("e");
    Run(AllRows(true));
    EXPECT_EQ(m_sink.Lines("message ").back(),
              "Found:\t\t0 file(s) in 1 selected folder(s)\nRemoved:\t0 file(s)\n"
              "Total found:\t0 bytes (0.0 KB)\nTotal deleted:\t0 bytes (0.0 KB)");
    EXPECT_EQ(m_list.GetAt(0)->GetLastResult(), "OK");
    EXPECT_TRUE(m_tree.Exists("e/sub"));
}

TEST_F(CleanRun, NoRowsGivesNoOutput)
{
    Run(CCleanRunParams{});
    EXPECT_TRUE(m_sink.m_log.empty());
}

TEST_F(CleanRun, MissingFolderIsUnselectedAndNotedButNotCounted)
{
    m_tree.Add({"a/1.txt", 10});
    m_tree.Add({"c/2.txt", 20});
    AddFolder("a");
    AddFolder("gone");
    AddFolder("c");
    const CFolderData before = *m_list.GetAt(1);
    Run(AllRows(true));

    EXPECT_EQ(m_sink.Lines("unselect "), std::vector<std::string>{"1"});
    EXPECT_EQ(m_sink.Lines("store "), (std::vector<std::string>{"0 OK", "2 OK"}));
    EXPECT_EQ(m_sink.Lines("message ").back(),
              "Found:\t\t2 file(s) in 2 selected folder(s)\nRemoved:\t2 file(s)\n"
              "Total found:\t30 bytes (0.0 KB)\nTotal deleted:\t30 bytes (0.0 KB)");
    EXPECT_EQ(m_sink.Lines("note "), std::vector<std::string>{kMissingNote1});
    EXPECT_EQ(m_list.GetAt(1)->m_dtChanged, before.m_dtChanged);
    // The bar steps for the missing folder too.
    EXPECT_EQ(m_sink.Lines("title ").size(), 4u);
}

// Makes the file undeletable for this process: a folder without write permission stops a
// normal user; root needs the immutable flag, which this guard takes off again.
class CUndeletable
{
public:
    explicit CUndeletable(const std::string& strFile) : m_strFile(strFile)
    {
        m_strDir = strFile.substr(0, strFile.rfind('/'));
        if (geteuid() != 0) {
            m_bDone = ::chmod(m_strDir.c_str(), 0555) == 0;
            m_bChmod = m_bDone;
            return;
        }
        const int fd = ::open(strFile.c_str(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            m_bDone = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            ::close(fd);
    }
    ~CUndeletable()
    {
        if (m_bChmod) {
            ::chmod(m_strDir.c_str(), 0755);
        } else if (m_bDone) {
            const int fd = ::open(m_strFile.c_str(), O_RDONLY | O_CLOEXEC);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0)
                ::close(fd);
        }
    }
    bool IsDone() const { return m_bDone; }

private:
    std::string m_strFile;
    std::string m_strDir;
    bool m_bDone = false;
    bool m_bChmod = false;
};

TEST_F(CleanRun, UndeletableFileIsNotedUnlessAFolderIsMissing)
{
    struct Case
    {
        bool bMissingToo;
        std::string strNote;
    };
    for (const Case& c : {Case{false, "Note: 1 file(s) not were removed."},
                          Case{true, kMissingNote1}}) {
        SCOPED_TRACE(c.bMissingToo);
        CTempTree tree({{"locked/held.bin", 500}, {"free/gone.bin", 300}});
        CFolderList list;
        for (const char* d : {"locked", "free", "absent"}) {
            if (std::string(d) == "absent" && !c.bMissingToo)
                continue;
            CFolderData r;
            r.SetPath(tree.Path(d));
            list.Add(std::move(r));
        }
        CUndeletable guard(tree.Path("locked/held.bin"));
        if (!guard.IsDone())
            GTEST_SKIP() << "this file system lets root delete any file (no immutable flag)";
        CRecordingSink sink(list);
        CCleanRunParams p;
        for (int i = 0; i < list.GetCount(); ++i)
            p.m_rows.push_back(i);
        p.m_bClean = true;
        std::atomic<int> nCancel{0};
        RunSelected(p, nCancel, sink);

        EXPECT_EQ(list.GetAt(0)->GetLastResult(), "Not all files were removed.");
        EXPECT_EQ(list.GetAt(1)->GetLastResult(), "OK");
        EXPECT_EQ(sink.Lines("note "), std::vector<std::string>{c.strNote});
        EXPECT_EQ(sink.Lines("message ").back(),
                  "Found:\t\t2 file(s) in 2 selected folder(s)\nRemoved:\t1 file(s)\n"
                  "Total found:\t800 bytes (0.8 KB)\nTotal deleted:\t300 bytes (0.3 KB)");
        EXPECT_TRUE(tree.Exists("locked/held.bin"));
        EXPECT_FALSE(tree.Exists("free/gone.bin"));
    }
}

TEST_F(CleanRun, CancelFinishesTheCurrentFolderAndStartsNoOther)
{
    // Cancel while the k-th of five folders is being worked on: k records are stamped.
    for (int k : {1, 2}) {
        SCOPED_TRACE(k);
        CTempTree tree;
        CFolderList list;
        AddFoldersOfOneFile(tree, list, 5);
        CRecordingSink sink(list);
        std::atomic<int> nCancel{0};
        sink.m_onMessage = [&](int n) {
            if (n == k)
                nCancel = 1;
        };
        CCleanRunParams p;
        p.m_rows = {0, 1, 2, 3, 4};
        p.m_bClean = true;
        RunSelected(p, nCancel, sink);

        EXPECT_EQ(sink.Lines("title ").back(), "Clean's result (user break)");
        EXPECT_EQ(int(sink.Lines("store ").size()), k);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(list.GetAt(i)->GetLastResult(), i < k ? "OK" : "") << i;
            EXPECT_EQ(tree.Exists("d" + std::to_string(i) + "/f.tmp"), i >= k) << i;
        }
        EXPECT_EQ(nCancel.load(), 1);
    }
}

TEST_F(CleanRun, RecycleMovesTheFilesIntoTheTrash)
{
    m_tree.Add({"f/a.txt", 11});
    m_tree.Add({"f/b.txt", 22});
    m_tree.Add({"home/share/"});
    AddFolder("f");
    // The trash of the home folder, kept on the tree's own file system.
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    const QByteArray dataHome = QByteArray::fromStdString(m_tree.Path("home/share"));
    qputenv("HOME", QByteArray::fromStdString(m_tree.Path("home")));
    qputenv("XDG_DATA_HOME", dataHome);
    Run(AllRows(true, true));
    qputenv("HOME", oldHome);
    if (oldData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldData);

    EXPECT_EQ(m_list.GetAt(0)->GetLastResult(), "OK");
    EXPECT_FALSE(m_tree.Exists("f/a.txt"));
    EXPECT_TRUE(m_tree.Exists("home/share/Trash/files/a.txt"));
    EXPECT_TRUE(m_tree.Exists("home/share/Trash/files/b.txt"));
    EXPECT_TRUE(m_tree.Exists("home/share/Trash/info/a.txt.trashinfo"));
    EXPECT_EQ(m_sink.Lines("note "), std::vector<std::string>{""});
}

// The run on a thread of its own, cancelled from another thread while it works on the
// second folder, as the progress window's button does.
TEST(CleanRunWorker, CancelFromAnotherThreadStopsAfterTheCurrentFolder)
{
    CTempTree tree;
    CFolderList list;
    AddFoldersOfOneFile(tree, list, 3);
    CRecordingSink sink(list);
    std::atomic<int> nCancel{0};
    std::mutex m;
    std::condition_variable cv;
    bool bAtSecond = false;
    bool bCancelled = false;
    sink.m_onMessage = [&](int n) {
        if (n != 2)
            return;
        std::unique_lock lock(m);
        bAtSecond = true;
        cv.notify_all();
        cv.wait(lock, [&] { return bCancelled; });
    };
    CCleanRunParams p;
    p.m_rows = {0, 1, 2};
    p.m_bClean = true;
    std::thread worker([&] { RunSelected(p, nCancel, sink); });
    {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return bAtSecond; });
        nCancel = 1;
        bCancelled = true;
        cv.notify_all();
    }
    worker.join();

    EXPECT_EQ(sink.Lines("title ").back(), "Clean's result (user break)");
    EXPECT_EQ(sink.Lines("store "), (std::vector<std::string>{"0 OK", "1 OK"}));
    EXPECT_TRUE(tree.Exists("d2/f.tmp"));
}

} // namespace
