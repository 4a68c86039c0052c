#include "platform/file_delete.h"

#include "platform/trash_volume.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

// What the trash makes is listed and restored by trash-cli, the desktop's own tools,
// exactly as what they trash themselves.
namespace
{
bool HasCommand(const char* pszName)
{
    return std::system((std::string("command -v ") + pszName + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Output(const std::string& cmd)
{
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    char buf[65536];
    for (size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
        out.append(buf, n);
    if (p)
        ::pclose(p);
    return out;
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; } // no quote in the names here

// Restores every entry trashed from under the folder argv[1] through trash-restore's own
// code, in one process (the command restores one entry a start and reads the whole trash
// each time). Each restored file named argv[2] then moves aside to NAME.restored.N, so
// the next entry of the same path finds its place free.
const char* const kRestoreAll = R"(
import os, sys
from trashcli.restore import RestoreCmd
cmd = RestoreCmd(stdout=sys.stdout, stderr=sys.stderr, environ=os.environ, exit=sys.exit, input=input)
count = 0
for entry in cmd.all_trashed_files():
    # Names that are not UTF-8 come back decoded with U+FFFD: trash-cli cannot restore them.
    if entry.original_location.startswith(sys.argv[1]) and "\ufffd" not in entry.original_location:
        cmd.restore(entry)
        count += 1
        if os.path.basename(entry.original_location) == sys.argv[2]:
            os.rename(entry.original_location, "%s.restored.%d" % (entry.original_location, count))
print(count)
)";

// The contents of the files of a folder, by name.
std::map<std::string, std::string> Contents(const std::string& strFolder)
{
    std::map<std::string, std::string> contents;
    DIR* pDir = ::opendir(strFolder.c_str());
    for (dirent* p; pDir && (p = ::readdir(pDir));)
        if (p->d_type == DT_REG)
            contents[p->d_name] = ReadText(strFolder + "/" + p->d_name);
    if (pDir)
        ::closedir(pDir);
    return contents;
}

class TrashInterop : public testing::TestWithParam<TrashVolume>
{
protected:
    void SetUp() override
    {
        if (!HasCommand("trash-list") || !HasCommand("trash-restore"))
            GTEST_SKIP() << "trash-cli is not installed (scripts/install-deps.sh installs it)";
        if (!m_tree.Skip().empty())
            GTEST_SKIP() << m_tree.Skip();
    }
    CTrashVolumeTree m_tree{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Volumes, TrashInterop, testing::Values(TrashVolume::home, TrashVolume::own),
                         [](const auto& info) { return TrashVolumeName(info.param); });

// Odd names, and one path trashed 2,000 times, as a clean of one folder in many runs.
TEST_P(TrashInterop, TrashCliListsAndRestoresEveryEntry)
{
    const std::vector<std::string> names{"with blanks.txt", "100% sure.txt", "line\nbreak.txt", "bad\xff\xfe.txt",
                                         std::string(246, 'l') + ".txt"};
    const std::string strSame = "same.log";
    int nError = 0;
    const auto trash = [&](const std::string& strName, const std::string& strContent) {
        return m_tree.Write(strName, strContent) && RemoveFile(m_tree.Path(strName), true, nError);
    };
    // The command itself, as a user types it, for names with a blank and a per cent sign,
    // while the trash holds only these: it reads the whole trash at every start.
    for (const std::string& strName : {names[0], names[1]}) {
        ASSERT_TRUE(trash(strName, strName)) << strName << ": " << nError;
        EXPECT_EQ(std::system(("echo 0 | trash-restore " + Quoted(m_tree.Path(strName)) + " >/dev/null").c_str()), 0);
        EXPECT_EQ(ReadText(m_tree.Path(strName)), strName);
    }
    for (const std::string& strName : names)
        ASSERT_TRUE(trash(strName, strName)) << strName << ": " << nError;
    for (int i = 0; i < 2000; ++i)
        ASSERT_TRUE(trash(strSame, std::to_string(i))) << i << ": " << nError;

    const std::string strList = Output("trash-list 2>&1");
    for (const std::string& strName : names) {
        if (IsUtf8(strName))
            EXPECT_NE(strList.find(" " + m_tree.Path(strName) + "\n"), std::string::npos) << strName;
    }
    size_t nSame = 0;
    for (size_t n = strList.find(" " + m_tree.Path(strSame) + "\n"); n != std::string::npos;
         n = strList.find(" " + m_tree.Path(strSame) + "\n", n + 1))
        ++nSame;
    EXPECT_EQ(nSame, 2000u);
    // trash-cli decodes Path= as UTF-8 and lists U+FFFD: the entry's own .trashinfo holds
    // the bytes.
    ASSERT_EQ(m_tree.EntriesOf(m_tree.Path(names[3])).size(), 1u);

    // The interpreter of trash-cli's own commands, which finds its module.
    std::string strPython = Output("head -1 \"$(command -v trash-restore)\"");
    strPython = strPython.substr(2, strPython.find('\n') - 2);
    const std::string strCount = Output(strPython + " -c " + Quoted(kRestoreAll) + " " + Quoted(m_tree.Root() + "/") + " "
                                          + strSame);
    EXPECT_EQ(std::atoi(strCount.c_str()), 2000 + int(names.size()) - 1) << strCount;
    // The name that is not UTF-8, by hand from its .trashinfo.
    for (const CTrashEntry& entry : m_tree.Entries())
        EXPECT_EQ(::rename((m_tree.Files() + entry.strName).c_str(), entry.strPath.c_str()), 0) << entry.strPath;
    EXPECT_EQ(m_tree.Entries().size(), 1u) << "only the entry restored by hand keeps its .trashinfo";

    // Every file came back to its own path (then moved aside) with its content.
    std::multiset<std::string> sameContents;
    std::set<std::string> others;
    for (const auto& [strName, strContent] : Contents(m_tree.Root())) {
        const size_t nAside = strName.find(".restored.");
        const std::string strOriginal = strName.substr(0, nAside);
        if (strOriginal == strSame)
            sameContents.insert(strContent);
        else
            others.insert(strOriginal + "=" + strContent);
    }
    std::multiset<std::string> expectedSame;
    for (int i = 0; i < 2000; ++i)
        expectedSame.insert(std::to_string(i));
    EXPECT_EQ(sameContents, expectedSame);
    std::set<std::string> expectedOthers;
    for (const std::string& strName : names)
        expectedOthers.insert(strName + "=" + strName);
    EXPECT_EQ(others, expectedOthers);
}
} // namespace
