// The unattended frame in a real notification area (Xvfb with trayer, see with_tray.sh):
// the icon with its tip, the menu's enabling and default item, events started from the
// menu and by themselves, cancelled, and the end of the program after an event; the icon
// in its slot of the notification area, answering a real click.
#include "ui/ui_test_main.h"

#include "automation/run_log.h"
#include "support/scripted_user_io.h"
#include "support/temp_tree.h"
#include "ui/command_ids.h"
#include "ui/desktop_rules.h"
#include "ui/tray/event_frame.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTimer>
#include <unistd.h>

namespace
{

QString ReadLog()
{
    QFile f(QString::fromStdString(LogFilePath()));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

CEventParams FileEvent(const std::string& strRoot)
{
    CEventParams params;
    params.m_nMode = modeAutoFile;
    params.m_strSource = "*.tmp";
    params.m_strDrives = strRoot;
    params.m_bUseRecycleBin = false;
    return params;
}

// What xwininfo tells of an X window: its place in its parent and on the screen, its size,
// and its parent.
struct CXWindow
{
    QPoint m_relative, m_absolute;
    QSize m_size;
    QString m_strParent;
};

CXWindow XWindowInfo(const QString& id)
{
    QProcess p;
    p.start("xwininfo", {"-children", "-stats", "-id", id});
    p.waitForFinished(10000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const auto number = [&out](const char* pszField) {
        return QRegularExpression(QString::fromLatin1(pszField) + ":\\s+(-?\\d+)").match(out).captured(1).toInt();
    };
    return {{number("Relative upper-left X"), number("Relative upper-left Y")},
            {number("Absolute upper-left X"), number("Absolute upper-left Y")},
            {number("Width"), number("Height")},
            QRegularExpression("Parent window id: (0x[0-9a-f]+)").match(out).captured(1)};
}

} // namespace

class CEventFrameTest : public QObject
{
    Q_OBJECT

    // Enabled commands, in menu order.
    static QList<int> Enabled(CEventFrame& frame)
    {
        QList<int> out;
        for (int nCmd : {KVCmd::StartEvent, KVCmd::CancelEvent, KVCmd::EventProperties, KVCmd::ViewLog,
                         KVCmd::HelpContents, KVCmd::AppAbout, KVCmd::AppExit})
            if (frame.GetAction(nCmd)->isEnabled())
                out.append(nCmd);
        return out;
    }
    static int DefaultItem(CEventFrame& frame)
    {
        QAction* pDefault = frame.GetMenu()->defaultAction();
        return pDefault && pDefault->font().bold() ? frame.GetAction(KVCmd::StartEvent) == pDefault ? KVCmd::StartEvent
                                                     : frame.GetAction(KVCmd::CancelEvent) == pDefault
                                                         ? KVCmd::CancelEvent
                                                         : KVCmd::EventProperties
                                                   : 0;
    }

private slots:
    void initTestCase()
    {
        QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 20000);
    }

    void init() { QFile::remove(QString::fromStdString(LogFilePath())); }
    void cleanup() { QFile::remove(QString::fromStdString(LogFilePath())); }

    // With -wait the icon waits for "Start event" (from the menu or a double click), and
    // stays after each event; "Cancel event" stops a running one.
    void waitsForStartAndCancels()
    {
        CScriptedUserIO io;
        std::vector<CTempTree::Item> items;
        for (int i = 0; i < 1500; ++i)
            items.push_back({"d" + std::to_string(i) + "/x.tmp", 1});
        const CTempTree tree(items);
        CEventFrame frame(FileEvent(tree.Root()), true);
        QSignalSpy finished(&frame, &CEventFrame::Finished);
        QSystemTrayIcon* pTray = frame.GetTray();
        QVERIFY(pTray->isVisible());
        QTRY_VERIFY(!pTray->geometry().isEmpty()); // embedded in the notification area
        QCOMPARE(pTray->toolTip(), QString("KV:wait - Right click for menu"));
        QCOMPARE(Enabled(frame), QList<int>({KVCmd::StartEvent, KVCmd::EventProperties, KVCmd::ViewLog, KVCmd::HelpContents,
                                             KVCmd::AppAbout, KVCmd::AppExit}));
        QCOMPARE(DefaultItem(frame), KVCmd::StartEvent);
        QTest::qWait(200);
        // Nothing starts by itself (tests running beside this one may write the shared log).
        QVERIFY(!ReadLog().contains("drive(s): " + QString::fromStdString(tree.Root())));

        frame.GetAction(KVCmd::StartEvent)->trigger();
        QCOMPARE(pTray->toolTip(), QString("KV:cleanup - Right click for menu"));
        QCOMPARE(Enabled(frame), QList<int>({KVCmd::CancelEvent, KVCmd::ViewLog, KVCmd::HelpContents,
                                             KVCmd::AppAbout, KVCmd::AppExit}));
        QCOMPARE(DefaultItem(frame), KVCmd::CancelEvent);
        frame.GetAction(KVCmd::CancelEvent)->trigger();
        QVERIFY(!frame.GetAction(KVCmd::CancelEvent)->isEnabled());
        QTRY_COMPARE(pTray->toolTip(), QString("KV:wait - Right click for menu"));
        QCOMPARE(DefaultItem(frame), KVCmd::StartEvent);
        QVERIFY(frame.GetAction(KVCmd::StartEvent)->isEnabled());
        QString log = ReadLog();
        QVERIFY2(log.contains("\nNote:\t\tEvent has cancelled by user.\nComplete event:\t"), qPrintable(log));
        QCOMPARE(io.m_beeps, QList<CUserIO::Icon>({CUserIO::iconNone}));
        QVERIFY(tree.Exists("d1499/x.tmp"));

        // In an X11 notification area a single press is no activation.
        emit pTray->activated(QSystemTrayIcon::Trigger);
        QCOMPARE(pTray->toolTip(), QString("KV:wait - Right click for menu"));

        // A double click runs the default command: the event again, now to its end.
        emit pTray->activated(QSystemTrayIcon::DoubleClick);
        QCOMPARE(pTray->toolTip(), QString("KV:cleanup - Right click for menu"));
        QTRY_COMPARE(pTray->toolTip(), QString("KV:wait - Right click for menu"));
        log = ReadLog();
        // Only this event's blocks count: tests running beside this one share the log.
        const QString own = "drive(s): " + QString::fromStdString(tree.Root());
        QCOMPARE(log.count(own), 2);
        const QString last = log.section(own, -1);
        QVERIFY2(last.contains("\nDeleted:\t") && !last.contains("Note:"), qPrintable(last));
        QVERIFY(!tree.Exists("d1499/x.tmp"));
        QCOMPARE(finished.count(), 0);

        // "Exit" during an event ends the program once the event has ended.
        frame.GetAction(KVCmd::StartEvent)->trigger();
        frame.GetAction(KVCmd::AppExit)->trigger();
        QCOMPARE(finished.count(), 0);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(ReadLog().count(own), 3);
        QVERIFY(ReadLog().section(own, -1).contains("\n---"));

        // With no event running it ends the program at once.
        CEventFrame idle(FileEvent(tree.Root()), true);
        QSignalSpy idleFinished(&idle, &CEventFrame::Finished);
        idle.GetAction(KVCmd::AppExit)->trigger();
        QCOMPARE(idleFinished.count(), 1);
    }

    // With the program's window rules in force, the icon's window stays where the
    // notification area put it, inside its slot, and a double click on it (from the X
    // server, as a person gives it) starts the event. The screen's work area leaves out
    // the panel at the top, as a window manager makes it beside a panel.
    void iconSitsInItsSlotAndAnswersAClick()
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const auto setWorkArea = [](const QString& value) {
            return QProcess::execute("xprop", {"-root", "-f", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA", value});
        };
        QCOMPARE(setWorkArea(QString("0, 30, %1, %2").arg(screen.width()).arg(screen.height() - 30)), 0);
        QTRY_COMPARE(QGuiApplication::primaryScreen()->availableGeometry().top(), 30);
        const auto restore = qScopeGuard([] { QProcess::execute("xprop", {"-root", "-remove", "_NET_WORKAREA"}); });
        CDesktopRules rules;
        qApp->installEventFilter(&rules);
        CScriptedUserIO io;
        const CTempTree tree({{"a.tmp", 1}});
        CEventFrame frame(FileEvent(tree.Root()), true);
        QTRY_VERIFY(!frame.GetTray()->geometry().isEmpty());
        QWidget* pIcon = nullptr;
        for (QWidget* pWindow : QApplication::topLevelWidgets()) {
            if (pWindow->isVisible() && pWindow->metaObject()->className() == QByteArray("QSystemTrayIconSys"))
                pIcon = pWindow;
        }
        QVERIFY(pIcon);
        QTest::qWait(500); // past the rules' second look at a window shown
        const CXWindow icon = XWindowInfo(QString::number(pIcon->winId()));
        QVERIFY(!icon.m_strParent.isEmpty());
        const CXWindow slot = XWindowInfo(icon.m_strParent);
        const QRect inSlot(icon.m_relative, icon.m_size);
        QVERIFY2(QRect(QPoint(), slot.m_size).contains(inSlot) && !inSlot.isEmpty(),
                 qPrintable(QString("icon %1,%2 %3x%4 in a slot of %5x%6")
                                .arg(inSlot.x()).arg(inSlot.y()).arg(inSlot.width()).arg(inSlot.height())
                                .arg(slot.m_size.width()).arg(slot.m_size.height())));

        const QPoint centre = icon.m_absolute + QPoint(icon.m_size.width() / 2, icon.m_size.height() / 2);
        QCOMPARE(QProcess::execute("xdotool", {"mousemove", "--sync", QString::number(centre.x()),
                                               QString::number(centre.y()), "click", "--repeat", "2", "1"}),
                 0);
        QTRY_VERIFY(!tree.Exists("a.tmp"));
        QTRY_COMPARE(frame.GetTray()->toolTip(), QString("KV:wait - Right click for menu"));
        qApp->removeEventFilter(&rules);
    }

    // Without -wait the event starts at once and the program ends after it, with a
    // notification of its report; with the echo (standard output is no terminal) the log's
    // block also goes to standard output, as it stands in the log.
    void endsAfterEventWithoutWait()
    {
        CScriptedUserIO io;
        const CTempTree tree({{"a.tmp", 10}, {"b.txt", 5}, {"c.tmp", 1}});
        QTemporaryFile out;
        QVERIFY(out.open());
        const int nSaved = ::dup(STDOUT_FILENO);
        QVERIFY(::dup2(out.handle(), STDOUT_FILENO) >= 0);
        {
            CEventFrame frame(FileEvent(tree.Root()), false, true);
            QSignalSpy finished(&frame, &CEventFrame::Finished);
            QTRY_COMPARE(finished.count(), 1);
            QCOMPARE(finished.at(0).at(0).toInt(), 0);
        }
        ::dup2(nSaved, STDOUT_FILENO);
        ::close(nSaved);
        QVERIFY(!tree.Exists("a.tmp"));
        QVERIFY(tree.Exists("b.txt"));
        const QString log = ReadLog();
        QVERIFY(log.contains("\nFound:\t\t2 file(s), 11 bytes (0.0 KB)\nDeleted:\t2 file(s), 11 bytes (0.0 KB)\n"));
        out.seek(0);
        const QString echoed = QString::fromUtf8(out.readAll());
        QVERIFY2(echoed.startsWith("Start event:\t") && echoed.endsWith("\n---\n"), qPrintable(echoed));
        QVERIFY2(log.endsWith("\n" + echoed.chopped(1)), qPrintable(log + "|" + echoed));
        QCOMPARE(io.m_calls, QList<QByteArray>({"notify:Kelvane: *.tmp\nFound: 2 file(s), 11 bytes (0.0 KB)\n"
                                               "Deleted: 2 file(s), 11 bytes (0.0 KB)"}));
    }

    // A start that fails leaves the icon waiting, even without -wait.
    void failedStartWaits()
    {
        CScriptedUserIO io;
        const CTempTree tree;
        CEventParams params;
        params.m_nMode = modeAutoFolder;
        params.m_strSource = tree.Path("gone.kvl");
        CEventFrame frame(params, false);
        QSignalSpy finished(&frame, &CEventFrame::Finished);
        QTRY_COMPARE(io.m_beeps, QList<CUserIO::Icon>({CUserIO::iconError}));
        QVERIFY(ReadLog().contains("\nError:\t\tCan't open the source file.\nResult:\t\tOperation failed.\n"));
        QCOMPARE(frame.GetTray()->toolTip(), QString("KV:wait - Right click for menu"));
        QCOMPARE(DefaultItem(frame), KVCmd::StartEvent);
        QTest::qWait(200);
        QCOMPARE(finished.count(), 0);
    }

    // Without an event only "Properties" waits; a double click opens the sheet, the icon
    // leaves while it is open, and OK puts the new event into effect.
    void noEventThenProperties()
    {
        CScriptedUserIO io;
        const CTempTree tree({{"d/x.tmp", 1}});
        CEventFrame frame(CEventParams{}, true);
        QCOMPARE(frame.GetTray()->toolTip(), QString("KV:no event - Right click for menu"));
        QCOMPARE(Enabled(frame), QList<int>({KVCmd::EventProperties, KVCmd::ViewLog, KVCmd::HelpContents,
                                             KVCmd::AppAbout, KVCmd::AppExit}));
        QCOMPARE(DefaultItem(frame), KVCmd::EventProperties);
        // Cancel after changes: nothing changes, the icon comes back.
        bool bSeen = false;
        QTimer::singleShot(0, [&] {
            QWidget* pSheet = QApplication::activeModalWidget();
            QVERIFY(pSheet);
            QCOMPARE(pSheet->windowTitle(), QString("Kelvane: Event's properties"));
            QVERIFY(!frame.GetTray()->isVisible());
            pSheet->findChild<QRadioButton*>("eventFile")->click();
            QVERIFY(pSheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply)->isEnabled());
            bSeen = true;
            pSheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        });
        emit frame.GetTray()->activated(QSystemTrayIcon::DoubleClick);
        QVERIFY(bSeen);
        QVERIFY(frame.GetTray()->isVisible());
        QCOMPARE(frame.GetTray()->toolTip(), QString("KV:no event - Right click for menu"));

        // A file event with wait: a drive that does not exist is refused first.
        bSeen = false;
        QTimer::singleShot(0, [&] {
            QWidget* pSheet = QApplication::activeModalWidget();
            QVERIFY(pSheet);
            pSheet->findChild<QRadioButton*>("eventFile")->click();
            pSheet->findChild<QLineEdit*>("source")->setText("*.tmp");
            pSheet->findChild<QLineEdit*>("drives")->setText(QString::fromStdString(tree.Path("gone")));
            pSheet->findChild<QCheckBox*>("recycle")->setChecked(false);
            QPushButton* pOK = pSheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            pOK->click();
            QVERIFY(pSheet->isVisible());
            QVERIFY(pSheet->findChild<QLabel*>("note")->text().startsWith("Cause: Unknown drive's letter."));
            QCOMPARE(io.m_beeps, QList<CUserIO::Icon>{CUserIO::iconWarning});
            pSheet->findChild<QLineEdit*>("drives")->setText("  " + QString::fromStdString(tree.Root()) + " ");
            bSeen = true;
            pOK->click();
        });
        frame.GetAction(KVCmd::EventProperties)->trigger();
        QVERIFY(bSeen);
        QVERIFY(frame.GetTray()->isVisible());
        QCOMPARE(frame.GetTray()->toolTip(), QString("KV:wait - Right click for menu"));
        QCOMPARE(DefaultItem(frame), KVCmd::StartEvent);
        frame.GetAction(KVCmd::StartEvent)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(ReadLog().contains("Complete event:"), 20000);
        QVERIFY(ReadLog().contains("Source:\t\tfilemask: *.tmp , drive(s): " + QString::fromStdString(tree.Root()) + "\n"));
        QVERIFY(!tree.Exists("d/x.tmp"));
    }

    // A file event started with -rc=off -case=on -wait: the sheet shows its kind, mask,
    // drives and both options off; Cancel changes nothing.
    void fileEventPropertiesShowTheSettings()
    {
        CScriptedUserIO io;
        const CTempTree tree({{"d/x.tmp", 1}});
        CEventParams params = FileEvent(tree.Root());
        params.m_bNoMatchCase = false;
        CEventFrame frame(params, true);
        bool bSeen = false;
        QTimer::singleShot(0, [&] {
            QWidget* pSheet = QApplication::activeModalWidget();
            QVERIFY(pSheet);
            QVERIFY(pSheet->findChild<QRadioButton*>("eventFile")->isChecked());
            QCOMPARE(pSheet->findChild<QLabel*>("type")->text(), QString("Mask:"));
            QCOMPARE(pSheet->findChild<QLineEdit*>("source")->text(), QString("*.tmp"));
            QLineEdit* pDrives = pSheet->findChild<QLineEdit*>("drives");
            QVERIFY(pDrives->isVisible());
            QCOMPARE(pDrives->text(), QString::fromStdString(tree.Root()));
            QVERIFY(pSheet->findChild<QPushButton*>("existing")->isVisible());
            for (const char* psz : {"recycle", "noCase"}) {
                QVERIFY2(!pSheet->findChild<QCheckBox*>(psz)->isChecked(), psz);
                QVERIFY2(pSheet->findChild<QCheckBox*>(psz)->isEnabled(), psz);
            }
            QVERIFY(pSheet->findChild<QCheckBox*>("wait")->isChecked());
            QVERIFY(!pSheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply)->isEnabled());
            bSeen = true;
            pSheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        });
        frame.GetAction(KVCmd::EventProperties)->trigger();
        QVERIFY(bSeen);
        QCOMPARE(frame.GetTray()->toolTip(), QString("KV:wait - Right click for menu"));
        QVERIFY(tree.Exists("d/x.tmp"));
    }

    // "View LOG" makes a missing log with its header and opens it; a failure is shown.
    void viewLog()
    {
        CScriptedUserIO io;
        CEventFrame frame(CEventParams{}, true);
        const QString path = QString::fromStdString(LogFilePath());
        frame.GetAction(KVCmd::ViewLog)->trigger();
        QCOMPARE(io.m_calls, QList<QByteArray>{"open:" + path.toUtf8()});
        QCOMPARE(ReadLog(), QString("Kelvane v2.0 LOG file\n============================\n"));
        QVERIFY(io.m_boxes.isEmpty());
        io.SetDesktopResult(false);
        frame.GetAction(KVCmd::ViewLog)->trigger();
        QCOMPARE(io.m_boxes.size(), 1);
        QCOMPARE(io.m_boxes[0].caption, "Can't open " + path);
        // The log is there: no text viewer answered.
        QCOMPARE(io.m_boxes[0].text, QString("No program could open the log, a plain-text file: install a text editor "
                                             "or choose a default one for plain text."));
        QCOMPARE(io.m_boxes[0].icon, CUserIO::iconWarning);
    }
};

KV_UI_TEST_MAIN(CEventFrameTest)
#include "event_frame_test.moc"
