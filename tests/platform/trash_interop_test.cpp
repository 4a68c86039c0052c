#include "platform/file_delete.h"

#include "platform/trash_volume.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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

// Restores every entry trashed from under strPrefix through trash-restore's own code, in
// one process: the command restores one entry a start and reads the whole trash each time.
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
print(count)
)";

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

TEST_P(TrashInterop, TrashCliListsAndRestoresEveryEntry)
{
    std::vector<std::string> rels{"odd/with blanks.txt", "odd/100% sure.txt", "odd/line\nbreak.txt",
                                  "odd/bad\xff\xfe.txt", "odd/" + std::string(246, 'l') + ".txt"};
    for (int i = 0; i < 2000; ++i)
        rels.push_back("same/r" + std::to_string(i) + "/same.log");
    for (const std::string& strRel : rels) {
        ASSERT_TRUE(m_tree.Write(strRel, strRel));
        int nError = 0;
        ASSERT_TRUE(RemoveFile(m_tree.Path(strRel), true, nError)) << strRel << ": " << nError;
    }

    const std::string strList = Output("trash-list 2>&1");
    for (const std::string& strRel : rels) {
        const std::string strPath = m_tree.Path(strRel);
        if (IsUtf8(strPath)) {
            EXPECT_NE(strList.find(" " + strPath + "\n"), std::string::npos) << strRel;
        } else {
            // trash-cli decodes Path= as UTF-8 and lists U+FFFD: the entry's own
            // .trashinfo holds the bytes.
            ASSERT_EQ(m_tree.EntriesOf(strPath).size(), 1u) << strRel;
        }
    }

    // The command itself for names with a blank and a per cent sign, as a user types them.
    for (const char* pszRel : {"odd/with blanks.txt", "odd/100% sure.txt"})
        EXPECT_EQ(std::system(("echo 0 | trash-restore " + Quoted(m_tree.Path(pszRel)) + " >/dev/null").c_str()), 0)
            << pszRel;
    // The interpreter of trash-cli's own commands, which finds its module.
    std::string strPython = Output("head -1 \"$(command -v trash-restore)\"");
    strPython = strPython.substr(2, strPython.find('\n') - 2);
    const std::string strCount = Output(strPython + " -c " + Quoted(kRestoreAll) + " " + Quoted(m_tree.Root() + "/"));
    EXPECT_EQ(std::atoi(strCount.c_str()), int(rels.size()) - 3) << strCount;
    // The name that is not UTF-8, by hand from its .trashinfo.
    for (const CTrashEntry& entry : m_tree.Entries())
        EXPECT_EQ(::rename((m_tree.Files() + entry.strName).c_str(), entry.strPath.c_str()), 0) << entry.strPath;

    for (const std::string& strRel : rels)
        EXPECT_EQ(ReadText(m_tree.Path(strRel)), strRel) << strRel;
    EXPECT_TRUE(m_tree.Entries().size() == 1u) << "only the entry restored by hand keeps its .trashinfo";
}
} // namespace
