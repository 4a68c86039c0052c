// The folder's property sheet, the "Set clean options" dialog, the "Refresh folder" question
// and our own properties window, each driven through its controls.
#include "model/folder_data.h"
#include "support/scripted_user_io.h"
#include "support/temp_tree.h"
#include "ui/options/clean_option_group.h"
#include "ui/options/f_page_one.h"
#include "ui/options/folder_property_sheet.h"
#include "ui/properties_dlg.h"
#include "ui/refresh_folder_dlg.h"
#include "ui/options/set_options_dlg.h"
#include "ui/dialog_controls.h"
#include "ui/next_modal.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

class CFolderOptionDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    // Test mode points QStandardPaths at test-only locations, so settings and files written by
    // these dialogs stay out of the user's own configuration.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void pageShowsRecord();
    void pageShowsDates();
    void groupEnabling_data();
    void groupEnabling();
    void listBoxesAndHints();
    void pageOpensWithIncludeOptionsWinning();
    void applySteps_data();
    void applySteps();
    void applyButtonFollowsChanges();
    void commentTakesEnterAsANewLine();
    void setOptionsDialog();
    void setOptionsEnterCancels();
    void refreshFolderButtons_data();
    void refreshFolderButtons();
    void propertiesWindow();
    void propertiesFallsBackToOwnWindow();
};

namespace
{
// Picks one standard button out of the sheet's button box through CControls;
// QDialogButtonBox::button gives null when the box has no such button, so a wrong button type
// would crash the caller rather than fail a check.
QPushButton* Button(CFolderPropertySheet& sheet, QDialogButtonBox::StandardButton b)
{
    return CControls(sheet).m_pButtons->button(b);
}
} // namespace

// A record holding only a path and a comment opens as a sheet with a single "General" tab, a
// read-only path, Apply off, all six option boxes enabled and unchecked, both list fields off and
// the hint hidden.
void CFolderOptionDialogsTest::pageShowsRecord()
{
    CFolderData rec;
    // A non-ASCII path must reach the line edit unchanged.
    rec.SetPath("/home/user/tmp/çà");
    rec.SetComment("build leftovers");
    int32_t nChanged = 0;
    // The last argument is the counter the sheet bumps when it stores the record; building the
    // sheet alone must leave it at 0.
    CFolderPropertySheet sheet("Folder's clean options", rec, &nChanged);
    QCOMPARE(sheet.windowTitle(), QString("Folder's clean options"));
    QCOMPARE(CControls(sheet).m_pTabs->count(), 1);
    QCOMPARE(CControls(sheet).m_pTabs->tabText(0), QString("General"));
    // The controls are looked up once; the pointer only shortens the checks below.
    const CControls c(sheet);
    const CControls* p = &c;
    QCOMPARE(p->m_pPath->text(), QString("/home/user/tmp/çà"));
    QVERIFY(p->m_pPath->isReadOnly());
    // Never cleaned: both the date and the result are unknown.
    QCOMPARE(p->m_pLastClean->text(), QString("Unknown"));
    QCOMPARE(p->m_pLastResult->text(), QString("Unknown"));
    QCOMPARE(p->m_pComment->toPlainText(), QString("build leftovers"));
    // Nothing has been edited yet, so Apply starts disabled.
    QVERIFY(!Button(sheet, QDialogButtonBox::Apply)->isEnabled());
    for (QCheckBox* b : p->Boxes()) {
        QVERIFY(b->isEnabled());
        QVERIFY(!b->isChecked());
    }
    // Each list field stays disabled while its box is unchecked.
    QVERIFY(!p->m_pExcludeList->isEnabled());
    QVERIFY(!p->m_pIncludeList->isEnabled());
    QVERIFY(p->m_pHint->isHidden());
    QCOMPARE(nChanged, 0);
}

void CFolderOptionDialogsTest::pageShowsDates()
{
    // A German default locale shows that the date text below does not follow the locale's month
    // names.
    QLocale::setDefault(QLocale(QLocale::German));
    CFolderData rec;
    rec.m_dtAdded = CKVDateTime::FromQDateTime(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)));
    rec.SetLastClean(CKVDateTime::FromQDateTime(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 58))));
    rec.SetLastResult("12 files deleted");
    int32_t nChanged = 0;
    CFolderPropertySheet sheet("Folder's clean options", rec, &nChanged);
    // English month names whatever the locale; five spaces before the time.
    QCOMPARE(CControls(sheet).m_pAdded->text(), QString("05 March 2024     07:08:09"));
    QCOMPARE(CControls(sheet).m_pLastClean->text(), QString("31 December 2025     23:59:58"));
    QCOMPARE(CControls(sheet).m_pLastResult->text(), QString("12 files deleted"));
    // The C locale is put back so the tests run after this one see the usual default.
    QLocale::setDefault(QLocale::c());

    // A date marked invalid and a default-built date both format as "Unknown", the text the sheet
    // shows for a folder never cleaned.
    CKVDateTime invalid;
    invalid.m_status = CKVDateTime::invalid;
    QCOMPARE(invalid.Format(), QString("Unknown"));
    QCOMPARE(CKVDateTime().Format(), QString("Unknown"));
}

// Clicks on the boxes named by their index in Boxes() (0-3 exclude, 4-5 include), then
// the expected checked and enabled state of all six.
void CFolderOptionDialogsTest::groupEnabling_data()
{
    // Each click is an index into Boxes(); both strings hold one digit per box in that order, 1
    // for checked or enabled.
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("enabled");
    // Any checked exclude box disables both include boxes while the four exclude boxes stay
    // enabled: 100000 checked, 111100 enabled.
    QTest::newRow("exclude program") << QList<int>{0} << "100000" << "111100";
    QTest::newRow("exclude custom") << QList<int>{3} << "000100" << "111100";
    QTest::newRow("two excludes, one off") << QList<int>{0, 2, 0} << "001000" << "111100";
    // Two clicks on one box uncheck it; with no exclude box left checked, all six boxes are
    // enabled again.
    QTest::newRow("last exclude off frees include") << QList<int>{1, 1} << "000000" << "111111";
    // A checked include box disables the four exclude boxes and leaves both include boxes enabled:
    // 000011.
    QTest::newRow("include no extension") << QList<int>{4} << "000010" << "000011";
    QTest::newRow("include only") << QList<int>{5} << "000001" << "000011";
    QTest::newRow("include both, then none") << QList<int>{4, 5, 4, 5} << "000000" << "111111";
}

// Replays the same clicks on the property sheet and on the Set options dialog and compares the
// checked and enabled pattern of the six boxes on each against the row.
void CFolderOptionDialogsTest::groupEnabling()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QString, checked);
    QFETCH(QString, enabled);
    // The same rules hold on the page and in the dialog.
    CFolderData rec, scratch;
    int32_t nChanged = 0;
    CFolderPropertySheet sheet("s", rec, &nChanged);
    CSetOptionsDlg dlg(scratch, "d");
    // Both windows are shown before the clicks are sent to their boxes.
    sheet.show();
    dlg.show();
    for (const CControls& group : {CControls(sheet), CControls(dlg)}) {
        const QList<QCheckBox*> boxes = group.Boxes();
        for (int i : clicks)
            QTest::mouseClick(boxes[i], Qt::LeftButton);
        QString c, e;
        for (QCheckBox* b : boxes) {
            // For the "exclude program" row this builds "100000" for checked and "111100" for
            // enabled.
            c += b->isChecked() ? '1' : '0';
            e += b->isEnabled() ? '1' : '0';
        }
        QCOMPARE(c, checked);
        QCOMPARE(e, enabled);
    }
}

// Checks that each list field is enabled and focused only while its box is checked, that
// unchecking empties it, and that each side has its own hint label.
void CFolderOptionDialogsTest::listBoxesAndHints()
{
    CFolderData scratch;
    CSetOptionsDlg dlg(scratch, "d");
    dlg.show();
    // hasFocus below only holds once the dialog is the active window.
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    const CControls c(dlg);
    const CControls* p = &c;
    QVERIFY(p->m_pHint != p->m_pIncludeHint);
    QVERIFY(p->m_pHint->isHidden() && p->m_pIncludeHint->isHidden());

    // Checking the custom exclude box enables its list, moves the focus into it and shows the
    // exclude hint.
    QTest::mouseClick(p->m_pExcludeCustom, Qt::LeftButton);
    QVERIFY(p->m_pExcludeList->isEnabled());
    QVERIFY(p->m_pExcludeList->hasFocus());
    QVERIFY(!p->m_pHint->isHidden());
    QCOMPARE(p->m_pHint->text(), QString("Enter extensions of files (e.g. prg,obj,dat)"));
    QTest::keyClicks(p->m_pExcludeList, "tmp,bak");
    // Unchecking drops the typed "tmp,bak" and hides the hint again.
    QTest::mouseClick(p->m_pExcludeCustom, Qt::LeftButton);
    QCOMPARE(p->m_pExcludeList->text(), QString());
    QVERIFY(!p->m_pExcludeList->isEnabled());
    QVERIFY(p->m_pHint->isHidden());

    // The include list shows its own hint while the exclude hint stays hidden.
    QTest::mouseClick(p->m_pIncludeOnly, Qt::LeftButton);
    QVERIFY(p->m_pIncludeList->isEnabled());
    QVERIFY(p->m_pIncludeList->hasFocus());
    QVERIFY(!p->m_pIncludeHint->isHidden());
    QVERIFY(p->m_pHint->isHidden());
    QTest::mouseClick(p->m_pIncludeOnly, Qt::LeftButton);
    QVERIFY(!p->m_pIncludeList->isEnabled());
    QVERIFY(p->m_pIncludeHint->isHidden());
}

// A record with both exclude and include options set opens with only the include side shown:
// include-only checked, the four exclude boxes unchecked and disabled.
void CFolderOptionDialogsTest::pageOpensWithIncludeOptionsWinning()
{
    CFolderData rec;
    rec.m_bExcludeProgram = 1;
    rec.m_bExcludeCustom = 1;
    rec.SetExcludeList("prg");
    rec.m_bIncludeOnly = 1;
    rec.SetIncludeList("tmp,bak");
    int32_t nChanged = 0;
    CFolderPropertySheet sheet("s", rec, &nChanged);
    const CControls c(sheet);
    const CControls* p = &c;
    QVERIFY(p->m_pIncludeOnly->isChecked() && p->m_pIncludeOnly->isEnabled());
    QCOMPARE(p->m_pIncludeList->text(), QString("tmp,bak"));
    for (QCheckBox* b : {p->m_pExcludeProgram, p->m_pExcludeLibrary, p->m_pExcludeNoExt, p->m_pExcludeCustom})
        QVERIFY(!b->isChecked() && !b->isEnabled());
    // The sheet's hint is visible because a list box is checked.
    QVERIFY(!p->m_pHint->isHidden());

    // OK stores the options as shown; the exclusion list that is not stored keeps its text.
    Button(sheet, QDialogButtonBox::Ok)->click();
    // After OK the exclude flags read 0 and the include flag 1, the unused exclusion list keeps
    // "prg", and the counter records one store.
    QCOMPARE(rec.m_bExcludeProgram, 0);
    QCOMPARE(rec.m_bExcludeCustom, 0);
    QCOMPARE(rec.m_bIncludeOnly, 1);
    QCOMPARE(QString::fromStdString(std::string(rec.GetExcludeList())), QString("prg"));
    QCOMPARE(nChanged, 1);
}

// What the user does on the page before OK, and what the record holds afterwards.
void CFolderOptionDialogsTest::applySteps_data()
{
    // Each row starts from a record with comment "old", exclude list "ex" and include list "in",
    // all six flags off.
    QTest::addColumn<QString>("comment");
    QTest::addColumn<int>("box");       // index into Boxes(), -1 none
    QTest::addColumn<QString>("list");  // typed into the box's list
    QTest::addColumn<QString>("storedComment");
    QTest::addColumn<QString>("flags"); // program, library, no ext, custom, incl no ext, incl only
    QTest::addColumn<QString>("excludeList");
    QTest::addColumn<QString>("includeList");
    QTest::newRow("no change") << "old" << -1 << "" << "old" << "000000" << "ex" << "in";
    // A comment of blanks, tabs and a newline is stored as "No comment".
    QTest::newRow("blanks comment") << " \t \n " << -1 << "" << "No comment" << "000000" << "ex" << "in";
    QTest::newRow("comment trimmed") << "  keep me \n" << -1 << "" << "keep me" << "000000" << "ex" << "in";
    // Checking the custom box but typing no list stores the flag as 0 and empties the stored
    // exclusion list.
    QTest::newRow("custom list empty") << "old" << 3 << "" << "old" << "000000" << "" << "in";
    QTest::newRow("custom list") << "old" << 3 << "prg,obj" << "old" << "000100" << "prg,obj" << "in";
    // The same holds on the include side: an empty include list leaves the flag 0 and empties the
    // stored list.
    QTest::newRow("include list empty") << "old" << 5 << "" << "old" << "000000" << "ex" << "";
    QTest::newRow("include list") << "old" << 5 << "tmp" << "old" << "000001" << "ex" << "tmp";
    // Box 2 needs no list; the empty string typed into the include list changes nothing.
    QTest::newRow("no extension") << "old" << 2 << "" << "old" << "001000" << "ex" << "in";
}

// Edits the sheet as the row describes, presses OK, and checks the stored comment, flags and
// lists, then that a new sheet on the record shows the stored flags.
void CFolderOptionDialogsTest::applySteps()
{
    QFETCH(QString, comment);
    QFETCH(int, box);
    QFETCH(QString, list);
    QFETCH(QString, storedComment);
    QFETCH(QString, flags);
    QFETCH(QString, excludeList);
    QFETCH(QString, includeList);
    CFolderData rec;
    rec.SetComment("old");
    rec.SetExcludeList("ex");
    rec.SetIncludeList("in");
    // The change date is reset to a default, invalid value so the check after OK proves that OK
    // stamped it.
    rec.m_dtChanged = CKVDateTime();
    int32_t nChanged = 0;
    {
        CFolderPropertySheet sheet("s", rec, &nChanged);
        sheet.show();
        const CControls c(sheet);
    const CControls* p = &c;
        // Only rows whose comment differs from the starting text replace it.
        if (comment != "old")
            CControls(sheet).m_pComment->setPlainText(comment);
        if (box >= 0) {
            QTest::mouseClick(p->Boxes()[box], Qt::LeftButton);
            // Box 3 types into the exclusion list and the other boxes into the include list.
            QTest::keyClicks(box == 3 ? p->m_pExcludeList : p->m_pIncludeList, list);
        }
        Button(sheet, QDialogButtonBox::Ok)->click();
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
    }
    QCOMPARE(nChanged, 1);
    QVERIFY(rec.m_dtChanged.IsValid());
    QCOMPARE(QString::fromStdString(std::string(rec.GetComment())), storedComment);
    // Puts the six flags into the same order as the flags column, for example "000100" after a
    // custom exclusion list.
    const QString got = QString("%1%2%3%4%5%6")
                            .arg(rec.m_bExcludeProgram).arg(rec.m_bExcludeLibrary).arg(rec.m_bExcludeNoExt)
                            .arg(rec.m_bExcludeCustom).arg(rec.m_bIncludeNoExt).arg(rec.m_bIncludeOnly);
    QCOMPARE(got, flags);
    QCOMPARE(QString::fromStdString(std::string(rec.GetExcludeList())), excludeList);
    QCOMPARE(QString::fromStdString(std::string(rec.GetIncludeList())), includeList);

    // The next opening shows what was stored.
    CFolderPropertySheet again("s", rec, &nChanged);
    QString shown;
    for (QCheckBox* b : CControls(again).Boxes())
        shown += b->isChecked() ? '1' : '0';
    QCOMPARE(shown, flags);
}

// Apply follows edits: enabled by any change, it stores the record without closing the sheet and
// turns itself off again.
void CFolderOptionDialogsTest::applyButtonFollowsChanges()
{
    CFolderData rec;
    int32_t nChanged = 0;
    CFolderPropertySheet sheet("s", rec, &nChanged);
    sheet.show();
    QPushButton* pApply = Button(sheet, QDialogButtonBox::Apply);
    QVERIFY(!pApply->isEnabled());
    QTest::mouseClick(CControls(sheet).m_pExcludeLibrary, Qt::LeftButton);
    QVERIFY(pApply->isEnabled());
    // Pressing Apply stores the library flag, bumps the counter to 1 and disables Apply.
    QTest::mouseClick(pApply, Qt::LeftButton);
    QVERIFY(!pApply->isEnabled());
    QCOMPARE(rec.m_bExcludeLibrary, 1);
    QCOMPARE(nChanged, 1);
    QVERIFY(sheet.isVisible());

    // A comment change enables it too; Cancel then leaves the applied options stored.
    QTest::keyClicks(CControls(sheet).m_pComment, "x");
    QVERIFY(pApply->isEnabled());
    Button(sheet, QDialogButtonBox::Cancel)->click();
    QCOMPARE(sheet.result(), int(QDialog::Rejected));
    QCOMPARE(rec.m_bExcludeLibrary, 1);
    // The comment typed after Apply is dropped by Cancel, so the stored comment stays the "No
    // comment" text the record had when Apply stored it.
    QCOMPARE(QString::fromStdString(std::string(rec.GetComment())), QString("No comment"));
}

// Enter (either key) in the comment box starts a new line there, as in every text box of
// several lines; the sheet stays open, and its OK is still the default elsewhere.
void CFolderOptionDialogsTest::commentTakesEnterAsANewLine()
{
    CFolderData rec;
    int32_t nChanged = 0;
    CFolderPropertySheet sheet("s", rec, &nChanged);
    sheet.show();
    // Key clicks go to the focused widget only once the sheet is the active window.
    QVERIFY(QTest::qWaitForWindowActive(&sheet));
    QPlainTextEdit* pComment = CControls(sheet).m_pComment;
    pComment->setFocus();
    // The cursor goes to the end so that the new lines follow the "No comment" text the empty
    // record shows.
    pComment->moveCursor(QTextCursor::End);
    QTest::keyClick(pComment, Qt::Key_Return);
    QTest::keyClicks(pComment, "two");
    // Keypad Enter is sent with the keypad modifier, as a real keypad key arrives.
    QTest::keyClick(pComment, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClicks(pComment, "three");
    QCOMPARE(pComment->toPlainText(), QString("No comment\ntwo\nthree"));
    QVERIFY(sheet.isVisible());
    QVERIFY(Button(sheet, QDialogButtonBox::Ok)->isDefault());
    // The sheet is closed without storing anything.
    sheet.reject();
}

// Checks the Set options dialog's title, its Set and Cancel buttons, its two groups in order, and
// that Set writes the chosen options into the scratch record.
void CFolderOptionDialogsTest::setOptionsDialog()
{
    CFolderData scratch;
    CSetOptionsDlg dlg(scratch, "Set clean options for 3 selected folder(s)");
    dlg.show();
    QCOMPARE(dlg.windowTitle(), QString("Set clean options for 3 selected folder(s)"));
    QCOMPARE(CControls(dlg).m_pSet->text(), QString("Set"));
    QCOMPARE(CControls(dlg).m_pCancel->text(), QString("Cancel"));
    // Cancel, not Set, is the default button, so Enter on any control that does not take it itself
    // cancels.
    QVERIFY(CControls(dlg).m_pCancel->isDefault());
    QStringList groups;
    // findChildren returns the groups in creation order, which is the order compared below.
    for (QGroupBox* g : dlg.findChildren<QGroupBox*>())
        groups << g->title();
    QCOMPARE(groups, QStringList({"Exclude only", "Include only"}));
    const CControls c(dlg);
    const CControls* p = &c;
    QTest::mouseClick(p->m_pExcludeCustom, Qt::LeftButton);
    QTest::keyClicks(p->m_pExcludeList, "prg");
    QTest::mouseClick(p->m_pExcludeNoExt, Qt::LeftButton);
    // Set accepts the dialog and writes the custom and no-extension flags and the "prg" list into
    // the scratch record, leaving include-only at 0.
    QTest::mouseClick(CControls(dlg).m_pSet, Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(scratch.m_bExcludeCustom, 1);
    QCOMPARE(scratch.m_bExcludeNoExt, 1);
    QCOMPARE(scratch.m_bIncludeOnly, 0);
    QCOMPARE(QString::fromStdString(std::string(scratch.GetExcludeList())), QString("prg"));
}

// Return on a checkbox triggers the default Cancel and stores nothing; Return with the focus on
// Set accepts.
void CFolderOptionDialogsTest::setOptionsEnterCancels()
{
    CFolderData scratch;
    {
        CSetOptionsDlg dlg(scratch, "d");
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QTest::mouseClick(CControls(dlg).m_pExcludeProgram, Qt::LeftButton);
        // The box was just checked, yet Return rejects the dialog and hides it.
        QTest::keyClick(CControls(dlg).m_pExcludeProgram, Qt::Key_Return);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(!dlg.isVisible());
    }
    // The rejected dialog left the scratch record untouched.
    QCOMPARE(scratch.m_bExcludeProgram, 0);
    // With the focus on "Set", Enter sets.
    CSetOptionsDlg dlg(scratch, "d");
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QTest::mouseClick(CControls(dlg).m_pExcludeProgram, Qt::LeftButton);
    CControls(dlg).m_pSet->setFocus();
    // A push button with the focus takes Return itself, so this press sets instead of cancelling.
    QTest::keyClick(CControls(dlg).m_pSet, Qt::Key_Return);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(scratch.m_bExcludeProgram, 1);
}

void CFolderOptionDialogsTest::refreshFolderButtons_data()
{
    // Each row names the button by object name, or is empty to press Escape, and gives the value
    // Ask must return for it.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("Yes") << "yes" << 6;
    QTest::newRow("Yes to All") << "yesToAll" << 5;
    QTest::newRow("No") << "no" << 7;
    QTest::newRow("Cancel") << "cancel" << 2;
    // Escape returns the same value as the Cancel button.
    QTest::newRow("Escape") << "" << 2;
}

// Answers the "Refresh folder" question through one of its buttons or Escape, after checking its
// title, cause, read-only path, default Yes button and question text.
void CFolderOptionDialogsTest::refreshFolderButtons()
{
    QFETCH(QString, button);
    QFETCH(int, result);
    // The scripted user IO records the beeps the question makes.
    CScriptedUserIO io;
    int got = -1;
    // OnNextModal runs this check on the dialog that Ask opens, and the click inside ends it.
    OnNextModal<CRefreshFolderDlg>([&](CRefreshFolderDlg* pDlg) {
        QCOMPARE(pDlg->windowTitle(), QString("Refresh folder"));
        // The cause is shown exactly as passed, trailing newline included.
        QCOMPARE(pDlg->findChild<QLabel*>("cause")->text(), QString("Cause: No such file or directory.\n"));
        QCOMPARE(pDlg->findChild<QLineEdit*>("path")->text(), QString("/gone/folder"));
        QVERIFY(pDlg->findChild<QLineEdit*>("path")->isReadOnly());
        QVERIFY(pDlg->findChild<QPushButton*>("yes")->isDefault());
        QVERIFY(!pDlg->findChildren<QLabel*>().isEmpty());
        bool bQuestion = false;
        for (QLabel* l : pDlg->findChildren<QLabel*>())
            bQuestion |= l->text() == "Remove this folder from folderlis?";
        QVERIFY(bQuestion);
        QCOMPARE(pDlg->findChild<QPushButton*>("yesToAll")->text(), QString("Yes to All"));
        if (button.isEmpty())
            QTest::keyClick(pDlg, Qt::Key_Escape);
        else
            QTest::mouseClick(pDlg->findChild<QPushButton*>(button), Qt::LeftButton);
    });
    // Ask returns only after the callback has pressed a button.
    got = CRefreshFolderDlg::Ask(nullptr, "/gone/folder", "Cause: No such file or directory.\n");
    QCOMPARE(got, result);
    // Exactly one beep, of the question kind, goes with the dialog.
    QCOMPARE(io.m_beeps, QList<CUserIO::Icon>{CUserIO::iconQuestion});
}

// Builds a small tree on disk and checks the own properties window for a folder and for a single
// file.
void CFolderOptionDialogsTest::propertiesWindow()
{
    CTempTree tree({{"d/a.txt", 1000}, {"d/.hidden", 24}, {"d/sub/deep.bin", 5000}});
    // The link to a.txt is there to show that links are not counted in the folder's size.
    QFile::link(QString::fromStdString(tree.Path("d/a.txt")), QString::fromStdString(tree.Path("d/link")));
    const QString dir = QString::fromStdString(tree.Path("d"));
    CPropertiesDlg dlg(tree.Path("d"));
    QCOMPARE(CControls(dlg).m_pPath->text(), dir);
    QCOMPARE(CControls(dlg).m_pKind->text(), QString("Folder"));
    // Only the files directly inside count, links not followed.
    QCOMPARE(CControls(dlg).m_pSize->text(), QString("1024 bytes (1.0 KB) in 2 file(s)"));
    QVERIFY(CControls(dlg).m_pPermissions->text().startsWith("rwx"));
    QVERIFY(CControls(dlg).m_pModified->text() != "Unknown");

    CPropertiesDlg file(tree.Path("d/a.txt"));
    QCOMPARE(CControls(file).m_pKind->text(), QString("File"));
    // 1000 bytes are just under 1 KB, about 0.98, and show as "1.0 KB", with no file count for a
    // single file.
    QCOMPARE(CControls(file).m_pSize->text(), QString("1000 bytes (1.0 KB)"));
}

// The desktop's own properties window is used first; only when the desktop reports failure does an
// own CPropertiesDlg open as a child of the owner.
void CFolderOptionDialogsTest::propertiesFallsBackToOwnWindow()
{
    CTempTree tree({{"d/"}});
    const QString dir = QString::fromStdString(tree.Path("d"));
    CScriptedUserIO io;
    QWidget owner;
    ShowShellProperties(&owner, tree.Path("d"));
    // The desktop call is recorded as "properties:" followed by the folder path, and no own window
    // appears.
    QCOMPARE(io.m_calls, QList<QByteArray>{"properties:" + dir.toUtf8()});
    QVERIFY(!owner.findChild<CPropertiesDlg*>());

    // The desktop now fails, so the same call falls back to the own window.
    io.SetDesktopResult(false);
    ShowShellProperties(&owner, tree.Path("d"));
    auto* pDlg = owner.findChild<CPropertiesDlg*>();
    QVERIFY(pDlg);
    QVERIFY(pDlg->isVisible());
    QCOMPARE(CControls(*pDlg).m_pPath->text(), dir);
    // The folder is empty, so size and file count are zero.
    QCOMPARE(CControls(*pDlg).m_pSize->text(), QString("0 bytes (0.0 KB) in 0 file(s)"));
    pDlg->close();
}

QTEST_MAIN(CFolderOptionDialogsTest)
#include "folder_option_dialogs_test.moc"
