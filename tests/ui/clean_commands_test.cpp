#include "model/kv_doc.h"
#include "support/test_helpers.h"
#include "support/scoped_locale.h"
#include "support/scripted_user_io.h"
#include "support/temp_tree.h"
#include "ui/clean_commands.h"
#include "ui/clean_confirm_dlg.h"
#include "ui/command_ids.h"
#include "ui/kv_view.h"
#include "ui/frame_fixture.h"
#include "ui/main_frame.h"
#include "ui/next_modal.h"
#include "ui/proc_msg_wnd.h"
#include "ui/qt_user_io.h"
#include "ui/refused_worker_start.h"
#include "ui/wait_for_run.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>
#include <QTimer>
#include <thread>

namespace
{

const QString kMissingNote =
    "Note: 1 folder(s) is not exist. Your folderlist needs for refresh.\n"
    "This folder(s) now marked as unselected.";

// Answers "Clean selected" with the real dialog when asked to, from the script otherwise.
class CDialogUserIO : public CScriptedUserIO
{
public:
    CCleanConfirm ConfirmClean() override
    {
        return m_bRealDialog ? CCleanConfirmDlg::Ask(nullptr) : CScriptedUserIO::ConfirmClean();
    }
    bool m_bRealDialog = false;
};

} // namespace

class CleanCommandsTest : public QObject
{
    Q_OBJECT

    // The threads of this process.
    static int Threads() { return int(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()); }

private slots:
    // Settings of this run in a folder of its own.
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    }

    void init()
    {
        m_io.m_beeps.clear();
        m_io.m_nCleanQuestions = 0;
        m_pTree = std::make_unique<CTempTree>(std::vector<CTempTree::Item>{
            {"a/one.dat", 1000}, {"a/two.dat", 2000}, {"a/three", 3000}, {"a/sub/keep.dat", 5},
            {"c/x.tmp", 24}});
        QStringList folders;
        for (const char* d : {"a", "gone", "c"})
            folders << QString::fromStdString(m_pTree->Path(d));
        m_pWindow = std::make_unique<CFrameFixture>(folders);
        m_pDoc = &m_pWindow->doc;
        m_pFrame = &m_pWindow->frame;
        m_pFrame->show();
        m_pView = m_pWindow->view();
        QCOMPARE(m_pView->GetRowCount(), 3);
    }
    void cleanup()
    {
        m_pWindow.reset();
        m_pTree.reset();
    }

    // Also under a user's locale that writes a decimal comma: the sizes keep their point.
    void AnalyzeThenCleanThroughTheView_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("C") << "C.UTF-8";
        QTest::newRow("decimal comma") << kDecimalCommaLocale;
    }
    void AnalyzeThenCleanThroughTheView()
    {
        QFETCH(QString, locale);
        const CScopedLocale scoped(locale.toUtf8().constData());
        QVERIFY2(scoped.IsSet(), "the locale is missing: run scripts/install-deps.sh");
        QCOMPARE(QString::fromStdString(CScopedLocale::FivePointNine()),
                 QString(locale == kDecimalCommaLocale ? "5,9" : "5.9"));
        CCleanCommands& c = m_pView->GetCleanCommands();
        const CFolderData before = *m_pDoc->GetFolderList().GetAt(0);
        m_pView->SelectRows({0, 1, 2});
        c.OnAnalyzeSelected();
        QVERIFY(!m_pFrame->isEnabled());
        CProcMsgWnd* pWnd = c.GetProcMsgWnd();
        QVERIFY(pWnd && pWnd->GetWindow()->isVisible());
        WaitForRun(c);

        QCOMPARE(pWnd->GetWindow()->windowTitle(), QString("Analyze's result"));
        QCOMPARE(Message(pWnd), QString("Found for clean:\n\t4 file(s) in 2 selected folder(s)\n"
                                        "Total size:\n\t6024 bytes (5.9 KB)"));
        QCOMPARE(Note(pWnd), kMissingNote);
        QCOMPARE(Button(pWnd)->text(), QString("Close"));
        QCOMPARE(m_pView->GetSelectedRows(), (QList<int>{0, 2}));
        QCOMPARE(m_io.m_beeps, QList<CUserIO::Icon>{CUserIO::iconInformation});
        QVERIFY(!m_pFrame->isEnabled()); // until the window closes
        QCOMPARE(m_pDoc->GetFolderList().GetAt(0)->m_dtChanged, before.m_dtChanged);
        QTest::mouseClick(Button(pWnd), Qt::LeftButton);
        QVERIFY(!pWnd->GetWindow());
        QVERIFY(m_pFrame->isEnabled());

        // The clean of the rows left selected, for good.
        QPointer<CProcMsgWnd> pOld = pWnd;
        m_io.SetNextAnswer(CUserIO::ansYes);
        m_io.SetNextRecycle(false);
        c.OnCleanSelected();
        QVERIFY(pOld.isNull()); // the last run's window went first
        WaitForRun(c);
        pWnd = c.GetProcMsgWnd();
        QCOMPARE(m_io.m_nCleanQuestions, 1);
        QCOMPARE(pWnd->GetWindow()->windowTitle(), QString("Clean's result"));
        QCOMPARE(Message(pWnd), QString("Found:\t\t4 file(s) in 2 selected folder(s)\nRemoved:\t4 file(s)\n"
                                        "Total found:\t6024 bytes (5.9 KB)\nTotal deleted:\t6024 bytes (5.9 KB)"));
        QCOMPARE(Note(pWnd), QString());
        const CFolderList& list = m_pDoc->GetFolderList();
        QCOMPARE(QString::fromUtf8(list.GetAt(0)->GetLastResult()), QString("OK"));
        QCOMPARE(QString::fromUtf8(list.GetAt(2)->GetLastResult()), QString("OK"));
        QVERIFY(list.GetAt(0)->m_dtLastClean.IsValid());
        QVERIFY(!list.GetAt(1)->m_dtLastClean.IsValid());
        QVERIFY(!m_pTree->Exists("a/one.dat"));
        QVERIFY(m_pTree->Exists("a/sub/keep.dat"));
        QVERIFY(!m_pDoc->IsModified()); // the run does not mark the list
        QTest::mouseClick(Button(pWnd), Qt::LeftButton);
        QVERIFY(m_pFrame->isEnabled());
    }

    // A clean into the trash offers "Undo" beside "Close", which puts the run's files back
    // once; an analyze and a clean for good offer nothing.
    void UndoAfterACleanIntoTheTrash()
    {
        CCleanCommands& c = m_pView->GetCleanCommands();
        const auto action = [](CProcMsgWnd* p) { return p->GetWindow()->findChild<QPushButton*>("action"); };
        m_pView->SelectRows({0, 2});
        c.OnAnalyzeSelected();
        WaitForRun(c);
        QVERIFY(!action(c.GetProcMsgWnd()));
        QTest::mouseClick(Button(c.GetProcMsgWnd()), Qt::LeftButton);

        m_io.SetNextAnswer(CUserIO::ansYes);
        c.OnCleanSelected();
        WaitForRun(c);
        CProcMsgWnd* pWnd = c.GetProcMsgWnd();
        QVERIFY(!m_pTree->Exists("a/one.dat") && !m_pTree->Exists("c/x.tmp"));
        QPushButton* pUndo = action(pWnd);
        QVERIFY(pUndo && pUndo->isVisible() && pUndo->isEnabled());
        QCOMPARE(pUndo->text(), QString("Undo"));
        QVERIFY(pUndo->geometry().right() < Button(pWnd)->geometry().left());
        m_io.m_boxes.clear();
        QTest::mouseClick(pUndo, Qt::LeftButton);
        for (const char* f : {"a/one.dat", "a/two.dat", "a/three", "c/x.tmp"})
            QVERIFY2(m_pTree->Exists(f), f);
        QCOMPARE(m_io.m_boxes.size(), 1);
        QCOMPARE(m_io.m_boxes[0].caption, QString("Undo"));
        QCOMPARE(m_io.m_boxes[0].text, QString("4 file(s) restored."));
        QVERIFY(!pUndo->isEnabled());
        QVERIFY(QDir(QString::fromStdString(m_trash.TrashFiles())).isEmpty());
        QTest::mouseClick(Button(pWnd), Qt::LeftButton);
        QVERIFY(m_pFrame->isEnabled());

        m_io.SetNextAnswer(CUserIO::ansYes);
        m_io.SetNextRecycle(false);
        c.OnCleanSelected();
        WaitForRun(c);
        QVERIFY(!m_pTree->Exists("c/x.tmp"));
        QVERIFY(!action(c.GetProcMsgWnd()));
        QTest::mouseClick(Button(c.GetProcMsgWnd()), Qt::LeftButton);
    }

    // Thousands of folders that are gone go by faster than a person can read: the window
    // shows them in a few steps, while every row still gets its own result and the counts
    // are exact.
    void ManyMissingFoldersShowInStepsWithExactCounts()
    {
        const int nMissing = 3000;
        std::vector<CFolderData> records(nMissing);
        for (int i = 0; i < nMissing; ++i)
            records[size_t(i)].SetPath(m_pTree->Path("missing" + std::to_string(i)));
        m_pDoc->AddRecords(std::move(records));
        m_pDoc->SetModifiedFlag(false);
        m_pDoc->ShowCurrent(m_pDoc->GetCurrentIndex());
        const int nRows = m_pView->GetRowCount();
        CCleanCommands& c = m_pView->GetCleanCommands();
        m_pFrame->GetAction(KVCmd::SelectAll)->trigger();
        QSignalSpy selection(m_pView->selectionModel(), &QItemSelectionModel::selectionChanged);
        c.OnAnalyzeSelected();
        CProcMsgWnd* pWnd = c.GetProcMsgWnd();
        QList<int> bar;
        connect(pWnd->GetWindow()->findChild<QProgressBar*>("bar"), &QProgressBar::valueChanged,
                [&](int nValue) { bar << nValue; });
        QStringList titles;
        connect(pWnd->GetWindow(), &QWidget::windowTitleChanged, [&](const QString& t) { titles << t; });
        WaitForRun(c);

        QCOMPARE(Message(pWnd), QString("Found for clean:\n\t4 file(s) in 2 selected folder(s)\n"
                                        "Total size:\n\t6024 bytes (5.9 KB)"));
        QCOMPARE(Note(pWnd), QString("Note: %1 folder(s) is not exist. Your folderlist needs for refresh.\n"
                                     "This folder(s) now marked as unselected.").arg(nMissing + 1));
        QCOMPARE(m_pView->GetSelectedRows(), (QList<int>{0, 2}));
        // The bar ends full; it and the title moved in steps, not once per folder.
        QVERIFY(!bar.isEmpty());
        QCOMPARE(bar.last(), nRows);
        QVERIFY2(bar.size() <= nRows / 10, qPrintable(QString::number(bar.size())));
        QCOMPARE(titles.last(), QString("Analyze's result"));
        titles.removeLast();
        QVERIFY(!titles.isEmpty());
        QVERIFY(titles.size() <= nRows / 10);
        for (const QString& title : titles)
            QVERIFY2(QRegularExpression("Analyze selected: \\d+%").match(title).hasMatch(), qPrintable(title));
        QCOMPARE(titles.last(), QString("Analyze selected: %1%").arg((nRows - 1) * 100 / nRows));
        QVERIFY(selection.count() <= nRows / 10);
        QTest::mouseClick(Button(pWnd), Qt::LeftButton);
    }

    // The real dialog: "No" starts nothing; "Yes" with the box checked cleans into the trash.
    void ConfirmationDialogDecides()
    {
        CCleanCommands& c = m_pView->GetCleanCommands();
        m_pView->SelectRows({2});
        const auto answer = [](const char* button) {
            OnNextModal<CCleanConfirmDlg>([button](CCleanConfirmDlg* pDlg) {
                QVERIFY(pDlg->findChild<QCheckBox*>("recycle")->isChecked());
                QTest::mouseClick(pDlg->findChild<QPushButton*>(button), Qt::LeftButton);
            });
        };

        m_io.m_bRealDialog = true;
        answer("no");
        c.OnCleanSelected();
        QVERIFY(!c.GetProcMsgWnd());
        QVERIFY(m_pFrame->isEnabled());
        QVERIFY(m_pTree->Exists("c/x.tmp"));

        answer("yes");
        c.OnCleanSelected();
        m_io.m_bRealDialog = false;
        WaitForRun(c);
        QVERIFY(!m_pTree->Exists("c/x.tmp"));
        QVERIFY(QFile::exists(QString::fromStdString(m_trash.TrashFiles() + "x.tmp")));
        QCOMPARE(m_io.m_beeps, (QList<CUserIO::Icon>{CUserIO::iconQuestion, CUserIO::iconQuestion,
                                                      CUserIO::iconInformation}));
    }

    // Two quick clicks close the window while the worker still runs: the main window takes
    // input again, but no second run starts until the worker has ended.
    void NoSecondRunWhileTheWorkerRuns()
    {
        CCleanCommands& c = m_pView->GetCleanCommands();
        m_pView->SelectRows({0, 2});
        c.OnAnalyzeSelected();
        CProcMsgWnd* pWnd = c.GetProcMsgWnd();
        // Its events are handled only once this thread serves them, so it is still running here.
        QVERIFY(c.IsRunning());
        QTest::mouseClick(Button(pWnd), Qt::LeftButton);
        QTest::mouseClick(Button(pWnd), Qt::LeftButton);
        QVERIFY(!pWnd->GetWindow());
        QVERIFY(m_pFrame->isEnabled());

        QVERIFY(c.IsRunning());
        c.OnAnalyzeSelected();
        QCOMPARE(c.GetProcMsgWnd(), pWnd);
        QVERIFY(m_pFrame->isEnabled());
        WaitForRun(c);
        QVERIFY(m_pTree->Exists("a/one.dat"));

        const QPointer<CProcMsgWnd> pOld = pWnd;
        c.OnAnalyzeSelected();
        QVERIFY(pOld.isNull());
        WaitForRun(c);
        QCOMPARE(c.GetProcMsgWnd()->GetWindow()->windowTitle(), QString("Analyze's result"));
    }

    // After the window is closed early the worker may run on for a while: "Analyzing
    // selected" and "Cleaning selected" are disabled, in the menu and the context menu,
    // until it has ended, and enabled again then.
    void RunCommandsWaitForTheWorkerAfterAnEarlyClose_data()
    {
        QTest::addColumn<bool>("bClean");
        QTest::newRow("Analyze") << false;
        QTest::newRow("Clean") << true;
    }
    void RunCommandsWaitForTheWorkerAfterAnEarlyClose()
    {
        QFETCH(bool, bClean);
        CCleanCommands& c = m_pView->GetCleanCommands();
        m_pView->SelectRows({0, 2});
        // Menu and context menu: "1" enabled, "0" disabled, for the two commands.
        const auto enabled = [&] {
            QString s;
            for (int nCmd : {KVCmd::AnalyzeSelected, KVCmd::CleanSelected})
                s += m_pFrame->GetAction(nCmd)->isEnabled() ? '1' : '0';
            const std::unique_ptr<QMenu> pMenu(m_pFrame->CreateContextMenu());
            for (int nCmd : {KVCmd::AnalyzeSelected, KVCmd::CleanSelected})
                for (QAction* pAction : pMenu->actions())
                    if (pAction->data().toInt() == nCmd)
                        s += pAction->isEnabled() ? '1' : '0';
            return s;
        };
        QCOMPARE(enabled(), QString("1111"));
        if (bClean) {
            m_io.SetNextAnswer(CUserIO::ansYes);
            m_io.SetNextRecycle(false);
        }
        m_pFrame->GetAction(bClean ? KVCmd::CleanSelected : KVCmd::AnalyzeSelected)->trigger();
        CProcMsgWnd* pWnd = c.GetProcMsgWnd();
        // The worker's end is seen only once this thread serves its events.
        QVERIFY(c.IsRunning());
        QTest::mouseClick(Button(pWnd), Qt::LeftButton);
        QTest::mouseClick(Button(pWnd), Qt::LeftButton);
        QVERIFY(!pWnd->GetWindow());
        QVERIFY(m_pFrame->isEnabled());
        QCOMPARE(enabled(), QString("0000"));
        WaitForRun(c);
        QCOMPARE(enabled(), QString("1111"));
        QCOMPARE(m_pView->GetSelectedRows(), (QList<int>{0, 2}));
    }

    // The window is closed early while the clean works on its first folder, and the list
    // changes under the rows: the worker stops after its folder, and no result lands on a
    // row that now holds another folder.
    void ClosingEarlyLandsNoResultOnAnotherFolder()
    {
        for (int i = 0; i < 4; ++i) {
            const std::string d = "d" + std::to_string(i);
            m_pTree->Add({d + "/f.tmp", 10});
            CFolderData r;
            r.SetPath(m_pTree->Path(d));
            m_pDoc->AddRecord(std::move(r));
        }
        m_pDoc->SetModifiedFlag(false);
        m_pDoc->ShowCurrent(m_pDoc->GetCurrentIndex());
        CCleanCommands& c = m_pView->GetCleanCommands();
        m_pView->SelectRows({3, 4, 5, 6});
        m_io.SetNextAnswer(CUserIO::ansYes);
        m_io.SetNextRecycle(false);
        c.OnCleanSelected();
        CProcMsgWnd* pWnd = c.GetProcMsgWnd();
        // The worker is past its first file; none of its events has been handled yet.
        while (m_pTree->Exists("d0/f.tmp"))
            QThread::msleep(1);
        QTest::mouseClick(Button(pWnd), Qt::LeftButton);
        QTest::mouseClick(Button(pWnd), Qt::LeftButton);
        QVERIFY(!pWnd->GetWindow());
        QVERIFY(m_pFrame->isEnabled());
        // Every row moves up by one.
        m_pDoc->RemoveRecords({0});
        WaitForRun(c);

        const CFolderList& list = m_pDoc->GetFolderList();
        for (int i = 0; i < list.GetCount(); ++i) {
            QVERIFY(list.GetAt(i)->GetLastResult().empty());
            QVERIFY(!list.GetAt(i)->m_dtLastClean.IsValid());
        }
        // The folders cleaned are the first ones, in order; the others are untouched.
        bool bUntouchedSeen = false;
        for (int i = 1; i < 4; ++i) {
            const bool bCleaned = !m_pTree->Exists("d" + std::to_string(i) + "/f.tmp");
            QVERIFY(!(bCleaned && bUntouchedSeen));
            bUntouchedSeen |= !bCleaned;
        }
    }

    // A worker that needs an answer waits while the interface thread asks the person.
    void QuestionFromAWorkerIsAskedOnTheInterfaceThread()
    {
        CQtUserIO io;
        QThread* pAskedOn = nullptr;
        QTimer answerer;
        answerer.setInterval(10);
        connect(&answerer, &QTimer::timeout, [&] {
            if (auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                pAskedOn = pBox->thread();
                pBox->button(QMessageBox::Yes)->click();
            }
        });
        answerer.start();
        std::atomic<int> nAnswer{0};
        std::thread worker([&] {
            nAnswer = io.MessageBox("Go on?", "Kelvane v2.0", CUserIO::iconQuestion, CUserIO::btnYesNo);
        });
        QTRY_VERIFY_WITH_TIMEOUT(nAnswer.load() != 0, 60000);
        worker.join();
        QCOMPARE(nAnswer.load(), int(CUserIO::ansYes));
        QCOMPARE(pAskedOn, qApp->thread());
    }

    // The view goes away while its worker runs: its thread ends with it, and none of its
    // events lands afterwards (the last one would beep).
    void DestroyingTheViewWaitsForTheWorker()
    {
        const int nBefore = Threads();
        m_pView->SelectRows({0, 1, 2});
        m_pView->GetCleanCommands().OnAnalyzeSelected();
        QVERIFY(m_pView->GetCleanCommands().IsRunning());
        m_pWindow.reset();
        // A thread that has returned may stay listed until the kernel has let it go.
        QTRY_COMPARE(Threads(), nBefore);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(m_io.m_beeps.isEmpty());
        QVERIFY(m_pTree->Exists("a/one.dat"));
    }

    // The system refuses the worker's thread: the progress window stays with its "Cancel",
    // one click closes it and enables the main window, and the commands work again.
    void ARefusedThreadLeavesTheWindowToItsCancel()
    {
        CCleanCommands& c = m_pView->GetCleanCommands();
        m_pView->SelectRows({0, 2});
        {
            CRefusedWorkerStart refused;
            m_pFrame->GetAction(KVCmd::AnalyzeSelected)->trigger();
        }
        QVERIFY(!c.IsRunning());
        CProcMsgWnd* pWnd = c.GetProcMsgWnd();
        QVERIFY(pWnd && pWnd->GetWindow());
        QCOMPARE(Button(pWnd)->text(), QString("Cancel"));
        QVERIFY(!m_pFrame->isEnabled());
        QTest::mouseClick(Button(pWnd), Qt::LeftButton);
        QVERIFY(!pWnd->GetWindow());
        QVERIFY(m_pFrame->isEnabled());
        QVERIFY(m_pFrame->GetAction(KVCmd::AnalyzeSelected)->isEnabled());
        QVERIFY(m_pFrame->GetAction(KVCmd::CleanSelected)->isEnabled());
        c.OnAnalyzeSelected();
        WaitForRun(c);
        QCOMPARE(c.GetProcMsgWnd()->GetWindow()->windowTitle(), QString("Analyze's result"));
    }

    // The view goes away while a clean into the trash works in a big first folder: destroying
    // it asks the worker to stop and waits for it, so it returns after that folder and the
    // later folders keep their files.
    void DestroyingTheViewStopsACleanAfterItsFolder()
    {
        QStringList folders{QString::fromStdString(m_pTree->Path("a"))};
        for (int i = 0; i < 2000; ++i)
            m_pTree->Add({"big/f" + std::to_string(i) + ".tmp", 1});
        folders.prepend(QString::fromStdString(m_pTree->Path("big")));
        for (int i = 0; i < 20; ++i) {
            const std::string d = "later" + std::to_string(i);
            m_pTree->Add({d + "/f.tmp", 1});
            folders << QString::fromStdString(m_pTree->Path(d));
        }
        m_pWindow = std::make_unique<CFrameFixture>(folders);
        m_pView = m_pWindow->view();
        m_pView->OnSelectAll();
        m_io.SetNextAnswer(CUserIO::ansYes);
        m_io.SetNextRecycle(true);
        m_pView->GetCleanCommands().OnCleanSelected();
        QVERIFY(m_pView->GetCleanCommands().IsRunning());
        // The worker is inside the big folder once its first file (in name order) is gone.
        while (m_pTree->Exists("big/f0.tmp"))
            std::this_thread::yield();
        m_pWindow.reset();
        QCOMPARE(QDir(QString::fromStdString(m_pTree->Path("big"))).count(), 2u); // "." and ".."
        for (int i = 0; i < 20; ++i)
            QVERIFY(m_pTree->Exists("later" + std::to_string(i) + "/f.tmp"));
        QVERIFY(m_pTree->Exists("a/one.dat"));
    }

private:
    // The trash of a home on the file system of the temporary trees, so it is the home trash.
    CTempTrashHome m_trash;
    QTemporaryDir m_config;
    CDialogUserIO m_io;
    std::unique_ptr<CTempTree> m_pTree;
    std::unique_ptr<CFrameFixture> m_pWindow;
    CKVDoc* m_pDoc = nullptr;
    CMainFrame* m_pFrame = nullptr;
    CKVView* m_pView = nullptr;
};

QTEST_MAIN(CleanCommandsTest)
#include "clean_commands_test.moc"
