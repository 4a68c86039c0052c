#include "engine/preview_clean.h"
#include "platform/safe_file.h"
#include "support/temp_tree.h"
#include "support/test_helpers.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace
{
class Preview : public ::testing::Test
{
protected:
    // Three folders: one with options, one with a subfolder, one that does not exist.
    Preview()
    {
        m_tree.Add({"a/x.tmp", 100});
        m_tree.Add({"a/y.exe", 200});
        m_tree.Add({"a/noext", 300});
        m_tree.Add({"b/z.log", 400});
        m_tree.Add({"b/sub/deep.tmp", 500});
        CFolderData a;
        a.SetPath(m_tree.Path("a"));
        a.m_bExcludeProgram = 1;
        CFolderData b;
        b.SetPath(m_tree.Path("b"));
        CFolderData gone;
        gone.SetPath(m_tree.Path("gone"));
        m_params.m_items = {{0, a}, {1, gone}, {2, b}};
    }

    CPreviewList List()
    {
        CPreviewList list;
        RunSelected(m_params, m_stop, nullptr, &list);
        return list;
    }
    CPreviewFile& File(CPreviewList& list, const std::string& strName)
    {
        for (CPreviewFile& f : list.m_files)
            if (f.m_strName == strName)
                return f;
        ADD_FAILURE() << strName;
        return list.m_files.front();
    }

    CTempTree m_tree;
    CCleanRunParams m_params;
    CStopFlag m_stop{0};
};
} // namespace

// The preview lists exactly what Analyze counts, and every folder it visited.
TEST_F(Preview, TotalsEqualAnalyzeOfTheSameFolders)
{
    CPreviewList list;
    const CCleanTotals preview = RunSelected(m_params, m_stop, nullptr, &list);
    const CCleanTotals analyze = RunSelected(m_params, m_stop);
    EXPECT_EQ(preview.m_nFoundFiles, analyze.m_nFoundFiles);
    EXPECT_EQ(preview.m_nFoundBytes, analyze.m_nFoundBytes);
    EXPECT_EQ(preview.m_nMissing, 1);
    int64_t nBytes = 0;
    std::vector<std::string> names;
    for (const CPreviewFile& f : list.m_files) {
        nBytes += f.m_stat.m_nSize;
        names.push_back(std::to_string(f.m_nFolder) + ":" + f.m_strName);
        EXPECT_TRUE(f.m_bChecked);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(int64_t(list.m_files.size()), analyze.m_nFoundFiles);
    EXPECT_EQ(nBytes, analyze.m_nFoundBytes);
    EXPECT_EQ(names, (std::vector<std::string>{"0:noext", "0:x.tmp", "2:z.log"}));
    ASSERT_EQ(list.m_folders.size(), 3u);
    EXPECT_TRUE(list.m_folders[0].m_bListed);
    EXPECT_FALSE(list.m_folders[1].m_bListed);
    EXPECT_EQ(list.m_folders[1].m_nError, ENOENT);
    EXPECT_EQ(list.m_folders[2].m_nRow, 2);
    // A guard that keeps everything keeps it out of both alike.
    m_params.m_guard = CAgeGuard::StartingNow(1);
    list = {};
    EXPECT_EQ(RunSelected(m_params, m_stop, nullptr, &list).m_nKeptFiles, 3);
    EXPECT_TRUE(list.m_files.empty());
}

// Unchecked files stay; a file replaced or changed since the listing is left and counted
// as not removed; the folder's result says so; the stamps come as a clean's.
TEST_F(Preview, CleanCheckedTakesExactlyTheCheckedFilesStillAsListed)
{
    CPreviewList list = List();
    File(list, "noext").m_bChecked = false;
    // x.tmp is replaced by another file of the same name and size; z.log grows.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(m_tree.Path("a/x.tmp"))));
    m_tree.Add({"a/x.tmp", 100});
    m_tree.Add({"b/z.log", 401});
    m_tree.Add({"b/new.log", 5}); // not listed: never taken

    CPreviewCleanParams params{list, false, {}};
    std::vector<uint8_t> removed;
    CCleanTotals totals = RunPreviewClean(params, m_stop, nullptr, &removed);
    EXPECT_EQ(totals.m_nFoundFiles, 2);
    EXPECT_EQ(totals.m_nRemovedFiles, 0);
    EXPECT_EQ(totals.m_nFolders, 2);
    EXPECT_EQ(CleanResultTexts(totals).m_strNote, "Note: 2 file(s) not were removed.");
    EXPECT_TRUE(m_tree.Exists("a/x.tmp"));
    EXPECT_TRUE(m_tree.Exists("a/noext"));
    EXPECT_TRUE(m_tree.Exists("b/z.log"));
    EXPECT_TRUE(m_tree.Exists("b/new.log"));
    EXPECT_EQ(removed, std::vector<uint8_t>(3, 0));

    // Listed anew, the same files go, the unchecked one stays.
    list = List();
    File(list, "noext").m_bChecked = false;
    params.m_list = list;
    struct CLines : CWorkerSink<CCleanRunEvent>
    {
        void Post(CCleanRunEvent e) override
        {
            if (const auto* d = std::get_if<CFolderDone>(&e))
                m_lines.push_back(std::to_string(d->m_nRow) + " " + d->m_strResult +
                                  (d->m_dtClean.IsValid() ? " dated" : ""));
        }
        std::vector<std::string> m_lines;
    } sink;
    totals = RunPreviewClean(params, m_stop, &sink, &removed);
    EXPECT_EQ(totals.m_nRemovedFiles, 3);
    EXPECT_EQ(totals.m_nRemovedBytes, 100 + 401 + 5);
    EXPECT_FALSE(m_tree.Exists("a/x.tmp"));
    EXPECT_FALSE(m_tree.Exists("b/new.log"));
    EXPECT_TRUE(m_tree.Exists("a/noext"));
    EXPECT_TRUE(m_tree.Exists("a/y.exe"));
    EXPECT_TRUE(m_tree.Exists("b/sub/deep.tmp"));
    EXPECT_EQ(sink.m_lines, (std::vector<std::string>{"0 OK dated", "2 OK dated"}));
    EXPECT_EQ(std::count(removed.begin(), removed.end(), 1), 3);
}

// A file changed in one way only since it was listed is no longer the listed file: a
// same-size copy with the old times renamed over it (as cp -p leaves it), or the file
// itself grown with its time set back (as touch -r leaves it). Each is left and counted
// as not removed.
TEST_F(Preview, CleanCheckedLeavesAFileChangedInOneWayOnly)
{
    struct Case
    {
        const char* name;
        bool bSameInode; // else the same size
    };
    for (const Case c : {Case{"replaced by a same-size copy with its times", false},
                         Case{"grown with its time set back", true}}) {
        m_tree.Add({"a/x.tmp", 100});
        CPreviewList list = List();
        for (CPreviewFile& f : list.m_files)
            f.m_bChecked = f.m_strName == "x.tmp";
        const std::string strFile = m_tree.Path("a/x.tmp");
        struct stat was;
        ASSERT_EQ(::stat(strFile.c_str(), &was), 0);
        if (c.bSameInode) {
            std::ofstream(strFile, std::ios::app) << 'x';
        } else {
            // Made beside it first, so it cannot get the listed file's inode number back.
            ASSERT_TRUE(WriteText(strFile + ".new", std::string(size_t(was.st_size), 'n')));
            ASSERT_EQ(::rename((strFile + ".new").c_str(), strFile.c_str()), 0);
        }
        const struct timespec times[2] = {was.st_atim, was.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, strFile.c_str(), times, 0), 0);
        struct stat now;
        ASSERT_EQ(::stat(strFile.c_str(), &now), 0);
        ASSERT_EQ(now.st_mtim.tv_sec, was.st_mtim.tv_sec);
        ASSERT_EQ(now.st_mtim.tv_nsec, was.st_mtim.tv_nsec);
        ASSERT_EQ(now.st_ino == was.st_ino, c.bSameInode) << c.name;
        ASSERT_EQ(now.st_size == was.st_size, !c.bSameInode) << c.name;

        std::vector<uint8_t> removed;
        const CCleanTotals totals = RunPreviewClean({list, false, {}}, m_stop, nullptr, &removed);
        EXPECT_EQ(totals.m_nFoundFiles, 1) << c.name;
        EXPECT_EQ(totals.m_nRemovedFiles, 0) << c.name;
        EXPECT_EQ(CleanResultTexts(totals).m_strNote, "Note: 1 file(s) not were removed.") << c.name;
        EXPECT_EQ(std::count(removed.begin(), removed.end(), 1), 0) << c.name;
        EXPECT_TRUE(m_tree.Exists("a/x.tmp")) << c.name;
    }
}

// The age guard holds at the moment of the deletion too.
TEST_F(Preview, CleanCheckedLeavesWhatTheGuardKeepsNow)
{
    CPreviewCleanParams params{List(), false, CAgeGuard::StartingNow(1)};
    const CCleanTotals totals = RunPreviewClean(params, m_stop);
    EXPECT_EQ(totals.m_nKeptFiles, 3);
    EXPECT_EQ(totals.m_nFoundFiles, 0);
    EXPECT_TRUE(m_tree.Exists("a/x.tmp"));
}

// What "Export..." writes reads back as the listed files, with their sizes and checks.
TEST_F(Preview, ExportReadsBack)
{
    CPreviewList list = List();
    File(list, "x.tmp").m_bChecked = false;
    // A name with a quote and a comma keeps its place in its CSV field.
    list.m_files.push_back({2, "odd \"name\", here", {}, true, true});
    std::vector<uint32_t> shown;
    for (uint32_t n = 0; n < list.m_files.size(); ++n)
        shown.push_back(n);
    for (const ExportFormat nFormat : {exportCsv, exportPaths}) {
        const std::string strFile = m_tree.Path(nFormat == exportCsv ? "out.csv" : "out.txt");
        int nError = 0;
        ASSERT_EQ(SaveFileWhole(strFile, PreviewExportText(list, shown, nFormat), false, nError), saveDone);
        std::ifstream in(strFile);
        std::vector<std::string> lines;
        for (std::string strLine; std::getline(in, strLine);)
            lines.push_back(strLine);
        if (nFormat == exportPaths) {
            ASSERT_EQ(lines.size(), list.m_files.size());
            for (size_t n = 0; n < lines.size(); ++n)
                EXPECT_EQ(lines[n], list.Path(list.m_files[n]));
            continue;
        }
        ASSERT_EQ(lines.size(), list.m_files.size() + 1);
        EXPECT_EQ(lines[0], "path,size,modified,checked");
        for (size_t n = 0; n < list.m_files.size(); ++n) {
            const CPreviewFile& f = list.m_files[n];
            // The path in quotes, its quotes doubled; then the size, the date and the check.
            std::string strPath = list.Path(f);
            std::string strQuoted = "\"";
            for (char c : strPath)
                strQuoted += c == '"' ? std::string("\"\"") : std::string(1, c);
            strQuoted += "\",";
            ASSERT_EQ(lines[n + 1].rfind(strQuoted, 0), 0u) << lines[n + 1];
            std::istringstream rest(lines[n + 1].substr(strQuoted.size()));
            std::string strSize, strDate, strChecked;
            std::getline(rest, strSize, ',');
            std::getline(rest, strDate, ',');
            std::getline(rest, strChecked);
            EXPECT_EQ(strSize, std::to_string(f.m_stat.m_nSize));
            EXPECT_EQ(strDate.size(), 19u); // YYYY-MM-DD HH:MM:SS
            EXPECT_EQ(strChecked, f.m_bChecked ? "yes" : "no");
        }
    }
}
