/*
 * Checks the "Clean selected" confirmation dialog: its texts, its icon, which button is the
 * default, and the question beep it gives when shown. It then checks the answer and recycle choice
 * that CCleanConfirmDlg::Ask returns for each way of leaving the dialog. Answers queues a callback
 * with OnNextModal; the callback acts on the dialog once Ask shows it. Each data row runs twice,
 * which proves the box starts checked again at every start. The beep is read from m_io's record of
 * beeps.
 */
#include "support/scripted_user_io.h"
#include "ui/clean_confirm_dlg.h"
#include "ui/next_modal.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

class CleanConfirmDlgTest : public QObject
{
    Q_OBJECT

private slots:
    // Test mode makes QStandardPaths give test locations, so this run stays out of the user's own
    // folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void LooksAsItShouldAndBeepsAtEveryStart()
    {
        CCleanConfirmDlg dlg;
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QString("Clean selected"));
        QCOMPARE(dlg.findChild<QLabel*>("text")->text(),
                 QString("Data contains in selected folder(s) will be lost!\nAre You sure of continuation?"));
        QVERIFY(!dlg.findChild<QLabel*>("icon")->pixmap().isNull());
        QCheckBox* pBox = dlg.findChild<QCheckBox*>("recycle");
        QCOMPARE(pBox->text(), QString("Use &Recycle Bin"));
        QVERIFY(pBox->isChecked());
        QCOMPARE(dlg.findChild<QPushButton*>("yes")->text(), QString("Yes"));
        // No being the default is what makes a bare Enter answer No in the "enter" row.
        QVERIFY(dlg.findChild<QPushButton*>("no")->isDefault());
        QVERIFY(!dlg.findChild<QPushButton*>("yes")->isDefault());
        QCOMPARE(m_io.m_beeps, QList<CUserIO::Icon>{CUserIO::iconQuestion});
        dlg.reject();
    }

    // Each row: the box as the user leaves it, the button, and the answer.
    void Answers_data()
    {
        QTest::addColumn<bool>("bChecked");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("nAnswer");
        QTest::addColumn<bool>("bRecycle");
        QTest::newRow("yes, checked") << true << "yes" << int(CUserIO::ansYes) << true;
        QTest::newRow("yes, unchecked") << false << "yes" << int(CUserIO::ansYes) << false;
        QTest::newRow("no") << false << "no" << int(CUserIO::ansNo) << false;
        QTest::newRow("escape") << false << "escape" << int(CUserIO::ansNo) << false;
        // Enter alone works No, the default and focused button, so a checked box still gives no
        // recycling.
        QTest::newRow("enter") << true << "enter" << int(CUserIO::ansNo) << false;
        // Enter works the focused button, as everywhere on the desktop.
        QTest::newRow("tab to yes, enter") << true << "tab to yes, enter" << int(CUserIO::ansYes) << true;
        // Enter on the focused check box falls to the default No, so the checked box counts for
        // nothing.
        QTest::newRow("tab to the box, enter") << true << "tab to the box, enter" << int(CUserIO::ansNo) << false;
    }
    void Answers()
    {
        QFETCH(bool, bChecked);
        QFETCH(QString, how);
        QFETCH(int, nAnswer);
        QFETCH(bool, bRecycle);
        // Twice: the next start checks the box again.
        for (int i = 0; i < 2; ++i) {
            OnNextModal<CCleanConfirmDlg>([&](CCleanConfirmDlg* pDlg) {
                QCheckBox* pBox = pDlg->findChild<QCheckBox*>("recycle");
                QVERIFY(pBox->isChecked());
                if (!bChecked)
                    QTest::keyClick(pBox, Qt::Key_Space);
                QCOMPARE(pBox->isChecked(), bChecked);
                if (how == "escape")
                    QTest::keyClick(pDlg, Qt::Key_Escape);
                else if (how == "enter")
                    QTest::keyClick(pDlg, Qt::Key_Return);
                else if (how.startsWith("tab to")) {
                    // From No, the focused button at the start, back to Yes or on to the box.
                    QTest::keyClick(pDlg->focusWidget(), how.contains("yes") ? Qt::Key_Backtab : Qt::Key_Tab);
                    QCOMPARE(pDlg->focusWidget()->objectName(), how.contains("yes") ? QString("yes") : QString("recycle"));
                    QTest::keyClick(pDlg->focusWidget(), Qt::Key_Return);
                }
                else
                    QTest::mouseClick(pDlg->findChild<QPushButton*>(how), Qt::LeftButton);
                // The dialog must be closed by every way tried here, or Ask would not return.
                QVERIFY2(!pDlg->isVisible(), "the dialog is still open");
            });
            // Ask shows the dialog modally, and the callback queued above runs on it then.
            const CUserIO::CCleanConfirm answer = CCleanConfirmDlg::Ask(nullptr);
            QCOMPARE(int(answer.m_nAnswer), nAnswer);
            QCOMPARE(answer.m_bRecycle, bRecycle);
        }
    }

private:
    CScriptedUserIO m_io;
};

QTEST_MAIN(CleanConfirmDlgTest)
#include "clean_confirm_dlg_test.moc"
