/*
 * Tests that runs moving files into the trash keep a history record, and that RestoreRun brings
 * the files back from that record. The RunRecord fixture runs once per TrashVolume (home and own).
 * It writes files whose content names their relative path, cleans folders with RunSelected while a
 * CRunRecord is alive, reads the run back with FindHistoryRun, and restores chosen indexes into
 * the run's files. RunRecordConflict stages conflicts, an outside restore and a killed restore on
 * the same fixture. RunRecordWorker drives unattended events and other kinds of run, then restores
 * through the id each one hands back.
 */
#include "automation/event_runner.h"
#include "engine/run_record.h"
#include "engine/clean_run.h"
#include "engine/preview_clean.h"
#include "search/file_clean_run.h"
#include "search/search_folder_tree.h"
#include "platform/safe_file.h"
#include "platform/trash_volume.h"

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <sys/wait.h>

// Runs that move files into the trash keep a record, and the record puts them back:
// never over anything, never twice, and a kill in the middle loses nothing.
namespace
{
// lstat does not follow a final link, so a link counts as present even when it names nothing.
bool Exists(const std::string& strPath)
{
    struct stat st;
    return ::lstat(strPath.c_str(), &st) == 0;
}

// Each test's history file lives in its own temporary folder, passed to every lookup and restore,
// so runs from different tests never meet.
class RunRecord : public testing::TestWithParam<TrashVolume>
{
protected:
    void SetUp() override
    {
        // A non-empty Skip() text means this volume cannot be set up here; it becomes the skip
        // reason.
        if (!m_tree.Skip().empty())
            GTEST_SKIP() << m_tree.Skip();
    }

    // Writes the files (relative path, content), each named by its content.
    void Write(const std::vector<std::string>& files)
    {
        for (const std::string& rel : files)
            ASSERT_TRUE(m_tree.Write(rel, "content of " + rel));
    }
    // Compares content, not just presence, so a file back at its path with other content fails,
    // and the message names which one.
    void ExpectBack(const std::vector<std::string>& files)
    {
        for (const std::string& rel : files)
            EXPECT_EQ(ReadText(m_tree.Path(rel)), "content of " + rel) << rel;
    }

    // Cleans the folders into the trash as the window does; the run's record.
    CHistoryRun Clean(const std::vector<std::string>& folders)
    {
        // Clean and recycle together make the run move the files into the trash; each item's index
        // is its position, 0, 1, and so on.
        CCleanRunParams params;
        params.m_bClean = true;
        params.m_bRecycle = true;
        for (const std::string& strFolder : folders) {
            CFolderData record;
            record.SetPath(m_tree.Path(strFolder));
            params.m_items.push_back({int(params.m_items.size()), record});
        }
        // The record is made before the run and saved after it; the id Save returns is what
        // FindHistoryRun looks up.
        CRunRecord record(kHistoryClean, "/lists/my list.kvl", m_strHistory);
        const CStopFlag stop{0};
        RunSelected(params, stop);
        CHistoryRun run;
        EXPECT_TRUE(FindHistoryRun(record.Save(), run, m_strHistory));
        return run;
    }
    // Looks the run up again by id, so m_restored shows the restores done since the run was first
    // read.
    CHistoryRun Reread(const CHistoryRun& run) const
    {
        CHistoryRun now;
        EXPECT_TRUE(FindHistoryRun(run.m_strId, now, m_strHistory));
        return now;
    }
    CRestoreReport Restore(const CHistoryRun& run, const std::vector<size_t>& files) const
    {
        // Always restores from a fresh copy, so files marked restored by an earlier call are
        // reported as restoreBefore rather than moved again.
        return RestoreRun(Reread(run), files, m_strHistory);
    }
    // The file of the run trashed from rel.
    const CTrashedFile& FileOf(const CHistoryRun& run, const std::string& rel) const
    {
        // Matches on the absolute path the record stores; on a miss it records a failure and
        // returns the first file so the caller can go on.
        for (const CTrashedFile& file : run.m_files)
            if (file.m_strPath == m_tree.Path(rel))
                return file;
        ADD_FAILURE() << "not in the run: " << rel;
        return run.m_files.front();
    }

    // Built from the test's parameter, so each test runs against both trash volumes.
    CTrashVolumeTree m_tree{GetParam()};
    QTemporaryDir m_historyDir;
    // Declared after m_historyDir, so the folder exists when its path is read here.
    std::string m_strHistory = m_historyDir.path().toStdString() + "/kv-history";
};

TEST_P(RunRecord, CleanRestoredWholeThenNothingTwice)
{
    const std::vector<std::string> files{"a/one.log", "a/two words.tmp", "b/three"};
    Write(files);
    const CHistoryRun run = Clean({"a", "b"});
    ASSERT_EQ(run.m_files.size(), 3u);
    EXPECT_EQ(run.m_strKind, kHistoryClean);
    EXPECT_EQ(run.m_strSource, "/lists/my list.kvl");
    for (const CTrashedFile& file : run.m_files) {
        EXPECT_EQ(file.m_strTrash, m_tree.Trash());
        EXPECT_TRUE(Exists(m_tree.Files() + file.m_strName));
        // The size recorded is that of the file's content. For "a/one.log" the content is "content
        // of a/one.log", 11 + 9 = 20 bytes; the substring drops the root and its slash.
        EXPECT_EQ(file.m_nSize, int64_t(("content of " + file.m_strPath.substr(m_tree.Root().size() + 1)).size()));
    }
    EXPECT_EQ(m_tree.Entries().size(), 3u);

    const CRestoreReport report = Restore(run, AllFiles(run));
    EXPECT_EQ(report.m_nRestored, 3);
    ExpectBack(files);
    // Restoring moves the .trashinfo away too, so no entry is left for any of the three files.
    EXPECT_TRUE(m_tree.Entries().empty()); // each .trashinfo went with its file
    EXPECT_TRUE(ReadText(m_tree.Files()).empty());

    // The second restore moves nothing: all three are already marked restored and come back as
    // restoreBefore.
    const CRestoreReport again = Restore(run, AllFiles(run));
    EXPECT_EQ(again.m_nRestored, 0);
    EXPECT_EQ(again.Count(restoreBefore), 3);
    ExpectBack(files);
}

// Restored in part (chosen files), then whole: each file comes back once.
TEST_P(RunRecord, PartlyRestoredThenWhole)
{
    const std::vector<std::string> files{"d/1.log", "d/2.log", "d/3.log", "d/4.log"};
    Write(files);
    const CHistoryRun run = Clean({"d"});
    ASSERT_EQ(run.m_files.size(), 4u);
    // FileOf returns a reference into run.m_files, so its distance from data() is the file's
    // index, whatever order the run recorded the files in.
    const size_t n1 = size_t(&FileOf(run, "d/1.log") - run.m_files.data());
    const size_t n3 = size_t(&FileOf(run, "d/3.log") - run.m_files.data());

    EXPECT_EQ(Restore(run, {n1, n3}).m_nRestored, 2);
    ExpectBack({"d/1.log", "d/3.log"});
    EXPECT_FALSE(Exists(m_tree.Path("d/2.log")));
    EXPECT_EQ(m_tree.Entries().size(), 2u);
    CHistoryRun now = Reread(run);
    EXPECT_TRUE(now.m_restored[n1] && now.m_restored[n3]);

    const CRestoreReport whole = Restore(run, AllFiles(run));
    // Of the four, the two restored earlier count as restoreBefore and the other two are restored
    // now.
    EXPECT_EQ(whole.m_nRestored, 2);
    EXPECT_EQ(whole.Count(restoreBefore), 2);
    ExpectBack(files);
    EXPECT_TRUE(m_tree.Entries().empty());
    now = Reread(run);
    // The restored marks are stored as 1 for each file that is back.
    EXPECT_EQ(std::count(now.m_restored.begin(), now.m_restored.end(), 1), 4);
}

// A run of many files in many folders, restored in an order of the caller's, with files
// restored before and files in the way among them (the restore shares the files out among
// threads): the report follows the order chosen, and the history marks exactly the files
// back.
TEST_P(RunRecord, ManyFilesReportedInTheOrderChosen)
{
    std::vector<std::string> files;
    std::vector<std::string> folders;
    for (int f = 0; f < 10; ++f) {
        folders.push_back("m" + std::to_string(f));
        for (int i = 0; i < 30; ++i)
            files.push_back(folders.back() + "/" + std::to_string(i) + ".log");
    }
    Write(files);
    const CHistoryRun run = Clean(folders);
    ASSERT_EQ(run.m_files.size(), files.size());
    std::vector<size_t> before;
    // Indexes 0, 3, …, 297: 100 of the 300 files are restored ahead of time.
    for (size_t n = 0; n < run.m_files.size(); n += 3)
        before.push_back(n);
    ASSERT_EQ(Restore(run, before).m_nRestored, int64_t(before.size()));
    std::map<size_t, RestoreOutcome> expected;
    for (size_t n = 0; n < run.m_files.size(); ++n) {
        expected[n] = n % 3 == 0 ? restoreBefore : restoreDone;
        // Among the rest, multiples of 7 get a new file at their path. Of the 43 multiples of 7
        // below 300, 15 are also multiples of 3, which leaves 28 files in the way.
        if (n % 3 != 0 && n % 7 == 0) {
            WriteText(run.m_files[n].m_strPath, "in the way");
            expected[n] = restoreExists;
        }
    }

    const std::vector<size_t> all = AllFiles(run);
    // Reverse order, so a report in index order or thread order would fail the check below.
    std::vector<size_t> chosen(all.rbegin(), all.rend());
    // Index 305 belongs to no file; the report must skip it, and it is erased again before
    // comparing so positions line up.
    chosen.insert(chosen.begin() + 100, run.m_files.size() + 5); // not a file of the run: left out
    const CRestoreReport report = Restore(run, chosen);
    chosen.erase(chosen.begin() + 100);
    ASSERT_EQ(report.m_outcomes.size(), chosen.size());
    for (size_t i = 0; i < chosen.size(); ++i) {
        EXPECT_EQ(report.m_outcomes[i].first, chosen[i]) << i;
        EXPECT_EQ(report.m_outcomes[i].second, expected[chosen[i]]) << chosen[i];
    }
    EXPECT_EQ(report.m_nRestored, report.Count(restoreDone));
    const CHistoryRun now = Reread(run);
    for (size_t n = 0; n < run.m_files.size(); ++n) {
        // Every file is marked except those in the way; files restored earlier keep their mark.
        EXPECT_EQ(now.m_restored[n] != 0, expected[n] != restoreExists) << n;
        if (expected[n] == restoreExists)
            EXPECT_EQ(ReadText(run.m_files[n].m_strPath), "in the way");
        else
            EXPECT_EQ(ReadText(run.m_files[n].m_strPath),
                      "content of " + run.m_files[n].m_strPath.substr(m_tree.Root().size() + 1));
    }
    // Only the 28 blocked files keep their trash entries.
    EXPECT_EQ(m_tree.Entries().size(), size_t(report.Count(restoreExists)));
}

// Nothing is ever overwritten: each conflict is reported with its reason and the file
// stays as it is, in the trash with its .trashinfo where it still was there.
struct CConflictCase
{
    const char* pszName;
    // Stages the conflict after the clean, given the tree and the trashed record of c/f.log.
    void (*pfnMake)(const CTrashVolumeTree& tree, const CTrashedFile& file);
    RestoreOutcome expected;
    RestoreOutcome other; // the run's other file, in the same folder
    // Whether the restore must leave a .trashinfo under the trashed name.
    bool bInfoStays;      // a .trashinfo of the name is still there
};

// A command that exits non-zero fails the test and shows the command.
void Shell(const std::string& cmd) { ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd; }

// For each case, the expected outcome for c/f.log and for its neighbour c/g.log. Removing the
// folder or the whole trash affects both files; the other cases affect f.log only.
const CConflictCase kConflicts[] = {
    {"FileNowAtOriginalPath", [](const CTrashVolumeTree& t, const CTrashedFile&) { WriteText(t.Path("c/f.log"), "new"); },
     restoreExists, restoreDone, true},
    {"FolderNowAtOriginalPath", [](const CTrashVolumeTree& t, const CTrashedFile&) { ::mkdir(t.Path("c/f.log").c_str(), 0755); },
     restoreExists, restoreDone, true},
    {"OriginalFolderGone", [](const CTrashVolumeTree& t, const CTrashedFile&) { Shell("rm -rf '" + t.Path("c") + "'"); },
     restoreFolderGone, restoreFolderGone, true},
    {"TrashEmptied",
     [](const CTrashVolumeTree& t, const CTrashedFile& f) {
         ::unlink((t.Files() + f.m_strName).c_str());
         ::unlink((t.Info() + f.m_strName + ".trashinfo").c_str());
     },
     restoreNotInTrash, restoreDone, false},
    {"TrashFolderGone", [](const CTrashVolumeTree& t, const CTrashedFile&) { Shell("rm -rf '" + t.Trash() + "'"); },
     restoreNotInTrash, restoreNotInTrash, false},
    {"RestoredByAnotherTool",
     [](const CTrashVolumeTree& t, const CTrashedFile& f) {
         ::rename((t.Files() + f.m_strName).c_str(), t.Path("c/f.log").c_str());
         ::unlink((t.Info() + f.m_strName + ".trashinfo").c_str());
         // Written after the move back, so the file at the path no longer matches what was
         // trashed.
         WriteText(t.Path("c/f.log"), "edited since");
     },
     restoreNotInTrash, restoreDone, false},
    {"OtherEntryUnderTheName",
     [](const CTrashVolumeTree& t, const CTrashedFile& f) {
         ::unlink((t.Files() + f.m_strName).c_str());
         // Same name in the trash, other content, while the .trashinfo stays: this entry is not
         // the file the run trashed.
         WriteText(t.Files() + f.m_strName, "another file trashed later");
     },
     restoreNotInTrash, restoreDone, true},
};

class RunRecordConflict : public RunRecord
{
};

TEST_P(RunRecordConflict, EachCaseLeftAsItIs)
{
    // All cases share one tree; the cleanup at the end of each case gives the next one a fresh c
    // folder and trash.
    for (const CConflictCase& c : kConflicts) {
        SCOPED_TRACE(c.pszName);
        Write({"c/f.log", "c/g.log"});
        const CHistoryRun run = Clean({"c"});
        ASSERT_EQ(run.m_files.size(), 2u);
        const CTrashedFile& file = FileOf(run, "c/f.log");
        const size_t nFile = size_t(&file - run.m_files.data());
        c.pfnMake(m_tree, file);
        // Captured after staging, so the checks below show the restore changed neither the
        // original path nor the trash copy.
        const std::string strBefore = ReadText(m_tree.Path("c/f.log"));
        const std::string strTrashed = ReadText(m_tree.Files() + file.m_strName);

        const CRestoreReport report = Restore(run, AllFiles(run));
        ASSERT_EQ(report.m_outcomes.size(), 2u);
        for (const auto& [n, outcome] : report.m_outcomes)
            EXPECT_EQ(outcome, n == nFile ? c.expected : c.other);
        EXPECT_EQ(ReadText(m_tree.Path("c/f.log")), strBefore);
        EXPECT_EQ(ReadText(m_tree.Files() + file.m_strName), strTrashed);
        EXPECT_EQ(Exists(m_tree.Info() + file.m_strName + ".trashinfo"), c.bInfoStays);
        // No conflict case may mark f.log restored.
        EXPECT_EQ(Reread(run).m_restored[nFile], 0);
        Shell("rm -rf '" + m_tree.Path("c") + "' '" + m_tree.Trash() + "'");
    }
}

// A folder on the way that became a link of another user is never followed back.
TEST_P(RunRecordConflict, ForeignLinkOnTheWayNotFollowed)
{
    Write({"l/f.log"});
    const CHistoryRun run = Clean({"l"});
    ASSERT_EQ(run.m_files.size(), 1u);
    QTemporaryDir elsewhere;
    // The clean trashed the only file but kept the folder, so it is empty and can be removed to
    // make room for the link.
    ASSERT_EQ(::rmdir(m_tree.Path("l").c_str()), 0);
    // Setting a link's owner to another user needs root, so elsewhere the test is skipped.
    if (!MakeForeignLink(elsewhere.path().toStdString(), m_tree.Path("l")))
        GTEST_SKIP() << "links cannot be given to another user here (not root)";
    const CRestoreReport report = Restore(run, AllFiles(run));
    // The restore must refuse, put nothing where the link points, and leave the trash entry in
    // place.
    EXPECT_EQ(report.m_outcomes.at(0).second, restoreFailed);
    EXPECT_FALSE(Exists(elsewhere.path().toStdString() + "/f.log"));
    EXPECT_EQ(m_tree.Entries().size(), 1u);
}

// The desktop's own tool restores one entry; the record then says so and touches nothing.
TEST_P(RunRecordConflict, EntryRestoredByTrashRestore)
{
    // trash-restore ships with trash-cli; without it the test is skipped.
    if (std::system("command -v trash-restore >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "trash-cli is not installed (scripts/install-deps.sh installs it)";
    Write({"t/x.log", "t/y.log"});
    const CHistoryRun run = Clean({"t"});
    ASSERT_EQ(run.m_files.size(), 2u);
    // Run inside t, trash-restore lists the entries for x.log and reads 0 from its input, which
    // picks the first one.
    Shell("cd '" + m_tree.Path("t") + "' && echo 0 | trash-restore '" + m_tree.Path("t/x.log") + "' >/dev/null");
    ASSERT_TRUE(Exists(m_tree.Path("t/x.log")));
    const CRestoreReport report = Restore(run, AllFiles(run));
    // y.log is restored; x.log is no longer in the trash and is reported as restoreNotInTrash.
    EXPECT_EQ(report.m_nRestored, 1);
    EXPECT_EQ(report.Count(restoreNotInTrash), 1);
    ExpectBack({"t/x.log", "t/y.log"});
    EXPECT_TRUE(m_tree.Entries().empty());
}

// A restore killed at any moment leaves each file in the trash with its .trashinfo or
// back in place; a second restore brings the rest.
TEST_P(RunRecordConflict, KillDuringRestoreLosesNothing)
{
    constexpr int kFiles = 300;
    for (const int nDelayUs : {0, 300, 1000, 3000, 10000}) {
        SCOPED_TRACE(nDelayUs);
        std::vector<std::string> files;
        for (int i = 0; i < kFiles; ++i)
            files.push_back("k/" + std::to_string(i) + ".log");
        Write(files);
        const CHistoryRun run = Clean({"k"});
        ASSERT_EQ(run.m_files.size(), size_t(kFiles));
        // The child restores the whole run and is killed by SIGKILL after the delay. The delays
        // range from 0 to 10 ms, so the kill lands at different points in the restore.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            RestoreRun(run, AllFiles(run), m_strHistory);
            ::_exit(0);
        }
        ::usleep(useconds_t(nDelayUs));
        ::kill(pid, SIGKILL);
        // The loop below must find each file in exactly one place, and a file still in the trash
        // must keep its .trashinfo.
        int status = 0;
        ::waitpid(pid, &status, 0);
        int nBack = 0;
        for (const CTrashedFile& file : run.m_files) {
            const bool bBack = Exists(file.m_strPath);
            const bool bInTrash = Exists(m_tree.Files() + file.m_strName);
            EXPECT_NE(bBack, bInTrash) << file.m_strPath;
            if (bInTrash)
                EXPECT_TRUE(Exists(m_tree.Info() + file.m_strName + ".trashinfo")) << file.m_strName;
            nBack += bBack;
        }
        // Logs how many files were back at the kill, so the test output shows where each delay
        // landed.
        RecordProperty("back_after_" + std::to_string(nDelayUs) + "us", nBack);
        const CRestoreReport rest = Restore(run, AllFiles(run));
        // Each file is accounted for exactly once: restored now, marked by the child, or moved
        // back by the child before its mark was written.
        EXPECT_EQ(rest.m_nRestored + rest.Count(restoreBefore) + rest.Count(restoreNotInTrash), kFiles);
        ExpectBack(files);
        Shell("rm -rf '" + m_tree.Path("k") + "' '" + m_tree.Trash() + "'");
    }
}

// Test names end in the volume's name, as TrashVolumeName gives it.
INSTANTIATE_TEST_SUITE_P(Volumes, RunRecord, testing::Values(TrashVolume::home, TrashVolume::own),
                         [](const auto& info) { return TrashVolumeName(info.param); });
INSTANTIATE_TEST_SUITE_P(Volumes, RunRecordConflict, testing::Values(TrashVolume::home, TrashVolume::own),
                         [](const auto& info) { return TrashVolumeName(info.param); });

// The unattended events keep their records in the data folder's history and name them in
// the log; the record brings the files back.
class RunRecordWorker : public RunRecord
{
protected:
    // Runs the event; the lines of its log.
    static std::vector<std::string> RunEvent(const CEventParams& params)
    {
        std::vector<std::string> lines;
        // Collects every log line's text, whatever its kind.
        CEventRunner runner([&lines](LogKind, const std::string& strText) { lines.push_back(strText); });
        EXPECT_EQ(runner.BeginEvent(params), CEventRunner::beginStarted);
        runner.WaitForEnd();
        return lines;
    }
    // The run the log names, "" for none.
    static std::string HistoryId(const std::vector<std::string>& lines)
    {
        // The id follows the 9 characters of "History:\t" and ends at the first space:
        // "History:\tX more" gives "X". With no space, the rest of the line is the id.
        for (const std::string& strLine : lines)
            if (strLine.rfind("History:\t", 0) == 0)
                return strLine.substr(9, strLine.find(' ') - 9);
        return {};
    }
    void RestoreFromDataFolder(const std::string& strId, const std::string& strKind, const std::string& strSource,
                               size_t nFiles)
    {
        CHistoryRun run;
        // No history path is passed, so the lookup and restore use the data folder's history,
        // where events keep their records.
        ASSERT_TRUE(FindHistoryRun(strId, run)) << strId;
        EXPECT_EQ(run.m_strKind, strKind);
        EXPECT_EQ(run.m_strSource, strSource);
        ASSERT_EQ(run.m_files.size(), nFiles);
        EXPECT_EQ(RestoreRun(run, AllFiles(run)).m_nRestored, int64_t(nFiles));
    }
};

TEST_P(RunRecordWorker, FolderEvent)
{
    const std::vector<std::string> files{"e/1.tmp", "e/2.bak", "f/3"};
    Write(files);
    CFolderList list;
    for (const char* pszFolder : {"e", "f"}) {
        CFolderData record;
        record.SetPath(m_tree.Path(pszFolder));
        list.Add(std::move(record));
    }
    int nError = 0;
    // The folder list is saved as a file, and the event reads it from there; the record names this
    // path as its source.
    const std::string strList = m_historyDir.path().toStdString() + "/nightly.kvl";
    CFileSpot spot;
    ASSERT_TRUE(spot.Resolve(strList, nError)) << nError;
    // The event's log must name a history record, and the first file must already be gone.
    ASSERT_EQ(list.StoreToFile(spot, false, nullptr, nullptr, nError), saveDone) << nError;
    CEventParams params;
    params.m_nMode = modeAutoFolder;
    params.m_strSource = strList;
    params.m_bUseRecycleBin = true;
    const std::string strId = HistoryId(RunEvent(params));
    EXPECT_FALSE(Exists(m_tree.Path("e/1.tmp")));
    RestoreFromDataFolder(strId, kHistoryFolderEvent, strList, 3);
    ExpectBack(files);
    EXPECT_TRUE(m_tree.Entries().empty());
}

TEST_P(RunRecordWorker, FileEvent)
{
    const std::vector<std::string> files{"g/1.tmp", "g/sub/2.tmp", "g/sub/deeper/3.tmp"};
    Write(files);
    Write({"g/kept.log"});
    CEventParams params;
    params.m_nMode = modeAutoFile;
    // The mask reaches files in sub and sub/deeper too, and leaves kept.log alone; the record's
    // source is the searched folder.
    params.m_strSource = "*.tmp";
    params.m_strDrives = m_tree.Path("g");
    params.m_bUseRecycleBin = true;
    const std::string strId = HistoryId(RunEvent(params));
    EXPECT_FALSE(Exists(m_tree.Path("g/sub/2.tmp")));
    RestoreFromDataFolder(strId, kHistoryFileEvent, m_tree.Path("g"), 3);
    ExpectBack(files);
    EXPECT_TRUE(m_tree.Entries().empty());
}

// A run that deletes for good keeps no record and names none.
TEST_P(RunRecordWorker, ForGoodKeepsNoRecord)
{
    Write({"h/1.tmp"});
    CEventParams params;
    params.m_nMode = modeAutoFile;
    params.m_strSource = "*.tmp";
    params.m_strDrives = m_tree.Path("h");
    params.m_bUseRecycleBin = false;
    // With the trash off, the log names no history record and the file is deleted.
    EXPECT_EQ(HistoryId(RunEvent(params)), "");
    EXPECT_FALSE(Exists(m_tree.Path("h/1.tmp")));
}

// Each run that may delete keeps its own record under the kind and source its parameters
// give and hands back the id (a clean also in its finished event, which the window reads
// before the worker has ended); without a kind it keeps none, though it trashed.
TEST_P(RunRecordWorker, EachRunKeepsItsOwnRecord)
{
    struct CEvents : CWorkerSink<CCleanRunEvent>
    {
        // Keeps the id from the finished event; it starts as "none", so a run that posts no
        // finished event fails the comparison.
        void Post(CCleanRunEvent event) override
        {
            if (const auto* pFinished = std::get_if<CRunFinished>(&event))
                m_strFinishedId = pFinished->m_totals.m_kept.m_strId;
        }
        std::string m_strFinishedId = "none";
    };
    const auto cleanParams = [this](const std::string& strFolder) {
        CCleanRunParams params;
        params.m_bClean = params.m_bRecycle = true;
        CFolderData record;
        record.SetPath(m_tree.Path(strFolder));
        params.m_items.push_back({0, record});
        return params;
    };
    using Run = std::function<CRunKept(const std::string& strFolder, const CRunHistory& history)>;
    // Four kinds of run that may delete, each run with the same history parameters and returning
    // the CRunKept it holds.
    const std::vector<std::pair<const char*, Run>> runs{
        {"clean",
         [&](const std::string& strFolder, const CRunHistory& history) {
             CCleanRunParams params = cleanParams(strFolder);
             params.m_history = history;
             CEvents events;
             const CRunKept kept = RunSelected(params, CStopFlag{0}, &events).m_kept;
             EXPECT_EQ(events.m_strFinishedId, kept.m_strId);
             return kept;
         }},
        {"preview clean",
         [&](const std::string& strFolder, const CRunHistory& history) {
             // An analyze pass fills the preview's list, and the preview clean then trashes from
             // that list.
             CCleanRunParams analyze = cleanParams(strFolder);
             analyze.m_bClean = false;
             CPreviewCleanParams params;
             RunSelected(analyze, CStopFlag{0}, nullptr, &params.m_list);
             params.m_bRecycle = true;
             params.m_history = history;
             CEvents events;
             const CRunKept kept = RunPreviewClean(params, CStopFlag{0}, &events).m_kept;
             EXPECT_EQ(events.m_strFinishedId, kept.m_strId);
             return kept;
         }},
        {"drive search",
         [&](const std::string& strFolder, const CRunHistory& history) {
             CFileSearchParams params;
             params.m_strMask = "*.tmp";
             params.m_bDelete = params.m_bRecycle = true;
             params.m_history = history;
             CSearchCounters counters;
             return SearchRoots({m_tree.Path(strFolder)}, params, CStopFlag{0}, counters, nullptr);
         }},
        {"chosen files",
         [&](const std::string& strFolder, const CRunHistory& history) {
             CStopFlag stop{0};
             return DeleteChosenFiles({{1, m_tree.Path(strFolder + "/1.tmp")}, {2, m_tree.Path(strFolder + "/2.tmp")}},
                                      true, stop, [](int) { return true; }, nullptr, CAgeGuard(), history);
         }},
    };
    // Each run gets its own folder, k0 to k3, so the runs never share files.
    int nCase = 0;
    for (const auto& [pszName, run] : runs) {
        SCOPED_TRACE(pszName);
        const std::string strFolder = "k" + std::to_string(nCase++);
        Write({strFolder + "/1.tmp", strFolder + "/2.tmp"});
        // The history gives a kind and a source; the record must carry both and list the two
        // files.
        const CRunKept kept = run(strFolder, {kHistoryFileClean, "source " + strFolder, {}});
        EXPECT_EQ(kept.m_nFiles, 2);
        RestoreFromDataFolder(kept.m_strId, kHistoryFileClean, "source " + strFolder, 2);
        ExpectBack({strFolder + "/1.tmp", strFolder + "/2.tmp"});

        // With an empty history the run still trashes the files restored a moment ago, but keeps
        // no record and returns no id and no file count.
        const CRunKept none = run(strFolder, {});
        EXPECT_FALSE(Exists(m_tree.Path(strFolder + "/1.tmp")));
        EXPECT_EQ(none.m_strId, "");
        EXPECT_EQ(none.m_nFiles, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Volumes, RunRecordWorker, testing::Values(TrashVolume::home, TrashVolume::own),
                         [](const auto& info) { return TrashVolumeName(info.param); });
} // namespace
