// The list a full-mode start opens: the named one or the most recent one.
#include "app/kv_app.h"
#include "model/kv_archive.h"
#include "model/kv_doc.h"
#include "support/scripted_user_io.h"
#include "ui/file_commands.h"
#include "ui/recent_file_list.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

class StartList : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The settings of this run in a folder of its own, before anything reads them.
        s_pHome = new QTemporaryDir;
        qputenv("XDG_CONFIG_HOME", (s_pHome->path() + "/config").toUtf8());
    }
    static void TearDownTestSuite() { delete s_pHome; }

    // A list of two folders whose end is cut off.
    QString WriteCutList(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        CFolderList list;
        for (const char* p : {"/srv/a", "/srv/b"}) {
            CFolderData r;
            r.SetPath(p);
            list.Add(std::move(r));
        }
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        {
            CKVArchive ar(&f, CKVArchive::store);
            EXPECT_TRUE(list.Store(ar));
        }
        f.close();
        EXPECT_TRUE(f.resize(f.size() - 10));
        return path;
    }

    static QTemporaryDir* s_pHome;
    QTemporaryDir m_dir;
    CScriptedUserIO m_io;
    CKVDoc m_doc;
    CFileCommands m_files{m_doc};
};
QTemporaryDir* StartList::s_pHome = nullptr;

// A file that opens but whose read fails: an attribute of the loopback device that has no speed.
const char* const kReadError = "/sys/class/net/lo/speed";

bool ReadFails(const char* path)
{
    QFile f(QString::fromLatin1(path));
    char c;
    return f.open(QIODevice::ReadOnly) && f.size() > 0 && f.read(&c, 1) < 0;
}

TEST_F(StartList, NamedListThatCannotBeReadEndsTheProgram)
{
    if (!ReadFails(kReadError))
        GTEST_SKIP() << kReadError << " reads without error here";
    EXPECT_FALSE(CKVApp::OpenStartList(m_files, QString::fromLatin1(kReadError)));
    ASSERT_EQ(m_io.m_boxes.size(), 1);
    EXPECT_EQ(m_io.m_boxes[0].text, QString("Failed to open document."));
}

TEST_F(StartList, MissingNamedListEndsTheProgram)
{
    EXPECT_FALSE(CKVApp::OpenStartList(m_files, m_dir.filePath("none.kvl")));
}

TEST_F(StartList, MostRecentListThatCannotBeReadLeavesAnEmptyList)
{
    if (!ReadFails(kReadError))
        GTEST_SKIP() << kReadError << " reads without error here";
    CRecentFileList().Add(QString::fromLatin1(kReadError));
    EXPECT_TRUE(CKVApp::OpenStartList(m_files, QString()));
    EXPECT_EQ(m_doc.GetTitle(), QString("Untitled"));
}

TEST_F(StartList, DamagedNamedListOpensEmptyUnderItsName)
{
    const QString path = WriteCutList("cut.kvl");
    EXPECT_TRUE(CKVApp::OpenStartList(m_files, path));
    EXPECT_EQ(m_doc.GetTitle(), QString("cut.kvl"));
    EXPECT_EQ(m_doc.GetFolderList().GetCount(), 0);
}

} // namespace
