#include "search/search_folder_tree.h"

#include "platform/name_order.h"
#include "platform/program_folder.h"
#include "support/test_helpers.h"
#include "platform/trash_volume.h"
#include "support/special_files.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fcntl.h>
#include <functional>
#include <future>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <tuple>
#include <utility>
#include <unistd.h>

namespace
{
// Writes down every report as one line, so a test compares the whole story at once.
class CRecordingSink : public CWorkerSink<CSearchEvent>
{
public:
    explicit CRecordingSink(std::string strRoot) : m_strRoot(std::move(strRoot)) {}

    void Post(CSearchEvent event) override
    {
        std::visit([this](const auto& e) { On(e); }, event);
    }

    std::string Text() const
    {
        std::string s;
        for (const auto& e : m_events)
            s += e + "\n";
        return s;
    }

    std::vector<std::string> m_events;
    std::function<void(const std::string&)> m_onEnter;

private:
    void On(const CSearchEntering& entering)
    {
        const std::string& strPath = entering.m_strPath;
        m_events.push_back("enter " + Rel(strPath));
        if (m_onEnter)
            m_onEnter(strPath);
    }
    void On(const CSearchListingFailed& failed)
    {
        m_events.push_back("failed " + Rel(failed.m_strFolder) + " " + std::to_string(failed.m_nError));
    }
    void On(const CSearchDeleting& deleting) { m_events.push_back("delete " + Rel(deleting.m_strPath)); }
    void On(const CFoundFile& file)
    {
        m_events.push_back("found " + Rel(std::string(file.m_strPath)) + " " + std::to_string(file.m_nSize) +
                           (file.m_bReachable ? "" : " unreachable"));
        EXPECT_EQ(std::string(file.Folder()) + "/" + std::string(file.Name()), std::string(file.m_strPath));
    }

    std::string Rel(const std::string& strPath) const
    {
        return strPath.compare(0, m_strRoot.size(), m_strRoot) == 0 ? strPath.substr(m_strRoot.size())
                                                                   : strPath;
    }

    std::string m_strRoot;
};

struct SearchResult
{
    std::string strEvents;
    CSearchCounters counters;
};

// A sink that takes its time over every folder entered, so the readers get well ahead of
// the walk and hand it the folders they read.
void SlowDown(CRecordingSink& sink)
{
    sink.m_onEnter = [](const std::string&) { std::this_thread::sleep_for(std::chrono::milliseconds(10)); };
}

// bSlowReadAhead: the readers start with the search, ahead of a slow sink.
SearchResult Search(const std::string& strRoot, const char* pszMask, bool bDelete = false,
                    bool bNoMatchCase = true, bool bRecycle = false, bool bSlowReadAhead = false)
{
    CRecordingSink sink(strRoot.substr(0, strRoot.find_last_not_of('/') + 1));
    if (bSlowReadAhead)
        SlowDown(sink);
    std::atomic<int> nStop{0};
    SearchResult r;
    SearchFolderTree(strRoot, {pszMask, bNoMatchCase, bDelete, bRecycle, bSlowReadAhead}, nStop, r.counters, &sink);
    r.strEvents = sink.Text();
    return r;
}

std::string Counts(const CSearchCounters& c)
{
    return std::to_string(c.m_nFoundFiles) + " " + std::to_string(c.m_nFoundBytes) + " " +
           std::to_string(c.m_nDeletedFiles) + " " + std::to_string(c.m_nDeletedBytes);
}

class SearchFolderTreeRootTest : public ::testing::TestWithParam<const char*>
{
};

// Files deep in the tree come before the files of the folders above them; the root may
// be given with or without its closing "/".
TEST_P(SearchFolderTreeRootTest, SubfoldersFirstThenTheFolderOwnFiles)
{
    CTempTree tree{{{"A/a.tmp", 10}, {"A/B/b.tmp", 20}, {"A/B/keep.txt", 1}, {"c.tmp", 30}}};
    const SearchResult r = Search(tree.Root() + GetParam(), "*.tmp");
    EXPECT_EQ(r.strEvents, "enter /A\n"
                           "enter /A/B\n"
                           "found /A/B/b.tmp 20\n"
                           "found /A/a.tmp 10\n"
                           "found /c.tmp 30\n");
    EXPECT_EQ(Counts(r.counters), "3 60 0 0");
}

INSTANTIATE_TEST_SUITE_P(Roots, SearchFolderTreeRootTest, ::testing::Values("", "/"));

TEST(SearchFolderTree, EntriesComeInNameOrder)
{
    CTempTree tree{{{"b/"}, {"A/"}, {"\xC3\xA9/x.tmp", 1}, {"C/"}, {"y.tmp"}, {"X.tmp"}, {"a.tmp"}}};
    const SearchResult r = Search(tree.Root(), "*.TMP");
    EXPECT_EQ(r.strEvents, "enter /A\nenter /b\nenter /C\nenter /\xC3\xA9\n"
                           "found /\xC3\xA9/x.tmp 1\nfound /a.tmp 0\nfound /X.tmp 0\nfound /y.tmp 0\n");
}

struct MaskCase
{
    const char* pszMask;
    bool bNoMatchCase;
    const char* pszFound; // names found in the tree's one folder, in order
};

void PrintTo(const MaskCase& c, std::ostream* os)
{
    *os << c.pszMask << (c.bNoMatchCase ? " any case" : " match case");
}

class SearchFolderTreeMaskTest : public ::testing::TestWithParam<MaskCase>
{
};

TEST_P(SearchFolderTreeMaskTest, MatchesByMaskAndWithMatchCaseByLiterals)
{
    CTempTree tree{{{"abc.txt"}, {"ABC.TXT"}, {"AbaB.txt"}, {"README"}, {"x.tmp"}, {"X.TMP"},
                    {"\xC3\xA9t\xC3\xA9.txt"}, {"sub.tmp/"}}};
    const SearchResult r = Search(tree.Root(), GetParam().pszMask, false, GetParam().bNoMatchCase);
    std::string strFound;
    for (const char* p = r.strEvents.c_str(); (p = std::strstr(p, "found /")) != nullptr;) {
        p += 7;
        const char* pEnd = std::strchr(p, ' ');
        strFound += std::string(p, pEnd) + ",";
    }
    EXPECT_EQ(strFound, GetParam().pszFound);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, SearchFolderTreeMaskTest,
    ::testing::Values(MaskCase{"*.tmp", true, "X.TMP,x.tmp,"},   // folders never match
                      MaskCase{"*.tmp", false, "x.tmp,"},
                      MaskCase{"ABC*.TXT", false, "ABC.TXT,"},
                      MaskCase{"ab*.txt", false, "AbaB.txt,abc.txt,"},
                      MaskCase{"*.", true, "README,"},
                      MaskCase{"\xC3\x89*.TXT", true, "\xC3\xA9t\xC3\xA9.txt,"}));

TEST(SearchFolderTree, LinksAreNeverFollowedAndATakenLinkGoesItself)
{
    CTempTree outside{{{"x.tmp", 5}, {"inner/y.tmp", 6}, {"target.txt", 7}}};
    CTempTree tree{{{"in/"}}};
    ASSERT_EQ(::symlink(outside.Root().c_str(), tree.Path("in/dirlink").c_str()), 0);
    ASSERT_EQ(::symlink(outside.Path("target.txt").c_str(), tree.Path("l.tmp").c_str()), 0);
    const SearchResult r = Search(tree.Root(), "*.tmp", true);
    EXPECT_EQ(r.strEvents, "enter /in\ndelete /l.tmp\n");
    EXPECT_EQ(r.counters.m_nDeletedFiles, 1);
    EXPECT_FALSE(tree.Exists("l.tmp"));
    EXPECT_TRUE(outside.Exists("target.txt"));
    EXPECT_TRUE(outside.Exists("x.tmp"));
    EXPECT_TRUE(outside.Exists("inner/y.tmp"));
}

TEST(SearchFolderTree, FolderThatCannotBeListedIsReportedOnceAndTheSearchGoesOn)
{
    CTempTree tree{{{"locked/a.tmp", 1}, {"locked/deeper/b.tmp"}, {"open/c.tmp", 3}}};
    const std::string strEvents = RunUnprivileged(tree.Root(), [&] {
        ::chmod(tree.Path("locked").c_str(), 0);
        return Search(tree.Root(), "*.tmp").strEvents;
    });
    if (strEvents == kNoUnprivilegedRun)
        GTEST_SKIP() << "root's rights cannot be dropped here, and root may read and delete anything";
    EXPECT_EQ(strEvents, "enter /locked\n"
                         "failed /locked " + std::to_string(EACCES) + "\n"
                         "enter /open\n"
                         "found /open/c.tmp 3\n");
}

TEST(SearchFolderTree, RootThatCannotBeListedIsReported)
{
    CTempTree tree;
    CRecordingSink sink(tree.Root());
    std::atomic<int> nStop{0};
    CSearchCounters counters;
    SearchFolderTree(tree.Path("missing"), {"*.tmp", true, false, false}, nStop, counters, &sink);
    EXPECT_EQ(sink.Text(), "failed /missing " + std::to_string(ENOENT) + "\n");
}

TEST(SearchFolderTree, FileThatCannotBeDeletedIsCountedAsFoundOnly)
{
    CTempTree tree{{{"ro/a.tmp", 4}, {"b.tmp", 5}}};
    const CUndeletable guard(tree.Path("ro/a.tmp"));
    if (!guard.IsDone())
        GTEST_SKIP() << "this file system lets root delete any file (no immutable flag)";
    const SearchResult r = Search(tree.Root(), "*.tmp", true);
    EXPECT_EQ(r.strEvents + Counts(r.counters), "enter /ro\ndelete /ro/a.tmp\ndelete /b.tmp\n2 9 1 5");
    EXPECT_TRUE(tree.Exists("ro/a.tmp"));
    EXPECT_FALSE(tree.Exists("b.tmp"));
}

TEST(SearchFolderTree, StopFromTheSinkEndsBeforeTheNextEntry)
{
    CTempTree tree{{{"A/a.tmp"}, {"A/b.tmp"}, {"B/c.tmp"}, {"d.tmp"}}};
    CRecordingSink sink(tree.Root());
    std::atomic<int> nStop{0};
    sink.m_onEnter = [&](const std::string&) { nStop = 1; };
    CSearchCounters counters;
    SearchFolderTree(tree.Root(), {"*.tmp", true, true, false}, nStop, counters, &sink);
    EXPECT_EQ(sink.Text(), "enter /A\n");
    EXPECT_EQ(Counts(counters), "0 0 0 0");
    EXPECT_TRUE(tree.Exists("A/a.tmp"));
    EXPECT_TRUE(tree.Exists("d.tmp"));
}

TEST(SearchFolderTree, WorksWithoutASink)
{
    CTempTree tree{{{"A/a.tmp", 2}, {"b.tmp", 3}}};
    std::atomic<int> nStop{0};
    CSearchCounters counters;
    SearchFolderTree(tree.Root(), {"*.tmp", true, true, false}, nStop, counters, nullptr);
    EXPECT_EQ(Counts(counters), "2 5 2 5");
    EXPECT_FALSE(tree.Exists("A/a.tmp"));
}

// Read ahead or not: the readers leave the skipped folders to the walk, which skips them.
class SearchFolderTreeProgramTest : public ::testing::TestWithParam<bool>
{
};

TEST_P(SearchFolderTreeProgramTest, ProgramFolderIsNeitherReportedNorEntered)
{
    // The test program's folder lies in its build tree: search that tree for the program.
    const std::string strProgram = GetProgramFolder();
    const std::string strFolder = strProgram.substr(0, strProgram.size() - 1);
    const std::string strParent = strFolder.substr(0, strFolder.rfind('/'));
    const std::string strExe = std::filesystem::read_symlink("/proc/self/exe").filename().string();
    CRecordingSink sink("");
    if (GetParam())
        SlowDown(sink);
    std::atomic<int> nStop{0};
    CSearchCounters counters;
    SearchFolderTree(strParent, {strExe, true, false, false, GetParam()}, nStop, counters, &sink);
    const std::string strEvents = sink.Text();
    EXPECT_EQ(strEvents.find("enter " + strFolder), std::string::npos);
    EXPECT_EQ(strEvents.find("found " + strFolder + "/"), std::string::npos);
    EXPECT_NE(strEvents.find("enter " + strParent + "/"), std::string::npos); // the tree was walked
}
INSTANTIATE_TEST_SUITE_P(ReadAheadOrNot, SearchFolderTreeProgramTest, ::testing::Values(false, true));

// Given as the root itself (as a drive entry may be), the Program and data folders are
// not searched either.
class SearchFolderTreeProgramRootTest : public ::testing::TestWithParam<int>
{
};

TEST_P(SearchFolderTreeProgramRootTest, ProgramOrDataFolderAsTheRootIsNotSearched)
{
    const std::string strFolder = GetParam() == 0 ? GetProgramFolder() : GetDataFolder();
    for (const std::string& strRoot : {strFolder, strFolder.substr(0, strFolder.size() - 1)}) {
        CRecordingSink sink("");
        std::atomic<int> nStop{0};
        CSearchCounters counters;
        SearchFolderTree(strRoot, {"*", true, false, false}, nStop, counters, &sink);
        EXPECT_EQ(sink.Text(), "") << strRoot;
        EXPECT_EQ(counters.m_nFoundFiles, 0) << strRoot;
    }
}
INSTANTIATE_TEST_SUITE_P(ProgramAndData, SearchFolderTreeProgramRootTest, ::testing::Values(0, 1));

// The program's folders are known by what they are, not by how the root spells them: every
// spelling, a link, and a root inside one search nothing.
TEST(SearchFolderTree, ProgramFolderInAnySpellingOrHoldingTheRootIsNotSearched)
{
    const std::string strFolder = GetProgramFolder().substr(0, GetProgramFolder().size() - 1);
    const size_t nSlash = strFolder.rfind('/');
    const std::string strParent = strFolder.substr(0, nSlash), strName = strFolder.substr(nSlash + 1);
    CTempTree tree;
    ASSERT_EQ(::symlink(strFolder.c_str(), tree.Path("link").c_str()), 0);
    const std::string roots[] = {
        strParent + "//" + strName,
        strFolder + "/.",
        strFolder + "/../" + strName,
        tree.Path("link"),
        strFolder + "/CMakeFiles",
    };
    for (const std::string& strRoot : roots) {
        const SearchResult r = Search(strRoot, "*");
        EXPECT_EQ(r.strEvents, "") << strRoot;
        EXPECT_EQ(r.counters.m_nFoundFiles, 0) << strRoot;
    }
}

// The trash folders (the home trash; .Trash and .Trash-<uid> at the top of a file system)
// are never entered: what the trash holds is neither found nor taken, and a root inside
// one searches nothing. Also where the readers read ahead of a slow walk.
class SearchFolderTreeTrashTest : public ::testing::TestWithParam<std::tuple<TrashVolume, bool>>
{
};

TEST_P(SearchFolderTreeTrashTest, TrashFoldersAreNeverEntered)
{
    const auto [trashVolume, bReadAhead] = GetParam();
    CTrashVolumeTree volume(trashVolume);
    if (!volume.Skip().empty())
        GTEST_SKIP() << volume.Skip();
    const std::string strTrash = volume.Trash();
    const std::string strRoot = strTrash.substr(0, strTrash.rfind('/'));
    // "-first" comes before the trash folders: the walk is slow there.
    for (const std::string& strFolder :
         {strTrash + "/files/", strTrash + "/info/", strRoot + "/.Trash/", strRoot + "/-first/"})
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(strFolder)));
    ASSERT_TRUE(WriteText(strTrash + "/files/old.tmp", "trashed"));
    ASSERT_TRUE(WriteText(strTrash + "/info/old.tmp.trashinfo", "[Trash Info]\nPath=/x/old.tmp\n"));
    ASSERT_TRUE(WriteText(strRoot + "/.Trash/other.tmp", "trashed"));
    ASSERT_TRUE(WriteText(strRoot + "/new.tmp", "new"));
    const bool bOwnVolume = trashVolume == TrashVolume::own;
    // A search that only reports knows the trash from its parent's listing.
    const SearchResult listed = Search(strRoot, "*.tmp", false, true, false, bReadAhead);
    EXPECT_EQ(listed.strEvents.find("/files"), std::string::npos) << listed.strEvents;
    EXPECT_NE(listed.strEvents.find("found /new.tmp 3"), std::string::npos) << listed.strEvents;
    const SearchResult r = Search(strRoot, "*.tmp", true, true, false, bReadAhead);
    EXPECT_EQ(Counts(r.counters), bOwnVolume ? "1 3 1 3" : "2 10 2 10") << r.strEvents;
    EXPECT_TRUE(ReadText(strTrash + "/files/old.tmp") == "trashed");
    EXPECT_EQ(ReadText(strRoot + "/.Trash/other.tmp"), bOwnVolume ? "trashed" : "");
    for (const std::string& strInside : {strTrash, strTrash + "/files"}) {
        const SearchResult inside = Search(strInside, "*");
        EXPECT_EQ(inside.strEvents, "") << strInside;
        EXPECT_EQ(inside.counters.m_nFoundFiles, 0) << strInside;
    }
}
INSTANTIATE_TEST_SUITE_P(Volumes, SearchFolderTreeTrashTest,
                         ::testing::Combine(::testing::Values(TrashVolume::home, TrashVolume::own), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<TrashVolume, bool>>& i) {
                             return std::string(TrashVolumeName(std::get<0>(i.param))) +
                                    (std::get<1>(i.param) ? "ReadAhead" : "");
                         });

// A folder is known by its device and inode together: the roots of two fresh tmpfs are
// both inode 1. A home trash that is the root of one hides nothing of the other.
TEST(SearchFolderTree, HomeTrashOnAnotherFileSystemWithTheSameInodeHidesNothing)
{
    CTempTrashHome home;
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(home.DataHome())));
    const CSmallTmpfs trash(home.DataHome() + "/Trash", 1024);
    const std::string strOther = dir.path().toStdString() + "/other";
    const CSmallTmpfs other(strOther, 1024);
    if (!trash.IsMounted() || !other.IsMounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    struct stat stTrash, stOther;
    ASSERT_EQ(::stat((home.DataHome() + "/Trash").c_str(), &stTrash), 0);
    ASSERT_EQ(::stat(strOther.c_str(), &stOther), 0);
    ASSERT_EQ(stTrash.st_ino, stOther.st_ino);
    ASSERT_NE(stTrash.st_dev, stOther.st_dev);
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(strOther + "/sub")));
    ASSERT_TRUE(WriteText(strOther + "/a.tmp", "a"));
    ASSERT_TRUE(WriteText(strOther + "/sub/b.tmp", "bb"));
    const SearchResult r = Search(strOther, "*.tmp");
    EXPECT_EQ(r.strEvents, "enter /sub\nfound /sub/b.tmp 2\nfound /a.tmp 1\n");
    EXPECT_EQ(Counts(r.counters), "2 3 0 0");
}

TEST(SearchFolderTree, RecycleMovesFoundFilesIntoTheTrash)
{
    CTempTrashHome home;
    CTempTree tree{{{"A/old.tmp", 8}}};
    const SearchResult r = Search(tree.Root(), "*.tmp", true, true, true);
    EXPECT_EQ(Counts(r.counters), "1 8 1 8");
    EXPECT_FALSE(tree.Exists("A/old.tmp"));
    EXPECT_EQ(QFile(QString::fromStdString(home.TrashFiles() + "old.tmp")).size(), 8);
    QFile info(QString::fromStdString(home.TrashInfo() + "old.tmp.trashinfo"));
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    EXPECT_TRUE(info.readAll().contains(("Path=" + tree.Path("A/old.tmp") + "\n").c_str()));
}

// A chain of folders far longer than any path the system takes in one piece.
class DeepTree
{
public:
    static constexpr int kDepth = 5000;

    DeepTree()
    {
        int fd = ::open(Root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        WriteFile(fd, "top.tmp");
        for (int i = 0; i < kDepth; ++i) {
            ::mkdirat(fd, "d", 0700);
            const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(fd);
            fd = next;
        }
        WriteFile(fd, "bottom.tmp");
        ::close(fd);
    }
    ~DeepTree()
    {
        // Too long a path for QTemporaryDir (and slow for rm): go down, then back up
        // through "..", removing each folder once it is empty.
        int fd = ::open(Root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int i = 0; i < kDepth && fd >= 0; ++i) {
            const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (next < 0)
                break;
            ::close(fd);
            fd = next;
        }
        ::unlinkat(fd, "bottom.tmp", 0);
        for (int i = 0; i < kDepth && fd >= 0; ++i) {
            const int parent = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(fd);
            fd = parent;
            ::unlinkat(fd, "d", AT_REMOVEDIR);
        }
        ::close(fd);
    }
    std::string Root() const { return m_tree.path().toStdString(); }
    bool Exists(const char* pszTop) const { return ::access((Root() + "/" + pszTop).c_str(), F_OK) == 0; }

private:
    static void WriteFile(int fd, const char* pszName)
    {
        const int f = ::openat(fd, pszName, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (f >= 0) {
            if (::write(f, "x", 1) != 1) {
            }
            ::close(f);
        }
    }

    // Memory is far quicker than a disk at making and removing 5,000 folders.
    static QString Template()
    {
        return ::access("/dev/shm", W_OK) == 0 ? QStringLiteral("/dev/shm/kv-deep-XXXXXX")
                                               : QDir::tempPath() + QStringLiteral("/kv-deep-XXXXXX");
    }

    QTemporaryDir m_tree{Template()};
};

TEST(SearchFolderTree, TreeFiveThousandLevelsDeep)
{
    DeepTree tree;
    std::atomic<int> nStop{0};
    CSearchCounters counters;
    std::string strFirst;
    size_t nEntered = 0;
    class : public CWorkerSink<CSearchEvent>
    {
    public:
        void Post(CSearchEvent event) override
        {
            if (std::holds_alternative<CSearchEntering>(event))
                ++*m_pEntered;
            else if (std::holds_alternative<CSearchListingFailed>(event))
                ADD_FAILURE();
            else if (const auto* pFile = std::get_if<CFoundFile>(&event); pFile && m_pFirst->empty())
                *m_pFirst = pFile->m_strPath;
        }
        size_t* m_pEntered;
        std::string* m_pFirst;
    } sink;
    sink.m_pEntered = &nEntered;
    sink.m_pFirst = &strFirst;
    SearchFolderTree(tree.Root(), {"*.tmp", true, false, false}, nStop, counters, &sink);
    EXPECT_EQ(nEntered, size_t(DeepTree::kDepth));
    EXPECT_EQ(counters.m_nFoundFiles, 2);
    EXPECT_EQ(strFirst.size(), tree.Root().size() + 2 * DeepTree::kDepth + 11); // ".../d/d/bottom.tmp"
}

void DeleteWithFewDescriptors(const std::string& strRoot)
{
    const struct rlimit rl = {64, 64};
    ::setrlimit(RLIMIT_NOFILE, &rl);
    std::atomic<int> nStop{0};
    CSearchCounters counters;
    SearchFolderTree(strRoot, {"*.tmp", true, true, false}, nStop, counters, nullptr);
    std::_Exit(counters.m_nFoundFiles == 2 && counters.m_nDeletedFiles == 2 ? 0 : 1);
}

// With few descriptors the walk closes the folders in the middle and reopens them on its
// way back; it deletes there relative to the reopened folders.
TEST(SearchFolderTreeDeathTest, TreeFiveThousandLevelsDeepWithFewDescriptors)
{
    DeepTree tree;
    EXPECT_EXIT(DeleteWithFewDescriptors(tree.Root()), ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(tree.Exists("top.tmp"));
}

TEST(SearchFolderTreeWorker, StopFromAnotherThread)
{
    CTempTree tree{{{"A/a.tmp"}, {"B/b.tmp"}, {"c.tmp"}}};
    std::atomic<int> nStop{0};
    std::promise<void> entered;
    std::promise<void> stopped;
    CRecordingSink sink(tree.Root());
    sink.m_onEnter = [&](const std::string&) {
        entered.set_value();
        stopped.get_future().wait();
    };
    CSearchCounters counters;
    std::thread worker(
        [&] { SearchFolderTree(tree.Root(), {"*.tmp", true, false, false}, nStop, counters, &sink); });
    entered.get_future().wait();
    nStop = 1;
    stopped.set_value();
    worker.join();
    EXPECT_EQ(sink.Text(), "enter /A\n");
    EXPECT_EQ(counters.m_nFoundFiles, 0);
}
} // namespace

namespace
{
TEST(SearchFolderTree, SpecialFilesAreNeverFoundNorDeleted)
{
    CTempTree tree{{{"sub/a.tmp", 2}}};
    ASSERT_TRUE(MakeSpecialFile(tree.Path("sub/fifo.tmp"), SpecialFile::fifo));
    ASSERT_TRUE(MakeSpecialFile(tree.Path("sock.tmp"), SpecialFile::socket));
    const SearchResult r = Search(tree.Root(), "*.tmp", true);
    EXPECT_EQ(r.strEvents, "enter /sub\ndelete /sub/a.tmp\n");
    EXPECT_TRUE(tree.Exists("sub/fifo.tmp"));
    EXPECT_TRUE(tree.Exists("sock.tmp"));
}

TEST(SearchFolderTree, RootThroughALinkOfAnotherUserIsNotSearched)
{
    CTempTree victim{{{"x.tmp", 1}}};
    CTempTree tree;
    if (!MakeForeignLink(victim.Root(), tree.Path("drive")))
        GTEST_SKIP() << "links cannot be given to another user here (not root)";
    CRecordingSink sink(tree.Root());
    std::atomic<int> nStop{0};
    CSearchCounters counters;
    SearchFolderTree(tree.Path("drive"), {"*.tmp", true, true, false}, nStop, counters, &sink);
    EXPECT_EQ(sink.Text(), "failed /drive " + std::to_string(EPERM) + "\n");
    EXPECT_TRUE(victim.Exists("x.tmp"));
}

// Listed but out of reach (no search right): found, never deleted, never taken for gone;
// a listing search says it could not be reached.
TEST(SearchFolderTree, FilesThatCannotBeReachedAreFoundOnly)
{
    CTempTree tree{{{"dir/a.tmp", 4}}};
    const std::string strResult = RunUnprivileged(tree.Root(), [&] {
        ::chmod(tree.Path("dir").c_str(), 0644);
        const SearchResult r = Search(tree.Root(), "*.tmp", true);
        return Counts(r.counters) + "\n" + Search(tree.Root(), "*.tmp").strEvents;
    });
    ::chmod(tree.Path("dir").c_str(), 0755);
    if (strResult == kNoUnprivilegedRun)
        GTEST_SKIP() << "root's rights cannot be dropped here, and root may read and delete anything";
    EXPECT_EQ(strResult, "1 0 0 0\nenter /dir\nfound /dir/a.tmp 0 unreachable\n");
    EXPECT_TRUE(tree.Exists("dir/a.tmp"));
}
} // namespace

namespace
{
// What the search must report for *.tmp in strFolder, worked out from the tree by
// std::filesystem: subfolders first, each completely, then the folder's own files, in
// name order; links are files.
void ExpectedEvents(const std::string& strRoot, const std::string& strFolder, bool bDelete, std::string& strOut)
{
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(strFolder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return CompareNames(a, b) < 0; });
    for (const std::string& name : names) {
        const std::string strPath = strFolder + "/" + name;
        if (fs::is_directory(fs::symlink_status(strPath))) {
            strOut += "enter " + strPath.substr(strRoot.size()) + "\n";
            ExpectedEvents(strRoot, strPath, bDelete, strOut);
        }
    }
    for (const std::string& name : names) {
        const std::string strPath = strFolder + "/" + name;
        const fs::file_status st = fs::symlink_status(strPath);
        if ((!fs::is_regular_file(st) && !fs::is_symlink(st)) || !name.ends_with(".tmp"))
            continue;
        struct stat lst;
        ASSERT_EQ(::lstat(strPath.c_str(), &lst), 0);
        strOut += bDelete ? "delete " + strPath.substr(strRoot.size()) + "\n"
                          : "found " + strPath.substr(strRoot.size()) + " " + std::to_string(lst.st_size) + "\n";
    }
}

// A few hundred folders, wide in places and deep in others (one folder of 150 subfolders, one
// chain 60 deep), with files to find and not to find, a link to a folder outside, a link file
// and a FIFO.
class CMixedTree
{
public:
    CMixedTree()
    {
        std::mt19937 rng(11);
        std::vector<std::string> folders = {""};
        for (int i = 0; i < 300; ++i) {
            // Often below one of the last few, so some chains go deep.
            const size_t nParent = rng() % 2 ? folders.size() - 1 - rng() % std::min<size_t>(folders.size(), 4)
                                             : rng() % folders.size();
            folders.push_back(folders[nParent] + (rng() % 2 ? "d" : "D") + std::to_string(i) + "/");
            m_tree.Add({folders.back()});
        }
        for (int i = 0; i < 600; ++i)
            m_tree.Add({folders[rng() % folders.size()] + "f" + std::to_string(i) + (rng() % 3 ? ".txt" : ".tmp"),
                        qint64(rng() % 100)});
        // A wide folder and a deep chain, so a walk has parts worth handing over at every depth.
        for (int i = 0; i < 150; ++i)
            m_tree.Add({folders[5] + "wide/w" + std::to_string(i) + (i % 4 ? "/x.txt" : "/x.tmp"), qint64(i)});
        std::string strChain = folders[20];
        for (int i = 0; i < 60; ++i) {
            strChain += "c/";
            m_tree.Add({strChain + (i % 3 ? "y.txt" : "y.tmp"), qint64(i)});
        }
        ::symlink(m_outside.Root().c_str(), m_tree.Path(folders[7] + "dirlink").c_str());
        ::symlink(m_outside.Path("target.txt").c_str(), m_tree.Path(folders[9] + "link.tmp").c_str());
        MakeSpecialFile(m_tree.Path(folders[11] + "fifo.tmp"), SpecialFile::fifo);
    }
    std::string Root() const { return m_tree.Root(); }
    const CTempTree& Outside() const { return m_outside; }

private:
    CTempTree m_outside{{{"x.tmp", 5}, {"inner/y.tmp", 6}, {"target.txt", 7}}};
    CTempTree m_tree;
};

class SearchFolderTreeWorkerOrderTest : public ::testing::TestWithParam<bool>
{
};

// The readers open and list ahead of the walk; what the sink sees stays exactly the walk's
// depth-first order, and deletions reach every file found and nothing outside.
TEST_P(SearchFolderTreeWorkerOrderTest, ReadingAheadKeepsTheReportsInTheWalkOrder)
{
    const bool bDelete = GetParam();
    CMixedTree tree;
    std::string strExpected;
    ExpectedEvents(tree.Root(), tree.Root(), bDelete, strExpected);
    CRecordingSink sink(tree.Root());
    std::atomic<int> nStop{0};
    CSearchCounters counters;
    SearchFolderTree(tree.Root(), {"*.tmp", true, bDelete, false, true}, nStop, counters, &sink);
    EXPECT_EQ(sink.Text(), strExpected);
    EXPECT_GT(counters.m_nFoundFiles, 100);
    EXPECT_EQ(counters.m_nDeletedFiles, bDelete ? counters.m_nFoundFiles : 0);
    std::string strAfter;
    ExpectedEvents(tree.Root(), tree.Root(), bDelete, strAfter);
    EXPECT_EQ(strAfter.find(bDelete ? "delete " : "\n\n"), std::string::npos); // every file found is gone
    EXPECT_TRUE(tree.Outside().Exists("x.tmp"));
    EXPECT_TRUE(tree.Outside().Exists("inner/y.tmp"));
    EXPECT_TRUE(tree.Outside().Exists("target.txt"));
}

INSTANTIATE_TEST_SUITE_P(ListOrDelete, SearchFolderTreeWorkerOrderTest, ::testing::Values(false, true));

// When the calling thread is held up (the sink takes its time over some folders), the helper
// walks the later subfolders of the shallowest folders, and the calling thread reports them
// as they come when it reaches them: the reports stay in the one-thread order.
class SearchFolderTreeWorkerSharedTest : public ::testing::TestWithParam<int>
{
};

TEST_P(SearchFolderTreeWorkerSharedTest, ReportsComeInTheWalkOrder)
{
    const int nSlowEvery = GetParam();
    CMixedTree tree;
    std::string strExpected;
    ExpectedEvents(tree.Root(), tree.Root(), false, strExpected);
    CRecordingSink sink(tree.Root());
    int nEntered = 0;
    if (nSlowEvery > 0) {
        sink.m_onEnter = [&](const std::string&) {
            if (++nEntered % nSlowEvery == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        };
    }
    std::atomic<int> nStop{0};
    CSearchCounters counters;
    SearchFolderTree(tree.Root(), {"*.tmp", true, false, false}, nStop, counters, &sink);
    EXPECT_EQ(sink.Text(), strExpected);
    size_t nFound = 0;
    for (size_t n = strExpected.find("found "); n != std::string::npos; n = strExpected.find("\nfound ", n + 1))
        ++nFound;
    EXPECT_EQ(counters.m_nFoundFiles, int64_t(nFound));
}

// 0: nothing held up; 1: every folder held up (the helper runs far ahead); 7: now and then.
INSTANTIATE_TEST_SUITE_P(HeldUp, SearchFolderTreeWorkerSharedTest, ::testing::Values(0, 1, 7));

size_t EntriesOf(const char* pszFolder)
{
    size_t n = 0;
    if (DIR* d = ::opendir(pszFolder)) {
        while (::readdir(d))
            ++n;
        ::closedir(d);
    }
    return n;
}

// A stop while the readers are busy ends the search at once: nothing is reported after
// it, and no reader thread nor descriptor of theirs is left when the search returns.
TEST(SearchFolderTreeWorker, StopWhileReadingAheadEndsAtOnceAndLeavesNothingRunning)
{
    std::vector<CTempTree::Item> items;
    for (int i = 0; i < 200; ++i)
        items.push_back({"w" + std::to_string(1000 + i) + "/sub/a.tmp", 1});
    CTempTree tree(items);
    const size_t nThreads = EntriesOf("/proc/self/task");
    const size_t nFds = EntriesOf("/proc/self/fd");
    CRecordingSink sink(tree.Root());
    int nEntered = 0;
    std::atomic<int> nStop{0};
    sink.m_onEnter = [&](const std::string&) {
        if (++nEntered == 3)
            nStop = 1;
    };
    CSearchCounters counters;
    SearchFolderTree(tree.Root(), {"*.tmp", true, true, false, true}, nStop, counters, &sink);
    EXPECT_EQ(sink.Text(), "enter /w1000\nenter /w1000/sub\ndelete /w1000/sub/a.tmp\nenter /w1001\n");
    EXPECT_EQ(counters.m_nDeletedFiles, 1);
    EXPECT_EQ(EntriesOf("/proc/self/task"), nThreads);
    EXPECT_EQ(EntriesOf("/proc/self/fd"), nFds);
    EXPECT_TRUE(tree.Exists("w1001/sub/a.tmp"));
}

// A stop while both threads walk ends the search at once: nothing is reported after it,
// and neither the helper nor a descriptor of its walk is left when the search returns.
TEST(SearchFolderTreeWorker, StopWhileSharingEndsAtOnceAndLeavesNothingRunning)
{
    std::vector<CTempTree::Item> items;
    for (int i = 0; i < 200; ++i)
        items.push_back({"w" + std::to_string(1000 + i) + "/sub/a.tmp", 1});
    CTempTree tree(items);
    const size_t nThreads = EntriesOf("/proc/self/task");
    const size_t nFds = EntriesOf("/proc/self/fd");
    CRecordingSink sink(tree.Root());
    int nEntered = 0;
    std::atomic<int> nStop{0};
    sink.m_onEnter = [&](const std::string&) {
        // Time for the helper to take and walk later folders.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (++nEntered == 3)
            nStop = 1;
    };
    CSearchCounters counters;
    SearchFolderTree(tree.Root(), {"*.tmp", true, false, false}, nStop, counters, &sink);
    EXPECT_EQ(sink.Text(), "enter /w1000\nenter /w1000/sub\nfound /w1000/sub/a.tmp 1\nenter /w1001\n");
    EXPECT_EQ(counters.m_nFoundFiles, 1);
    EXPECT_EQ(EntriesOf("/proc/self/task"), nThreads);
    EXPECT_EQ(EntriesOf("/proc/self/fd"), nFds);
}

// The sanitizers' shadow memory and quarantine count in the resident memory, so a bound on it
// holds only without them.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KV_TEST_SANITIZED
#endif
#elif defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KV_TEST_SANITIZED
#endif
#ifdef KV_TEST_SANITIZED
constexpr bool kResidentMemoryMeasured = false;
#else
constexpr bool kResidentMemoryMeasured = true;
#endif

// The resident memory of this process in KiB.
long ResidentKiB()
{
    std::FILE* pFile = std::fopen("/proc/self/status", "r");
    char szLine[256];
    long nKiB = -1;
    while (pFile && std::fgets(szLine, sizeof szLine, pFile)) {
        if (std::strncmp(szLine, "VmRSS:", 6) == 0)
            nKiB = std::atol(szLine + 6);
    }
    if (pFile)
        std::fclose(pFile);
    return nKiB;
}

// Keeps little of what it is told: the folders entered, and how many files were found where
// the walk had just entered (in a tree whose files all lie in folders without subfolders).
class CTallySink : public CWorkerSink<CSearchEvent>
{
public:
    explicit CTallySink(std::string strRoot) : m_strRoot(std::move(strRoot)) {}

    void Post(CSearchEvent event) override
    {
        if (const auto* pEntering = std::get_if<CSearchEntering>(&event)) {
            m_entered.push_back(pEntering->m_strPath.substr(m_strRoot.size()));
            if (m_onEnter)
                m_onEnter(pEntering->m_strPath);
        } else if (const auto* pFound = std::get_if<CFoundFile>(&event)) {
            ++(std::string(pFound->Folder()).substr(m_strRoot.size()) == m_entered.back() ? m_nInPlace : m_nAstray);
        }
    }

    std::vector<std::string> m_entered;
    size_t m_nInPlace = 0, m_nAstray = 0;
    std::function<void(const std::string&)> m_onEnter;

private:
    const std::string m_strRoot;
};

// Neither thread keeps more than a few megabytes of reports for the other, however many files
// a search finds (a dry run writing its report over millions of files must not hold them
// all), and every report still comes, in order. The calling thread is held inside a/x while
// the helper takes b: held until the memory stops growing, the helper walks b and must wait;
// held only a moment, the calling thread reaches b while the helper is still in b1 and takes
// b2 (200,000 files) from it, and must report what comes before b2 before it keeps more.
TEST(SearchFolderTreeWorker, NeitherThreadKeepsMoreThanAFewMegabytesOfReports)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string strRoot = dir.path().toStdString();
    const std::string strPad(60, 'p');
    ASSERT_EQ(::mkdir((strRoot + "/a").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((strRoot + "/a/x").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((strRoot + "/b").c_str(), 0755), 0);
    size_t nFiles = 0;
    for (const auto& [strPart, nFolders] : {std::pair<std::string, int>{"b1", 40}, {"b2", 400}}) {
        ASSERT_EQ(::mkdir((strRoot + "/b/" + strPart).c_str(), 0755), 0);
        for (int d = 0; d < nFolders; ++d) {
            const std::string strFolder = strRoot + "/b/" + strPart + "/d" + std::to_string(1000 + d);
            ASSERT_EQ(::mkdir(strFolder.c_str(), 0755), 0);
            for (int f = 0; f < 500; ++f, ++nFiles) {
                const int fd = ::open((strFolder + "/" + strPad + std::to_string(f) + ".tmp").c_str(),
                                      O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                ASSERT_GE(fd, 0);
                ::close(fd);
            }
        }
    }
    // About 200 bytes a report: all of b2's would be some 40 MB.
    constexpr long kLimitKiB = 24 * 1024;
    for (const bool bHeldLong : {true, false}) {
        SCOPED_TRACE(bHeldLong ? "held until the helper waits" : "held a moment");
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        std::promise<void> heldUp;
        CTallySink sink(strRoot);
        sink.m_onEnter = [&](const std::string& strPath) {
            if (strPath == strRoot + "/a/x") {
                heldUp.set_value();
                released.wait();
            }
        };
        std::atomic<int> nStop{0};
        CSearchCounters counters;
        const long nBefore = ResidentKiB();
        std::atomic<long> nPeak{nBefore};
        std::atomic<bool> bSearching{true};
        std::thread search([&] {
            SearchFolderTree(strRoot, {"*.tmp", true, false, false}, nStop, counters, &sink);
            bSearching = false;
        });
        std::thread watch([&] {
            while (bSearching) {
                nPeak = std::max(nPeak.load(), ResidentKiB());
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        heldUp.get_future().wait();
        if (bHeldLong) { // until the memory stops growing for half a second, or has grown too much
            for (int nQuiet = 0, nPolls = 0; nQuiet < 10 && nPolls < 400 && nPeak - nBefore < kLimitKiB; ++nPolls) {
                const long nLast = ResidentKiB();
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                nQuiet = ResidentKiB() - nLast < 256 ? nQuiet + 1 : 0;
            }
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        release.set_value();
        search.join();
        watch.join();
        if (kResidentMemoryMeasured)
            EXPECT_LT(nPeak - nBefore, kLimitKiB) << "KiB grown";
        EXPECT_EQ(sink.m_nInPlace, nFiles);
        EXPECT_EQ(sink.m_nAstray, 0u);
        EXPECT_EQ(counters.m_nFoundFiles, int64_t(nFiles));
        // In the walk's order: a, b, b1's folders, b2's.
        std::vector<std::string> expected = {"/a", "/a/x", "/b", "/b/b1"};
        for (int d = 0; d < 40; ++d)
            expected.push_back("/b/b1/d" + std::to_string(1000 + d));
        expected.push_back("/b/b2");
        for (int d = 0; d < 400; ++d)
            expected.push_back("/b/b2/d" + std::to_string(1000 + d));
        EXPECT_EQ(sink.m_entered, expected);
    }
}

void DeleteReadingAheadWithFewDescriptors(const std::string& strRoot)
{
    const struct rlimit rl = {64, 64};
    ::setrlimit(RLIMIT_NOFILE, &rl);
    std::atomic<int> nStop{0};
    CSearchCounters counters;
    SearchFolderTree(strRoot, {"*.tmp", true, true, false, true}, nStop, counters, nullptr);
    std::_Exit(counters.m_nFoundFiles == 2 && counters.m_nDeletedFiles == 2 ? 0 : 1);
}

// The readers keep to their share of the descriptors, so a deep tree still works.
TEST(SearchFolderTreeDeathTest, ReadingAheadInATreeFiveThousandLevelsDeepWithFewDescriptors)
{
    DeepTree tree;
    EXPECT_EXIT(DeleteReadingAheadWithFewDescriptors(tree.Root()), ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(tree.Exists("top.tmp"));
}
} // namespace

// The roots are searched in turn, empty ones skipped; a stop set before leaves them all.
TEST(SearchRoots, SearchesEachRootInTurn)
{
    const CFileSearchParams params{"*.tmp", true, true, false};
    for (const int nStopAtStart : {0, 1}) {
        CTempTree again({{"one/a.tmp", 1}, {"two/b.tmp", 2}, {"three/c.tmp", 4}});
        CSearchCounters counters;
        std::atomic<int> nStop{nStopAtStart};
        SearchRoots({again.Path("one"), "", again.Path("two")}, params, nStop, counters, nullptr);
        EXPECT_EQ(counters.m_nDeletedFiles, nStopAtStart ? 0 : 2);
        EXPECT_EQ(counters.m_nDeletedBytes, nStopAtStart ? 0 : 3);
        EXPECT_EQ(again.Exists("one/a.tmp"), nStopAtStart != 0);
        EXPECT_TRUE(again.Exists("three/c.tmp"));
    }
}
