// "Find folder" on real temporary trees, with the questions through the scripted seam.
#include "ui/search/find_folder_dlg.h"

#include "model/kv_doc.h"
#include "support/scripted_user_io.h"
#include "support/temp_tree.h"
#include "support/unreadable_folders.h"
#include "ui/next_modal.h"
#include "ui/refused_worker_start.h"
#include "ui/ui_test_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QTableWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <sys/stat.h>

namespace
{
// Finds the dialog's controls once by object name, so every test drives the same widgets; a name
// the dialog lacks leaves its pointer null.
struct CFindControls
{
    explicit CFindControls(const QWidget& d)
        : pName(d.findChild<QLineEdit*>("name")), pDrives(d.findChild<QComboBox*>("drives")),
          pWholeWord(d.findChild<QCheckBox*>("wholeWord")), pNoMatchCase(d.findChild<QCheckBox*>("noMatchCase")),
          pFind(d.findChild<QPushButton*>("find")), pStop(d.findChild<QPushButton*>("stop")),
          pStatus2(d.findChild<QLabel*>("status2")), pResults(d.findChild<QTableWidget*>("results")),
          pAddAll(d.findChild<QPushButton*>("addAll")), pAddSelected(d.findChild<QPushButton*>("addSelected")),
          pRemoveAll(d.findChild<QPushButton*>("removeAll")), pClose(d.findChild<QPushButton*>("close"))
    {
    }
    QLineEdit* pName;
    QComboBox* pDrives;
    QCheckBox* pWholeWord;
    QCheckBox* pNoMatchCase;
    QPushButton* pFind;
    QPushButton* pStop;
    QLabel* pStatus2;
    QTableWidget* pResults;
    QPushButton* pAddAll;
    QPushButton* pAddSelected;
    QPushButton* pRemoveAll;
    QPushButton* pClose;
};

// Cuts the root and the slash after it from each first-column text, so "<root>/Temp/Temp" becomes
// "Temp/Temp"; the +1 is that slash, and row order is kept.
QStringList Rows(const QTableWidget* p, const QString& root)
{
    QStringList l;
    for (int i = 0; i < p->rowCount(); ++i)
        l.append(p->item(i, 0)->text().mid(root.size() + 1));
    return l;
}

// Reads the document's folder paths in list order, going through std::string because GetPath does
// not return a QString.
QStringList Paths(CKVDoc& doc)
{
    QStringList l;
    for (int i = 0; i < doc.GetFolderList().GetCount(); ++i)
        l.append(QString::fromStdString(std::string(doc.GetFolderList().GetAt(i)->GetPath())));
    return l;
}

// Sets up the spy before the click so a WorkerEnded emitted during the click is still counted.
void FindAndWait(CFindFolderDlg& dlg, QPushButton* pFind)
{
    QSignalSpy ended(&dlg, &CFindFolderDlg::WorkerEnded);
    pFind->click();
    // A refused name leaves the dialog idle, so there is nothing to wait for; otherwise the wait
    // fails the test after 60 seconds without the signal.
    if (dlg.IsBusy())
        QVERIFY(ended.wait(60000));
}
} // namespace

class CFindFolderDlgTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a typed name with the exact text of the one box the dialog must show for it;
    // empty, backslash and semicolon each get their own wording.
    void NameChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "" << "You must type a foldername";
        QTest::newRow("backslash") << "a\\b"
                                   << "Wrong character for the folder name.\nIf You want find on network drive, map "
                                      "the drive first.";
        QTest::newRow("semicolon") << "a;b"
                                   << "Wrong character for the foldername.\nA foldername cannot contain any of the "
                                      "following characters:\n   / : * ? < > |";
    }
    void NameChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        CScriptedUserIO io;
        CKVDoc doc;
        CTempTree tree({{"a/"}});
        // One fixed drive at the tree's root, so no drive warning adds a second box.
        CFindFolderDlg dlg(&doc, {{tree.Root(), tree.Root(), driveFixed}});
        CFindControls c(dlg);
        c.pName->setText(name);
        c.pFind->click();
        // The refused name starts no search, and Find stays enabled for the next try.
        QVERIFY(!dlg.IsBusy());
        QCOMPARE(io.m_boxes.size(), 1);
        QCOMPARE(io.m_boxes[0].text, text);
        QCOMPARE(io.m_boxes[0].caption, QStringLiteral("Incorrect name"));
        QVERIFY(c.pFind->isEnabled());
    }

    void DriveWarningAnsweredNoSelectsTheFirstFixedDrive()
    {
        CScriptedUserIO io;
        CKVDoc doc;
        // The RAM disk comes first in the list, yet the dialog opens on the fixed drive at index
        // 1.
        CFindFolderDlg dlg(&doc, {{"/r", "/r", driveRamDisk}, {"/f", "/f", driveFixed}});
        CFindControls c(dlg);
        QCOMPARE(c.pDrives->currentIndex(), 1);
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand, as a
        // user's pick would emit it.
        c.pDrives->setCurrentIndex(0);
        emit c.pDrives->activated(0);
        QCOMPARE(io.m_boxes.size(), 1);
        QCOMPARE(io.m_boxes[0].text, QStringLiteral("The drive is a RAM disk.\nAre you sure to continue?"));
        QCOMPARE(io.m_boxes[0].caption, QStringLiteral("Warning"));
        // After the warning is answered No, the selection goes back to the first fixed drive,
        // index 1.
        QCOMPARE(c.pDrives->currentIndex(), 1);
    }

    // Depth first, the outer Temp before the inner; "Add all" with the duplicate declined
    // keeps that row and adds the others; the list is marked modified.
    void FindThenAddAllWithADuplicateDeclined()
    {
        CScriptedUserIO io;
        CKVDoc doc;
        // With case ignored, "temp" matches Temp, Temp/Temp and MyTemp2 but not other.
        CTempTree tree({{"Temp/Temp/"}, {"MyTemp2/"}, {"other/"}});
        const QString root = QString::fromStdString(tree.Root());
        CFolderData dup;
        dup.SetPath(tree.Path("MyTemp2"));
        doc.AddRecord(std::move(dup));
        // The flag is cleared after the setup record, so IsModified later reflects only what Add
        // all did.
        doc.SetModifiedFlag(false);
        CFindFolderDlg dlg(&doc, {{tree.Root(), tree.Root(), driveFixed}});
        CFindControls c(dlg);
        c.pName->setText("temp");
        FindAndWait(dlg, c.pFind);
        QCOMPARE(Rows(c.pResults, root), (QStringList{"MyTemp2", "Temp", "Temp/Temp"}));
        QCOMPARE(c.pStatus2->text(), QStringLiteral("3"));
        // Only MyTemp2 is already in the document, so exactly one question comes; declining it
        // keeps that row and adds Temp and Temp/Temp.
        c.pAddAll->click();
        QCOMPARE(io.m_boxes.size(), 1);
        QCOMPARE(io.m_boxes[0].caption, QStringLiteral("Add All Folders"));
        QCOMPARE(io.m_boxes[0].text, "Folder already exist:\n" + root + "/MyTemp2\nContinue anyway?");
        QCOMPARE(Rows(c.pResults, root), QStringList{"MyTemp2"});
        QCOMPARE(c.pStatus2->text(), QStringLiteral("1")); // the count follows the list
        // The document keeps its earlier MyTemp2 and gains the two new folders, in result order.
        QCOMPARE(Paths(doc), (QStringList{root + "/MyTemp2", root + "/Temp", root + "/Temp/Temp"}));
        QVERIFY(doc.IsModified());

        // Whole word with case kept: only Temp exactly.
        c.pWholeWord->setChecked(true);
        c.pNoMatchCase->setChecked(false);
        c.pName->setText("Temp");
        // This Yes goes to the question about dropping the remaining MyTemp2 row before the new
        // search.
        io.SetNextAnswer(CUserIO::ansYes); // the previous result goes
        FindAndWait(dlg, c.pFind);
        // Whole word and case kept exclude MyTemp2; both folders named exactly Temp match.
        QCOMPARE(Rows(c.pResults, root), (QStringList{"Temp", "Temp/Temp"}));
    }

    // The result list: one column "Folder", at least 370 pixels wide, with grid lines; its
    // header only names the column.
    void TheResultListShowsItsFolderColumn()
    {
        CScriptedUserIO io;
        CKVDoc doc;
        // No drives are needed to check the table's look; show() makes the header visibility real.
        CFindFolderDlg dlg(&doc, {});
        dlg.show();
        CFindControls c(dlg);
        QVERIFY(c.pResults->horizontalHeader()->isVisible());
        QCOMPARE(c.pResults->horizontalHeaderItem(0)->text(), QStringLiteral("Folder"));
        QVERIFY(!c.pResults->horizontalHeader()->sectionsClickable());
        QVERIFY(c.pResults->showGrid());
        QVERIFY(!c.pResults->verticalHeader()->isVisible());
        // The width is compared after removing the frame on both sides.
        QVERIFY(c.pResults->columnWidth(0) >= 370 - c.pResults->frameWidth() * 2);
    }

    // A folder whose name is not UTF-8 goes into the list with its bytes as they are.
    void AFolderNameThatIsNotUtf8IsAddedAsItIs()
    {
        CScriptedUserIO io;
        CKVDoc doc;
        CTempTree tree;
        // The name's last two bytes are not valid UTF-8; mkdir takes them as raw bytes.
        const std::string strFolder = tree.Path("temp\xff\xfe");
        QVERIFY(::mkdir(strFolder.c_str(), 0755) == 0);
        CFindFolderDlg dlg(&doc, {{tree.Root(), tree.Root(), driveFixed}});
        CFindControls c(dlg);
        c.pName->setText("temp");
        FindAndWait(dlg, c.pFind);
        QCOMPARE(c.pResults->rowCount(), 1);
        c.pAddAll->click();
        QCOMPARE(doc.GetFolderList().GetCount(), 1);
        // Compared as std::string, so the stored path must match byte for byte, with no
        // re-encoding.
        QCOMPARE(std::string(doc.GetFolderList().GetAt(0)->GetPath()), strFolder);
    }

    void AddSelectedWithTheFirstDuplicateDeclined()
    {
        CScriptedUserIO io;
        CKVDoc doc;
        // "a" matches a1, a2 and a3 but not b.
        CTempTree tree({{"a1/"}, {"a2/"}, {"a3/"}, {"b/"}});
        const QString root = QString::fromStdString(tree.Root());
        CFolderData dup;
        dup.SetPath(tree.Path("a1"));
        doc.AddRecord(std::move(dup));
        doc.SetModifiedFlag(false);
        CFindFolderDlg dlg(&doc, {{tree.Root(), tree.Root(), driveFixed}});
        CFindControls c(dlg);
        c.pName->setText("a");
        FindAndWait(dlg, c.pFind);
        QCOMPARE(Rows(c.pResults, root), (QStringList{"a1", "a2", "a3"}));
        // All three rows are selected, so Add Selected meets the a1 duplicate first.
        c.pResults->selectAll();
        c.pAddSelected->click();
        QCOMPARE(io.m_boxes.size(), 1);
        QCOMPARE(io.m_boxes[0].caption, QStringLiteral("Add Selected"));
        // a2 and a3 leave the results once added; the declined a1 stays.
        QCOMPARE(Rows(c.pResults, root), QStringList{"a1"});
        QCOMPARE(Paths(doc), (QStringList{root + "/a1", root + "/a2", root + "/a3"}));
    }

    // A search whose thread cannot start leaves the dialog idle, and the next one runs.
    void ASearchThatCannotStartLeavesTheDialogIdle()
    {
        CScriptedUserIO io;
        CKVDoc doc;
        CTempTree tree({{"a/"}});
        CFindFolderDlg dlg(&doc, {{tree.Root(), tree.Root(), driveFixed}});
        dlg.show();
        CFindControls c(dlg);
        c.pName->setText("a");
        // The spy must exist before the click, because the refused start ends the search inside
        // the click.
        QSignalSpy ended(&dlg, &CFindFolderDlg::WorkerEnded);
        {
            // Only inside this scope is the worker's start replaced by one that does nothing.
            CRefusedWorkerStart refused;
            c.pFind->click();
        }
        // The dialog still reports exactly one end even though no thread ran.
        QCOMPARE(ended.count(), 1);
        QVERIFY(!dlg.IsBusy());
        QCOMPARE(c.pStatus2->text(), QStringLiteral("0 (user break)"));
        QVERIFY(!c.pStop->isEnabled());
        // Every input control is enabled again, as after a normal end.
        for (QWidget* p : std::initializer_list<QWidget*>{c.pFind, c.pClose, c.pName, c.pDrives, c.pWholeWord,
                                                          c.pNoMatchCase})
            QVERIFY(p->isEnabled());
        // The scope has ended, so the starter is back to its default and this search runs and
        // finds "a".
        FindAndWait(dlg, c.pFind);
        QCOMPARE(c.pStatus2->text(), QStringLiteral("1"));
        c.pClose->click();
        QVERIFY(!dlg.isVisible());
    }

    // "Find and add" reports a dialog that ended other than by Close, which is how a
    // dialog that could not run ends.
    void FindAndAddReportsADialogThatDidNotRun_data()
    {
        QTest::addColumn<int>("nResult");
        QTest::addColumn<int>("nBoxes");
        // Rejected is what Close gives, so no box; the other row's -1 is any other result.
        QTest::newRow("closed") << int(QDialog::Rejected) << 0;
        QTest::newRow("did not run") << -1 << 1;
    }
    void FindAndAddReportsADialogThatDidNotRun()
    {
        QFETCH(int, nResult);
        QFETCH(int, nBoxes);
        CScriptedUserIO io;
        CKVDoc doc;
        // Ends the next CFindFolderDlg with the row's result as soon as it becomes modal.
        OnNextModal<CFindFolderDlg>([nResult](CFindFolderDlg* p) { p->done(nResult); });
        CFindFolderDlg::Open(&doc, nullptr);
        QCOMPARE(io.m_boxes.size(), nBoxes);
        if (nBoxes > 0) {
            QCOMPARE(io.m_boxes[0].text, QStringLiteral("Error while adding the new folder."));
            QCOMPARE(io.m_boxes[0].caption, QStringLiteral("Error"));
            QCOMPARE(io.m_boxes[0].icon, CUserIO::iconWarning);
        }
    }

    void StopEndsWithUserBreak()
    {
        CScriptedUserIO io;
        CKVDoc doc;
        // Two folders give the worker more than one entry to visit, so it is still busy right
        // after the click.
        CTempTree tree({{"a/"}, {"b/"}});
        CFindFolderDlg dlg(&doc, {{tree.Root(), tree.Root(), driveFixed}});
        CFindControls c(dlg);
        c.pName->setText("a");
        QSignalSpy ended(&dlg, &CFindFolderDlg::WorkerEnded);
        c.pFind->click();
        QVERIFY(dlg.IsBusy());
        // Stop before the end is seen here: the count says so.
        c.pStop->click();
        QVERIFY(ended.wait(60000));
        // Only the suffix is checked, because how many folders were matched before the stop
        // varies.
        QVERIFY(c.pStatus2->text().endsWith(" (user break)"));
        QVERIFY(c.pFind->isEnabled());
        QVERIFY(!c.pStop->isEnabled());
    }

    // Folders that cannot be listed: one box with its own text and the first folder; stop
    // from it ends the search there; going on quietly counts the rest in the status line.
    void UnreadableFoldersShowOneBox_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("status");
        QTest::newRow("go on without showing") << int(CUserIO::ansNo) << "1; 300 folders could not be read";
        QTest::newRow("stop the search") << int(CUserIO::ansCancel) << "0 (user break); 1 folder could not be read";
    }
    void UnreadableFoldersShowOneBox()
    {
        QFETCH(int, answer);
        QFETCH(QString, status);
        CScriptedUserIO io;
        CKVDoc doc;
        // The root holds zz, and each of 300 folders d000 to d299 holds another zz; only those 300
        // are locked.
        std::vector<CTempTree::Item> items{{"zz/"}};
        std::vector<std::string> locked;
        for (int i = 0; i < 300; ++i)
            items.push_back({QString::asprintf("d%03d/zz/", i).toStdString()});
        CTempTree tree(items);
        for (int i = 0; i < 300; ++i)
            locked.push_back(tree.Path(QString::asprintf("d%03d", i).toStdString()));
        CFindFolderDlg dlg(&doc, {{tree.Root(), tree.Root(), driveFixed}});
        CFindControls c(dlg);
        c.pName->setText("zz");
        {
            CUnreadableFolders unreadable(tree.Root(), locked);
            // When permissions are not enforced, as when the run is root's, nothing can be made
            // unreadable and the test is skipped.
            if (!unreadable.Unreadable())
                QSKIP("root's rights cannot be left here");
            // The scripted answer goes to the single unreadable-folder box.
            io.SetNextAnswer(answer);
            FindAndWait(dlg, c.pFind);
        }
        // 300 failures still make one box, and it names the first locked folder, d000.
        QCOMPARE(io.m_boxes.size(), 1);
        QCOMPARE(io.m_boxes[0].text, QString::fromStdString("No matchs found.\n" + locked[0]));
        QCOMPARE(io.m_boxes[0].caption, QStringLiteral("Find"));
        // With No the search goes on, finds only the top zz and counts all 300 failures; Cancel
        // stops at the first failure with nothing found.
        QCOMPARE(c.pStatus2->text(), status);
        QVERIFY(dlg.findChild<QPushButton*>("unreadFolders")->isVisibleTo(&dlg));
    }
};

KV_UI_TEST_MAIN(CFindFolderDlgTest)
#include "find_folder_dlg_test.moc"
