// "Kelvane: Event's properties" as the user meets it: the keys of its Mode group, what the
// options show without an event, and a long cause that must not cover the controls.
#include "ui/tray/event_property_sheet.h"

#include "platform/volumes.h"
#include "support/scripted_user_io.h"
#include "ui/desktop_rules.h"
#include "ui/dialog_controls.h"
#include "ui/ui_test_main.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTranslator>

class CEventPropertySheetTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // As in the program: every case here is about what the user sees there.
        CDesktopRules::Install();
    }

    // Tab enters the Mode group at the checked kind, whichever it is; the arrows choose
    // the next or previous kind, round the group, and the controls follow the choice.
    void ModeGroupKeys_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<QString>("afterDown");
        QTest::addColumn<QString>("afterUp"); // from afterDown, one up
        QTest::newRow("folders") << int(modeAutoFolder) << "eventFolder" << "eventFile" << "eventFolder";
        QTest::newRow("files") << int(modeAutoFile) << "eventFile" << "eventNone" << "eventFile";
        QTest::newRow("no event") << int(modeNoEvent) << "eventNone" << "eventFolder" << "eventNone";
    }
    void ModeGroupKeys()
    {
        QFETCH(int, mode);
        QFETCH(QString, checked);
        QFETCH(QString, afterDown);
        QFETCH(QString, afterUp);
        CScriptedUserIO io;
        CEventSettings settings;
        settings.m_nMode = mode;
        settings.m_strSource = mode == modeAutoFile ? "*.tmp" : mode == modeAutoFolder ? "/x.kvl" : "";
        settings.m_strDrives = mode == modeAutoFile ? "/" : "";
        CEventPropertySheet sheet(settings);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowActive(&sheet));
        // Tab from the page's tab lands on the checked kind.
        auto* pTabBar = sheet.findChild<QTabBar*>();
        pTabBar->setFocus();
        QCOMPARE(QApplication::focusWidget(), pTabBar);
        QTest::keyClick(pTabBar, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), checked);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget()->objectName(), afterDown);
        QVERIFY(C<QRadioButton>(sheet, afterDown.toLatin1())->isChecked());
        QCOMPARE(C<QLabel>(sheet, "type")->text(), afterDown == "eventFile" ? QString("Mask:") : QString("File:"));
        QVERIFY(sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply)->isEnabled());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget()->objectName(), afterUp);
        QVERIFY(C<QRadioButton>(sheet, afterUp.toLatin1())->isChecked());
    }

    // Without an event the Recycle Bin and Wait boxes stand disabled and unchecked, also
    // when the kept settings had them on.
    void NoEventShowsTheOptionsUnchecked()
    {
        CScriptedUserIO io;
        CEventSettings settings;
        settings.m_nMode = modeNoEvent;
        settings.m_bUseRecycleBin = true;
        settings.m_bWait = true;
        CEventPropertySheet sheet(settings);
        sheet.show();
        for (const char* psz : {"recycle", "wait"}) {
            QVERIFY(!C<QCheckBox>(sheet, psz)->isEnabled());
            QVERIFY2(!C<QCheckBox>(sheet, psz)->isChecked(), psz);
        }
    }

    // A long cause in the note line grows the sheet: the Options group and its boxes keep
    // their full height, and the note shows whole.
    void ALongCauseDoesNotSqueezeTheOptions()
    {
        CScriptedUserIO io;
        CEventSettings settings;
        settings.m_nMode = modeAutoFile;
        settings.m_strSource = "*.tmp";
        settings.m_strDrives = "/no/such/folder";
        CEventPropertySheet sheet(settings);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        QVERIFY(!sheet.OnApply());
        auto* pNote = C<QLabel>(sheet, "note");
        QVERIFY(pNote->text().startsWith("Cause: "));
        QTRY_VERIFY(pNote->height() >= pNote->heightForWidth(pNote->width()));
        for (const char* psz : {"recycle", "noCase", "wait"}) {
            auto* pBox = C<QCheckBox>(sheet, psz);
            QVERIFY2(pBox->height() >= pBox->sizeHint().height(), psz);
        }
        auto* pOptions = C<QGroupBox>(sheet, "options");
        QVERIFY(pOptions->height() >= pOptions->minimumSizeHint().height());
    }

    // The causes of the checks are in the user's language, the one built from pieces
    // (the drives there are) too.
    void CausesAreTranslated_data()
    {
        QTest::addColumn<QString>("drives");
        QTest::addColumn<QString>("start");
        QTest::newRow("unknown") << "/no/such/folder" << "Ursache: Unbekanntes Laufwerk.";
        QTest::newRow("none") << "  " << "Ursache: Ungültige Laufwerksangabe.";
    }
    void CausesAreTranslated()
    {
        QFETCH(QString, drives);
        QFETCH(QString, start);
        QTranslator german;
        QVERIFY(german.load(QStringLiteral("kelvane_de"), QStringLiteral(KV_TRANSLATIONS_DIR)));
        QCoreApplication::installTranslator(&german);
        CScriptedUserIO io;
        CEventSettings settings;
        settings.m_nMode = modeAutoFile;
        settings.m_strSource = "*.tmp";
        settings.m_strDrives = drives.toStdString();
        CEventPropertySheet sheet(settings);
        sheet.show();
        const bool bApplied = sheet.OnApply();
        const QString note = C<QLabel>(sheet, "note")->text();
        QCoreApplication::removeTranslator(&german);
        QVERIFY(!bApplied);
        QVERIFY2(note.startsWith(start), qPrintable(note));
        QVERIFY2(note.contains(QString::fromStdString(GetExistingDrives())), qPrintable(note));
        QVERIFY2(!note.contains("%1"), qPrintable(note));
    }
};

KV_UI_TEST_MAIN(CEventPropertySheetTest)
#include "event_property_sheet_test.moc"
