// The main window and the folder list view: enabling rules, the commands on the
// selection, Find, Explore, the rows' texts and pictures, the recent-file list and drops,
// the status bar's panes.
#include "ui/ui_test_main.h"

#include "ui/about_dlg.h"
#include "ui/recent_file_list.h"
#include "model/kv_doc.h"
#include "platform/settings_file.h"
#include "support/scripted_user_io.h"
#include "ui/command_ids.h"
#include "ui/desktop_rules.h"
#include "ui/find_dlg.h"
#include "ui/frame_fixture.h"
#include "ui/folder_list_model.h"
#include "ui/kv_view.h"
#include "ui/main_frame.h"
#include "ui/menu_keys.h"
#include "ui/next_modal.h"
#include "ui/qt_user_io.h"

#include <QAction>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QMenu>
#include <QScreen>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace
{

// Builds n distinct folder paths "/r0", "/r1" and so on, one per row of a fixture.
QStringList Folders(int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l.append(QStringLiteral("/r%1").arg(i));
    return l;
}

} // namespace

class CKVViewTest : public QObject
{
    Q_OBJECT

private slots:
    // Read from the table: Clean options, Explore and Properties need exactly one selected row;
    // Set clean options and the selected-row commands need at least one; Remove all needs a row;
    // Find needs two rows or more.
    void enablingRules_data()
    {
        // Flags in the order of menuCmds / contextCmds below, 1 enabled.
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("context");
        // An empty list enables only Add manually and Find and add, in the menu and in the context
        // menu alike.
        QTest::newRow("empty list") << 0 << 0 << "000000001100000" << "0000001100";
        QTest::newRow("one row, none selected") << 1 << 0 << "000001001111000" << "0000001101";
        QTest::newRow("one row selected") << 1 << 1 << "111111111111110" << "1111111111";
        QTest::newRow("two rows, none selected") << 2 << 0 << "000001001111001" << "0000001101";
        QTest::newRow("two rows selected") << 2 << 2 << "010011111111111" << "0100111111";
        QTest::newRow("five rows, one selected") << 5 << 1 << "111111111111111" << "1111111111";
        QTest::newRow("five rows, three selected") << 5 << 3 << "010011111111111" << "0100111111";
    }

    // Selects the first rows as the row asks and compares the enabled state of each menu and
    // context menu command, then checks Save against the modified flag.
    void enablingRules()
    {
        QFETCH(int, rows);
        QFETCH(int, selected);
        QFETCH(QString, menu);
        QFETCH(QString, context);
        using namespace KVCmd;
        const int menuCmds[] = {CleanOptions, SetCleanOptions, Explore,  Properties,  RemoveSelected,
                                RemoveAll,    AnalyzeSelected, CleanSelected, AddManually, FindAndAdd,
                                RefreshList,  SelectAll,       UnselectAll,   InvertSelection, Find};
        const int contextCmds[] = {CleanOptions,  SetCleanOptions, Explore,    Properties,     AnalyzeSelected,
                                   CleanSelected, AddManually,     FindAndAdd, RemoveSelected, RemoveAll};
        CScriptedUserIO io;
        CFrameFixture f(Folders(rows));
        QList<int> sel;
        // The selection is always the first selected rows, starting at row 0.
        for (int i = 0; i < selected; ++i)
            sel.append(i);
        f.view()->SelectRows(sel);
        QString gotMenu;
        for (int nCmd : menuCmds)
            gotMenu += f.frame.GetAction(nCmd)->isEnabled() ? '1' : '0';
        QCOMPARE(gotMenu, menu);

        // The caller owns the context menu it gets back; unique_ptr deletes it at the end of the
        // test.
        std::unique_ptr<QMenu> pMenu(f.frame.CreateContextMenu());
        QString gotContext;
        for (int nCmd : contextCmds) {
            // Actions are matched by the command id kept in their data; a command absent from the
            // menu adds no digit, and the compare then fails on length.
            for (QAction* a : pMenu->actions())
                if (a->data().toInt() == nCmd)
                    gotContext += a->isEnabled() ? '1' : '0';
        }
        QCOMPARE(gotContext, context);
        // Save follows the unsaved changes alone; the rest of the commands are always enabled.
        QVERIFY(!f.frame.GetAction(FileSave)->isEnabled());
        // Marking the document modified is enough to enable Save.
        f.doc.SetModifiedFlag();
        QVERIFY(f.frame.GetAction(FileSave)->isEnabled());
        for (int nCmd : {FileNew, FileOpen, FileSaveAs, HelpContents, AppAbout, FileClean, CreateShortcut})
            QVERIFY(f.frame.GetAction(nCmd)->isEnabled());
    }

    // Lists the context menu's items in order, with each separator written as "-".
    void contextMenuTexts()
    {
        CScriptedUserIO io;
        CFrameFixture f(Folders(2));
        std::unique_ptr<QMenu> pMenu(f.frame.CreateContextMenu());
        QStringList texts;
        for (QAction* a : pMenu->actions())
            texts.append(a->isSeparator() ? QStringLiteral("-") : VisibleText(a->text()));
        QCOMPARE(texts, QStringList({"Clean options", "Set clean options", "-", "Explore", "Properties", "-",
                                     "Analyzing selected", "Preview selected", "Cleaning selected", "-", "Add manualy",
                                     "Find and add", "-", "Remove selected from list", "Remove all from list"}));
    }

    // Shift+F10 opens the list's context menu, as the Menu key does, at the current row.
    void shiftF10OpensTheContextMenu()
    {
        // The desktop rules are installed as an application-wide event filter for the whole test.
        CDesktopRules rules;
        qApp->installEventFilter(&rules);
        CScriptedUserIO io;
        CFrameFixture f(Folders(3));
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowActive(&f.frame));
        f.view()->SelectRows({1});
        f.view()->setFocus();
        QStringList seen;
        QPoint at;
        // The timer runs once events are processed after Shift+F10, while the popup is open; it
        // records the first item and the menu's position and closes the menu so the key click can
        // return.
        QTimer::singleShot(0, [&] {
            if (auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                seen.append(VisibleText(pMenu->actions().first()->text()));
                at = pMenu->pos();
                pMenu->close();
            }
        });
        QTest::keyClick(f.view(), Qt::Key_F10, Qt::ShiftModifier);
        // The popup that opened is the list's context menu, whose first item is "Clean options".
        QCOMPARE(seen, QStringList{"Clean options"});
        // Within the list, where the Menu key would open it.
        QVERIFY(QRect(f.view()->viewport()->mapToGlobal(QPoint(0, 0)), f.view()->viewport()->size()).contains(at));
    }

    // The rows added are selected, and only they: a row selected before does not go into the
    // next command. The folders of one Find and add session are selected together.
    void addedRowsAloneAreSelected()
    {
        // Adding replaces the old selection with the new rows, and every folder added within one
        // adding session ends up selected.
        CScriptedUserIO io;
        CFrameFixture f(Folders(3));
        f.view()->SelectRows({0, 1});
        QTemporaryDir dir;
        // The scripted IO answers the folder dialog that Add manually opens with the temporary
        // directory.
        io.SetNextFolder(dir.path());
        f.frame.GetAction(KVCmd::AddManually)->trigger();
        // The new folder is appended as row 3 and becomes the only selected row; rows 0 and 1 lose
        // their selection.
        QCOMPARE(f.view()->GetRowCount(), 4);
        QCOMPARE(f.view()->GetSelectedRows(), QList<int>{3});
        f.view()->SelectRows({0});
        // Two folders added in one session after BeginAdding land as rows 4 and 5 and end up
        // selected together.
        f.doc.BeginAdding();
        QCOMPARE(f.doc.AddFolder("/x1", false), CKVDoc::addDone);
        QCOMPARE(f.doc.AddFolder("/x2", false), CKVDoc::addDone);
        QCOMPARE(f.view()->GetSelectedRows(), (QList<int>{4, 5}));
    }

    void removeSelected_data()
    {
        // After removal the row that followed the last removed row is selected: removing rows 1, 3
        // and 4 of six leaves /r0, /r2, /r5, and /r5, now row 2, is selected.
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<QList<int>>("selAfter");
        QTest::newRow("rows 1, 3, 4 of six") << QList<int>{1, 3, 4} << QStringList{"/r0", "/r2", "/r5"}
                                             << QList<int>{2};
        QTest::newRow("first row") << QList<int>{0} << QStringList{"/r1", "/r2", "/r3", "/r4", "/r5"}
                                   << QList<int>{0};
        // Removing every row leaves nothing to select.
        QTest::newRow("every row") << QList<int>{0, 1, 2, 3, 4, 5} << QStringList{} << QList<int>{};
    }

    // Removes the selected rows through the menu command and checks the remaining paths, the new
    // selection, the modified flag and the record pane.
    void removeSelected()
    {
        QFETCH(QList<int>, selected);
        QFETCH(QStringList, remaining);
        QFETCH(QList<int>, selAfter);
        CScriptedUserIO io;
        CFrameFixture f(Folders(6));
        f.view()->SelectRows(selected);
        f.frame.GetAction(KVCmd::RemoveSelected)->trigger();
        // Removing a selection asks no confirmation.
        QVERIFY(io.m_boxes.isEmpty());
        QCOMPARE(f.Paths(), remaining);
        QCOMPARE(f.view()->GetRowCount(), remaining.size());
        QCOMPARE(f.view()->GetSelectedRows(), selAfter);
        QVERIFY(f.doc.IsModified());
        // The record pane counts from 1: with /r5 selected at row 2 of 3 it reads "Record 3 of 3".
        QCOMPARE(f.frame.GetPaneText(1), remaining.isEmpty() ? QStringLiteral("No records.")
                                                             : QStringLiteral("Record %1 of %2")
                                                                   .arg(selAfter.first() + 1)
                                                                   .arg(remaining.size()));
    }

    // With no selection the Remove selected action is disabled, so the view's handler is called
    // directly; it reports the empty selection in an information box and changes nothing.
    void removeSelectedWithoutSelection()
    {
        CScriptedUserIO io;
        CFrameFixture f(Folders(3));
        f.view()->OnRemoveSelected();
        QCOMPARE(io.m_boxes.size(), 1);
        QCOMPARE(io.m_boxes[0].text, QStringLiteral("No folders were selected."));
        QCOMPARE(io.m_boxes[0].caption, QStringLiteral("Delete selected"));
        QCOMPARE(io.m_boxes[0].icon, CUserIO::iconInformation);
        QCOMPARE(f.doc.GetFolderList().GetCount(), 3);
        QVERIFY(!f.doc.IsModified());
    }

    // Inverting {1, 3, 4} of six selects {0, 2, 5}; inverting a full selection leaves none.
    void selectUnselectInvert()
    {
        CScriptedUserIO io;
        CFrameFixture f(Folders(6));
        f.view()->SelectRows({1, 3, 4});
        f.frame.GetAction(KVCmd::InvertSelection)->trigger();
        QCOMPARE(f.view()->GetSelectedRows(), QList<int>({0, 2, 5}));
        f.frame.GetAction(KVCmd::SelectAll)->trigger();
        QCOMPARE(f.view()->GetSelectedCount(), 6);
        f.frame.GetAction(KVCmd::InvertSelection)->trigger();
        QCOMPARE(f.view()->GetSelectedCount(), 0);
        f.frame.GetAction(KVCmd::SelectAll)->trigger();
        f.frame.GetAction(KVCmd::UnselectAll)->trigger();
        QVERIFY(f.view()->GetSelectedRows().isEmpty());
    }

    // Making a row current with a row selection moves the document's current record there;
    // unselecting it leaves no focused row.
    void rowStateMovesTheCurrentRecord()
    {
        CScriptedUserIO io;
        CFrameFixture f(Folders(6));
        f.view()->selectionModel()->setCurrentIndex(f.view()->model()->index(3, 0),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QCOMPARE(f.doc.GetCurrentIndex(), 3);
        // The document index 3 shows as record 4, the pane counting from 1.
        QCOMPARE(f.frame.GetPaneText(1), QStringLiteral("Record 4 of 6"));
        f.view()->UnselectRows({3});
        QCOMPARE(f.view()->GetFocusedRow(), -1);
    }

    // Each row whose state a command changes becomes the current record in turn, so the
    // last changed row ends current.
    void selectionCommandsMoveTheCurrentRecord_data()
    {
        // Select All from row 1 changes rows up to 5 last, giving record 6; inverting {1} also
        // ends at row 5; Unselect All of {1, 3} ends at row 3, record 4.
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("nCmd");
        QTest::addColumn<QString>("status");
        QTest::newRow("Select All") << QList<int>{1} << KVCmd::SelectAll << "Record 6 of 6";
        QTest::newRow("Invert selection") << QList<int>{1} << KVCmd::InvertSelection << "Record 6 of 6";
        QTest::newRow("Unselect All") << QList<int>{1, 3} << KVCmd::UnselectAll << "Record 4 of 6";
    }
    void selectionCommandsMoveTheCurrentRecord()
    {
        QFETCH(QList<int>, selected);
        QFETCH(int, nCmd);
        QFETCH(QString, status);
        CScriptedUserIO io;
        CFrameFixture f(Folders(6));
        f.view()->SelectRows(selected);
        // NoUpdate moves the current row to 1 without touching the selection.
        f.view()->selectionModel()->setCurrentIndex(f.view()->model()->index(1, 0), QItemSelectionModel::NoUpdate);
        QCOMPARE(f.frame.GetPaneText(1), QStringLiteral("Record 2 of 6"));
        f.frame.GetAction(nCmd)->trigger();
        QCOMPARE(f.frame.GetPaneText(1), status);
    }

    // A click on a row of a wider selection: the other rows lose their state first, then
    // the clicked row takes the focus mark and ends current.
    void clickInASelectionMakesTheClickedRowCurrent()
    {
        // Clicks on rows of the shown list: a Shift click spans rows 1 to 2, then a plain click on
        // row 2 leaves only that row selected and current.
        CScriptedUserIO io;
        CFrameFixture f(Folders(3));
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
        // Each click lands at the centre of the row's first cell.
        const auto click = [&](int row, Qt::KeyboardModifiers mods) {
            QTest::mouseClick(f.view()->viewport(), Qt::LeftButton, mods,
                              f.view()->visualRect(f.view()->model()->index(row, 0)).center());
        };
        click(1, Qt::NoModifier);
        click(2, Qt::ShiftModifier);
        QCOMPARE(f.view()->GetSelectedRows(), QList<int>({1, 2}));
        click(2, Qt::NoModifier);
        QCOMPARE(f.view()->GetSelectedRows(), QList<int>({2}));
        QCOMPARE(f.frame.GetPaneText(1), QStringLiteral("Record 3 of 3"));
    }

    // Home and End go to the first and last row, which becomes the selected row and the
    // current record; with Shift the selection reaches it.
    void homeAndEndGoToTheFirstAndLastRow_data()
    {
        // Each row gives the key and modifiers, the row that must end focused and current, the
        // selection and the record pane text.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("focused");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("status");
        QTest::newRow("End") << int(Qt::Key_End) << int(Qt::NoModifier) << 5 << QList<int>{5} << "Record 6 of 6";
        QTest::newRow("Home") << int(Qt::Key_Home) << int(Qt::NoModifier) << 0 << QList<int>{0} << "Record 1 of 6";
        // Ctrl moves the focus mark alone.
        QTest::newRow("Ctrl+End") << int(Qt::Key_End) << int(Qt::ControlModifier) << 5 << QList<int>{2}
                                  << "Record 6 of 6";
        // Shift extends the selection from row 2, the starting row, to the row reached.
        QTest::newRow("Shift+End") << int(Qt::Key_End) << int(Qt::ShiftModifier) << 5 << QList<int>{2, 3, 4, 5}
                                   << "Record 6 of 6";
        QTest::newRow("Shift+Home") << int(Qt::Key_Home) << int(Qt::ShiftModifier) << 0 << QList<int>{0, 1, 2}
                                    << "Record 1 of 6";
    }
    // Starts with row 2 current and alone selected, presses the key on the focused list, and
    // checks focus, selection, current record and pane.
    void homeAndEndGoToTheFirstAndLastRow()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, focused);
        QFETCH(QList<int>, selected);
        QFETCH(QString, status);
        CScriptedUserIO io;
        CFrameFixture f(Folders(6));
        f.frame.show();
        f.frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.frame));
        f.view()->setFocus();
        // The starting state is row 2 current and selected, record 3 of 6.
        f.view()->selectionModel()->setCurrentIndex(f.view()->model()->index(2, 0),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QCOMPARE(f.frame.GetPaneText(1), QStringLiteral("Record 3 of 6"));
        QTest::keyClick(f.view(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.view()->GetFocusedRow(), focused);
        QCOMPARE(f.view()->GetSelectedRows(), selected);
        QCOMPARE(f.doc.GetCurrentIndex(), focused);
        QCOMPARE(f.frame.GetPaneText(1), status);
    }

    // Delete on the focused list removes rows 1 and 2, leaving /r0 and /r3, with no confirmation
    // box.
    void deleteKeyRemovesTheSelectedRows()
    {
        CScriptedUserIO io;
        CFrameFixture f(Folders(4));
        f.frame.show();
        f.frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.frame));
        f.view()->SelectRows({1, 2});
        QTest::keyClick(f.view(), Qt::Key_Delete);
        QCOMPARE(f.Paths(), QStringList({"/r0", "/r3"}));
        QVERIFY(io.m_boxes.isEmpty());
    }

    // A double click or Enter on a row opens its clean options.
    void doubleClickOrEnterOpensCleanOptions_data()
    {
        QTest::addColumn<bool>("bEnter");
        QTest::newRow("double click") << false;
        QTest::newRow("Enter") << true;
    }
    // Opens the clean options of row 1 by Enter or by a double click and checks, through
    // OnNextModal, the title of the modal window that appears.
    void doubleClickOrEnterOpensCleanOptions()
    {
        QFETCH(bool, bEnter);
        CScriptedUserIO io;
        CFrameFixture f(Folders(3));
        f.frame.show();
        f.frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.frame));
        QString title;
        // Any modal widget is caught, and only its title is kept.
        OnNextModal<QWidget>([&](QWidget* pDlg) { title = pDlg->windowTitle(); });
        const QRect row = f.view()->visualRect(f.view()->model()->index(1, 0));
        if (bEnter) {
            f.view()->SelectRows({1});
            QTest::keyClick(f.view(), Qt::Key_Return);
        } else {
            // A single click first selects the row, then the double click follows at the same
            // point.
            QTest::mouseClick(f.view()->viewport(), Qt::LeftButton, {}, row.center());
            QTest::mouseDClick(f.view()->viewport(), Qt::LeftButton, {}, row.center());
        }
        QCOMPARE(title, QStringLiteral("Folder's clean options"));
    }

    // Rows search the six paths below; found is the row found, or -1 when nothing matches, and
    // selAfter the only selected row afterwards.
    void find_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("down");
        QTest::addColumn<int>("found");    // -1: the "Cannot find" box
        QTest::addColumn<int>("selAfter");
        QTest::newRow("down, any case") << 2 << "temp" << false << false << true << 3 << 3;
        QTest::newRow("down, case") << 2 << "temp" << false << true << true << 4 << 4;
        QTest::newRow("up, any case") << 2 << "temp" << false << false << false << 1 << 1;
        QTest::newRow("up, case, none left") << 1 << "temp" << false << true << false << -1 << 1;
        // With nothing selected the search starts at row 0 without testing it: only row 0 holds
        // "TEMP" in that case, so nothing is found, and row 0 ends selected.
        QTest::newRow("nothing selected, down skips row 0") << -1 << "TEMP" << false << true << true << -1 << 0;
        QTest::newRow("nothing selected, down") << -1 << "temp" << false << false << true << 1 << 1;
        // Searching up from row 0 finds nothing before it.
        QTest::newRow("nothing selected, up") << -1 << "temp" << false << false << false << -1 << 0;
        QTest::newRow("whole word") << 0 << "/opt/temp" << true << true << true << 4 << 4;
        // Whole word matches only a path equal to the text: "temp" is part of several paths yet is
        // not found.
        QTest::newRow("whole word, part only") << 0 << "temp" << true << false << true << -1 << 0;
        QTest::newRow("whole word, any case") << 0 << "/SRV/TEMP" << true << false << true << 5 << 5;
    }

    // Runs one search on the fixed paths, checks its result and the selection, and expects a
    // "Cannot find" information box exactly when nothing is found.
    void find()
    {
        QFETCH(int, selected);
        QFETCH(QString, text);
        QFETCH(bool, wholeWord);
        QFETCH(bool, matchCase);
        QFETCH(bool, down);
        QFETCH(int, found);
        QFETCH(int, selAfter);
        CScriptedUserIO io;
        CFrameFixture f({"/home/TEMP/a", "/var/temp", "/srv/x", "/srv/Temp/y", "/opt/temp", "/srv/temp"});
        f.view()->SelectRows(selected < 0 ? QList<int>{} : QList<int>{selected});
        // FindNext returns true exactly when a row matched.
        QCOMPARE(f.view()->FindNext(text, wholeWord, matchCase, down), found >= 0);
        QCOMPARE(f.view()->GetSelectedRows(), QList<int>{selAfter});
        if (found >= 0) {
            QVERIFY(io.m_boxes.isEmpty());
            QCOMPARE(f.view()->GetFocusedRow(), found);
        } else {
            QCOMPARE(io.m_boxes.size(), 1);
            QCOMPARE(io.m_boxes[0].text, QStringLiteral("Cannot find \"%1\".").arg(text));
            QCOMPARE(io.m_boxes[0].caption, QStringLiteral("Find"));
            QCOMPARE(io.m_boxes[0].icon, CUserIO::iconInformation);
        }
    }

    // The Find dialog never covers the row it has just found: placed over it, it moves off.
    void findDialogMovesOffTheRowItFound()
    {
        // Forty rows make the list long; each path is "/f/" with a two-digit number, so its last
        // two characters give its row.
        CScriptedUserIO io;
        QStringList folders;
        for (int i = 0; i < 40; ++i)
            folders.append(QString("/f/%1").arg(i, 2, 10, QLatin1Char('0')));
        CFrameFixture f(folders);
        f.frame.move(0, 0);
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
        f.frame.GetAction(KVCmd::Find)->trigger();
        CFindDlg* pDlg = f.view()->GetFindDlg();
        QVERIFY(QTest::qWaitForWindowExposed(pDlg));
        for (const QString& text : {"/f/03", "/f/08"}) {
            // The dialog is put right over the row that will be found.
            const int nRow = text.right(2).toInt();
            const QRect cell = f.view()->visualRect(f.view()->model()->index(nRow, 0));
            // The dialog is moved 10 pixels above the row's top left, so it covers the row about
            // to be found.
            pDlg->move(f.view()->viewport()->mapToGlobal(cell.topLeft()) - QPoint(0, 10));
            pDlg->SetFields(text, true, false, true);
            emit pDlg->FindNext();
            QCOMPARE(f.view()->GetSelectedRows(), QList<int>{nRow});
            const QRect found = f.view()->visualRect(f.view()->model()->index(nRow, 0));
            // The row's band spans the whole viewport width, in global coordinates, as the
            // dialog's frame is.
            const QRect row(f.view()->viewport()->mapToGlobal(QPoint(0, found.top())),
                            QSize(f.view()->viewport()->width(), found.height()));
            // The dialog may move after the search returns, so the check retries until it no
            // longer overlaps the row.
            QTRY_VERIFY2(!pDlg->frameGeometry().intersects(row), qPrintable(text));
            // The selection is cleared before the next path is searched.
            f.view()->SelectRows({});
        }
        pDlg->close();
    }

    // While the Find dialog is open, the Find command is disabled; closing or rejecting the dialog
    // removes it and enables Find again.
    void findDialogBlocksFindUntilClosed()
    {
        CScriptedUserIO io;
        CFrameFixture f({"/a/one", "/b/two", "/c/one"});
        f.frame.GetAction(KVCmd::Find)->trigger();
        CFindDlg* pDlg = f.view()->GetFindDlg();
        QVERIFY(pDlg);
        QVERIFY(pDlg->isModal());
        QVERIFY(!f.frame.GetAction(KVCmd::Find)->isEnabled());
        pDlg->SetFields("one", false, false, true);
        emit pDlg->FindNext();
        // As in find(), a search with no selection skips row 0, so the match is "/c/one" at row 2.
        QCOMPARE(f.view()->GetSelectedRows(), QList<int>{2});
        pDlg->close();
        // The dialog goes away after the close is handled, so the check retries until it is gone.
        QTRY_VERIFY(!f.view()->GetFindDlg());
        QTRY_VERIFY(f.frame.GetAction(KVCmd::Find)->isEnabled());
        // Cancel (or Escape) ends it the same way.
        f.frame.GetAction(KVCmd::Find)->trigger();
        QVERIFY(f.view()->GetFindDlg());
        f.view()->GetFindDlg()->reject();
        QTRY_VERIFY(!f.view()->GetFindDlg());
        QTRY_VERIFY(f.frame.GetAction(KVCmd::Find)->isEnabled());
    }

    // boxText is empty when no box may appear; otherwise %1 is replaced by the folder's path
    // before comparing.
    void explore_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("desktopOk");
        QTest::addColumn<QString>("boxText"); // %1 = the path
        QTest::newRow("shown") << true << true << QString();
        QTest::newRow("missing folder") << false << true
                                        << ErrnoText(ENOENT) + "\n%1\n\nYour folderlist needs for refresh.";
        QTest::newRow("no file manager") << true << false << "No file manager could show the folder.\n";
    }

    // Explores row 1 and checks the desktop call and the warning box for an existing folder, a
    // missing one, and a failing file manager.
    void explore()
    {
        QFETCH(bool, exists);
        QFETCH(bool, desktopOk);
        QFETCH(QString, boxText);
        QTemporaryDir dir;
        // The "gone" entry inside the temporary directory never exists.
        const QString path = exists ? dir.path() : dir.path() + "/gone";
        CScriptedUserIO io;
        io.SetDesktopResult(desktopOk);
        CFrameFixture f({"/other", path});
        f.view()->SelectRows({1});
        f.frame.GetAction(KVCmd::Explore)->trigger();
        // The file manager is called only for a folder that exists; a missing folder gets the
        // warning box alone.
        QCOMPARE(io.m_calls, exists ? QList<QByteArray>{"show:" + path.toUtf8()} : QList<QByteArray>{});
        if (boxText.isEmpty()) {
            QVERIFY(io.m_boxes.isEmpty());
        } else {
            QCOMPARE(io.m_boxes.size(), 1);
            QCOMPARE(io.m_boxes[0].text, QString(boxText).replace("%1", path));
            QCOMPARE(io.m_boxes[0].caption, QStringLiteral("Explore folder"));
            QCOMPARE(io.m_boxes[0].icon, CUserIO::iconWarning);
        }
        // Neither failure removes the row from the list.
        QCOMPARE(f.doc.GetFolderList().GetCount(), 2);
    }

    // Checks the three column headers, the cell texts, the row icons and the view's grid, movable
    // columns and row selection.
    void rowTextsAndPictures()
    {
        CScriptedUserIO io;
        CFrameFixture f({"/plain", "/options", "/cleaned"});
        // Only row 1 gets a clean option; row 2 gets a comment and a clean date.
        f.Change(1, [](CFolderData& r) { r.m_bIncludeNoExt = 1; });
        f.Change(2, [](CFolderData& r) {
            r.SetComment("note");
            r.SetLastClean(CKVDateTime::FromQDateTime(QDateTime(QDate(2024, 3, 5), QTime(10, 0))));
        });
        QAbstractItemModel* m = f.view()->model();
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Folder"));
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Last Clean"));
        QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Comment"));
        QCOMPARE(m->data(m->index(0, 0)).toString(), QStringLiteral("/plain"));
        // A folder never cleaned shows an empty date cell.
        QCOMPARE(m->data(m->index(0, 1)).toString(), QString());
        // The clean date is shown as day.month.year, without the time.
        QCOMPARE(m->data(m->index(2, 1)).toString(), QStringLiteral("05.03.2024"));
        QCOMPARE(m->data(m->index(2, 2)).toString(), QStringLiteral("note"));
        // Icons are compared by cache key: the row with an option differs, and the comment and
        // date of row 2 do not change its icon.
        const auto key = [&](int row) { return m->data(m->index(row, 0), Qt::DecorationRole).value<QIcon>().cacheKey(); };
        QCOMPARE(key(0), key(2));
        QVERIFY(key(1) != key(0));
        QVERIFY(f.view()->horizontalHeader()->sectionsMovable());
        QVERIFY(f.view()->showGrid());
        QCOMPARE(f.view()->selectionBehavior(), QAbstractItemView::SelectRows);
    }

    // A row's comment is its first line, no more of it than the column can show: what the
    // row draws is what the whole comment would draw, at the cost of a short one.
    void commentsShowTheirFirstLineCutToTheColumn_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("line"); // what the row would draw without the cut
        // The phrase is 36 characters, so 2800 copies give 100,800, enough for the
        // 100,000-character rows.
        const QString words = QString("a long comment without a line break ").repeated(2800);
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("short") << "note" << "note";
        QTest::newRow("lines") << "first line\nsecond line" << "first line";
        QTest::newRow("CR LF lines") << "first\r\nsecond" << "first";
        QTest::newRow("100,000 characters on one line") << words.left(100000) << words.left(100000);
        QTest::newRow("a long first line of many") << words + "\n" + words << words;
        // Each copy is one character that fits one UTF-16 unit and one that takes a surrogate
        // pair, so a cut at an arbitrary length could split a pair.
        const QString wide = QString("\u00fc\U0001F600").repeated(34000);
        QTest::newRow("100,000 characters beyond ASCII") << wide.left(100000) << wide.left(100000);
    }
    // For two window widths, checks that the comment cell shows a prefix of the comment's first
    // line, short enough for the column, that elides exactly as the whole line would.
    void commentsShowTheirFirstLineCutToTheColumn()
    {
        QFETCH(QString, comment);
        QFETCH(QString, line);
        CScriptedUserIO io;
        CFrameFixture f({"/a"});
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
        f.Change(0, [&](CFolderData& r) { r.SetComment(comment.toStdString()); });
        QAbstractItemModel* m = f.view()->model();
        const QFontMetrics fm(f.view()->font());
        // The comment column takes what the window leaves it.
        QList<int> widths;
        for (int nFrame : {700, 1400}) {
            f.frame.resize(nFrame, 500);
            // Processing events lets the new window width reach the column before it is measured.
            QCoreApplication::processEvents();
            const int nWidth = f.view()->columnWidth(CFolderListModel::colComment);
            widths << nWidth;
            const QString shown = m->data(m->index(0, CFolderListModel::colComment)).toString();
            QCOMPARE(shown, line.left(shown.size()));
            // The cut keeps at most as many characters as the column has pixels.
            QVERIFY(shown.size() <= nWidth);
            // Eliding the shown text and eliding the full first line to the column width give the
            // same result, so the cut hides nothing the column could draw.
            QCOMPARE(fm.elidedText(shown, Qt::ElideRight, nWidth), fm.elidedText(line, Qt::ElideRight, nWidth));
            // The cut never ends between the two halves of a surrogate pair.
            QVERIFY(shown.isEmpty() || !shown.back().isHighSurrogate());
        }
        // The comment column grows with the window.
        QVERIFY(widths[1] > widths[0]);
    }

    void recentFileList()
    {
        // With the settings cleared the list's first entry reads "<<NONE>>".
        OpenSettings().clear();
        QCOMPARE(CRecentFileList::ReadFirst(), QStringLiteral("<<NONE>>"));
        QTemporaryDir dir;
        CScriptedUserIO io;
        CKVDoc doc;
        CMainFrame frame(&doc);
        QStringList paths;
        // Opening lists 0 to 4 keeps the four newest, 4, 3, 2 and 1; reopening list 2 moves it to
        // the top without a second entry, giving 2, 4, 3, 1.
        for (int i = 0; i < 5; ++i) {
            paths.append(dir.filePath(QStringLiteral("list%1.kvl").arg(i)));
            WriteListFile(paths.last(), {QStringLiteral("/f%1").arg(i)});
            QVERIFY(doc.OpenDocument(paths.last()).Opened());
        }
        QVERIFY(doc.OpenDocument(paths[2]).Opened()); // back to the top, no duplicate
        QSettings s = OpenSettings();
        s.beginGroup(QStringLiteral("Recent File List"));
        QCOMPARE(s.childKeys(), QStringList({"File1", "File2", "File3", "File4"}));
        QCOMPARE(s.value("File1").toString(), paths[2]);
        QCOMPARE(s.value("File2").toString(), paths[4]);
        QCOMPARE(s.value("File4").toString(), paths[1]);
        QCOMPARE(CRecentFileList::ReadFirst(), paths[2]);
        QCOMPARE(CRecentFileList().Files(), QStringList({paths[2], paths[4], paths[3], paths[1]}));

        // Save As puts the new name on top as well.
        io.SetNextFileName(dir.filePath("saved.kvl"));
        // Saving under a new name puts it on top, and the list still holds four files.
        QVERIFY(frame.GetFileCommands().OnFileSaveAs());
        QCOMPARE(CRecentFileList::ReadFirst(), dir.filePath("saved.kvl"));
        QCOMPARE(frame.GetRecentFiles().Files().size(), 4);
    }

    // While a run disables the main window, closing it (the window manager's close box)
    // is refused: the progress window closes first.
    void disabledMainWindowDoesNotClose()
    {
        // Closing the disabled main window is refused and it stays visible; once enabled it
        // closes, with no box on either attempt.
        CScriptedUserIO io;
        CKVDoc doc;
        CMainFrame frame(&doc);
        frame.show();
        frame.setEnabled(false);
        QVERIFY(!frame.close());
        QVERIFY(frame.isVisible());
        frame.setEnabled(true);
        QVERIFY(frame.close());
        QVERIFY(io.m_boxes.isEmpty());
    }

    // Drops a text file and a list file on the main window; the list is opened after the
    // unsaved-changes question, answered No, so its two folders replace the old one.
    void droppedListIsOpened()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("dropped.kvl");
        WriteListFile(path, {"/d1", "/d2"});
        CScriptedUserIO io;
        CFrameFixture f({"/before"});
        f.doc.SetModifiedFlag();
        // Answering No discards the unsaved change to the current list.
        io.SetNextAnswer(CUserIO::ansNo);
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(dir.filePath("notes.txt")), QUrl::fromLocalFile(path)});
        // The drag enter must be accepted or no drop would follow.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&f.frame, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&f.frame, &drop);
        // The only box is the save question; the text file in the drop raises none.
        QCOMPARE(io.m_boxes.size(), 1);
        QCOMPARE(io.m_boxes[0].text, QStringLiteral("Save changes to Untitled?"));
        QCOMPARE(f.Paths(), QStringList({"/d1", "/d2"}));
        QCOMPARE(f.frame.windowTitle(), QStringLiteral("dropped.kvl - Kelvane"));
        QCOMPARE(f.view()->GetRowCount(), 2);
    }

    // The desktop opener either succeeds or reports that no browser opened the page.
    void helpContents_data()
    {
        QTest::addColumn<bool>("browserOk");
        QTest::newRow("opened") << true;
        QTest::newRow("no browser") << false;
    }

    void helpContents()
    {
        QFETCH(bool, browserOk);
        CScriptedUserIO io;
        io.SetDesktopResult(browserOk);
        // The help page is opened the same way with an empty list.
        CFrameFixture f({});
        f.frame.GetAction(KVCmd::HelpContents)->trigger();
        QCOMPARE(io.m_calls.size(), 1);
        // The desktop call is recorded as "open:" and the page's path; mid(5) drops those five
        // prefix characters.
        QVERIFY(io.m_calls[0].startsWith("open:"));
        QVERIFY(io.m_calls[0].endsWith("/contents.htm"));
        // The page exists on disk, so the warning below concerns the browser alone.
        QVERIFY(QFile::exists(QString::fromUtf8(io.m_calls[0].mid(5))));
        if (browserOk) {
            QVERIFY(io.m_boxes.isEmpty());
        } else {
            QCOMPARE(io.m_boxes.size(), 1);
            QCOMPARE(io.m_boxes[0].caption, QStringLiteral("Help Error"));
            // The box names the page it could not show, and says it is there: no program opened it.
            QCOMPARE(io.m_boxes[0].text, "Can't open the help file.\nNo program could open " +
                                             QString::fromUtf8(io.m_calls[0].mid(5)) +
                                             ": install a web browser or choose a default one.");
            QCOMPARE(io.m_boxes[0].icon, CUserIO::iconWarning);
        }
    }

    // The desktop's opener is run and its exit status read, so Help and Explore report a
    // missing browser or file manager instead of failing silently.
    void desktopOpenerStatus_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("bOk");
        QTest::newRow("opened") << "exit 0" << true;
        QTest::newRow("no application for it") << "exit 3" << false;
        QTest::newRow("no opener installed") << QString() << false;
    }
    void desktopOpenerStatus()
    {
        QFETCH(QString, script);
        QFETCH(bool, bOk);
        QTemporaryDir bin;
        if (!script.isEmpty()) {
            QFile f(bin.filePath("xdg-open"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n" + script.toUtf8() + "\n");
            f.close();
            // The script must be executable or it could not be run.
            QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        const QByteArray oldPath = qgetenv("PATH");
        // PATH holds only the temporary directory, so no other xdg-open can be found.
        qputenv("PATH", bin.path().toUtf8());
        CQtUserIO io;
        const bool bGot = io.OpenPath(bin.path().toStdString());
        // PATH is put back before the compare, which returns from the test on failure.
        qputenv("PATH", oldPath);
        QCOMPARE(bGot, bOk);
    }

    // The opener is given a file URL of the path's bytes, whatever they are: every byte but
    // letters, digits, "-._~" and "/" percent-encoded.
    void desktopOpenerGetsTheBytesAsAFileUrl_data()
    {
        // path holds raw bytes and url the exact argument the opener must receive for them.
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("url");
        QTest::newRow("plain") << QByteArray("/home/u/a-b_c.d~") << QByteArray("file:///home/u/a-b_c.d~");
        // "%" becomes %25 and the blank %20.
        QTest::newRow("blank and per cent") << QByteArray("/tmp/100% sure") << QByteArray("file:///tmp/100%25%20sure");
        QTest::newRow("UTF-8") << QByteArray("/tmp/caf\xc3\xa9") << QByteArray("file:///tmp/caf%C3%A9");
        // Bytes that are not UTF-8 are encoded as they are.
        QTest::newRow("not UTF-8") << QByteArray("/tmp/caf\xe9\xff") << QByteArray("file:///tmp/caf%E9%FF");
        QTest::newRow("URL characters") << QByteArray("/tmp/a#b?c&d") << QByteArray("file:///tmp/a%23b%3Fc%26d");
    }
    void desktopOpenerGetsTheBytesAsAFileUrl()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, url);
        QTemporaryDir bin;
        QFile f(bin.filePath("xdg-open"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The script writes its first argument, with no newline, to a file "got" beside itself.
        f.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/got\"\n");
        f.close();
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", bin.path().toUtf8() + ":" + oldPath);
        CQtUserIO io;
        const bool bGot = io.OpenPath(path.toStdString());
        qputenv("PATH", oldPath);
        QVERIFY(bGot);
        QFile got(bin.filePath("got"));
        QVERIFY(got.open(QIODevice::ReadOnly));
        QCOMPARE(got.readAll(), url);
    }

    // The main window comes back with the size and place it was closed with.
    void windowGeometryIsKept()
    {
        // The first window is set to 40,50 900x620 and closed; a new window built later has that
        // size before it is shown and that place once shown.
        CScriptedUserIO io;
        QRect closed;
        {
            CFrameFixture f({});
            f.frame.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
            f.frame.setGeometry(40, 50, 900, 620);
            closed = f.frame.geometry();
            // Closing must succeed for the geometry to be kept.
            QVERIFY(f.frame.close());
        }
        CFrameFixture f({});
        QCOMPARE(f.frame.geometry().size(), closed.size());
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
        QCOMPARE(f.frame.geometry(), closed);
    }

    // The main window, restored larger than the screen (as at scale 2 on a small screen),
    // comes back within the screen's available area (ctest runs this again on a 640x450
    // screen).
    void mainWindowStaysWithinTheScreen()
    {
        // A window 400 by 300 pixels larger than the available area, placed 50 pixels in, must end
        // up wholly inside the area once shown.
        CDesktopRules rules;
        qApp->installEventFilter(&rules);
        CScriptedUserIO io;
        CFrameFixture f({});
        const QRect area = f.frame.screen()->availableGeometry();
        f.frame.resize(area.width() + 400, area.height() + 300);
        f.frame.move(area.topLeft() + QPoint(50, 50));
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
        // The window may be moved and resized after it appears, so the check retries.
        QTRY_VERIFY2(area.contains(f.frame.frameGeometry()),
                     qPrintable(QString("%1x%2").arg(f.frame.frameGeometry().width()).arg(f.frame.frameGeometry().height())));
        // Restored from maximized: the same.
        f.frame.showMaximized();
        f.frame.resize(area.width() + 400, area.height() + 300);
        f.frame.showNormal();
        QTRY_VERIFY(area.contains(f.frame.frameGeometry()));
    }

    void aboutBox()
    {
        // Checks the About box's title, version label and single OK button, and that it is wide
        // enough for its title in bold plus 100 pixels.
        CAboutDlg dlg;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("About Kelvane v.2.0"));
        QStringList texts;
        for (const QLabel* pLabel : dlg.findChildren<QLabel*>())
            texts.append(pLabel->text());
        QVERIFY(texts.contains("Kelvane, version 2.0"));
        const auto buttons = dlg.findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 1);
        // The mnemonic "&" is removed before the button text is compared.
        QCOMPARE(buttons[0]->text().remove(QLatin1Char('&')), QStringLiteral("OK"));
        // Wide enough for its caption in a bold title bar, beside the title bar's buttons.
        dlg.show();
        QFont bold = dlg.font();
        bold.setBold(true);
        QVERIFY(dlg.width() >= QFontMetrics(bold).horizontalAdvance(dlg.windowTitle()) + 100);
    }

    void aboutAskedTwiceOpensOnlyOnce()
    {
        // -1 stays if the callback never ran, which the final compare would catch.
        int nBoxes = -1;
        OnNextModal<CAboutDlg>([&](CAboutDlg*) {
            CAboutDlg::Open(nullptr); // returns at once: the first box is still open
            nBoxes = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                nBoxes += qobject_cast<CAboutDlg*>(w) && w->isVisible() ? 1 : 0;
        });
        CAboutDlg::Open(nullptr);
        // A second Open while the first box is up shows no second box.
        QCOMPARE(nBoxes, 1);
    }

    // Checks the default texts of the first two panes, that SetPaneText replaces a pane's text,
    // and the tips and shortcuts of two actions.
    void statusBarPanes()
    {
        CScriptedUserIO io;
        CFrameFixture f({});
        QCOMPARE(f.frame.GetPaneText(0), QStringLiteral("Ready, use right mouse button for context menu"));
        QCOMPARE(f.frame.GetPaneText(1), QStringLiteral("No records."));
        f.frame.SetPaneText(1, "meter");
        QCOMPARE(f.frame.GetPaneText(1), QStringLiteral("meter"));
        QCOMPARE(f.frame.GetAction(KVCmd::AddManually)->statusTip(), QStringLiteral("Add new folder in list"));
        QCOMPARE(f.frame.GetAction(KVCmd::AddManually)->toolTip(), QStringLiteral("Add New"));
        QCOMPARE(f.frame.GetAction(KVCmd::SelectAll)->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
        QCOMPARE(f.frame.GetAction(KVCmd::UnselectAll)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+A")));
    }

    // The CAP and NUM panes follow the key locks where the desktop tells them (X11, run by
    // kv_view_x11_test on Xvfb): "CAP" and "NUM" while a lock is on, empty while it is off,
    // from the first show and after each change the X server's keyboard reports. Where the
    // state cannot be read (offscreen here, Wayland in wayland_dialogs_test) the panes are
    // left out of the status bar.
    void keyLockPanes()
    {
        // The fixture is held by pointer so each lock's test can replace it with a new window.
        CScriptedUserIO io;
        auto f = std::make_unique<CFrameFixture>(QStringList{});
        f->frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f->frame));
        // Panes are found by the object name "pane" and their number.
        const auto shown = [&f](int nPane) { return f->frame.findChild<QLabel*>(QString("pane%1").arg(nPane))->isVisible(); };
        QVERIFY(f->frame.HasPane(1) && shown(1));
        // Platforms other than xcb leave panes 2 and 3 out of the status bar, and the test stops
        // there.
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            QVERIFY(!f->frame.HasPane(2) && !f->frame.HasPane(3));
            QVERIFY(!shown(2) && !shown(3));
            return;
        }
        QVERIFY(f->frame.HasPane(2) && f->frame.HasPane(3));
        QVERIFY(shown(2) && shown(3));
        // xdotool presses the key through the X server; an exit status other than 0 fails the
        // test.
        const auto press = [](const char* pszKey) { return QProcess::execute("xdotool", {"key", pszKey}); };
        const struct
        {
            const char* pszKey;
            int nPane;
            QString on;
        } locks[] = {{"Caps_Lock", 2, "CAP"}, {"Num_Lock", 3, "NUM"}};
        for (const auto& lock : locks) {
            // The lock's state at the start is read from the pane, since the test cannot choose
            // it.
            const bool bOnAtStart = !f->frame.GetPaneText(lock.nPane).isEmpty();
            QCOMPARE(f->frame.GetPaneText(lock.nPane), bOnAtStart ? lock.on : QString());
            QCOMPARE(press(lock.pszKey), 0);
            // The pane changes only after the X server reports the new state, so the compare
            // retries.
            QTRY_COMPARE(f->frame.GetPaneText(lock.nPane), bOnAtStart ? QString() : lock.on);
            // A window made while the lock stands shows it at once.
            f = std::make_unique<CFrameFixture>(QStringList{});
            QCOMPARE(f->frame.GetPaneText(lock.nPane), bOnAtStart ? QString() : lock.on);
            f->frame.show();
            // The second press puts the lock back as it was at the start.
            QCOMPARE(press(lock.pszKey), 0);
            QTRY_COMPARE(f->frame.GetPaneText(lock.nPane), bOnAtStart ? lock.on : QString());
        }
    }
};

KV_UI_TEST_MAIN(CKVViewTest)
#include "kv_view_test.moc"
