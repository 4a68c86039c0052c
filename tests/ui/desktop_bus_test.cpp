// The unattended frame on a desktop of today, reached over its own session bus (see
// sources.cmake: dbus-run-session and an X display without an X11 notification area): a
// StatusNotifierItem host and a notification service stand in for the panel. The icon
// registers as an item with its icon name, the host's "Activate" runs the default command,
// and the end of the event shows a desktop notification with its report, also when the
// built program (KV_PROGRAM) ends right after it.
#include "ui/ui_test_main.h"

#include "e2e/program_run.h"

#include "automation/run_log.h"
#include "support/temp_tree.h"
#include "ui/qt_user_io.h"
#include "ui/tray/event_frame.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDir>
#include <QScopeGuard>
#include <QSystemTrayIcon>
#include <QThread>
#include <mutex>

namespace {

// org.kde.StatusNotifierWatcher with a host registered: Qt then makes the tray icon an item.
class CFakeWatcher : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ IsHostRegistered)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ Items)
    Q_PROPERTY(int ProtocolVersion READ ProtocolVersion)
public:
    bool IsHostRegistered() const { return true; }
    int ProtocolVersion() const { return 0; }
    QStringList Items() const
    {
        std::lock_guard lock(m_lock);
        return m_items;
    }
public slots:
    void RegisterStatusNotifierItem(const QString& service)
    {
        std::lock_guard lock(m_lock);
        // An item names its bus name, or only its object path on the caller's connection.
        m_items.append(service.startsWith(u'/') ? message().service() : service);
    }

private:
    mutable std::mutex m_lock;
    QStringList m_items;
};

// org.freedesktop.Notifications that keeps what it was sent.
class CFakeNotifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct CNote
    {
        QString app, icon, summary, body;
        QVariantMap hints;
    };
    QList<CNote> Notes() const
    {
        std::lock_guard lock(m_lock);
        return m_notes;
    }
public slots:
    uint Notify(const QString& app, uint, const QString& icon, const QString& summary, const QString& body,
                const QStringList&, const QVariantMap& hints, int)
    {
        std::lock_guard lock(m_lock);
        m_notes.append({app, icon, summary, body, hints});
        return uint(m_notes.size());
    }
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }

private:
    mutable std::mutex m_lock;
    QList<CNote> m_notes;
};

} // namespace

class CDesktopBusTest : public QObject
{
    Q_OBJECT

    // The fake panel answers on a thread of its own, so the calls the program blocks on
    // (Qt asks the watcher before it makes the icon) get their answers.
    QThread m_panelThread;
    CFakeWatcher* m_pWatcher = nullptr;
    CFakeNotifications* m_pNotifications = nullptr;

private slots:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "runs on a session bus (dbus-run-session)");
        // The program's icon in the user's hicolor theme, as the package or the per-user copy
        // puts it there.
        const QString icons = qEnvironmentVariable("XDG_DATA_HOME") + "/icons/hicolor";
        QVERIFY(QDir().mkpath(icons + "/scalable/apps"));
        QVERIFY(QFile::copy(":/icons/kelvane.svg", icons + "/scalable/apps/kelvane.svg"));
        QFile index(icons + "/index.theme");
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=Hicolor\nDirectories=scalable/apps\n\n"
                    "[scalable/apps]\nSize=48\nMinSize=8\nMaxSize=512\nType=Scalable\n");
        index.close();

        m_pWatcher = new CFakeWatcher;
        m_pNotifications = new CFakeNotifications;
        m_pWatcher->moveToThread(&m_panelThread);
        m_pNotifications->moveToThread(&m_panelThread);
        connect(&m_panelThread, &QThread::finished, m_pWatcher, &QObject::deleteLater);
        connect(&m_panelThread, &QThread::finished, m_pNotifications, &QObject::deleteLater);
        m_panelThread.start();
        QDBusConnection panel = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "panel");
        QVERIFY(panel.registerObject("/StatusNotifierWatcher", m_pWatcher,
                                     QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
        QVERIFY(panel.registerService("org.kde.StatusNotifierWatcher"));
        QVERIFY(panel.registerObject("/org/freedesktop/Notifications", m_pNotifications,
                                     QDBusConnection::ExportAllSlots));
        QVERIFY(panel.registerService("org.freedesktop.Notifications"));
    }
    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus("panel");
        m_panelThread.quit();
        m_panelThread.wait();
    }
    void init() { QFile::remove(QString::fromStdString(LogFilePath())); }

    void activationStartsTheEventAndItsEndIsNotified()
    {
        CQtUserIO io;
        CUserIO::Set(&io);
        const CTempTree tree({{"a.tmp", 10}, {"b.txt", 5}});
        CEventParams params;
        params.m_nMode = modeAutoFile;
        params.m_strSource = "*.tmp";
        params.m_strDrives = tree.Root();
        params.m_bUseRecycleBin = false;
        {
            CEventFrame frame(params, true);
            QTRY_COMPARE(m_pWatcher->Items().size(), 1);
            // The item lives on this thread: calls to it wait in the event loop, never block
            // (so no QDBusInterface, which asks for the item's description first).
            const QString service = m_pWatcher->Items().first();
            const auto call = [&service](const QString& iface, const QString& method, const QVariantList& args) {
                QDBusMessage msg = QDBusMessage::createMethodCall(service, "/StatusNotifierItem", iface, method);
                msg.setArguments(args);
                return QDBusConnection::sessionBus().asyncCall(msg);
            };
            QDBusPendingReply<QDBusVariant> iconName =
                call("org.freedesktop.DBus.Properties", "Get", {QString("org.kde.StatusNotifierItem"), QString("IconName")});
            QTRY_VERIFY(iconName.isFinished());
            QVERIFY2(iconName.isValid(), qPrintable(iconName.error().message()));
            QCOMPARE(iconName.value().variant().toString(), QString("kelvane"));
            QTest::qWait(200);
            QVERIFY(tree.Exists("a.tmp")); // it waits for a start

            // A click on the item: the host sends "Activate", which runs the default command.
            call("org.kde.StatusNotifierItem", "Activate", {0, 0});
            QTRY_VERIFY(!tree.Exists("a.tmp"));
            QTRY_COMPARE(m_pNotifications->Notes().size(), 1);
        }
        CUserIO::Set(nullptr);
        const CFakeNotifications::CNote note = m_pNotifications->Notes().first();
        QCOMPARE(note.app, QString("Kelvane"));
        QCOMPARE(note.icon, QString("kelvane"));
        QCOMPARE(note.summary, QString("Kelvane: *.tmp"));
        QCOMPARE(note.body, QString("Found: 1 file(s), 10 bytes (0.0 KB)\nDeleted: 1 file(s), 10 bytes (0.0 KB)"));
        QCOMPARE(note.hints.value("urgency").toInt(), 1);
        QVERIFY(tree.Exists("b.txt"));
    }

    // A run that does not wait ends the program right after its notification, which must
    // have left by then.
    void aRunThatEndsTheProgramStillNotifies()
    {
        const qsizetype nBefore = m_pNotifications->Notes().size();
        const CTempTree tree({{"a.tmp", 10}});
        const CProgramRun r = RunProgram(qEnvironmentVariable("KV_PROGRAM"),
                                         {"-auto=file", "-drive=" + QString::fromStdString(tree.Root()), "*.tmp"},
                                         QProcessEnvironment::systemEnvironment());
        QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
        QVERIFY(!tree.Exists("a.tmp"));
        QTRY_COMPARE(m_pNotifications->Notes().size(), nBefore + 1);
        QCOMPARE(m_pNotifications->Notes().last().summary, QString("Kelvane: *.tmp"));
    }

    // A desktop with a notification service but no notification area at all: the event
    // runs without an icon and its end is notified all the same.
    void withoutANotificationAreaTheEndIsStillNotified()
    {
        QDBusConnection panel("panel");
        QVERIFY(panel.unregisterService("org.kde.StatusNotifierWatcher"));
        const auto restore = qScopeGuard([&panel] { panel.registerService("org.kde.StatusNotifierWatcher"); });
        const qsizetype nBefore = m_pNotifications->Notes().size();
        const qsizetype nItems = m_pWatcher->Items().size();
        const CTempTree tree({{"a.tmp", 10}});
        const CProgramRun r = RunProgram(qEnvironmentVariable("KV_PROGRAM"),
                                         {"-auto=file", "-drive=" + QString::fromStdString(tree.Root()), "*.tmp"},
                                         QProcessEnvironment::systemEnvironment());
        QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
        QVERIFY(!tree.Exists("a.tmp"));
        QVERIFY2(r.out.contains("Deleted:\t1 file(s), 10 bytes (0.0 KB)\n"), qPrintable(r.out));
        QTRY_COMPARE(m_pNotifications->Notes().size(), nBefore + 1);
        QCOMPARE(m_pNotifications->Notes().last().summary, QString("Kelvane: *.tmp"));
        QCOMPARE(m_pWatcher->Items().size(), nItems); // no icon was added
    }
};

KV_UI_TEST_MAIN(CDesktopBusTest)
#include "desktop_bus_test.moc"
