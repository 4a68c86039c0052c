/*
 * Tests the Space window against a frame fixture and temporary files and a temporary statistics
 * file. The first test selects four folders in the frame's view and runs Analyze through the
 * view's clean commands. It then checks the Now tab's folder bars, folder table and file-type
 * ring, checks that a bar click selects the matching row in the view, and checks that Refresh
 * analyzes again. The second test writes two runs with AppendSpaceRun, opens Over time, and checks
 * the offender table, the stacked weekly bars and the CSV export, whose file name comes from the
 * scripted user io. The third opens the window through the View command and checks that a second
 * trigger makes no second window.
 */
#include "model/space_stats.h"
#include "support/scripted_user_io.h"
#include "support/temp_tree.h"
#include "support/test_helpers.h"
#include "ui/command_ids.h"
#include "ui/frame_fixture.h"
#include "ui/space/space_dlg.h"
#include "ui/ui_test_main.h"
#include "ui/wait_for_run.h"

#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHorizontalBarSeries>
#include <QMenuBar>
#include <QPieSeries>
#include <QSignalSpy>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>

// The Space window on a temporary tree: its Now tab shows what Analyze found per folder and
// per file type, a bar click selects the folder's row, and Over time reads the statistics.
class SpaceDlgTest : public QObject
{
    Q_OBJECT

    CScriptedUserIO m_io; // the progress window's beep, the exports' names

    // The bytes of the Now tab's folder bars, largest (top) first.
    static QList<int64_t> BarBytes(const CSpaceDlg& dlg)
    {
        // Series 0 is the folder bars; before any Analyze there is none and the list is empty.
        auto* pSeries = qobject_cast<QHorizontalBarSeries*>(dlg.FolderChart()->chart()->series().value(0));
        QList<int64_t> bytes;
        if (!pSeries)
            return bytes;
        const QBarSet* pSet = pSeries->barSets().value(0);
        // Values are kept in KB, so multiplying by 1024 and rounding gives bytes (7.8125 × 1024 =
        // 8000); the set's last entry is the top bar, hence the reverse loop.
        for (int i = pSet->count() - 1; i >= 0; --i)
            bytes << qRound64(pSet->at(i) * 1024);
        return bytes;
    }

private slots:
    void NowShowsAnalyzePerFolderAndABarClickSelectsTheRow()
    {
        // Expected totals: big 5000 + 3000 = 8000 in 2 files, mid 2000, small 100, empty 0,
        // together 10100.
        CTempTree tree({{"small/a.tmp", 100},
                        {"big/b.tmp", 5000},
                        {"big/c.log", 3000},
                        {"mid/d.LOG", 2000},
                        {"mid/sub/e.tmp", 999}, // in a subfolder: a clean never takes it
                        {"empty/"}});
        CFrameFixture f({QString::fromStdString(tree.Path("small")), QString::fromStdString(tree.Path("big")),
                         QString::fromStdString(tree.Path("mid")), QString::fromStdString(tree.Path("empty"))});
        CSpaceDlg dlg(f.view(), nullptr, tree.Path("kv-space"));
        dlg.resize(900, 600);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // The window shows no bars until Analyze has run.
        QVERIFY(BarBytes(dlg).isEmpty());

        CCleanCommands& c = f.view()->GetCleanCommands();
        f.view()->SelectRows({0, 1, 2, 3});
        c.OnAnalyzeSelected();
        WaitForRun(c);
        QCOMPARE(Message(c.GetProcMsgWnd()), QString("Found for clean:\n\t4 file(s) in 4 selected folder(s)\n"
                                                     "Total size:\n\t10100 bytes (9.9 KB)"));
        // Analyze's bytes per folder, largest first.
        QCOMPARE(BarBytes(dlg), (QList<int64_t>{8000, 2000, 100, 0}));
        QCOMPARE(dlg.FolderTable()->rowCount(), 4);
        QCOMPARE(dlg.FolderTable()->item(0, 0)->text(), QString::fromStdString(tree.Path("big")));
        QCOMPARE(dlg.FolderTable()->item(0, 1)->text(), QString("8000 bytes (7.8 KB)"));
        QCOMPARE(dlg.FolderTable()->item(0, 2)->text(), QString("2"));
        // The ring merges extensions without case: tmp = 100 + 5000 = 5100, log = 3000 + 2000 =
        // 5000.
        auto* pRing = qobject_cast<QPieSeries*>(dlg.TypeChart()->chart()->series().value(0));
        QVERIFY(pRing);
        QCOMPARE(pRing->count(), 2);
        QCOMPARE(pRing->slices()[0]->label(), QString("tmp"));
        QCOMPARE(qRound64(pRing->slices()[0]->value() * 1024), 5100);
        QCOMPARE(pRing->slices()[1]->label(), QString("log"));
        QCOMPARE(qRound64(pRing->slices()[1]->value() * 1024), 5000);
        QCOMPARE(CSpaceDlg::BarTip("big", 8000, 2), QString("big\n8000 bytes (7.8 KB)\n2 file(s)"));

        // A click in the middle of the second bar from the top ("mid", row 2).
        QChart* pChart = dlg.FolderChart()->chart();
        auto* pSeries = qobject_cast<QHorizontalBarSeries*>(pChart->series().value(0));
        // Since the last index is the top bar, count - 2 is the second bar from the top.
        const int nIndex = pSeries->barSets()[0]->count() - 2;
        // The point halfway along the bar is mapped from chart to scene to view coordinates.
        const QPointF inChart = pChart->mapToPosition(QPointF(pSeries->barSets()[0]->at(nIndex) / 2, nIndex), pSeries);
        const QPoint inView = dlg.FolderChart()->mapFromScene(pChart->mapToScene(inChart));
        QTest::mouseClick(dlg.FolderChart()->viewport(), Qt::LeftButton, {}, inView);
        QCOMPARE(f.view()->GetSelectedRows(), QList<int>{2});

        // Refresh analyzes the selected folders again on its own worker.
        tree.Add({"mid/f.tmp", 7000});
        QSignalSpy shown(&dlg, &CSpaceDlg::NowShown);
        QTest::mouseClick(dlg.RefreshButton(), Qt::LeftButton);
        QVERIFY(shown.wait(20000));
        QCOMPARE(BarBytes(dlg), (QList<int64_t>{9000}));
        QCOMPARE(dlg.FolderBars()[0].m_nRow, 2);
    }

    void OverTimeReadsTheStatistics()
    {
        CTempTree tree;
        const std::string strFile = tree.Path("kv-space");
        const int64_t nNow = QDateTime::currentSecsSinceEpoch();
        int nError = 0;
        // /x has one run of 4096 bytes, and /y has two runs, 1024 and 2048, which give 3072 in
        // total and 1536 on average.
        QVERIFY(AppendSpaceRun(strFile, {nNow - 60, "clean", true, "/l.kvl", {{"/x", 1, 4096}, {"/y", 2, 1024}}}, nError));
        QVERIFY(AppendSpaceRun(strFile, {nNow, "folder-event", false, "/l.kvl", {{"/y", 3, 2048}}}, nError));
        CFrameFixture f({});
        CSpaceDlg dlg(f.view(), nullptr, strFile);
        dlg.findChild<QTabWidget*>()->setCurrentIndex(CSpaceDlg::tabOverTime);
        QTableWidget* pOffenders = dlg.OffenderTable();
        QCOMPARE(pOffenders->rowCount(), 2);
        QCOMPARE(pOffenders->item(0, 0)->text(), QString("/x")); // 4096 bytes before 3072
        QCOMPARE(pOffenders->item(1, 0)->text(), QString("/y"));
        QCOMPARE(pOffenders->item(1, 1)->text(), QString("2"));
        QCOMPARE(pOffenders->item(1, 2)->text(), QString("1536 bytes (1.5 KB)"));
        auto* pStacks = qobject_cast<QStackedBarSeries*>(dlg.TimeChart()->chart()->series().value(0));
        QVERIFY(pStacks);
        QCOMPARE(pStacks->count(), 2);
        // The second set's value in the last week equals /y's two runs together, 1024 + 2048.
        QCOMPARE(qRound64(pStacks->barSets()[1]->at(kSpaceWeeks - 1) * 1024), 3072);

        // The numbers as CSV through the program's save.
        m_io.SetNextFileName(QString::fromStdString(tree.Path("numbers.csv")));
        auto* pExport = dlg.findChild<QPushButton*>("exportNumbers");
        QVERIFY(pExport);
        QTest::mouseClick(pExport, Qt::LeftButton);
        const QString text = QString::fromStdString(ReadText(tree.Path("numbers.csv")));
        // The CSV row for /y carries its run count and its average bytes.
        QVERIFY2(text.contains("\n/y,2,1536,"), qPrintable(text));
        QVERIFY2(text.contains(",3072\n"), qPrintable(text));
    }

    // The window is a command of the View menu and the toolbar.
    void CommandOpensTheWindow()
    {
        CFrameFixture f({});
        QAction* pAction = f.frame.GetAction(KVCmd::ViewSpace);
        QVERIFY(pAction);
        QVERIFY(f.frame.findChild<QToolBar*>()->actions().contains(pAction));
        // The first trigger opens a visible window; the second must reuse it instead of adding
        // another.
        pAction->trigger();
        auto* pDlg = f.frame.findChild<CSpaceDlg*>();
        QVERIFY(pDlg && pDlg->isVisible());
        pAction->trigger();
        QCOMPARE(f.frame.findChildren<CSpaceDlg*>().size(), 1);
        pDlg->close();
    }
};

KV_UI_TEST_MAIN(SpaceDlgTest)
#include "space_dlg_test.moc"
