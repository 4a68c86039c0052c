// A recent-file entry that cannot be opened: the list on screen stays, and the entry
// leaves the recent files only when its file is gone.
#include "ui/ui_test_main.h"

#include "ui/recent_file_list.h"
#include "model/kv_doc.h"
#include "platform/settings_file.h"
#include "support/scripted_user_io.h"
#include "ui/main_frame.h"

#include <QAction>
#include <QDir>

// Each row triggers the recent-file entry of a path that cannot be opened, and checks that the
// open document stays and whether the entry survives.
class CRecentFileListTest : public QObject
{
    Q_OBJECT

private slots:
    // Columns: gone says whether the broken path is absent from disk, box is the expected message
    // with %1 standing for that path, and kept says whether the entry should stay in the recent
    // files.
    void entryThatCannotBeOpened_data()
    {
        QTest::addColumn<bool>("gone");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("kept");
        QTest::newRow("file gone") << true
                                   << "%1\nCannot find this file.\nPlease verify that the correct path and file "
                                      "name are given."
                                   << false;
        // A folder of that name exists but is no list: the entry may work again later.
        QTest::newRow("not readable") << false << "Failed to open document." << true;
    }

    void entryThatCannotBeOpened()
    {
        QFETCH(bool, gone);
        QFETCH(QString, box);
        QFETCH(bool, kept);
        // Clears the stored settings, so the recent files start empty and hold only the entries
        // this test adds.
        OpenSettings().clear();
        QTemporaryDir dir;
        const QString open = dir.filePath("open.kvl");
        const QString broken = dir.filePath("broken list.kvl");
        // The document that opens holds two folders, and the folder count checked at the end
        // expects them.
        WriteListFile(open, {"/srv/a", "/srv/b"});
        // In the "not readable" row the broken path becomes a folder, so it exists but cannot be
        // read as a list.
        if (!gone)
            QVERIFY(QDir().mkdir(broken));
        // The broken path is added through a separate CRecentFileList before the frame exists, so
        // the frame must read it from the settings.
        CRecentFileList().Add(broken);

        CScriptedUserIO io;
        CKVDoc doc;
        CMainFrame frame(&doc);
        QVERIFY(doc.OpenDocument(open).Opened());
        // The document just opened comes first, ahead of the older broken entry.
        QCOMPARE(frame.GetRecentFiles().Files(), QStringList({open, broken}));
        // Finds a menu action whose text ends in a space and the path, since the entry's text can
        // carry a prefix before the path. It returns null when no action matches, and the last
        // check uses that to see whether the entry left the menu.
        const auto entry = [&frame](const QString& path) -> QAction* {
            for (QAction* pAction : frame.findChildren<QAction*>()) {
                if (pAction->text().endsWith(QLatin1Char(' ') + path))
                    return pAction;
            }
            return nullptr;
        };
        QAction* pEntry = entry(broken);
        QVERIFY(pEntry);
        pEntry->trigger();

        // Exactly one message box: the failure is reported once.
        QCOMPARE(io.m_boxes.size(), 1);
        QCOMPARE(io.m_boxes[0].text, QString(box).replace(QLatin1String("%1"), broken));
        // The failed open leaves the current document as it was, with the same path and both of
        // its folders.
        QCOMPARE(doc.GetPathName(), open);
        QCOMPARE(doc.GetFolderList().GetCount(), 2);
        const QStringList expected = kept ? QStringList{open, broken} : QStringList{open};
        // The frame's list and a fresh CRecentFileList reading the settings must agree, so the
        // removal is stored as well as shown.
        QCOMPARE(frame.GetRecentFiles().Files(), expected);
        QCOMPARE(CRecentFileList().Files(), expected);
        QCOMPARE(entry(broken) != nullptr, kept);
    }
};

KV_UI_TEST_MAIN(CRecentFileListTest)
#include "recent_file_list_test.moc"
