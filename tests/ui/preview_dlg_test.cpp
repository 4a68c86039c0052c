/*
 * Tests the preview dialog, its model, its export and the keep-hours guard against real files on
 * disk. init builds a fresh temporary tree of five files and a frame fixture listing the folders
 * "a", "gone" and "c", so each test starts from the same list and settings. Runs are started
 * through the view's clean commands and always awaited with WaitForRun before their result is
 * checked. The scripted user IO set in initTestCase answers every question and records every box,
 * except in one export step that swaps in the real Qt dialogs. TypeByWholeName and
 * SortKeepsTheFilteredRows build a CPreviewList by hand and test the model alone, without a run.
 */
#include "engine/age_guard.h"
#include "platform/settings_file.h"
#include "support/test_helpers.h"
#include "support/scripted_user_io.h"
#include "support/temp_tree.h"
#include "ui/clean_commands.h"
#include "ui/clean_confirm_dlg.h"
#include "ui/frame_fixture.h"
#include "ui/preferences_dlg.h"
#include "ui/preview/preview_dlg.h"
#include "ui/proc_msg_wnd.h"
#include "ui/qt_user_io.h"
#include "ui/next_modal.h"
#include "ui/ui_test_main.h"
#include "ui/wait_for_run.h"

#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <tuple>
#include <unistd.h>

class PreviewDlgTest : public QObject
{
    Q_OBJECT

private slots:
    // Installed once for the whole case, so every question a run asks is answered from m_io's
    // script and every box lands in m_io.m_boxes rather than on screen.
    void initTestCase() { CUserIO::Set(&m_io); }
    void init()
    {
        // The tree is written just before each test, so with any guard above 0 all its files count
        // as freshly changed and would be kept; 0 lets Analyze and Clean see them.
        SetKeepHoursSetting(0);
        // The 5-byte keep.dat sits one folder deeper; the totals below (4 files, 1000+2000+3000+24
        // = 6024 bytes) show it is not among the listed files.
        m_pTree = std::make_unique<CTempTree>(std::vector<CTempTree::Item>{
            {"a/one.dat", 1000}, {"a/two.dat", 2000}, {"a/three", 3000}, {"a/sub/keep.dat", 5}, {"c/x.tmp", 24}});
        QStringList folders;
        // "gone" is never created, so the fixture holds one folder that cannot be listed and shows
        // up as an error row.
        for (const char* d : {"a", "gone", "c"})
            folders << QString::fromStdString(m_pTree->Path(d));
        m_pWindow = std::make_unique<CFrameFixture>(folders);
        m_pWindow->frame.show();
    }
    void cleanup()
    {
        // Torn down in the reverse order of init, so the window goes before the folders it lists.
        m_pWindow.reset();
        m_pTree.reset();
    }

    // The preview lists what Analyze counts; "Clean checked" takes the checked, listed files
    // with a clean's result and stamps, and the rest stays.
    void PreviewThenCleanChecked()
    {
        CKVView* pView = m_pWindow->view();
        CCleanCommands& c = pView->GetCleanCommands();
        pView->SelectRows({0, 1, 2});
        c.OnPreviewSelected();
        WaitForRun(c);
        CPreviewDlg* pDlg = c.GetPreviewDlg();
        QVERIFY(pDlg && pDlg->isVisible());
        QVERIFY(!c.GetProcMsgWnd()->GetWindow()); // closed: the preview is the result
        QVERIFY(m_pWindow->frame.isEnabled());
        CPreviewModel& model = pDlg->Model();
        QCOMPARE(model.Totals().m_nListed, 4); // as Analyze: 4 file(s), 6024 bytes
        QCOMPARE(model.Totals().m_nListedBytes, 6024);
        // Rows are the 4 files plus the error row of "gone": 5 in all.
        QCOMPARE(model.rowCount(), 5);   // and the folder that cannot be listed
        QCOMPARE(pDlg->findChild<QLabel*>("totals")->text(),
                 QString("Listed: 4 file(s), 6024 bytes (5.9 KB)\tChecked: 4 file(s), 6024 bytes (5.9 KB)"));
        QCOMPARE(model.FileAt(0), -1);   // on top
        // At first the folders in list order, the files of each by name.
        QStringList names;
        for (int i = 1; i < model.rowCount(); ++i)
            names << model.data(model.index(i, CPreviewModel::colName), Qt::DisplayRole).toString();
        QCOMPARE(names, (QStringList{"one.dat", "three", "two.dat", "x.tmp"}));
        // Row 0 is the failed folder, and its text carries the system's error for a missing path.
        QVERIFY(model.data(model.index(0, CPreviewModel::colName), Qt::DisplayRole).toString().contains("No such file"));

        // Sorted by size, largest first; filtered by a folder's name.
        model.sort(CPreviewModel::colSize, Qt::DescendingOrder);
        // Row 0 stays the failed folder after the sort, so the largest file, three (3000 bytes),
        // is row 1.
        QCOMPARE(model.data(model.index(1, CPreviewModel::colName), Qt::DisplayRole).toString(), QString("three"));
        // The filter also matches a folder's path: the path of "c" lists its only file, x.tmp.
        pDlg->findChild<QLineEdit*>("filter")->setText(QString::fromStdString(m_pTree->Path("c")));
        QCOMPARE(model.Totals().m_nListed, 1);
        pDlg->findChild<QLineEdit*>("filter")->setText(".DAT"); // case is ignored
        QCOMPARE(model.Totals().m_nListed, 2);
        // With ".DAT" the listed rows are two.dat and one.dat (largest first), so row 0 is
        // two.dat; unchecking it leaves one checked file.
        QVERIFY(model.setData(model.index(0, CPreviewModel::colName), Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(model.Totals().m_nChecked, 1);
        const QString unchecked = model.data(model.index(0, CPreviewModel::colName), Qt::DisplayRole).toString();
        QCOMPARE(unchecked, QString("two.dat"));

        // Only the listed, checked file goes: one.dat. The others are not listed now.
        m_io.SetNextAnswer(CUserIO::ansYes);
        m_io.SetNextRecycle(false);
        pDlg->findChild<QPushButton*>("cleanChecked")->click();
        // The click only starts the run; it is still running when click returns, hence the wait.
        QVERIFY(c.IsRunning());
        WaitForRun(c);
        QVERIFY(!m_pTree->Exists("a/one.dat"));
        for (const char* psz : {"a/two.dat", "a/three", "a/sub/keep.dat", "c/x.tmp"})
            QVERIFY2(m_pTree->Exists(psz), psz);
        CProcMsgWnd* pWnd = c.GetProcMsgWnd();
        QCOMPARE(pWnd->GetWindow()->windowTitle(), QString("Clean's result"));
        // Only one.dat (1000 bytes) was both listed and checked, so the result counts one file in
        // one folder even though three folders were selected.
        QCOMPARE(Message(pWnd), QString("Found:\t\t1 file(s) in 1 selected folder(s)\nRemoved:\t1 file(s)\n"
                                                "Total found:\t1000 bytes (1.0 KB)\n"
                                                "Total deleted:\t1000 bytes (1.0 KB)"));
        QCOMPARE(m_pWindow->Rec(0)->GetLastResult(), std::string_view("OK"));
        QVERIFY(m_pWindow->Rec(0)->m_dtLastClean.IsValid());
        QVERIFY(!m_pWindow->Rec(2)->m_dtLastClean.IsValid()); // none of its files was checked and listed
        // The filter is still ".DAT", so only two.dat remains; clearing it brings back two.dat,
        // three and x.tmp.
        QCOMPARE(model.Totals().m_nListed, 1); // what went left the list
        pDlg->findChild<QLineEdit*>("filter")->clear();
        QCOMPARE(model.Totals().m_nListed, 3);
        // Closing the result window gives back the frame and the preview, which the run had
        // disabled.
        QTest::mouseClick(Button(pWnd), Qt::LeftButton);
        QVERIFY(m_pWindow->frame.isEnabled());
        QVERIFY(pDlg->isEnabled());
    }

    // With the guard on, Analyze says what it kept, and the clean's question says so first.
    void GuardOnKeepsFreshFilesAndSaysSo()
    {
        CPreferencesDlg prefs;
        // Going through the dialog and accept stores the setting, as a person would.
        prefs.findChild<QSpinBox*>("keepHours")->setValue(2);
        prefs.accept();
        QCOMPARE(KeepHoursSetting().m_nHours, 2);
        CCleanConfirmDlg confirm;
        QCOMPARE(confirm.findChild<QLabel*>("guard")->text(), QString("Files changed in the last 2 hour(s) are kept."));

        CKVView* pView = m_pWindow->view();
        CCleanCommands& c = pView->GetCleanCommands();
        // Rows 0 and 2 are "a" and "c"; "gone" is left out, so no error row appears later.
        pView->SelectRows({0, 2});
        c.OnAnalyzeSelected();
        WaitForRun(c);
        CProcMsgWnd* pWnd = c.GetProcMsgWnd();
        // All 4 files were written moments ago, within 2 hours, so none is found and all 4 are
        // reported as kept.
        QCOMPARE(Message(pWnd),
                 QString("Found for clean:\n\t0 file(s) in 2 selected folder(s)\nTotal size:\n\t0 bytes (0.0 KB)"));
        QCOMPARE(Note(pWnd), QString("Note: 4 file(s) changed in the last 2 hour(s) were kept."));
        QTest::mouseClick(Button(pWnd), Qt::LeftButton);

        // The preview says it in one line, with what it kept.
        c.OnPreviewSelected();
        WaitForRun(c);
        QCOMPARE(c.GetPreviewDlg()->findChild<QLabel*>("guard")->text(),
                 QString("Files changed in the last 2 hour(s) are kept.\n"
                         "Note: 4 file(s) changed in the last 2 hour(s) were kept."));
        // Every file was kept and no failing folder was selected, so the preview has no rows at
        // all.
        QCOMPARE(c.GetPreviewDlg()->Model().rowCount(), 0);
        c.GetPreviewDlg()->close();

        prefs.findChild<QSpinBox*>("keepHours")->setValue(0);
        prefs.accept();
        QVERIFY(CPreferencesDlg::GuardLine().isEmpty());
        // With the guard at 0 the confirm dialog has no guard label at all, rather than an empty
        // one.
        QVERIFY(!CCleanConfirmDlg().findChild<QLabel*>("guard"));
    }

    // A setting that is no whole number from 0 to 8760: the windows say so once, and the
    // guard shows as not set until a number is chosen; OK without one leaves the file as is.
    void GuardSettingNotValidShowsAsNotSet()
    {
        const std::string strFile = SettingsFilePath();
        // "50h" is not a whole number, so the setting is unreadable rather than merely out of
        // range.
        const std::string strBad = "[Settings]\nKeepChangedHours=50h\n";
        QVERIFY(WriteText(strFile, strBad));
        // Cleared so the count below holds only boxes raised from here on.
        m_io.m_boxes.clear();
        {
            CPreferencesDlg prefs;
            auto* pHours = prefs.findChild<QSpinBox*>("keepHours");
            // The spin box shows -1 as "not set"; after a valid number is stored its minimum is 0
            // again.
            QCOMPARE(pHours->value(), -1);
            QCOMPARE(pHours->text(), QString("not set"));
            prefs.accept();
        }
        // Accepting with the value still unset leaves the file byte for byte as it was.
        QCOMPARE(ReadText(strFile), strBad);
        QCOMPARE(CPreferencesDlg::GuardLine(),
                 QString("Keep files changed in the last N hours is not set: fresh files are not kept."));
        QCOMPARE(CCleanConfirmDlg().findChild<QLabel*>("guard")->text(), CPreferencesDlg::GuardLine());
        // Asked twice, yet the single box counted below shows Guard() itself raises none.
        QVERIFY(!CPreferencesDlg::Guard().IsOn());
        QVERIFY(!CPreferencesDlg::Guard().IsOn());
        CPreferencesDlg::SayIfGuardNotSet();
        QCOMPARE(m_io.m_boxes.size(), 1);
        QCOMPARE(m_io.m_boxes[0].text,
                 "The setting \"Keep files changed in the last N hours\" in " + QString::fromStdString(strFile)
                     + " is not a whole number from 0 to 8760, so it is not set: fresh files are not kept, and "
                       "unattended events do not run.\nChoose it in Edit > Preferences.");
        {
            CPreferencesDlg prefs;
            prefs.findChild<QSpinBox*>("keepHours")->setValue(4);
            prefs.accept();
        }
        QCOMPARE(KeepHoursSetting().m_nHours, 4);
        QVERIFY(KeepHoursSetting().IsValid());
        CPreferencesDlg prefs;
        QCOMPARE(prefs.findChild<QSpinBox*>("keepHours")->minimum(), 0);
        QCOMPARE(prefs.findChild<QSpinBox*>("keepHours")->value(), 4);
    }

    // The Type column goes by the whole name: "a.tar.gz" and "b.gz" are two types, whichever
    // is shown first.
    // A list of paths writes one path a line: a name holding a line break is refused with a
    // way out, and the CSV takes it; a name typed without an extension takes the extension of
    // the filter chosen in the real save dialog.
    void ExportKeepsOnePathALine()
    {
        // A real file whose name holds a line break, so a one-path-a-line list cannot write it.
        const std::string strOdd = m_pTree->Path("a") + "/two\nlines.dat";
        QVERIFY(WriteText(strOdd, "x"));
        CKVView* pView = m_pWindow->view();
        CCleanCommands& c = pView->GetCleanCommands();
        pView->SelectRows({0});
        c.OnPreviewSelected();
        WaitForRun(c);
        CPreviewDlg* pDlg = c.GetPreviewDlg();
        QVERIFY(pDlg);
        const QString txt = QString::fromStdString(m_pTree->Path("out.txt"));
        m_io.m_boxes.clear(); // only the export's own boxes count here
        m_io.SetNextFileName(txt);
        pDlg->OnExport();
        // A ".txt" name selects the plain list, which refuses with one box pointing to CSV and
        // writes nothing.
        QCOMPARE(m_io.m_boxes.size(), 1);
        QCOMPARE(m_io.m_boxes[0].caption, QString("Can't export"));
        QVERIFY(m_io.m_boxes[0].text.contains("CSV"));
        QVERIFY(!QFile::exists(txt));
        const QString csv = QString::fromStdString(m_pTree->Path("out.csv"));
        m_io.SetNextFileName(csv);
        pDlg->OnExport();
        // Still one box: the CSV export succeeds silently, and the closing quote after the name
        // shows the line break was kept inside a quoted field.
        QCOMPARE(m_io.m_boxes.size(), 1);
        QVERIFY(ReadText(csv.toStdString()).find("two\nlines.dat\"") != std::string::npos);

        // Without the odd file the plain list can be written, so the rerun exercises the real save
        // dialog.
        QVERIFY(::unlink(strOdd.c_str()) == 0);
        pView->SelectRows({0});
        c.OnPreviewSelected();
        WaitForRun(c);
        pDlg = c.GetPreviewDlg();
        // The real IO opens a genuine QFileDialog, which OnNextModal drives from inside its own
        // event loop.
        CQtUserIO real;
        CUserIO::Set(&real);
        OnNextModal<QFileDialog>([this](QFileDialog* pSave) {
            auto* pTypes = pSave->findChild<QComboBox*>("fileTypeCombo");
            QVERIFY(pTypes);
            pTypes->setCurrentIndex(1);
            // setCurrentIndex does not emit activated, which only user interaction does, so it is
            // sent by hand for the dialog to take the chosen filter.
            emit pTypes->activated(1);
            pSave->setDirectory(QString::fromStdString(m_pTree->Path("")));
            pSave->findChild<QLineEdit*>("fileNameEdit")->setText("typed");
            static_cast<QDialog*>(pSave)->accept(); // as the Save button does
        });
        pDlg->OnExport();
        // Restored at once, so later steps and tests answer from the script again.
        CUserIO::Set(&m_io);
        QVERIFY2(QFile::exists(QString::fromStdString(m_pTree->Path("typed.txt"))),
                 qPrintable(QDir(QString::fromStdString(m_pTree->Root())).entryList().join(", ")));
        // The typed name had no extension; the chosen filter gave it ".txt" and nothing was
        // written as CSV.
        QVERIFY(!QFile::exists(QString::fromStdString(m_pTree->Path("typed.csv"))));
        const std::string strList = ReadText(m_pTree->Path("typed.txt"));
        QCOMPARE(std::count(strList.begin(), strList.end(), '\n'), 3); // one.dat, three, two.dat
    }

    void TypeByWholeName()
    {
        const QMimeDatabase db;
        const QString tarGz = db.mimeTypeForFile("a.tar.gz", QMimeDatabase::MatchExtension).comment();
        const QString gz = db.mimeTypeForFile("b.gz", QMimeDatabase::MatchExtension).comment();
        // The test depends on the system's MIME data; when it gives one comment for both, there is
        // nothing to tell apart.
        if (tarGz.isEmpty() || gz.isEmpty() || tarGz == gz)
            QSKIP("the MIME database does not tell .tar.gz from .gz");
        // The rows stay in the same order; only the order in which their types are first asked for
        // changes, so a type worked out for one name cannot leak onto the other.
        for (const bool bTarFirst : {true, false}) {
            CPreviewList list;
            list.m_folders.push_back({0, "/f", true, 0});
            for (const char* psz : {"a.tar.gz", "b.gz"})
                list.m_files.push_back({0, psz, {}, true, true});
            CPreviewModel model(std::move(list));
            const auto type = [&model](int nRow) {
                return model.data(model.index(nRow, CPreviewModel::colType), Qt::DisplayRole).toString();
            };
            const int nTar = 0;
            const int nGz = 1;
            QCOMPARE(type(bTarFirst ? nTar : nGz), bTarFirst ? tarGz : gz);
            QCOMPARE(type(bTarFirst ? nGz : nTar), bTarFirst ? gz : tarGz);
        }
    }

    // Sorting keeps the filtered rows and their totals; a kept row follows its file.
    void SortKeepsTheFilteredRows()
    {
        CPreviewList list;
        list.m_folders.push_back({0, "/one", true, 0});
        list.m_folders.push_back({1, "/gone", false, ENOENT});
        list.m_folders.push_back({2, "/two", true, 0});
        // Folder 0 holds b.log (20) and a.txt (10), folder 2 holds c.log (30); folder 1 failed and
        // has no files.
        for (const auto& [nFolder, psz, nSize] : {std::tuple{0u, "b.log", 20}, {0u, "a.txt", 10}, {2u, "c.log", 30}}) {
            CFileStat stat;
            stat.m_nSize = nSize;
            list.m_files.push_back({nFolder, psz, stat, true, true});
        }
        CPreviewModel model(std::move(list));
        const auto names = [&model] {
            QStringList names;
            for (int i = 0; i < model.rowCount(); ++i)
                names << model.data(model.index(i, CPreviewModel::colName), Qt::DisplayRole).toString();
            return names;
        };
        model.SetFilter(".LOG");
        QCOMPARE(names(), (QStringList{"b.log", "c.log"}));
        // b.log and c.log: 20 + 30 = 50 bytes.
        QCOMPARE(model.Totals().m_nListedBytes, 50);
        // A persistent index must move with its row when the model sorts.
        const QPersistentModelIndex b = model.index(0, CPreviewModel::colSize);
        QSignalSpy totals(&model, &CPreviewModel::TotalsChanged);
        model.sort(CPreviewModel::colSize, Qt::DescendingOrder);
        QCOMPARE(names(), (QStringList{"c.log", "b.log"}));
        QCOMPARE(b.row(), 1);
        QCOMPARE(b.column(), int(CPreviewModel::colSize));
        QCOMPARE(model.Totals().m_nListed, 2);
        QCOMPARE(model.Totals().m_nListedBytes, 50);
        // Sorting changes no totals, so TotalsChanged must not fire at all.
        QCOMPARE(totals.count(), 0);

        // The folder's path matches for its files, the failed folder by its own row.
        model.SetFilter("/ONE");
        // Both files of /one match by their folder's path, and they keep their list order.
        QCOMPARE(names(), (QStringList{"b.log", "a.txt"}));
        model.SetFilter("gone");
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.FileAt(0), -1);
        model.SetFilter("");
        // Three files plus the error row of /gone, which stays on top; 20 + 10 + 30 = 60 bytes.
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.FileAt(0), -1);
        QCOMPARE(model.Totals().m_nListedBytes, 60);
    }

private:
    CTempTrashHome m_trash;
    CScriptedUserIO m_io;
    // Rebuilt in init and released in cleanup, so no test sees another's files or window.
    std::unique_ptr<CTempTree> m_pTree;
    std::unique_ptr<CFrameFixture> m_pWindow;
};

KV_UI_TEST_MAIN(PreviewDlgTest)
#include "preview_dlg_test.moc"
