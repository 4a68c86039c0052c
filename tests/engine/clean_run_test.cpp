/*
 * Tests for RunSelected and CleanResultTexts. Each test builds a temporary tree, adds its folders
 * as records of a CFolderList, and runs an analyze or a clean through AllRows. It then checks
 * three things: the stream of events that CEventLog stores, the returned totals, and the files
 * left on disk. CEventLog's start hook lets a test set the stop flag, or block the run, when a
 * chosen folder starts. The CleanRun fixture shares one tree, list and log across a test and
 * clears the stop flag before each Run.
 */
#include "engine/clean_run.h"
#include "model/folder_list.h"
#include "support/test_helpers.h"
#include "support/scoped_locale.h"
#include "support/temp_tree.h"
#include "support/unreadable_folders.h"

#include <QDir>
#include <cctype>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{

// Keeps the run's events in order; a hook may act when a folder starts.
class CEventLog : public CWorkerSink<CCleanRunEvent>
{
public:
    void Post(CCleanRunEvent event) override
    {
        // The hook runs before the event is stored. m_nStarted only advances while a hook is set,
        // so the first folder started under a hook gives 1.
        if (const auto* p = std::get_if<CFolderStarted>(&event); p && m_onStarted)
            m_onStarted(++m_nStarted);
        m_events.push_back(std::move(event));
    }

    // "started <row>", "done <row> <result>" or "missing <row>", "finished".
    std::vector<std::string> Lines() const
    {
        // A done event whose folder was not listed reads as "missing". Any event that is neither
        // started nor done reads as "finished". An analyze's empty result still gets its space,
        // giving "done 0 ".
        std::vector<std::string> out;
        for (const auto& e : m_events) {
            if (const auto* p = std::get_if<CFolderStarted>(&e))
                out.push_back("started " + std::to_string(p->m_nRow));
            else if (const auto* d = std::get_if<CFolderDone>(&e))
                out.push_back(d->m_bListed ? "done " + std::to_string(d->m_nRow) + " " + d->m_strResult
                                           : "missing " + std::to_string(d->m_nRow));
            else
                out.push_back("finished");
        }
        return out;
    }
    std::vector<CFolderDone> Done() const
    {
        // Only the done events, in the order they were posted.
        std::vector<CFolderDone> out;
        for (const auto& e : m_events)
            if (const auto* d = std::get_if<CFolderDone>(&e))
                out.push_back(*d);
        return out;
    }
    // Assumes the run ended with a CRunFinished event. std::get throws if the last event is
    // another kind or if there are no events.
    CCleanResultTexts Texts() const { return CleanResultTexts(std::get<CRunFinished>(m_events.back()).m_totals); }

    std::vector<CCleanRunEvent> m_events;
    std::function<void(int)> m_onStarted; // called with the count of started folders so far

private:
    // Counts only the started events seen while a hook was set.
    int m_nStarted = 0;
};

// Copies of every record of the list, as the window side hands them to the run.
CCleanRunParams AllRows(const CFolderList& list, bool bClean, bool bRecycle = false)
{
    // Row numbers are the list's indexes from 0, so events and Done() entries can be matched to
    // records by position.
    CCleanRunParams p;
    for (int i = 0; i < list.GetCount(); ++i)
        p.m_items.push_back({i, *list.GetAt(i)});
    p.m_bClean = bClean;
    p.m_bRecycle = bRecycle;
    return p;
}

// The exact note for one missing folder, which several tests expect word for word.
const char* const kMissingNote1 =
    "Note: 1 folder(s) is not exist. Your folderlist needs for refresh.\n"
    "This folder(s) now marked as unselected.";

// Folders d0, d1, ... of the tree, each holding one taken file, as records of the list.
void AddFoldersOfOneFile(CTempTree& tree, CFolderList& list, int n)
{
    // Each file is 10 bytes, so n folders give n found files and 10 * n bytes, for example 30
    // bytes for three folders.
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
        // Add puts the record at the end, so its row is the last index.
        return m_list.GetCount() - 1;
    }
    CCleanTotals Run(bool bClean, bool bRecycle = false)
    {
        // Cleared so that a second Run in one test does not start already stopped. The same m_log
        // receives the events of every run.
        m_nStop = 0;
        return RunSelected(AllRows(m_list, bClean, bRecycle), m_nStop, &m_log);
    }

    CTempTree m_tree;
    CFolderList m_list;
    CEventLog m_log;
    CStopFlag m_nStop{0};
};

TEST_F(CleanRun, AnalyzeOfFourFoldersReportsEachInOrderAndRemovesNothing)
{
    // Each folder has a 100-byte file of its own and a 7-byte file in a subfolder. Only the
    // top-level files are counted: 4 files and 400 bytes, shown as 0.4 KB (400 / 1024 ≈ 0.39).
    for (const char* d : {"a", "b", "c", "d"}) {
        m_tree.Add({std::string(d) + "/x.tmp", 100});
        m_tree.Add({std::string(d) + "/sub/y.tmp", 7});
        AddFolder(d);
    }
    const CCleanTotals totals = Run(false);

    EXPECT_EQ(m_log.Lines(), (std::vector<std::string>{"started 0", "done 0 ", "started 1", "done 1 ", "started 2",
                                                        "done 2 ", "started 3", "done 3 ", "finished"}));
    // Each folder gives one started and one done event, so index 2 is the start of row 1, folder
    // "b".
    EXPECT_EQ(std::get<CFolderStarted>(m_log.m_events[2]).m_strPath, m_tree.Path("b"));
    EXPECT_EQ(m_log.Texts().m_strText,
              "Found for clean:\n\t4 file(s) in 4 selected folder(s)\nTotal size:\n\t400 bytes (0.4 KB)");
    EXPECT_EQ(m_log.Texts().m_strTitle, "Analyze's result");
    EXPECT_EQ(m_log.Texts().m_strNote, "");
    EXPECT_EQ(totals.m_nFoundFiles, 4);
    for (const CFolderDone& d : m_log.Done())
        EXPECT_FALSE(d.m_dtClean.IsValid());
    EXPECT_TRUE(m_tree.Exists("a/x.tmp"));
}

TEST_F(CleanRun, CleanOfThreeFilesGivesTheExactResultAndDate)
{
    // 1000 + 2000 + 3000 = 6000 bytes, and 6000 / 1024 ≈ 5.86 shows as 5.9 KB. The file without an
    // extension is taken too, while the file in the subfolder stays.
    m_tree.Add({"f/one.dat", 1000});
    m_tree.Add({"f/two.dat", 2000});
    m_tree.Add({"f/three", 3000});
    m_tree.Add({"f/sub/kept.dat", 50});
    AddFolder("f");
    // The two readings bracket the run, so the clean date stamped on the folder must fall between
    // them.
    const CKVDateTime dtBefore = CKVDateTime::Now();
    Run(true);
    const CKVDateTime dtAfter = CKVDateTime::Now();

    EXPECT_EQ(m_log.Texts().m_strText,
              "Found:\t\t3 file(s) in 1 selected folder(s)\nRemoved:\t3 file(s)\n"
              "Total found:\t6000 bytes (5.9 KB)\nTotal deleted:\t6000 bytes (5.9 KB)");
    EXPECT_EQ(m_log.Texts().m_strTitle, "Clean's result");
    EXPECT_EQ(m_log.Texts().m_strNote, "");
    ASSERT_EQ(m_log.Done().size(), 1u);
    const CFolderDone d = m_log.Done()[0];
    EXPECT_EQ(d.m_strPath, m_tree.Path("f"));
    EXPECT_EQ(d.m_strResult, "OK");
    ASSERT_TRUE(d.m_dtClean.IsValid());
    EXPECT_GE(d.m_dtClean.m_dt, dtBefore.m_dt);
    EXPECT_LE(d.m_dtClean.m_dt, dtAfter.m_dt);
    EXPECT_FALSE(m_tree.Exists("f/one.dat"));
    EXPECT_FALSE(m_tree.Exists("f/three"));
    EXPECT_TRUE(m_tree.Exists("f/sub/kept.dat"));
}

TEST_F(CleanRun, EmptyFolderIsDoneWithNoFilesAndOK)
{
    // A folder holding only a subfolder is done with "OK", and the subfolder is left in place.
    m_tree.Add({"e/sub/"});
    AddFolder("e");
    Run(true);
    EXPECT_EQ(m_log.Texts().m_strText,
              "Found:\t\t0 file(s) in 1 selected folder(s)\nRemoved:\t0 file(s)\n"
              "Total found:\t0 bytes (0.0 KB)\nTotal deleted:\t0 bytes (0.0 KB)");
    EXPECT_EQ(m_log.Lines(), (std::vector<std::string>{"started 0", "done 0 OK", "finished"}));
    EXPECT_TRUE(m_tree.Exists("e/sub"));
}

TEST_F(CleanRun, NoRowsGivesNoEvents)
{
    CStopFlag stop{0};
    // With no rows there is not even a finished event, so Texts() must not be called here.
    RunSelected(CCleanRunParams{}, stop, &m_log);
    EXPECT_TRUE(m_log.m_events.empty());
}

TEST_F(CleanRun, MissingFolderIsReportedAndNotedButNotCounted)
{
    m_tree.Add({"a/1.txt", 10});
    m_tree.Add({"c/2.txt", 20});
    AddFolder("a");
    // "gone" is never created. Its row is still started and then reported as not listed, and it is
    // left out of the selected folders count: 2 of 3.
    AddFolder("gone");
    AddFolder("c");
    const CCleanTotals totals = Run(true);

    EXPECT_EQ(m_log.Lines(), (std::vector<std::string>{"started 0", "done 0 OK", "started 1", "missing 1",
                                                        "started 2", "done 2 OK", "finished"}));
    // 10 + 20 = 30 bytes, and 30 / 1024 ≈ 0.03 rounds to 0.0 KB.
    EXPECT_EQ(m_log.Texts().m_strText,
              "Found:\t\t2 file(s) in 2 selected folder(s)\nRemoved:\t2 file(s)\n"
              "Total found:\t30 bytes (0.0 KB)\nTotal deleted:\t30 bytes (0.0 KB)");
    EXPECT_EQ(m_log.Texts().m_strNote, kMissingNote1);
    EXPECT_EQ(totals.m_nMissing, 1);
}

// A folder that is there but cannot be read is no missing folder: it is counted on a line of
// its own, and the note for missing folders (which asks for a refresh) stays away.
TEST_F(CleanRun, UnreadableFolderIsNotCountedAsMissing)
{
    m_tree.Add({"a/1.txt", 10});
    m_tree.Add({"locked/2.txt", 20});
    AddFolder("a");
    AddFolder("locked");
    AddFolder("gone");
    // The folder keeps its read rights unless CUnreadableFolders manages to take them away, in
    // which case the test is skipped.
    const CUnreadableFolders unreadable(m_tree.Root(), {m_tree.Path("locked")});
    if (!unreadable.Unreadable())
        GTEST_SKIP() << "root's rights could not be left";
    const CCleanTotals totals = Run(false);
    // In the event lines the unreadable folder also shows as "missing", because it was not listed.
    // Only the totals and the note tell it apart from "gone".
    EXPECT_EQ(m_log.Lines(), (std::vector<std::string>{"started 0", "done 0 ", "started 1", "missing 1", "started 2",
                                                        "missing 2", "finished"}));
    EXPECT_EQ(totals.m_nMissing, 1);
    EXPECT_EQ(totals.m_nUnreadable, 1);
    // Only folder "a" was read, so only it counts as a selected folder.
    EXPECT_EQ(totals.m_nFolders, 1);
    EXPECT_EQ(m_log.Texts().m_strNote, std::string(kMissingNote1) + "\nNote: 1 folder(s) exist but could not be read.");
}

// The result texts are a function of the totals alone.
struct TextsCase
{
    const char* name;
    CCleanTotals totals;
    const char* title;
    const char* text;
    const char* note;
};
// Names the case in the test output instead of dumping its bytes.
void PrintTo(const TextsCase& c, std::ostream* os) { *os << c.name; }

class CleanResultTextsTest : public testing::TestWithParam<TextsCase>
{
};

// The sizes keep their decimal point also under a user's locale that writes a comma.
TEST_P(CleanResultTextsTest, MadeFromTheTotals)
{
    const TextsCase& c = GetParam();
    // Each case runs under "C" and under a locale that writes a decimal comma. FivePointNine first
    // proves that the locale really switched.
    for (const char* pszLocale : {"C", kDecimalCommaLocale}) {
        SCOPED_TRACE(pszLocale);
        const CScopedLocale locale(pszLocale);
        ASSERT_TRUE(locale.IsSet()) << pszLocale << " is missing: run scripts/install-deps.sh";
        ASSERT_EQ(CScopedLocale::FivePointNine(), std::string(pszLocale) == kDecimalCommaLocale ? "5,9" : "5.9");
        const CCleanResultTexts t = CleanResultTexts(c.totals);
        EXPECT_EQ(t.m_strTitle, c.title);
        EXPECT_EQ(t.m_strText, c.text);
        EXPECT_EQ(t.m_strNote, c.note);
    }
}

// The totals fields in order are: clean, user break, folders, missing, found files, found bytes,
// removed files, removed bytes, then kept files, keep hours and unreadable folders. Found bytes
// 5000000000 / 1024 gives 4882812.5 KB. A missing folder's note replaces the "not removed" line,
// while the unreadable line comes before it and the kept line after it. "This folder(s) now marked
// as unselected." appears once, after the first folder note.
INSTANTIATE_TEST_SUITE_P(
    Totals, CleanResultTextsTest,
    testing::Values(
        TextsCase{"AnalyzeNothing", {false, false, 0, 0, 0, 0, 0, 0}, "Analyze's result",
                  "Found for clean:\n\t0 file(s) in 0 selected folder(s)\nTotal size:\n\t0 bytes (0.0 KB)", ""},
        TextsCase{"AnalyzeBrokenWithMissing", {false, true, 3, 2, 60000, 5000000000LL, 0, 0},
                  "Analyze's result (user break)",
                  "Found for clean:\n\t60000 file(s) in 3 selected folder(s)\nTotal size:\n"
                  "\t5000000000 bytes (4882812.5 KB)",
                  "Note: 2 folder(s) is not exist. Your folderlist needs for refresh.\n"
                  "This folder(s) now marked as unselected."},
        TextsCase{"CleanAllRemoved", {true, false, 4, 0, 7, 1536, 7, 1536}, "Clean's result",
                  "Found:\t\t7 file(s) in 4 selected folder(s)\nRemoved:\t7 file(s)\n"
                  "Total found:\t1536 bytes (1.5 KB)\nTotal deleted:\t1536 bytes (1.5 KB)",
                  ""},
        TextsCase{"CleanSomeKept", {true, false, 1, 0, 5, 500, 3, 300}, "Clean's result",
                  "Found:\t\t5 file(s) in 1 selected folder(s)\nRemoved:\t3 file(s)\n"
                  "Total found:\t500 bytes (0.5 KB)\nTotal deleted:\t300 bytes (0.3 KB)",
                  "Note: 2 file(s) not were removed."},
        TextsCase{"CleanMissingWinsOverKept", {true, true, 1, 1, 5, 500, 3, 300}, "Clean's result (user break)",
                  "Found:\t\t5 file(s) in 1 selected folder(s)\nRemoved:\t3 file(s)\n"
                  "Total found:\t500 bytes (0.5 KB)\nTotal deleted:\t300 bytes (0.3 KB)",
                  "Note: 1 folder(s) is not exist. Your folderlist needs for refresh.\n"
                  "This folder(s) now marked as unselected."},
        TextsCase{"AnalyzeWithFreshFilesKept", {false, false, 2, 0, 4, 400, 0, 0, 3, 24}, "Analyze's result",
                  "Found for clean:\n\t4 file(s) in 2 selected folder(s)\nTotal size:\n\t400 bytes (0.4 KB)",
                  "Note: 3 file(s) changed in the last 24 hour(s) were kept."},
        TextsCase{"CleanNotRemovedAndKept", {true, false, 1, 0, 5, 500, 3, 300, 1, 2}, "Clean's result",
                  "Found:\t\t5 file(s) in 1 selected folder(s)\nRemoved:\t3 file(s)\n"
                  "Total found:\t500 bytes (0.5 KB)\nTotal deleted:\t300 bytes (0.3 KB)",
                  "Note: 2 file(s) not were removed.\nNote: 1 file(s) changed in the last 2 hour(s) were kept."},
        TextsCase{"AnalyzeUnreadable", {false, false, 2, 0, 3, 300, 0, 0, 0, 0, 1}, "Analyze's result",
                  "Found for clean:\n\t3 file(s) in 2 selected folder(s)\nTotal size:\n\t300 bytes (0.3 KB)",
                  "Note: 1 folder(s) exist but could not be read.\nThis folder(s) now marked as unselected."},
        TextsCase{"CleanUnreadableAndNotRemoved", {true, false, 1, 0, 5, 500, 3, 300, 0, 0, 2}, "Clean's result",
                  "Found:\t\t5 file(s) in 1 selected folder(s)\nRemoved:\t3 file(s)\n"
                  "Total found:\t500 bytes (0.5 KB)\nTotal deleted:\t300 bytes (0.3 KB)",
                  "Note: 2 folder(s) exist but could not be read.\nThis folder(s) now marked as unselected.\n"
                  "Note: 2 file(s) not were removed."},
        TextsCase{"CleanMissingAndUnreadable", {true, false, 1, 1, 5, 500, 3, 300, 0, 0, 1}, "Clean's result",
                  "Found:\t\t5 file(s) in 1 selected folder(s)\nRemoved:\t3 file(s)\n"
                  "Total found:\t500 bytes (0.5 KB)\nTotal deleted:\t300 bytes (0.3 KB)",
                  "Note: 1 folder(s) is not exist. Your folderlist needs for refresh.\n"
                  "This folder(s) now marked as unselected.\nNote: 1 folder(s) exist but could not be read."}),
    [](const testing::TestParamInfo<TextsCase>& i) { return std::string(i.param.name); });

// Every line of the note goes through the window's translator, the age guard's too; the
// numbers are put into the translated texts.
TEST(CleanResultTexts, EveryNoteLineIsTranslated)
{
    // Upper case, the conversions ("%lld", "%s") left as they are.
    const CTextTranslator upper = [](const char*, const char* pszText) {
        // Each '%' jumps ahead to the next 'd' or 's', so a conversion such as "%lld" keeps its
        // lower-case letters for the formatting that follows.
        std::string s = pszText;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '%')
                i = s.find_first_of("ds", i);
            else
                s[i] = char(std::toupper(static_cast<unsigned char>(s[i])));
        }
        return s;
    };
    // 5 found and 3 removed leave 2 not removed. 1 file was kept under a 2-hour guard.
    const CCleanTotals totals{true, false, 1, 0, 5, 500, 3, 300, 1, 2};
    EXPECT_EQ(CleanResultTexts(totals, upper).m_strNote,
              "NOTE: 2 FILE(S) NOT WERE REMOVED.\nNOTE: 1 FILE(S) CHANGED IN THE LAST 2 HOUR(S) WERE KEPT.");
    // The kept line alone, built through the same translator.
    EXPECT_EQ(KeptNoteLine(totals, upper), "NOTE: 1 FILE(S) CHANGED IN THE LAST 2 HOUR(S) WERE KEPT.");
}

TEST_F(CleanRun, UndeletableFileIsNotedUnlessAFolderIsMissing)
{
    struct Case
    {
        bool bMissingToo;
        std::string strNote;
    };
    // The same locked file gives the "not removed" note, unless a missing folder is also present,
    // whose note then wins.
    for (const Case& c : {Case{false, "Note: 1 file(s) not were removed."},
                          Case{true, kMissingNote1}}) {
        SCOPED_TRACE(c.bMissingToo);
        CTempTree tree({{"locked/held.bin", 500}, {"free/gone.bin", 300}});
        CFolderList list;
        for (const char* d : {"locked", "free", "absent"}) {
            // "absent" is never created, and it gets a record only in the case that wants a
            // missing folder.
            if (std::string(d) == "absent" && !c.bMissingToo)
                continue;
            CFolderData r;
            r.SetPath(tree.Path(d));
            list.Add(std::move(r));
        }
        // Makes the file undeletable while the guard lives. Where the file system cannot do that,
        // the test is skipped.
        CUndeletable guard(tree.Path("locked/held.bin"));
        if (!guard.IsDone())
            GTEST_SKIP() << "this file system lets root delete any file (no immutable flag)";
        CEventLog log;
        CStopFlag stop{0};
        RunSelected(AllRows(list, true), stop, &log);

        // The rows follow the order in which the records were added: locked, free, then absent if
        // present.
        EXPECT_EQ(log.Done()[0].m_strResult, "Not all files were removed.");
        EXPECT_EQ(log.Done()[1].m_strResult, "OK");
        EXPECT_EQ(log.Texts().m_strNote, c.strNote);
        // 500 + 300 = 800 bytes found, but only the free 300 bytes deleted.
        EXPECT_EQ(log.Texts().m_strText,
                  "Found:\t\t2 file(s) in 2 selected folder(s)\nRemoved:\t1 file(s)\n"
                  "Total found:\t800 bytes (0.8 KB)\nTotal deleted:\t300 bytes (0.3 KB)");
        EXPECT_TRUE(tree.Exists("locked/held.bin"));
        EXPECT_FALSE(tree.Exists("free/gone.bin"));
    }
}

TEST_F(CleanRun, StopFinishesTheCurrentFolderAndStartsNoOther)
{
    // Stopped while the k-th of five folders is being worked on: k folders are done.
    for (int k : {1, 2}) {
        SCOPED_TRACE(k);
        CTempTree tree;
        CFolderList list;
        AddFoldersOfOneFile(tree, list, 5);
        CEventLog log;
        CStopFlag stop{0};
        // Stop is set as the k-th folder starts. That folder is still finished, and no later
        // folder starts. With k = 2, d0 and d1 are cleaned while d2 to d4 keep their files.
        log.m_onStarted = [&](int n) {
            if (n == k)
                stop = 1;
        };
        const CCleanTotals totals = RunSelected(AllRows(list, true), stop, &log);

        EXPECT_EQ(log.Texts().m_strTitle, "Clean's result (user break)");
        EXPECT_TRUE(totals.m_bUserBreak);
        EXPECT_EQ(int(log.Done().size()), k);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(tree.Exists("d" + std::to_string(i) + "/f.tmp"), i >= k) << i;
    }
}

// Without a sink the run does the same work and returns the totals.
TEST_F(CleanRun, NoSinkGivesTheSameTotals)
{
    // Three 10-byte files: 30 bytes removed.
    AddFoldersOfOneFile(m_tree, m_list, 3);
    CStopFlag stop{0};
    const CCleanTotals totals = RunSelected(AllRows(m_list, true), stop);
    EXPECT_EQ(totals.m_nFolders, 3);
    EXPECT_EQ(totals.m_nRemovedFiles, 3);
    EXPECT_EQ(totals.m_nRemovedBytes, 30);
    EXPECT_FALSE(totals.m_bUserBreak);
    EXPECT_FALSE(m_tree.Exists("d1/f.tmp"));
}

TEST_F(CleanRun, RecycleMovesTheFilesIntoTheTrash)
{
    m_tree.Add({"f/a.txt", 11});
    m_tree.Add({"f/b.txt", 22});
    AddFolder("f");
    // The trash of a home on the tree's own file system.
    const CTempTrashHome home;
    Run(true, true);

    EXPECT_EQ(m_log.Done()[0].m_strResult, "OK");
    EXPECT_FALSE(m_tree.Exists("f/a.txt"));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(home.TrashFiles() + "a.txt")));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(home.TrashFiles() + "b.txt")));
    // Each trashed file gets a .trashinfo entry beside the stored file.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(home.TrashInfo() + "a.txt.trashinfo")));
    EXPECT_EQ(m_log.Texts().m_strNote, "");
}

// The run on a thread of its own, stopped from another thread while it works on the
// second folder, as the progress window's button does.
TEST(CleanRunWorker, StopFromAnotherThreadEndsAfterTheCurrentFolder)
{
    CTempTree tree;
    CFolderList list;
    AddFoldersOfOneFile(tree, list, 3);
    CEventLog log;
    CStopFlag stop{0};
    std::mutex m;
    std::condition_variable cv;
    bool bAtSecond = false;
    bool bStopped = false;
    // This hook runs on the worker thread as the second folder (row 1) starts. It tells the main
    // thread, then blocks until stop is set, so the flag is surely raised while row 1 is still in
    // progress.
    log.m_onStarted = [&](int n) {
        if (n != 2)
            return;
        std::unique_lock lock(m);
        bAtSecond = true;
        cv.notify_all();
        cv.wait(lock, [&] { return bStopped; });
    };
    const CCleanRunParams p = AllRows(list, true);
    // The worker captures p and log by reference, and both outlive it because join comes before
    // the end of the scope.
    std::thread worker([&] { RunSelected(p, stop, &log); });
    {
        std::unique_lock lock(m);
        // Setting stop and bStopped under the lock, before notifying, keeps the worker from waking
        // too early.
        cv.wait(lock, [&] { return bAtSecond; });
        stop = 1;
        bStopped = true;
        cv.notify_all();
    }
    worker.join();

    EXPECT_EQ(log.Texts().m_strTitle, "Clean's result (user break)");
    // Rows 0 and 1 are done and row 2 never starts, yet the run still posts its finished event.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"started 0", "done 0 OK", "started 1", "done 1 OK", "finished"}));
    EXPECT_TRUE(tree.Exists("d2/f.tmp"));
}

} // namespace
