#include "engine/clean_run.h"
#include "support/test_helpers.h"
#include "support/scripted_user_io.h"
#include "support/temp_tree.h"
#include "ui/clean_history_dlg.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

// The history window lists the runs newest first with their counts, restores a run whole
// or the chosen files, and shows each file's reason where it could not come back.
class CleanHistoryDlgTest : public QObject
{
    Q_OBJECT

    // Cleans the folder into the trash with a record in the test's history.
    void Clean(const std::string& strFolder, const char* pszKind)
    {
        CCleanRunParams params;
        params.m_bClean = true;
        params.m_bRecycle = true;
        CFolderData record;
        record.SetPath(m_tree.Path(strFolder));
        params.m_items.push_back({0, record});
        CRunRecord run(pszKind, m_tree.Path(strFolder), m_strHistory);
        const CStopFlag stop{0};
        RunSelected(params, stop);
        QVERIFY(!run.Save().empty());
    }

private slots:
    void RestoresWholeAndChosenFiles()
    {
        m_tree.Add({"old/a.tmp", 10});
        Clean("old", kHistoryFolderEvent);
        m_tree.Add({"new/b.tmp", 100});
        m_tree.Add({"new/c.tmp", 1000});
        m_tree.Add({"new/d.tmp", 5});
        Clean("new", kHistoryClean);

        CCleanHistoryDlg dlg(nullptr, m_strHistory);
        auto* pRuns = dlg.findChild<QTreeWidget*>("runs");
        auto* pFiles = dlg.findChild<QTreeWidget*>("files");
        QCOMPARE(pRuns->topLevelItemCount(), 2);
        const QTreeWidgetItem* pNew = pRuns->topLevelItem(0);
        QCOMPARE(pNew->text(1), QString("Cleaning selected"));
        QCOMPARE(pNew->text(2), QString::fromStdString(m_tree.Path("new")));
        QCOMPARE(pNew->text(3), QString("3"));
        QCOMPARE(pNew->text(4), QString("1105"));
        QCOMPARE(pNew->text(5), QString("3"));
        QCOMPARE(pRuns->topLevelItem(1)->text(1), QString("Folder event"));
        QCOMPARE(pFiles->topLevelItemCount(), 3);
        QCOMPARE(pFiles->topLevelItem(0)->text(2), QString("In the trash"));

        // One chosen file, then the whole run, with a file in the way of another.
        auto* pSelected = dlg.findChild<QPushButton*>("restoreSelected");
        QVERIFY(!pSelected->isEnabled());
        const QString first = pFiles->topLevelItem(0)->text(0);
        pFiles->topLevelItem(0)->setSelected(true);
        QVERIFY(pSelected->isEnabled());
        QTest::mouseClick(pSelected, Qt::LeftButton);
        QVERIFY(QFile::exists(first));
        QCOMPARE(m_io.m_boxes.last().text, QString("1 file(s) restored."));
        QCOMPARE(pRuns->topLevelItem(0)->text(5), QString("2"));
        QCOMPARE(pFiles->topLevelItem(0)->text(2), QString("Restored"));

        const QString blocked = pFiles->topLevelItem(1)->text(0);
        QFile f(blocked);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("newer");
        f.close();
        QTest::mouseClick(dlg.findChild<QPushButton*>("restore"), Qt::LeftButton);
        QCOMPARE(m_io.m_boxes.last().caption, QString("Restore"));
        QCOMPARE(m_io.m_boxes.last().icon, CUserIO::iconWarning);
        QCOMPARE(m_io.m_boxes.last().text,
                 QString("1 file(s) restored.\n"
                         "1 file(s) not restored: a file exists at the original path.\n"
                         "1 file(s) were restored before."));
        QCOMPARE(pFiles->topLevelItem(1)->text(2), QString("Not restored: a file exists at the original path"));
        QCOMPARE(pFiles->topLevelItem(2)->text(2), QString("Restored"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("newer"));
        QCOMPARE(pRuns->topLevelItem(0)->text(5), QString("1"));

        // The other run's file list, as the last look into the trash found it.
        pRuns->setCurrentItem(pRuns->topLevelItem(1));
        QCOMPARE(pFiles->topLevelItemCount(), 1);
        QCOMPARE(pFiles->topLevelItem(0)->text(2), QString("In the trash"));
        QCOMPARE(pRuns->topLevelItem(1)->text(5), QString("1"));
    }

    // A history line whose trash entry name leads out of the trash ("../") is left out
    // alone: the run's other files come back, nothing outside the trash moves, and the
    // window says how many lines it left out.
    void LineLeadingOutOfTheTrashLeftOut()
    {
        m_tree.Add({"out/x1.tmp", 1});
        m_tree.Add({"out/x2.tmp", 2});
        m_tree.Add({"out/x3.tmp", 3});
        Clean("out", kHistoryClean);
        std::string strText = ReadText(m_strHistory);
        const size_t nAt = strText.find("/Trash x2.tmp ");
        QVERIFY(nAt != std::string::npos);
        strText.replace(nAt, 14, "/Trash ../victim ");
        QVERIFY(WriteText(m_strHistory, strText));
        const std::string strVictim = m_trash.DataHome() + "/Trash/victim";
        QVERIFY(WriteText(strVictim, "stays"));

        CCleanHistoryDlg dlg(nullptr, m_strHistory);
        auto* pSkipped = dlg.findChild<QLabel*>("skipped");
        QVERIFY(!pSkipped->isHidden());
        QCOMPARE(pSkipped->text(), QString("1 line(s) of the clean history could not be read and were left out."));
        auto* pRuns = dlg.findChild<QTreeWidget*>("runs");
        pRuns->setCurrentItem(pRuns->topLevelItem(0));
        QCOMPARE(dlg.findChild<QTreeWidget*>("files")->topLevelItemCount(), 2);
        QTest::mouseClick(dlg.findChild<QPushButton*>("restore"), Qt::LeftButton);
        QCOMPARE(m_io.m_boxes.last().text, QString("2 file(s) restored."));
        QVERIFY(m_tree.Exists("out/x1.tmp"));
        QVERIFY(!m_tree.Exists("out/x2.tmp"));
        QVERIFY(m_tree.Exists("out/x3.tmp"));
        QCOMPARE(ReadText(strVictim), std::string("stays"));
    }

private:
    CTempTrashHome m_trash;
    CTempTree m_tree;
    QTemporaryDir m_dir;
    std::string m_strHistory = m_dir.path().toStdString() + "/kv-history";
    CScriptedUserIO m_io;
};

QTEST_MAIN(CleanHistoryDlgTest)
#include "clean_history_dlg_test.moc"
