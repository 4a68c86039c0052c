// "File Clean" on real temporary trees: the questions and messages go through the scripted
// seam, deletions into the real trash of a temporary home.
#include "ui/search/file_clean_dlg.h"

#include "engine/age_guard.h"
#include "support/test_helpers.h"
#include "ui/clean_history_dlg.h"
#include "ui/desktop_rules.h"
#include "ui/menu_keys.h"
#include "ui/next_modal.h"
#include "ui/properties_dlg.h"
#include "ui/refused_worker_start.h"
#include "support/scripted_user_io.h"
#include "support/temp_tree.h"
#include "support/unreadable_folders.h"
#include "ui/ui_test_main.h"

#include <QAction>
#include <QApplication>
#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeDatabase>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The dialog's controls, found by their object names.
struct CCleanControls
{
    // Each control is looked up by its object name, and a name that is not found gives null.
    explicit CCleanControls(const QWidget& d)
        : pDrives(d.findChild<QTreeWidget*>("drives")), pMask(d.findChild<QLineEdit*>("mask")),
          pNoMatchCase(d.findChild<QCheckBox*>("noMatchCase")), pRecycle(d.findChild<QCheckBox*>("recycle")),
          pAdvanced(d.findChild<QPushButton*>("advanced")), pDelete(d.findChild<QPushButton*>("delete")),
          pStop(d.findChild<QPushButton*>("stop")), pClose(d.findChild<QPushButton*>("close")),
          pFind(d.findChild<QPushButton*>("find")), pFound(d.findChild<QTreeView*>("found")),
          pSelectAll(d.findChild<QPushButton*>("selectAll")), pRemove(d.findChild<QPushButton*>("remove")),
          pDeleteFile(d.findChild<QPushButton*>("deleteFile")), pClearFind(d.findChild<QPushButton*>("clearFind")),
          pStatus1(d.findChild<QLabel*>("status1")), pStatus2(d.findChild<QLabel*>("status2")),
          pCount(d.findChild<QLabel*>("count")), pAnimation(d.findChild<CSearchAnimation*>("animation")),
          // Every change of the found list is checked against the model rules while the test runs.
          tester(pFound->model(), QAbstractItemModelTester::FailureReportingMode::QtTest)
    {
    }
    QTreeWidget* pDrives;
    QLineEdit* pMask;
    QCheckBox* pNoMatchCase;
    QCheckBox* pRecycle;
    QPushButton* pAdvanced;
    QPushButton* pDelete;
    QPushButton* pStop;
    QPushButton* pClose;
    QPushButton* pFind;
    QTreeView* pFound;
    QPushButton* pSelectAll;
    QPushButton* pRemove;
    QPushButton* pDeleteFile;
    QPushButton* pClearFind;
    QLabel* pStatus1;
    QLabel* pStatus2;
    QLabel* pCount;
    CSearchAnimation* pAnimation;
    // Declared after pFound, so by the language's member order pFound is already set when the
    // tester is built from its model. Moving this field above pFound would read an unset pointer.
    QAbstractItemModelTester tester;
};

// Builds one fixed-drive volume per root path, with the path in both of the first two fields, so a
// temporary folder can stand in the drive list.
std::vector<CVolume> Volumes(const std::vector<std::string>& roots)
{
    std::vector<CVolume> v;
    for (const std::string& r : roots)
        v.push_back({r, r, driveFixed});
    return v;
}

// Reads column nCol of every row of the view's model as text, top to bottom; an empty model gives
// an empty list.
QStringList Column(const QTreeView* pView, int nCol)
{
    QStringList l;
    for (int i = 0; i < pView->model()->rowCount(); ++i)
        l.append(pView->model()->index(i, nCol).data().toString());
    return l;
}

// Checks the box of the drive row. The row must exist, because topLevelItem returns null out of
// range and the result is used at once.
void Mark(QTreeWidget* pDrives, int nRow)
{
    pDrives->topLevelItem(nRow)->setCheckState(0, Qt::Checked);
}

// Clicks and waits for the dialog to be idle again.
void ClickAndWait(CFileCleanDlg& dlg, QPushButton* pButton)
{
    // The spy is made before the click, so an end signalled during the click itself is still
    // caught.
    QSignalSpy ended(&dlg, &CFileCleanDlg::WorkerEnded);
    pButton->click();
    // Waits, up to 60 seconds, only when the click left a worker running; a refused start stays
    // idle and needs no wait.
    if (dlg.IsBusy())
        QVERIFY(ended.wait(60000));
    QVERIFY(!dlg.IsBusy());
}
// "Find" of *.tmp on the first drive in the expanded form, deleting for good, and the
// names it lists.
void FindForGood(CFileCleanDlg& dlg, const CCleanControls& c, const QStringList& found)
{
    // The expanded form shows Find and the found list. Turning off the trash makes deletions
    // remove the files outright.
    c.pAdvanced->click();
    c.pRecycle->setChecked(false);
    Mark(c.pDrives, 0);
    c.pMask->setText("*.tmp");
    ClickAndWait(dlg, c.pFind);
    QCOMPARE(Column(c.pFound, 0), found);
}
} // namespace

// Each slot builds its own dialog over temporary trees. CScriptedUserIO records the message boxes,
// beeps and desktop calls, and hands out the queued answers.
class CFileCleanDlgTest : public QObject
{
    Q_OBJECT

private slots:
    void StartsCompactWithTheFirstDriveSelectedAndNoneMarked()
    {
        CScriptedUserIO io;
        CFileCleanDlg dlg(Volumes({"/a", "/b"}), false);
        dlg.show();
        CCleanControls c(dlg);
        QCOMPARE(c.pDrives->topLevelItemCount(), 2);
        QCOMPARE(c.pDrives->currentItem(), c.pDrives->topLevelItem(0));
        QCOMPARE(c.pDrives->topLevelItem(0)->checkState(0), Qt::Unchecked);
        QVERIFY(c.pNoMatchCase->isChecked());
        QVERIFY(c.pRecycle->isChecked());
        QVERIFY(!c.pFind->isVisible());
        QVERIFY(!c.pFound->isVisible());
        QVERIFY(c.pDelete->isDefault());
        QVERIFY(!c.pStop->isEnabled());
        QCOMPARE(c.pAdvanced->text(), QStringLiteral("Advanced >>"));
        // Keeps the compact height so the expanded form can be checked to grow taller; QTRY_VERIFY
        // waits for the layout to settle.
        const int nCompact = dlg.height();

        c.pAdvanced->click();
        QVERIFY(c.pFind->isVisible());
        QVERIFY(c.pFound->isVisible());
        QVERIFY(c.pFind->isDefault());
        QVERIFY(!c.pDelete->isEnabled());
        QCOMPARE(c.pAdvanced->text(), QStringLiteral("Advanced <<"));
        QTRY_VERIFY(dlg.height() > nCompact);
        // A second click returns to the compact form, where Find hides and Delete is enabled
        // again.
        c.pAdvanced->click();
        QVERIFY(!c.pFind->isVisible());
        QVERIFY(c.pDelete->isEnabled());
    }

    void WithoutVolumesTheDriveListSaysSoAndEveryStartIsRefused()
    {
        CScriptedUserIO io;
        CFileCleanDlg dlg({}, false);
        CCleanControls c(dlg);
        // With no volumes, the tree still has one row: a placeholder carrying the failure text.
        QCOMPARE(c.pDrives->topLevelItem(0)->text(0), QStringLiteral("Can't get drive info."));
        QVERIFY(!c.pDrives->isEnabled());
        c.pMask->setText("*.tmp");
        // Delete still checks the start data and reports that no drive is selected, and the list
        // stays disabled.
        c.pDelete->click();
        QCOMPARE(io.m_boxes.size(), 1);
        QCOMPARE(io.m_boxes[0].text,
                 QStringLiteral("Cause: No drive were selected.\nExplaining: You must select drive(s) first."));
        QVERIFY(!c.pDrives->isEnabled());
    }

    // Refused starts: the message with its caption, then "Found:" and an empty second line.
    void RefusedStarts_data()
    {
        // Columns: whether the first drive is marked, the mask typed, and the expected warning
        // text.
        QTest::addColumn<bool>("bMark");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        QTest::newRow("no drive") << false << "*.tmp"
                                  << "Cause: No drive were selected.\nExplaining: You must select drive(s) first.";
        QTest::newRow("empty mask") << true << ""
                                    << "Cause: Filename is absent.\nExplaining: You must type a filename";
        QTest::newRow("too general") << true << "*.*"
                                     << "Cause: Too general condition for the filename.\nExplaining: Assign more "
                                        "exact condition.";
        // A mask holding a semicolon, expected to get the wrong-character message as written.
        QTest::newRow("wrong character") << true << "a;b.tmp"
                                         << "Cause: Wrong character for the filename.\nExplaining: A filename "
                                            "cannot contain any of the following characters: / : , < > | \\";
    }
    void RefusedStarts()
    {
        QFETCH(bool, bMark);
        QFETCH(QString, mask);
        QFETCH(QString, text);
        CScriptedUserIO io;
        CTempTree tree({{"x.tmp"}});
        CFileCleanDlg dlg(Volumes({tree.Root()}), false);
        CCleanControls c(dlg);
        c.pAdvanced->click();
        if (bMark)
            Mark(c.pDrives, 0);
        c.pMask->setText(mask);
        // A refused start never runs a worker, so the dialog is idle right after the click and no
        // wait is needed.
        c.pFind->click();
        QVERIFY(!dlg.IsBusy());
        QCOMPARE(io.m_boxes.size(), 1);
        QCOMPARE(io.m_boxes[0].text, text);
        QCOMPARE(io.m_boxes[0].caption, QStringLiteral("Start data is incorrect"));
        QCOMPARE(io.m_boxes[0].icon, CUserIO::iconWarning);
        // After a refused start the status shows its idle text "Found:" and an empty summary.
        QCOMPARE(c.pStatus1->text(), QStringLiteral("Found:"));
        QCOMPARE(c.pStatus2->text(), QString());
        QVERIFY(c.pFind->isEnabled());
        QVERIFY(c.pMask->isEnabled());
        // The file stays because nothing ran.
        QVERIFY(tree.Exists("x.tmp"));
    }

    // The compact form's Delete: one question naming the mask, then every match under
    // the marked root goes into the trash; the summary gives both totals.
    void CompactDeleteOfTmpOnAMarkedRoot()
    {
        // Gives the test a temporary home, so deletions go into a real trash that belongs to this
        // test alone; TrashFiles names its folder of moved files.
        CTempTrashHome home;
        CScriptedUserIO io;
        // Each item is a path and a size in bytes: the two .tmp files make 3 + 2 = 5 bytes, which
        // the summary reports, and keep.txt does not match the mask.
        CTempTree tree({{"A/B/b.tmp", 3}, {"A/a.tmp", 2}, {"A/keep.txt", 5}});
        CFileCleanDlg dlg(Volumes({tree.Root()}), false);
        dlg.show();
        CCleanControls c(dlg);
        Mark(c.pDrives, 0);
        c.pMask->setText("*.tmp");
        // Queues Yes for the one question that Delete asks.
        io.SetNextAnswer(CUserIO::ansYes);
        ClickAndWait(dlg, c.pDelete);
        QCOMPARE(io.m_boxes.size(), 1);
        QCOMPARE(io.m_boxes[0].text,
                 QStringLiteral("All data contains in file(s) like ' *.tmp '  will be lost!\nContinue the operation?"));
        QCOMPARE(io.m_boxes[0].caption, QStringLiteral("Find and delete file(s)"));
        QCOMPARE(io.m_boxes[0].buttons, CUserIO::btnYesNo);
        QVERIFY(!tree.Exists("A/a.tmp"));
        QVERIFY(!tree.Exists("A/B/b.tmp"));
        QVERIFY(tree.Exists("A/keep.txt"));
        QVERIFY(QFile::exists(QString::fromStdString(home.TrashFiles() + "a.tmp")));
        QCOMPARE(c.pStatus1->text(), QStringLiteral("Found:"));
        // Both totals are 5 bytes; 5 / 1024 shown with one decimal gives 0.0 KB.
        QCOMPARE(c.pStatus2->text(),
                 QStringLiteral("2 Total found size: 5 (0.0 KB)\t Deleted: 2 Total deleted size: 5 (0.0 KB)"));
        // The compact form shows it whole.
        QTRY_VERIFY(c.pStatus2->height() >= c.pStatus2->heightForWidth(c.pStatus2->width()));
        // A single information beep marks the end of the run.
        QCOMPARE(io.m_beeps, QList<CUserIO::Icon>{CUserIO::iconInformation});
        QVERIFY(c.pDelete->isEnabled());
        QVERIFY(c.pClose->isEnabled());

        // Answered No, nothing is touched.
        tree.Add({"c.tmp"});
        ClickAndWait(dlg, c.pDelete);
        QVERIFY(tree.Exists("c.tmp"));
        QCOMPARE(c.pStatus2->text(), QString());
    }

    // Find lists the matches deepest first with their columns; the summary and the count.
    void FindListsTheMatchesWithMatchCaseOffAndOn_data()
    {
        // Columns: the state of the no-match-case box and the names expected, in order.
        QTest::addColumn<bool>("bNoMatchCase");
        QTest::addColumn<QStringList>("names");
        // The file in sub comes first, then the files at the root; with case ignored, X.TMP
        // matches *.tmp too.
        QTest::newRow("no match case") << true << QStringList{"deep.tmp", "a.tmp", "X.TMP"};
        QTest::newRow("match case") << false << QStringList{"deep.tmp", "a.tmp"};
    }
    void FindListsTheMatchesWithMatchCaseOffAndOn()
    {
        QFETCH(bool, bNoMatchCase);
        QFETCH(QStringList, names);
        CScriptedUserIO io;
        // Sizes: 1024 + 0 + 10 = 1034 bytes in either row, because X.TMP adds nothing when it
        // matches.
        CTempTree tree({{"a.tmp", 1024}, {"X.TMP", 0}, {"sub/deep.tmp", 10}, {"b.txt", 4}});
        CFileCleanDlg dlg(Volumes({tree.Root()}), false);
        CCleanControls c(dlg);
        c.pAdvanced->click();
        Mark(c.pDrives, 0);
        c.pMask->setText("*.tmp");
        c.pNoMatchCase->setChecked(bNoMatchCase);
        ClickAndWait(dlg, c.pFind);
        QCOMPARE(Column(c.pFound, 0), names);
        const QString root = QString::fromStdString(tree.Root());
        // Column 1 holds the folder, and the first row is deep.tmp, so its folder is root/sub.
        QCOMPARE(Column(c.pFound, 1).first(), root + "/sub");
        // Column 2 shows the size in plain bytes.
        QCOMPARE(Column(c.pFound, 2)[names.indexOf("a.tmp")], QStringLiteral("1024"));
        QVERIFY(!Column(c.pFound, 3).first().isEmpty());
        const qint64 nBytes = 1034; // X.TMP is empty
        // The summary is built the same way: the count, the bytes, then the bytes times 1/1024
        // with one decimal, so 1034 gives 1.0 KB.
        QCOMPARE(c.pStatus2->text(), QStringLiteral("%1 Total size: %2 (%3 KB)")
                                         .arg(names.size())
                                         .arg(nBytes)
                                         .arg(nBytes * 0.0009765625, 0, 'f', 1));
        QCOMPARE(c.pCount->text(), QStringLiteral("List contains %1 file(s)").arg(names.size()));
        QVERIFY(c.pFound->isEnabled());
        // After Find, the first row is selected and "Delete file" is enabled.
        QVERIFY(c.pFound->selectionModel()->isRowSelected(0, {}));
        QVERIFY(c.pDeleteFile->isEnabled());

        // A second Find asks first; No keeps the rows.
        c.pFind->click();
        QCOMPARE(io.m_boxes.last().caption, QStringLiteral("Previous result"));
        QCOMPARE(c.pFound->model()->rowCount(), names.size());
    }

    void FindThatFindsNothingSaysZero()
    {
        CScriptedUserIO io;
        CTempTree tree({{"b.txt"}});
        CFileCleanDlg dlg(Volumes({tree.Root()}), false);
        CCleanControls c(dlg);
        c.pAdvanced->click();
        Mark(c.pDrives, 0);
        c.pMask->setText("*.tmp");
        ClickAndWait(dlg, c.pFind);
        // An empty result gives " 0" with a leading space, a disabled list and an empty count
        // label.
        QCOMPARE(c.pStatus2->text(), QStringLiteral(" 0"));
        QVERIFY(!c.pFound->isEnabled());
        QCOMPARE(c.pCount->text(), QString());
    }

    // "Delete file" on three rows where the second cannot be deleted (it went away after
    // the search, which fails for root too): one Error box, Yes goes on with the third,
    // and the second row stays.
    void DeleteFileWhereTheSecondCannotBeDeleted()
    {
        CScriptedUserIO io;
        CTempTree tree({{"1/one.tmp"}, {"2/two.tmp"}, {"3/three.tmp"}});
        CFileCleanDlg dlg(Volumes({tree.Root()}), false);
        CCleanControls c(dlg);
        FindForGood(dlg, c, {"one.tmp", "two.tmp", "three.tmp"});
        // two.tmp is removed after the search, so deleting it fails because the file is missing.
        // That failure holds even for root, unlike a denied permission.
        QVERIFY(QFile::remove(QString::fromStdString(tree.Path("2/two.tmp"))));
        c.pSelectAll->click();
        // The answers are taken in the order queued: first the confirmation, then the Error box.
        io.SetNextAnswer(CUserIO::ansYes); // the question
        io.SetNextAnswer(CUserIO::ansYes); // the Error box
        ClickAndWait(dlg, c.pDeleteFile);
        QCOMPARE(io.m_boxes.size(), 2);
        QCOMPARE(io.m_boxes[0].text, QStringLiteral("You has selected 3 file(s) for delete.\nAll data contains in "
                                                    "this file(s) will be lost!\nContinue?"));
        QCOMPARE(io.m_boxes[1].caption, QStringLiteral("Error"));
        // The Error text is the system's message for the missing file, followed by a question
        // whether to go on.
        QCOMPARE(io.m_boxes[1].text, QStringLiteral("No such file or directory.\n\nContinue the operation?"));
        QVERIFY(!tree.Exists("1/one.tmp"));
        QVERIFY(!tree.Exists("3/three.tmp"));
        // Only the failed row stays in the list; the rows whose files were deleted are dropped.
        QCOMPARE(Column(c.pFound, 0), QStringList{"two.tmp"});
        // After a "Delete file" run the label reads "Found" without the colon that Find leaves.
        QCOMPARE(c.pStatus1->text(), QStringLiteral("Found"));
        QVERIFY(c.pStatus2->text().contains("\t Deleted: 2 "));
        // Answering Yes on the Error box lets the run finish, so it is not reported as a user
        // break.
        QVERIFY(!c.pStatus2->text().endsWith(" [user break]"));
    }

    // Rows 1 and 3 of 3 chosen: only their files go; the unchosen file stays, on the disk
    // and in the list.
    void DeleteFileTakesOnlyTheChosenRows()
    {
        CScriptedUserIO io;
        CTempTree tree({{"1/one.tmp"}, {"2/two.tmp"}, {"3/three.tmp"}});
        CFileCleanDlg dlg(Volumes({tree.Root()}), false);
        CCleanControls c(dlg);
        FindForGood(dlg, c, {"one.tmp", "two.tmp", "three.tmp"});
        // Selects rows 0 and 2 across every column and leaves row 1 out.
        QItemSelection chosen;
        for (int nRow : {0, 2})
            chosen.select(c.pFound->model()->index(nRow, 0),
                          c.pFound->model()->index(nRow, c.pFound->model()->columnCount() - 1));
        // ClearAndSelect replaces the row 0 selection that Find made.
        c.pFound->selectionModel()->select(chosen, QItemSelectionModel::ClearAndSelect);
        io.SetNextAnswer(CUserIO::ansYes);
        ClickAndWait(dlg, c.pDeleteFile);
        QCOMPARE(io.m_boxes.size(), 1);
        QVERIFY(io.m_boxes[0].text.startsWith("You has selected 2 file(s) for delete."));
        QVERIFY(!tree.Exists("1/one.tmp"));
        QVERIFY(!tree.Exists("3/three.tmp"));
        QVERIFY(tree.Exists("2/two.tmp"));
        QCOMPARE(Column(c.pFound, 0), QStringList{"two.tmp"});
        QVERIFY(c.pStatus2->text().contains("\t Deleted: 2 "));
    }

    // The age guard holds for "Delete file" and for the search: fresh files stay, and the
    // summary says how many.
    void AgeGuardKeepsFreshFilesAndSaysSo()
    {
        CScriptedUserIO io;
        CTempTree tree({{"1/one.tmp"}, {"2/two.tmp"}});
        CFileCleanDlg dlg(Volumes({tree.Root()}), false);
        CCleanControls c(dlg);
        FindForGood(dlg, c, {"one.tmp", "two.tmp"});

        // Sets the guard to one hour; the tree was just made, so both files count as fresh.
        SetKeepHoursSetting(1);
        c.pSelectAll->click();
        io.SetNextAnswer(CUserIO::ansYes);
        ClickAndWait(dlg, c.pDeleteFile);
        // Only the confirmation appears: a kept file raises no Error box.
        QCOMPARE(io.m_boxes.size(), 1); // no error box: kept is no failure
        QVERIFY(tree.Exists("1/one.tmp"));
        QVERIFY(tree.Exists("2/two.tmp"));
        // The kept files stay listed as well as on disk.
        QCOMPARE(Column(c.pFound, 0), (QStringList{"one.tmp", "two.tmp"}));
        QVERIFY2(c.pStatus2->text().endsWith("\t Note: 2 file(s) changed in the last 1 hour(s) were kept."),
                 qPrintable(c.pStatus2->text()));

        // Yes drops the previous result. The new search finds nothing to offer, since both files
        // are kept, and the note counts them.
        io.SetNextAnswer(CUserIO::ansYes); // the previous result goes
        ClickAndWait(dlg, c.pFind);
        QCOMPARE(c.pStatus2->text(), QStringLiteral(" 0\t Note: 2 file(s) changed in the last 1 hour(s) were kept."));
        // Puts the guard back to 0 hours, under which fresh files are deleted.
        SetKeepHoursSetting(0);
    }

    // The note of a deletion counts the files that deletion kept, under the period it ran
    // with: the guard changed between two deletions never mixes their figures.
    void KeptNoteIsTheLastDeletions()
    {
        CScriptedUserIO io;
        CTempTree tree({{"1/one.tmp"}, {"2/two.tmp"}});
        CFileCleanDlg dlg(Volumes({tree.Root()}), false);
        CCleanControls c(dlg);
        FindForGood(dlg, c, {"one.tmp", "two.tmp"});
        // A two-hour guard keeps both fresh files, and the note names two hours.
        SetKeepHoursSetting(2);
        c.pSelectAll->click();
        io.SetNextAnswer(CUserIO::ansYes);
        ClickAndWait(dlg, c.pDeleteFile);
        QVERIFY2(c.pStatus2->text().endsWith("\t Note: 2 file(s) changed in the last 2 hour(s) were kept."),
                 qPrintable(c.pStatus2->text()));

        // With the guard off, the second run deletes both files, and the new summary carries no
        // note from the first run.
        SetKeepHoursSetting(0);
        c.pSelectAll->click();
        io.SetNextAnswer(CUserIO::ansYes);
        ClickAndWait(dlg, c.pDeleteFile);
        QVERIFY(!tree.Exists("1/one.tmp"));
        QVERIFY2(c.pStatus2->text().contains("\t Deleted: 2 ") && !c.pStatus2->text().contains("Note:"),
                 qPrintable(c.pStatus2->text()));
    }

    void RemoveOfAllRowsAndClearFind()
    {
        CScriptedUserIO io;
        CTempTree tree({{"a.tmp", 1}, {"b.tmp", 2}});
        CFileCleanDlg dlg(Volumes({tree.Root()}), false);
        CCleanControls c(dlg);
        c.pAdvanced->click();
        Mark(c.pDrives, 0);
        c.pMask->setText("*.tmp");
        ClickAndWait(dlg, c.pFind);
        // Remove with nothing selected gives the "No file(s) were selected." message.
        c.pFound->selectionModel()->clearSelection();
        c.pRemove->click();
        QCOMPARE(io.m_boxes.last().text, QStringLiteral("No file(s) were selected."));
        QCOMPARE(io.m_boxes.last().caption, QStringLiteral("Remove selected from list"));

        // Making row 0 current selects it; removing it leaves the 2-byte file, as the summary
        // shows.
        c.pFound->setCurrentIndex(c.pFound->model()->index(0, 0));
        c.pRemove->click();
        // After Remove, the summary has a tab before "Total size", where the Find summary has a
        // space.
        QCOMPARE(c.pStatus2->text(), QStringLiteral(" 1\tTotal size: 2 (0.0 KB)"));
        QCOMPARE(c.pCount->text(), QStringLiteral("List contains 1 file(s)"));
        c.pSelectAll->click();
        c.pRemove->click();
        QCOMPARE(c.pFound->model()->rowCount(), 0);
        QCOMPARE(c.pCount->text(), QString());
        // Once the list is empty, its buttons and the list itself are disabled.
        for (QWidget* p : std::initializer_list<QWidget*>{c.pSelectAll, c.pRemove, c.pDeleteFile, c.pClearFind,
                                                          c.pFound})
            QVERIFY(!p->isEnabled());
        // Remove only edits the list; both files stay on disk.
        QVERIFY(tree.Exists("a.tmp"));
        QVERIFY(tree.Exists("b.tmp"));

        // The list is empty, so this Find asks nothing. Clear find then empties the list and sets
        // the summary to "0" without a leading space.
        ClickAndWait(dlg, c.pFind);
        c.pClearFind->click();
        QCOMPARE(c.pFound->model()->rowCount(), 0);
        QCOMPARE(c.pStatus2->text(), QStringLiteral("0"));
    }

    // Stop: the search ends, " [user break]" closes the summary, and the dialog is
    // usable again.
    void StopEndsTheSearchWithUserBreak()
    {
        CScriptedUserIO io;
        std::vector<CTempTree::Item> items;
        // 300 folders make the walk long enough for Stop to be clicked while the worker still
        // runs.
        for (int i = 0; i < 300; ++i)
            items.push_back({"d" + std::to_string(i) + "/x.tmp"});
        CTempTree tree(items);
        CFileCleanDlg dlg(Volumes({tree.Root()}), false);
        CCleanControls c(dlg);
        c.pAdvanced->click();
        Mark(c.pDrives, 0);
        c.pMask->setText("*.tmp");
        QSignalSpy ended(&dlg, &CFileCleanDlg::WorkerEnded);
        c.pFind->click();
        // The click returns while the worker runs, so the dialog is busy at once and Stop is
        // enabled.
        QVERIFY(dlg.IsBusy());
        QVERIFY(c.pStop->isEnabled());
        QVERIFY(!c.pClose->isEnabled());
        // Closing is refused while the worker runs (Close is disabled as well). Stop before the end is seen here, so
        // the summary says so even when the walk was already through.
        c.pClose->click();
        // Closing the window is refused too, and the dialog stays busy.
        dlg.close();
        QVERIFY(dlg.IsBusy());
        c.pStop->click();
        QVERIFY(ended.wait(60000));
        QVERIFY(c.pStatus2->text().endsWith(" [user break]"));
        QVERIFY(c.pFind->isEnabled());
        QVERIFY(!c.pStop->isEnabled());
    }

    // A search that meets 300 folders it cannot read shows one box, with the first folder
    // below the cause; its answer decides whether the next ones show, or the search stops
    // there. Every failure is counted in the summary and listed by "Unread folders...".
    void UnreadableFoldersShowOneBoxAndAreCounted_data()
    {
        // Columns: the answer given to each box, how many boxes are expected, and how the summary
        // must end.
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<QString>("summaryEnd");
        // No: only the first box shows, later failures stay silent, and all 300 are counted.
        QTest::newRow("go on without showing") << int(CUserIO::ansNo) << 1 << "; 300 folders could not be read";
        // Cancel: the search stops at the first failure, so one folder is counted and the summary
        // shows the user break.
        QTest::newRow("stop the search") << int(CUserIO::ansCancel) << 1 << " [user break]; 1 folder could not be read";
        // Yes: every one of the 300 folders shows its own box.
        QTest::newRow("go on showing") << int(CUserIO::ansYes) << 300 << "; 300 folders could not be read";
    }
    void UnreadableFoldersShowOneBoxAndAreCounted()
    {
        QFETCH(int, answer);
        QFETCH(int, boxes);
        QFETCH(QString, summaryEnd);
        CScriptedUserIO io;
        std::vector<CTempTree::Item> items{{"z.tmp"}};
        std::vector<std::string> locked;
        for (int i = 0; i < 300; ++i)
            items.push_back({QString::asprintf("d%03d/x.tmp", i).toStdString()});
        CTempTree tree(items);
        for (int i = 0; i < 300; ++i)
            locked.push_back(tree.Path(QString::asprintf("d%03d", i).toStdString()));
        // Settings where the user the test runs as meanwhile can look: none there, so the age
        // guard is off and no box of its own comes before the search's.
        const CScopedEnv config("XDG_CONFIG_HOME", tree.Path("config"));
        CFileCleanDlg dlg(Volumes({tree.Root()}), false);
        dlg.show();
        CCleanControls c(dlg);
        auto* pDetails = dlg.findChild<QPushButton*>("unreadFolders");
        QVERIFY(pDetails && !pDetails->isVisible());
        c.pAdvanced->click();
        Mark(c.pDrives, 0);
        c.pMask->setText("*.tmp");
        {
            // The rights are taken away only inside this block and come back when it closes,
            // before the checks and the next search. Unreadable() is false when the folders can
            // still be read, as for root, and then the test is skipped.
            CUnreadableFolders unreadable(tree.Root(), locked);
            if (!unreadable.Unreadable())
                QSKIP("root's rights cannot be left here");
            // Queues the same answer once for each box expected.
            for (int i = 0; i < boxes; ++i)
                io.SetNextAnswer(answer);
            ClickAndWait(dlg, c.pFind);
        }
        QCOMPARE(io.m_boxes.size(), boxes);
        QCOMPARE(io.m_boxes[0].caption, QStringLiteral("Can't execute operation"));
        QCOMPARE(io.m_boxes[0].text, QString::fromStdString("Cause: Permission denied.\n" + locked[0]));
        QCOMPARE(io.m_boxes[0].icon, CUserIO::iconWarning);
        QVERIFY2(c.pStatus2->text().endsWith(summaryEnd), qPrintable(c.pStatus2->text()));
        QTRY_VERIFY(c.pStatus2->height() >= c.pStatus2->heightForWidth(c.pStatus2->width()));
        // The search went on past the failures, but not past a stop.
        QCOMPARE(Column(c.pFound, 0), answer == CUserIO::ansCancel ? QStringList{} : QStringList{"z.tmp"});

        QVERIFY(pDetails->isVisible());
        // "Unread folders..." opens a list that shows each failed folder with its cause.
        pDetails->click();
        auto* pList = dlg.findChild<QDialog*>("unreadFoldersList");
        QVERIFY(pList && pList->isVisible());
        auto* pFolders = pList->findChild<QTreeWidget*>("folders");
        QCOMPARE(pFolders->topLevelItemCount(), answer == CUserIO::ansCancel ? 1 : 300);
        QCOMPARE(pFolders->topLevelItem(0)->text(0), QString::fromStdString(locked[0]));
        QCOMPARE(pFolders->topLevelItem(0)->text(1), QStringLiteral("Permission denied"));
        pList->close();

        // The next search starts without them.
        c.pMask->setText("z.tmp");
        io.SetNextAnswer(CUserIO::ansYes);
        ClickAndWait(dlg, c.pFind);
        QCOMPARE(c.pStatus2->text(), QStringLiteral("1 Total size: 0 (0.0 KB)"));
        QVERIFY(!pDetails->isVisible());
    }

    // Both forms stay within the screen's available area, also where the screen is smaller
    // than the expanded form (ctest runs this again on a 640x450 screen: 1280x900 at
    // scale 2); Find, Close and the list's buttons stay on it.
    void StaysWithinTheScreen()
    {
        CDesktopRules rules;
        qApp->installEventFilter(&rules);
        CScriptedUserIO io;
        CFileCleanDlg dlg(Volumes({"/a", "/b"}), false);
        dlg.move(100, 100);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        CCleanControls c(dlg);
        const QRect area = dlg.screen()->availableGeometry();
        // The first pass expands the form and the second returns it to compact; each time the
        // window frame must lie inside the available area.
        for (int i = 0; i < 2; ++i) {
            c.pAdvanced->click();
            QTRY_VERIFY2(area.contains(dlg.frameGeometry()), qPrintable(QString("form %1").arg(i)));
            for (QWidget* p : std::initializer_list<QWidget*>{c.pFind, c.pClose, c.pSelectAll, c.pClearFind,
                                                               c.pDeleteFile, c.pRemove, c.pDelete}) {
                // Only visible buttons are checked, because the compact form hides Find and the
                // list's buttons.
                if (p->isVisible())
                    QVERIFY2(area.contains(QRect(p->mapToGlobal(QPoint(0, 0)), p->size())), qPrintable(p->objectName()));
            }
        }
    }

    // The Type column: the MIME type's description by the name, else the extension (or
    // "Unknown") as "%1 file"; a file that cannot be reached shows "Can't get" and no icon.
    void TypeColumn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bReachable");
        QTest::addColumn<QString>("type");
        // The expected text comes from the same MIME database, so the row follows whatever
        // database is installed.
        QTest::newRow("known type") << "a.txt" << true << QMimeDatabase().mimeTypeForName("text/plain").comment();
        QTest::newRow("unknown extension") << "a.xyzq" << true << "xyzq file";
        QTest::newRow("no dot") << "zqxnodot" << true << "Unknown file";
        QTest::newRow("cannot be reached") << "a.txt" << false << "Can't get";
    }
    void TypeColumn()
    {
        QFETCH(QString, name);
        QFETCH(bool, bReachable);
        QFETCH(QString, type);
        // The model is tested alone, with one appended row and no dialog.
        CFoundFileModel model;
        std::vector<CFoundRow> rows(1);
        rows[0].m_strName = name.toStdString();
        rows[0].m_strFolder = "/f";
        rows[0].m_bReachable = bReachable;
        model.Append(std::move(rows));
        QCOMPARE(model.index(0, CFoundFileModel::colType).data().toString(), type);
        // Only a reachable row gets an icon in the name column.
        QCOMPARE(model.index(0, CFoundFileModel::colName).data(Qt::DecorationRole).isValid(), bReachable);
    }

    // A worker whose thread cannot start leaves the dialog idle: the summary says the run
    // was broken off, nothing was touched, and the buttons work again.
    void AWorkerThatCannotStartLeavesTheDialogIdle_data()
    {
        // Columns: the object name of the button to click, the expected status label, and the
        // expected summary.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("status1");
        QTest::addColumn<QString>("summary");
        // Find searched nothing, so it reports a count of 0 with the user break.
        QTest::newRow("Find") << "find" << "Found:" << " 0 [user break]";
        QTest::newRow("Delete") << "delete" << "Found:"
                                << "0 Total found size: 0 (0.0 KB)\t Deleted: 0 Total deleted size: 0 (0.0 KB) "
                                   "[user break]";
        // After a Find of the single 1-byte file, "Delete file" reports 1 file of 1 byte found and
        // nothing deleted.
        QTest::newRow("Delete file") << "deleteFile" << "Found"
                                     << "1 Total found size: 1 (0.0 KB)\t Deleted: 0 Total deleted size: 0 (0.0 "
                                        "KB) [user break]";
    }
    void AWorkerThatCannotStartLeavesTheDialogIdle()
    {
        QFETCH(QString, button);
        QFETCH(QString, status1);
        QFETCH(QString, summary);
        CScriptedUserIO io;
        CTempTree tree({{"a.tmp", 1}});
        CFileCleanDlg dlg(Volumes({tree.Root()}), false);
        dlg.show();
        CCleanControls c(dlg);
        Mark(c.pDrives, 0);
        c.pMask->setText("*.tmp");
        // With the trash off, the second, working run removes a.tmp from the tree outright.
        c.pRecycle->setChecked(false);
        // Delete belongs to the compact form; Find and "Delete file" need the expanded one.
        if (button != "delete")
            c.pAdvanced->click();
        if (button == "deleteFile") {
            ClickAndWait(dlg, c.pFind);
            c.pSelectAll->click();
        }
        auto* pButton = dlg.findChild<QPushButton*>(button);
        QSignalSpy ended(&dlg, &CFileCleanDlg::WorkerEnded);
        io.SetNextAnswer(CUserIO::ansYes); // Delete and Delete file ask first
        {
            // While refused lives, thread starts do nothing. Its destructor restores the default
            // start right after the click, so the second run below starts normally.
            CRefusedWorkerStart refused;
            pButton->click();
        }
        // WorkerEnded still comes exactly once, within the click, so no wait is needed.
        QCOMPARE(ended.count(), 1);
        QVERIFY(!dlg.IsBusy());
        QCOMPARE(c.pStatus1->text(), status1);
        QCOMPARE(c.pStatus2->text(), summary);
        QVERIFY(!c.pStop->isEnabled());
        QVERIFY(!c.pAnimation->IsPlaying());
        for (QWidget* p : std::initializer_list<QWidget*>{pButton, c.pClose, c.pMask, c.pDrives, c.pNoMatchCase,
                                                          c.pRecycle})
            QVERIFY(p->isEnabled());
        QVERIFY(tree.Exists("a.tmp"));

        // With starts working again, a deletion removes a.tmp while Find leaves it.
        io.SetNextAnswer(CUserIO::ansYes);
        ClickAndWait(dlg, pButton);
        QCOMPARE(tree.Exists("a.tmp"), button == "find");
        // Close works again and hides the dialog.
        c.pClose->click();
        QVERIFY(!dlg.isVisible());
    }

    void TheAnimationStepsWhilePlayingAndStandsStillWhenStopped()
    {
        // The animation is tested alone, without a dialog.
        CSearchAnimation animation;
        animation.Play();
        // Frames advance from 0 while it plays.
        QTRY_VERIFY(animation.Frame() != 0);
        animation.Stop();
        const int nFrame = animation.Frame();
        // For 300 ms after Stop the frame must not move.
        QTest::qWait(300);
        QCOMPARE(animation.Frame(), nFrame);
        animation.Play();
        // Play restarts at frame 0.
        QCOMPARE(animation.Frame(), 0);
    }

    // The animation plays while a search runs and stops at its end; a folder that cannot
    // be listed stops it for the rest of the search, before its box comes up.
    void TheAnimationPlaysWhileTheSearchRuns()
    {
        CScriptedUserIO io;
        CTempTree tree({{"a.tmp"}});
        // other holds the folder locked, which stands as a drive the search cannot list.
        CTempTree other({{"locked/"}});
        // A drive that cannot be listed: root reads every folder, but not through a link
        // that another user planted.
        std::string strLocked = other.Path("locked");
        if (::geteuid() == 0) {
            strLocked = other.Path("link");
            if (!MakeForeignLink(other.Path("locked"), strLocked))
                QSKIP("a link cannot be given to another user here");
        } else {
            // Mode 0 takes every right from the folder, so listing it fails for a user other than
            // root.
            QVERIFY(::chmod(strLocked.c_str(), 0) == 0);
        }
        // Drive 0 cannot be listed; drive 1 is the readable tree.
        CFileCleanDlg dlg(Volumes({strLocked, tree.Root()}), false);
        CCleanControls c(dlg);
        c.pAdvanced->click();
        // The first run marks only drive 1, so it meets no failure and shows no box.
        Mark(c.pDrives, 1);
        c.pMask->setText("*.tmp");
        QSignalSpy ended(&dlg, &CFileCleanDlg::WorkerEnded);
        c.pFind->click();
        QVERIFY(dlg.IsBusy());
        QVERIFY(c.pAnimation->IsPlaying());
        QVERIFY(ended.wait(60000));
        QVERIFY(!c.pAnimation->IsPlaying());

        // Clear find empties the list, so the next Find asks no question; marking drive 0 adds the
        // failing drive.
        c.pClearFind->click();
        Mark(c.pDrives, 0);
        bool bPlayingAtBox = true;
        // The hook runs when a box is recorded. BlockingQueuedConnection makes it wait until the
        // dialog's thread has read the animation state, which only works from a thread other than
        // the dialog's.
        io.m_onMessageBox = [&](const CScriptedUserIO::Box& box) {
            if (box.caption == "Can't execute operation")
                QMetaObject::invokeMethod(
                    &dlg, [&] { bPlayingAtBox = c.pAnimation->IsPlaying(); }, Qt::BlockingQueuedConnection);
        };
        ClickAndWait(dlg, c.pFind);
        io.m_onMessageBox = nullptr;
        QCOMPARE(io.m_boxes.size(), 1);
        QVERIFY(io.m_boxes[0].text.startsWith("Cause: "));
        QCOMPARE(io.m_boxes[0].icon, CUserIO::iconWarning);
        // The animation had already stopped when the box came up.
        QVERIFY(!bPlayingAtBox);
        // The search went on into the next drive.
        QCOMPARE(Column(c.pFound, 0), QStringList{"a.tmp"});
    }

    // While a search runs the drive list keeps showing its marks, and they cannot be
    // changed.
    void TheMarksStayShownAndFixedWhileBusy()
    {
        CScriptedUserIO io;
        CTempTree tree({{"a.tmp"}});
        // Three rows alike but for their marks; the first is the selected one.
        std::vector<CVolume> volumes(3, CVolume{tree.Root(), "disk", driveFixed});
        CFileCleanDlg dlg(volumes, false);
        dlg.show();
        CCleanControls c(dlg);
        c.pAdvanced->click();
        // Only row 2 is marked.
        Mark(c.pDrives, 2);
        c.pMask->setText("*.tmp");
        QSignalSpy ended(&dlg, &CFileCleanDlg::WorkerEnded);
        c.pFind->click();
        QVERIFY(dlg.IsBusy());
        // The grab is taken while the search runs. Rows 1 and 2 must differ in pixels, so the
        // marks stay drawn while the list is fixed.
        const QImage image = c.pDrives->viewport()->grab().toImage();
        const QRect row1 = c.pDrives->visualItemRect(c.pDrives->topLevelItem(1));
        const QRect row2 = c.pDrives->visualItemRect(c.pDrives->topLevelItem(2));
        QVERIFY(image.copy(row1) != image.copy(row2));
        // A double-click on row 1 and a click on row 2 must leave both marks as they were.
        QTest::mouseDClick(c.pDrives->viewport(), Qt::LeftButton, {}, row1.center());
        QTest::mouseClick(c.pDrives->viewport(), Qt::LeftButton, {}, row2.center());
        QCOMPARE(c.pDrives->topLevelItem(1)->checkState(0), Qt::Unchecked);
        QCOMPARE(c.pDrives->topLevelItem(2)->checkState(0), Qt::Checked);
        QVERIFY(ended.wait(60000));
        // Once the worker ends, the list is enabled again.
        QVERIFY(c.pDrives->isEnabled());
    }

    // A mount point whose name is not UTF-8 is searched under its own bytes.
    void ARootThatIsNotUtf8IsSearchedByItsBytes()
    {
        CScriptedUserIO io;
        CTempTree tree;
        // The folder and file are made with mkdir and open on raw bytes, so the name reaches the
        // disk unchanged.
        const std::string root = tree.Path("mnt\xff");
        QCOMPARE(::mkdir(root.c_str(), 0700), 0);
        const int fd = ::open((root + "/x.tmp").c_str(), O_CREAT | O_WRONLY, 0600);
        QVERIFY(fd >= 0 && ::close(fd) == 0);
        CFileCleanDlg dlg(Volumes({root}), false);
        CCleanControls c(dlg);
        c.pAdvanced->click();
        Mark(c.pDrives, 0);
        c.pMask->setText("*.tmp");
        ClickAndWait(dlg, c.pFind);
        QCOMPARE(c.pFound->model()->rowCount(), 1);
        // No box: the folder was read without a failure.
        QVERIFY(io.m_boxes.isEmpty());
    }

    // The file menu: each command hands the file's bytes to the desktop; where the desktop
    // cannot open the file a message names it, and where no file manager shows properties
    // our own window does.
    void FileMenuHandsTheFileToTheDesktop_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("bDesktopOk");
        QTest::addColumn<QByteArray>("call");
        QTest::addColumn<int>("nBoxes");
        QTest::addColumn<bool>("bOwnWindow");
        QTest::addColumn<QString>("failure"); // the box's text, when it comes
        // The command is the menu prefix; an Open row may carry a second word, gone or locked, to
        // pick the cause. call is the prefix expected on the recorded desktop call.
        QTest::newRow("open") << "Open " << true << QByteArray("open:") << 0 << false << QString();
        QTest::newRow("open, no application") << "Open " << false << QByteArray("open:") << 1 << false
                                              << "The file name association is incomplete or invalid.";
        QTest::newRow("open, file gone") << "Open gone " << false << QByteArray("open:") << 1 << false
                                         << "Unknown system error.";
        QTest::newRow("open, no read right") << "Open locked " << false << QByteArray("open:") << 1 << false
                                             << "The operating system denied access to the specified file.";
        QTest::newRow("browse") << "Browse folder of " << true << QByteArray("show:") << 0 << false << QString();
        QTest::newRow("browse, no file manager") << "Browse folder of " << false << QByteArray("show:") << 1 << false
                                                 << "No file manager could show the folder.\n";
        QTest::newRow("properties") << "Properties of " << true << QByteArray("properties:") << 0 << false
                                    << QString();
        // Properties with the desktop failing shows no box and opens the dialog's own
        // CPropertiesDlg instead.
        QTest::newRow("properties, no file manager")
            << "Properties of " << false << QByteArray("properties:") << 0 << true << QString();
    }
    void FileMenuHandsTheFileToTheDesktop()
    {
        QFETCH(QString, command);
        QFETCH(bool, bDesktopOk);
        QFETCH(QByteArray, call);
        QFETCH(int, nBoxes);
        QFETCH(bool, bOwnWindow);
        QFETCH(QString, failure);
        CScriptedUserIO io;
        // Makes the recorded desktop calls report success or failure.
        io.SetDesktopResult(bDesktopOk);
        // "Open gone": the file went after the search; "Open locked": it cannot be read.
        const QString cause = command.section(' ', 1, 1);
        command = command.section(' ', 0, 0) == "Open" ? "Open " : command;
        const std::string name = "r\xc3\xa9sum\xff.tmp";
        CTempTree tree;
        const int fd = ::open(tree.Path(name).c_str(), O_CREAT | O_WRONLY, 0600); // Qt would recode the name
        QVERIFY(fd >= 0 && ::write(fd, "data", 4) == 4 && ::close(fd) == 0);
        CFileCleanDlg dlg(Volumes({tree.Root()}), false);
        dlg.show();
        CCleanControls c(dlg);
        c.pAdvanced->click();
        Mark(c.pDrives, 0);
        c.pMask->setText("*.tmp");
        ClickAndWait(dlg, c.pFind);
        QCOMPARE(c.pFound->model()->rowCount(), 1);
        // The text expected in the menu: the same bytes read as UTF-8.
        const QString shown = QString::fromUtf8(name);
        // The menu is a popup with its own event loop, so a zero timer runs inside it. It checks
        // the four entries, then triggers the one made of command and name.
        QTimer::singleShot(0, [&] {
            auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(pMenu);
            QStringList texts;
            for (QAction* p : pMenu->actions())
                texts.append(p->text());
            QCOMPARE(texts, (QStringList{"Open " + shown, "Browse folder of " + shown, "Properties of " + shown,
                                         "Cancel"}));
            pMenu->actions().at(texts.indexOf(command + shown))->trigger();
            pMenu->close();
        });
        const QRect rect = c.pFound->visualRect(c.pFound->model()->index(0, 0));
        // For gone, the file is removed after the search and before the menu opens.
        if (cause == "gone")
            QVERIFY(::unlink(tree.Path(name).c_str()) == 0);
        // Held in an optional so the rights can be restored right after the menu, before the
        // checks.
        std::optional<CUnreadableFolders> locked;
        if (cause == "locked") {
            locked.emplace(tree.Root(), std::vector<std::string>{tree.Path(name)});
            if (!locked->Unreadable())
                QSKIP("root's rights cannot be left here");
        }
        // Emitting the signal opens the menu at the first row's centre, the same as a right-click
        // there.
        emit c.pFound->customContextMenuRequested(rect.center());
        locked.reset();
        // "Browse folder" shows the folder that holds the file.
        QCOMPARE(io.m_calls, QList<QByteArray>{call + QByteArray::fromStdString(
                                                          command.startsWith("Browse") ? tree.Root() : tree.Path(name))});
        QCOMPARE(io.m_boxes.size(), nBoxes);
        if (nBoxes > 0) {
            // The caption names the file for Open and is "Browse folder" otherwise.
            QCOMPARE(io.m_boxes[0].caption, command == "Open " ? "Can't open " + shown : QString("Browse folder"));
            QCOMPARE(io.m_boxes[0].text, failure);
            QCOMPARE(io.m_boxes[0].icon, CUserIO::iconWarning);
        }
        auto* pOwn = dlg.findChild<CPropertiesDlg*>();
        QCOMPARE(pOwn != nullptr && pOwn->isVisible(), bOwnWindow);
        if (bOwnWindow)
            QCOMPARE(pOwn->findChild<QLineEdit*>("path")->text(), QString::fromUtf8(tree.Path(name)));
    }

    void ShortModeMenuContinuesWithResultNine()
    {
        CScriptedUserIO io;
        // The second argument true builds the short mode, which adds the "shortMenu" button.
        CFileCleanDlg dlg(Volumes({"/"}), true);
        auto* pMenu = dlg.findChild<QToolButton*>("shortMenu");
        QVERIFY(pMenu);
        QStringList texts;
        for (QAction* p : pMenu->menu()->actions())
            texts.append(VisibleText(p->text()));
        QCOMPARE(texts, (QStringList{"Continue with KV full mode", "", "Clean history", "Help contents",
                                     "About Kelvane ..."}));
        // The clean history opens over the dialog.
        bool bOpened = false;
        // Catches the next modal CCleanHistoryDlg and records whether the dialog is its parent.
        OnNextModal<CCleanHistoryDlg>([&](CCleanHistoryDlg* pHistory) { bOpened = pHistory->parent() == &dlg; });
        dlg.findChild<QAction*>("cleanHistory")->trigger();
        QVERIFY(bOpened);
        // Queued so it fires inside exec; the first action, "Continue with KV full mode", ends
        // exec with kContinueFullMode.
        QTimer::singleShot(0, [&] { pMenu->menu()->actions().first()->trigger(); });
        QCOMPARE(dlg.exec(), CFileCleanDlg::kContinueFullMode);
        // Without short mode the dialog has no "shortMenu" button.
        QVERIFY(!CFileCleanDlg(Volumes({"/"}), false).findChild<QToolButton*>("shortMenu"));
    }
};

KV_UI_TEST_MAIN(CFileCleanDlgTest)
#include "file_clean_dlg_test.moc"
