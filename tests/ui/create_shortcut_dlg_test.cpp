#include "platform/program_folder.h"
#include "support/scripted_user_io.h"
#include "ui/shortcut/create_shortcut_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The dialog's controls found by their names.
class CreateShortcutDlgTest : public QObject
{
    Q_OBJECT

    CScriptedUserIO m_io;
    QTemporaryDir m_tmp;

    template <class T> static T* C(const QWidget& dlg, const char* pszName)
    {
        T* p = dlg.findChild<T*>(QLatin1String(pszName));
        if (!p)
            qFatal("no control %s", pszName);
        return p;
    }
    static QString Note(const QWidget& dlg) { return C<QLabel>(dlg, "note")->text(); }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_io.m_beeps.clear();
        m_io.m_calls.clear();
        m_io.m_saveSuggestions.clear();
    }

    // "Full" at the start: the event kinds wait for "Auto (in tray)", the source and the
    // options are cleared and disabled, "Drive" is the destination.
    void StartsWithFullAndNoEvent()
    {
        CCreateShortcutDlg dlg;
        QCOMPARE(dlg.windowTitle(), QString("Create shortcut"));
        QVERIFY(C<QRadioButton>(dlg, "startFull")->isChecked());
        QVERIFY(C<QRadioButton>(dlg, "eventNone")->isChecked());
        QVERIFY(C<QRadioButton>(dlg, "destDrive")->isChecked());
        for (const char* psz : {"eventFolder", "eventFile", "eventNone"})
            QVERIFY(!C<QRadioButton>(dlg, psz)->isEnabled());
        for (const char* psz : {"recycle", "noCase", "wait"}) {
            QVERIFY(!C<QCheckBox>(dlg, psz)->isChecked());
            QVERIFY(!C<QCheckBox>(dlg, psz)->isEnabled());
        }
        QVERIFY(!C<QLineEdit>(dlg, "source")->isEnabled());
        QVERIFY(C<QLineEdit>(dlg, "drives")->isHidden());
    }

    // Each kind from its defaults; a new start kind brings back "No event".
    void KindsSetTheirDefaults()
    {
        CCreateShortcutDlg dlg;
        dlg.show();
        QTest::mouseClick(C<QRadioButton>(dlg, "startAuto"), Qt::LeftButton);
        QVERIFY(C<QRadioButton>(dlg, "eventFile")->isEnabled());
        QTest::mouseClick(C<QRadioButton>(dlg, "eventFile"), Qt::LeftButton);
        QCOMPARE(C<QLabel>(dlg, "type")->text(), QString("Mask:"));
        QVERIFY(C<QLineEdit>(dlg, "drives")->isVisible());
        for (const char* psz : {"recycle", "noCase", "wait"})
            QVERIFY(C<QCheckBox>(dlg, psz)->isChecked() && C<QCheckBox>(dlg, psz)->isEnabled());
        C<QLineEdit>(dlg, "source")->setText("*.tmp");
        QTest::mouseClick(C<QRadioButton>(dlg, "eventFolder"), Qt::LeftButton);
        QCOMPARE(C<QLabel>(dlg, "type")->text(), QString("File:"));
        QVERIFY(C<QLineEdit>(dlg, "source")->text().isEmpty());
        QVERIFY(!C<QLineEdit>(dlg, "drives")->isVisible());
        QVERIFY(!C<QCheckBox>(dlg, "noCase")->isChecked() && !C<QCheckBox>(dlg, "noCase")->isEnabled());
        QVERIFY(C<QPushButton>(dlg, "change")->isEnabled());
        QTest::mouseClick(C<QRadioButton>(dlg, "startShort"), Qt::LeftButton);
        QVERIFY(C<QRadioButton>(dlg, "eventNone")->isChecked());
        QVERIFY(!C<QRadioButton>(dlg, "eventFolder")->isEnabled());
    }

    // A failed check leaves its beep and focus, and the note reads the builder's failure.
    void InvalidInputFailsInTheNoteLine()
    {
        CCreateShortcutDlg dlg;
        dlg.show();
        QTest::mouseClick(C<QRadioButton>(dlg, "startAuto"), Qt::LeftButton);
        QTest::mouseClick(C<QRadioButton>(dlg, "eventFile"), Qt::LeftButton);
        C<QLineEdit>(dlg, "source")->setText("*.tmp");
        C<QLineEdit>(dlg, "drives")->setText(m_tmp.filePath("gone"));
        QTest::mouseClick(C<QPushButton>(dlg, "create"), Qt::LeftButton);
        QCOMPARE(Note(dlg), QString("Incorrect arguments. Create failed."));
        QCOMPARE(m_io.m_beeps, (QList<CUserIO::Icon>{CUserIO::iconWarning, CUserIO::iconWarning}));
        QVERIFY(m_io.m_calls.isEmpty());
        QVERIFY(dlg.isVisible());
    }

    // The clipboard holds the whole command, quoted for a shell.
    void ClipboardHoldsTheCommand()
    {
        CCreateShortcutDlg dlg;
        dlg.show();
        QTest::mouseClick(C<QRadioButton>(dlg, "destClipboard"), Qt::LeftButton);
        QTest::mouseClick(C<QPushButton>(dlg, "create"), Qt::LeftButton);
        QCOMPARE(Note(dlg), QString("Command string copied to clipboard successfully ."));
        QCOMPARE(m_io.m_beeps, QList<CUserIO::Icon>{CUserIO::iconInformation});
        QCOMPARE(m_io.m_calls, QList<QByteArray>{"clipboard:" + QCoreApplication::applicationFilePath().toUtf8()});
        m_io.m_calls.clear();
        QTest::mouseClick(C<QRadioButton>(dlg, "startAuto"), Qt::LeftButton);
        QTest::mouseClick(C<QPushButton>(dlg, "create"), Qt::LeftButton);
        QCOMPARE(m_io.m_calls, QList<QByteArray>{"clipboard:" + QCoreApplication::applicationFilePath().toUtf8() + " -wait"});
    }

    // A launcher under a name without extension gets ".desktop"; a cancelled Save says nothing.
    void DriveWritesALauncher()
    {
        CCreateShortcutDlg dlg;
        dlg.show();
        QTest::mouseClick(C<QRadioButton>(dlg, "startShort"), Qt::LeftButton);
        QTest::mouseClick(C<QPushButton>(dlg, "create"), Qt::LeftButton);
        QVERIFY(Note(dlg).isEmpty());
        QVERIFY(m_io.m_beeps.isEmpty());
        QCOMPARE(m_io.m_saveSuggestions, QStringList{QString::fromStdString(GetDataFolder())});
        m_io.SetNextFileName(m_tmp.filePath("short files"));
        QTest::mouseClick(C<QPushButton>(dlg, "create"), Qt::LeftButton);
        QCOMPARE(Note(dlg), QString("Shortcut is successfully created."));
        QCOMPARE(m_io.m_beeps, QList<CUserIO::Icon>{CUserIO::iconInformation});
        QFile f(m_tmp.filePath("short files.desktop"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY2(text.contains("\nExec=\"" + QCoreApplication::applicationFilePath() + "\" \"-short\"\n"),
                 qPrintable(text));
        QVERIFY(text.contains("\nName=KV Event\n"));
        // A folder that cannot take the file.
        m_io.SetNextFileName(m_tmp.filePath("none/x.desktop"));
        QTest::mouseClick(C<QPushButton>(dlg, "create"), Qt::LeftButton);
        QCOMPARE(Note(dlg), QString("Fail while create shortcut."));
        QCOMPARE(m_io.m_beeps.last(), CUserIO::iconWarning);
    }
};

QTEST_MAIN(CreateShortcutDlgTest)
#include "create_shortcut_dlg_test.moc"
