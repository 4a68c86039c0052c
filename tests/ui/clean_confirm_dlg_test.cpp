#include "support/scripted_user_io.h"
#include "ui/clean_confirm_dlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

class CleanConfirmDlgTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void LooksAsItShouldAndBeepsAtEveryStart()
    {
        int bRecycle = 0;
        CCleanConfirmDlg dlg(&bRecycle);
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QString("Clean selected"));
        QCOMPARE(dlg.findChild<QLabel*>("text")->text(),
                 QString("Data contains in selected folder(s) will be lost!\nAre You sure of continuation?"));
        QVERIFY(!dlg.findChild<QLabel*>("icon")->pixmap().isNull());
        QCheckBox* pBox = dlg.findChild<QCheckBox*>("recycle");
        QCOMPARE(pBox->text(), QString("Use &Recycle Bin"));
        QVERIFY(pBox->isChecked());
        QCOMPARE(dlg.findChild<QPushButton*>("yes")->text(), QString("Yes"));
        QVERIFY(dlg.findChild<QPushButton*>("no")->isDefault());
        QVERIFY(!dlg.findChild<QPushButton*>("yes")->isDefault());
        QCOMPARE(m_io.m_beeps, QList<CUserIO::Icon>{CUserIO::iconQuestion});
        dlg.reject();
    }

    // Each row: the box as the user leaves it, the button, the answer and m_bRecycle after
    // (starting from 7 so an untouched value shows).
    void Answers_data()
    {
        QTest::addColumn<bool>("bChecked");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("nResult");
        QTest::addColumn<int>("bRecycle");
        QTest::newRow("yes, checked") << true << "yes" << 6 << 1;
        QTest::newRow("yes, unchecked") << false << "yes" << 6 << 0;
        QTest::newRow("no") << false << "no" << int(QDialog::Rejected) << 7;
        QTest::newRow("escape") << false << "escape" << int(QDialog::Rejected) << 7;
    }
    void Answers()
    {
        QFETCH(bool, bChecked);
        QFETCH(QString, how);
        QFETCH(int, nResult);
        QFETCH(int, bRecycle);
        int bValue = 7;
        CCleanConfirmDlg dlg(&bValue);
        dlg.show();
        QCheckBox* pBox = dlg.findChild<QCheckBox*>("recycle");
        if (!bChecked)
            QTest::keyClick(pBox, Qt::Key_Space);
        QCOMPARE(pBox->isChecked(), bChecked);
        if (how == "escape")
            QTest::keyClick(&dlg, Qt::Key_Escape);
        else
            QTest::mouseClick(dlg.findChild<QPushButton*>(how), Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), nResult);
        QCOMPARE(bValue, bRecycle);

        // The next start checks the box again.
        dlg.show();
        QVERIFY(pBox->isChecked());
        dlg.reject();
    }

    void EnterAnswersNo()
    {
        int bValue = 0;
        CCleanConfirmDlg dlg(&bValue);
        dlg.show();
        QTest::keyClick(&dlg, Qt::Key_Return);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }

private:
    CScriptedUserIO m_io;
};

QTEST_MAIN(CleanConfirmDlgTest)
#include "clean_confirm_dlg_test.moc"
