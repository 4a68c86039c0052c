// Every dialog of the main window opened once under a Wayland compositor (run by
// with_weston.sh), as a person opens them from the menus: each stands, takes its focus and
// is closed, and the program goes on. The key-lock panes are left out there.
#include "ui/ui_test_main.h"

#include "support/temp_tree.h"
#include "ui/command_ids.h"
#include "ui/frame_fixture.h"
#include "ui/qt_user_io.h"
#include "ui/tray/event_property_sheet.h"

#include <QAction>
#include <QDialog>
#include <QTimer>
#include <functional>

class CWaylandDialogsTest : public QObject
{
    Q_OBJECT

    // Closes the next window that stands over the main window once it has been shown a
    // while (long enough to be mapped and to take its focus); title: its title.
    static void CloseNextWindow(const std::function<void()>& open, QWidget* pMain, QString& title)
    {
        QTimer watch;
        int nSeen = 0;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* pWindow = QApplication::activeModalWidget();
            for (QWidget* p : QApplication::topLevelWidgets())
                if (!pWindow && p != pMain && p->isVisible() && qobject_cast<QDialog*>(p))
                    pWindow = p;
            if (!pWindow || !pWindow->isVisible() || ++nSeen < 10)
                return;
            title = pWindow->windowTitle();
            if (auto* pDlg = qobject_cast<QDialog*>(pWindow))
                pDlg->reject();
            else
                pWindow->close();
            nSeen = 0;
        });
        watch.start(50);
        open();
        QTRY_VERIFY_WITH_TIMEOUT(!title.isEmpty(), 10000);
    }

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QString("wayland")); }

    void everyDialogOnce_data()
    {
        QTest::addColumn<int>("nCmd");
        QTest::newRow("Clean options") << KVCmd::CleanOptions;
        QTest::newRow("Set clean options") << KVCmd::SetCleanOptions;
        QTest::newRow("Properties") << KVCmd::Properties;
        QTest::newRow("Add manually") << KVCmd::AddManually;
        QTest::newRow("Find and add") << KVCmd::FindAndAdd;
        QTest::newRow("Remove all from list") << KVCmd::RemoveAll;
        QTest::newRow("Cleaning selected") << KVCmd::CleanSelected;
        QTest::newRow("File clean") << KVCmd::FileClean;
        QTest::newRow("Clean history") << KVCmd::CleanHistory;
        QTest::newRow("Create shortcut") << KVCmd::CreateShortcut;
        QTest::newRow("Preferences") << KVCmd::Preferences;
        QTest::newRow("About") << KVCmd::AppAbout;
        QTest::newRow("Find") << KVCmd::Find;
        QTest::newRow("Event properties") << 0;
    }
    void everyDialogOnce()
    {
        QFETCH(int, nCmd);
        CQtUserIO io;
        CUserIO::Set(&io);
        const CTempTree tree({{"a/x.tmp"}, {"b/y.tmp"}});
        CFrameFixture f({QString::fromStdString(tree.Path("a")), QString::fromStdString(tree.Path("b"))});
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
        QVERIFY(!f.frame.HasPane(2) && !f.frame.HasPane(3));
        f.view()->SelectRows({0});
        f.frame.UpdateCommandUI();
        CEventSettings settings;
        QString title;
        CloseNextWindow(
            [&] {
                if (nCmd == 0) {
                    CEventPropertySheet(settings).exec();
                    return;
                }
                QAction* pAction = f.frame.GetAction(nCmd);
                QVERIFY(pAction && pAction->isEnabled());
                pAction->trigger();
            },
            &f.frame, title);
        QVERIFY(!title.isEmpty());
        CUserIO::Set(nullptr);
    }
};

KV_UI_TEST_MAIN(CWaylandDialogsTest)
#include "wayland_dialogs_test.moc"
