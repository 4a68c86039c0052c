// Starts the built program (KV_PROGRAM) on temporary lists, settings and data folders:
// a full-mode start that shows a list and quits, the start on the most recent list, and
// the command-line refusals written to standard error where there is no display.
#include "e2e/program_run.h"
#include "ui/folder_list_model.h"
#include "ui/ui_test_main.h"

#include "support/special_files.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <optional>

class CProgramE2ETest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    using Result = CProgramRun;

    // The program without a display; bFullMode lets it run offscreen and quit once shown.
    // The system's data folders come after "system", where a test puts system-wide entries.
    Result Run(const QStringList& args, bool bFullMode)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        env.insert("XDG_DATA_HOME", m_home.filePath("data"));
        env.insert("XDG_DATA_DIRS", m_home.filePath("system") + ":" +
                                        env.value("XDG_DATA_DIRS", "/usr/local/share:/usr/share"));
        if (bFullMode) {
            env.insert("QT_QPA_PLATFORM", "offscreen");
            env.insert("KV_QUIT_WHEN_SHOWN", "1");
        } else {
            env.remove("QT_QPA_PLATFORM");
        }
        return RunProgram(qEnvironmentVariable("KV_PROGRAM"), args, env);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariable("KV_PROGRAM").isEmpty(), "KV_PROGRAM names the built program");
        CFolderListModel::InitResources(); // the launcher the package installs is one of them
    }

    void opensTheNamedListThenTheMostRecentOne()
    {
        const QString list = m_home.filePath("e2e.kvl");
        WriteListFile(list, {"/srv/one", "/srv/two", "/srv/three"});
        Result r = Run({list}, true);
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains("title=e2e.kvl - Kelvane\n"), qPrintable(r.out + r.err));
        QVERIFY(r.out.contains("rows=3\n"));
        QVERIFY(r.out.contains("status=Record 1 of 3\n"));

        // The first full-mode start registers the file type for this user (unless the
        // package is installed on this machine: its entry serves).
        if (QFile::exists("/usr/share/applications/com.quenstra.Kelvane.desktop"))
            return;
        QFile launcher(m_home.filePath("data/applications/com.quenstra.Kelvane.desktop"));
        QVERIFY(launcher.open(QIODevice::ReadOnly));
        QVERIFY(launcher.readAll().contains("Exec=\"" + qEnvironmentVariable("KV_PROGRAM").toUtf8() + "\" %f"));
        QVERIFY(QFile::exists(m_home.filePath("data/mime/packages/kelvane-kvl.xml")));

        // Started again without a name, it opens the list it had last.
        r = Run({}, true);
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains("title=e2e.kvl - Kelvane\n"), qPrintable(r.out + r.err));

        // A most recent list that is gone gives an empty, untitled list.
        QVERIFY(QFile::remove(list));
        r = Run({}, true);
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains("title=Untitled - Kelvane\n"), qPrintable(r.out + r.err));
        QVERIFY(r.out.contains("status=No records.\n"));
    }

    // A named list that cannot be opened or read shows its box, and the program ends
    // with a failure. A FIFO never hangs the start: a hang is ended by Run's bounded wait.
    void namedListThatCannotBeOpenedEndsTheStart_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("box"); // %1 = the path
        QTest::newRow("missing") << "missing"
                                 << "%1\nCannot find this file.\nPlease verify that the correct path and file name are given.";
        QTest::newRow("FIFO") << "fifo" << "Failed to open document.";
        QTest::newRow("read fails") << "read error" << "Failed to open document.";
    }
    void namedListThatCannotBeOpenedEndsTheStart()
    {
        QFETCH(QString, kind);
        QFETCH(QString, box);
        QString list = m_home.filePath("cannot.kvl");
        std::optional<CTempFifo> fifo;
        if (kind == "fifo") {
            fifo.emplace(list.toStdString());
            QVERIFY(fifo->IsMade());
        } else if (kind == "read error") {
            // An attribute of the loopback device that has no speed: it opens, its read fails.
            list = "/sys/class/net/lo/speed";
            QFile f(list);
            char c;
            if (!f.open(QIODevice::ReadOnly) || f.read(&c, 1) >= 0)
                QSKIP("no file here whose read fails");
        }
        const Result r = Run({list}, true);
        QCOMPARE(r.status, 1);
        QCOMPARE(r.out, "box=" + QString(box).replace("%1", list) + "\n");
    }

    // A FIFO where the most recent list was is passed over for an empty list.
    void mostRecentListThatBecameAFifo()
    {
        const QString list = m_home.filePath("was-a-list.kvl");
        WriteListFile(list, {"/srv/one"});
        Result r = Run({list}, true);
        QVERIFY2(r.out.contains("title=was-a-list.kvl - Kelvane\n"), qPrintable(r.out + r.err));
        QVERIFY(QFile::remove(list));
        const CTempFifo fifo(list.toStdString());
        QVERIFY(fifo.IsMade());
        r = Run({}, true);
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains("title=Untitled - Kelvane\n"), qPrintable(r.out + r.err));
    }

    // "-short" opens File Clean alone; its "Continue with KV full mode" goes on into the
    // main window.
    void shortModeContinuesIntoFullMode()
    {
        const Result r = Run({"-short"}, true);
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.startsWith("dialog=File Clean\ntitle="), qPrintable(r.out + r.err));
        QVERIFY(r.out.contains(" - Kelvane\n"));
    }

    // "-short" with a list goes on into the full mode with that list.
    void shortModeContinuesWithTheNamedList()
    {
        const QString list = m_home.filePath("named.kvl");
        WriteListFile(list, {"/srv/one"});
        const Result r = Run({"-short", list}, true);
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.startsWith("dialog=File Clean\ntitle=named.kvl - Kelvane\n"), qPrintable(r.out + r.err));
    }

    // Under a German locale the windows speak German (the translation beside the built
    // program); the English texts are the source and stay as they are elsewhere.
    void windowsInTheUsersLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("shown");
        QTest::newRow("German") << "de_DE.UTF-8" << "dialog=Dateibereinigung\ntitle=Unbenannt - Kelvane\n";
        QTest::newRow("English") << "C.UTF-8" << "dialog=File Clean\ntitle=Untitled - Kelvane\n";
    }
    void windowsInTheUsersLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, shown);
        QVERIFY(QDir(m_home.filePath("config")).removeRecursively()); // no recent list
        qputenv("LC_ALL", locale.toUtf8());
        const Result r = Run({"-short"}, true);
        qputenv("LC_ALL", "C.UTF-8");
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.startsWith(shown), qPrintable(r.out + r.err));
    }

    // Per-user launcher and file type only where the system has none; a per-user launcher
    // whose program is gone is replaced, or removed where a system-wide one now serves, as
    // is one this program wrote (marked) whose program exists; one the user edited to start
    // a program that exists stays.
    void perUserCopiesOnlyWithoutASystemEntry_data()
    {
        QTest::addColumn<bool>("bSystemEntry");
        QTest::addColumn<QString>("userExec");  // the Exec line of a per-user launcher already there
        QTest::addColumn<bool>("bMarked");      // that launcher carries the mark of one this program wrote
        QTest::addColumn<QString>("afterExec"); // its Exec line after the start; empty: none
        const QString built = "\"" + qEnvironmentVariable("KV_PROGRAM") + "\" %f";
        QTest::newRow("no system entry, none here") << false << "" << false << built;
        QTest::newRow("no system entry, program gone") << false << "\"/gone/kelvane\" %f" << false << built;
        QTest::newRow("no system entry, another copy's") << false << "\"/bin/sh\" %f" << true << "\"/bin/sh\" %f";
        QTest::newRow("system entry, none here") << true << "" << false << "";
        QTest::newRow("system entry, program gone") << true << "\"/gone/kelvane\" %f" << false << "";
        QTest::newRow("system entry, user's own launcher") << true << "sh %f" << false << "sh %f";
        QTest::newRow("system entry, a build copy's") << true << built << true << "";
    }
    void perUserCopiesOnlyWithoutASystemEntry()
    {
        QFETCH(bool, bSystemEntry);
        QFETCH(QString, userExec);
        QFETCH(bool, bMarked);
        QFETCH(QString, afterExec);
        const QString id = "applications/com.quenstra.Kelvane.desktop";
        const QString mime = "mime/packages/kelvane-kvl.xml";
        // The update-mime-database a start leaves running may still be writing there.
        for (const QString& folder : {"data", "system"})
            QTRY_VERIFY(QDir(m_home.filePath(folder)).removeRecursively());
        if (QFile::exists("/usr/share/" + id))
            QSKIP("the package is installed on this machine");
        const auto write = [](const QString& path, const QByteArray& bytes) {
            QDir().mkpath(QFileInfo(path).path());
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        if (bSystemEntry) {
            QVERIFY(write(m_home.filePath("system/" + id), "[Desktop Entry]\nType=Application\nName=Kelvane\nExec=kelvane %f\n"));
            QVERIFY(write(m_home.filePath("system/" + mime), "<mime-info/>\n"));
        }
        const QString launcher = m_home.filePath("data/" + id);
        if (!userExec.isEmpty())
            QVERIFY(write(launcher, "[Desktop Entry]\nType=Application\nName=Kelvane\nExec=" + userExec.toUtf8() + "\n" +
                                        (bMarked ? "X-Kelvane-Per-User-Copy=true\n" : "")));

        const Result r = Run({}, true);
        QCOMPARE(r.status, 0);
        QFile f(launcher);
        if (afterExec.isEmpty()) {
            QVERIFY2(!f.exists(), qPrintable(launcher));
        } else {
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY2(f.readAll().contains("\nExec=" + afterExec.toUtf8() + "\n"), qPrintable(launcher));
        }
        QCOMPARE(QFile::exists(m_home.filePath("data/" + mime)), !bSystemEntry);
    }

    // A build copy started first registers .kvl for this user; the package installed after
    // it takes over, although the build copy still exists: the desktop's default program
    // for the type is the build copy's launcher, then the package's.
    void buildCopyThenInstalledLayout()
    {
        const QString id = "com.quenstra.Kelvane.desktop";
        if (QFile::exists("/usr/share/applications/" + id))
            QSKIP("the package is installed on this machine");
        for (const QString& folder : {"data", "system"})
            QTRY_VERIFY(QDir(m_home.filePath(folder)).removeRecursively());
        const auto defaultFor = [this] {
            QProcess gio;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("XDG_DATA_HOME", m_home.filePath("data"));
            env.insert("XDG_DATA_DIRS", m_home.filePath("system"));
            env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
            gio.setProcessEnvironment(env);
            gio.start("gio", {"mime", "application/x-kelvane-folderlist"});
            gio.waitForFinished();
            const QString out = QString::fromUtf8(gio.readAllStandardOutput());
            return out.section('\n', 0, 0);
        };
        const QString expected = "Default application for “application/x-kelvane-folderlist”: " + id;

        Result r = Run({}, true);
        QCOMPARE(r.status, 0);
        const QString launcher = m_home.filePath("data/applications/" + id);
        QVERIFY(QFile::exists(launcher));
        QTRY_COMPARE(defaultFor(), expected);

        // The package's layout: the program in bin, its share folder beside it, and its
        // launcher in the system's data folder with the desktop database its trigger makes.
        QVERIFY(QDir().mkpath(m_home.filePath("usr/bin")) && QDir().mkpath(m_home.filePath("usr/share/kelvane")));
        const QString installed = m_home.filePath("usr/bin/kelvane");
        QVERIFY(QFile::copy(qEnvironmentVariable("KV_PROGRAM"), installed));
        QFile resource(":/" + id);
        QVERIFY(resource.open(QIODevice::ReadOnly));
        QByteArray entry = resource.readAll();
        entry.replace("Exec=kelvane %f", "Exec=\"" + installed.toUtf8() + "\" %f");
        QFile system(m_home.filePath("system/applications/" + id));
        QVERIFY(QDir().mkpath(m_home.filePath("system/applications")) && system.open(QIODevice::WriteOnly));
        QCOMPARE(system.write(entry), entry.size());
        system.close();
        QCOMPARE(QProcess::execute("update-desktop-database", {m_home.filePath("system/applications")}), 0);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        env.insert("XDG_DATA_HOME", m_home.filePath("data"));
        env.insert("XDG_DATA_DIRS", m_home.filePath("system"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("KV_QUIT_WHEN_SHOWN", "1");
        r = RunProgram(installed, {}, env);
        QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
        QVERIFY(QFile::exists(qEnvironmentVariable("KV_PROGRAM"))); // the build copy is still there
        QVERIFY(!QFile::exists(launcher));
        // The user's desktop database forgets the copy; the package's launcher serves.
        const auto userCache = [this] {
            QFile cache(m_home.filePath("data/applications/mimeinfo.cache"));
            return cache.open(QIODevice::ReadOnly) ? cache.readAll() : QByteArray();
        };
        QTRY_VERIFY(!userCache().contains(id.toUtf8()));
        QCOMPARE(defaultFor(), expected);
    }

    // --help and --version answer on standard output and end with 0, before any other
    // parsing and without a window, also where a display is named.
    void helpAndVersion_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("text");
        QTest::newRow("help") << QStringList{"--help"} << "Usage: kelvane [[path/]filename.kvl]\n";
        QTest::newRow("help after a mode") << QStringList{"-auto=folder", "--help"} << "  -auto=folder ";
        QTest::newRow("version") << QStringList{"--version"} << "Kelvane 2.0\n";
        QTest::newRow("version before a wrong switch") << QStringList{"--version", "-xyz"} << "Kelvane 2.0\n";
    }
    void helpAndVersion()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, text);
        for (const bool bDisplay : {false, true}) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.remove("QT_QPA_PLATFORM");
            if (bDisplay)
                env.insert("DISPLAY", ":9999"); // a window would fail to open here
            else
                env.remove("DISPLAY");
            env.remove("WAYLAND_DISPLAY");
            env.insert("XDG_DATA_HOME", m_home.filePath("data"));
            const Result r = RunProgram(qEnvironmentVariable("KV_PROGRAM"), args, env);
            QCOMPARE(r.status, 0);
            QVERIFY2(r.out.contains(text), qPrintable(r.out));
            QCOMPARE(r.err, QString());
        }
    }

    void refusalsWithoutDisplay_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("text");
        const QString usageFolder = "Usage: kelvane -auto=folder [-wait] [-rc=on|off] [path/]filename.kvl";
        const QString usageFile = "Usage: kelvane -auto=file -drive=folder[:folder...] [-wait] [-rc=on|off] "
                                  "[-case=on|off] filemask";
        QTest::newRow("short and auto") << QStringList{"-short", "-auto=folder"}
                                        << "Wrong set of parameters in command line.";
        QTest::newRow("unknown switch") << QStringList{"-xyz"} << "Unknown or incorrect parameter in command line.";
        QTest::newRow("folder event without file")
            << QStringList{"-auto=folder"} << "Expected the filename in command line.\n" + usageFolder;
        QTest::newRow("folder event, no such file")
            << QStringList{"-AUTO=Folder", m_home.filePath("none.kvl")}
            << "Wrong filename in command line.\nCan't open file: " + m_home.filePath("none.kvl");
        const QString fifo = m_home.filePath("fifo.kvl");
        QVERIFY(QFile::exists(fifo) || mkfifo(fifo.toLocal8Bit().constData(), 0644) == 0);
        QTest::newRow("folder event on a FIFO")
            << QStringList{"-auto=folder", fifo} << "Wrong filename in command line.\nCan't open file: " + fifo;
        QTest::newRow("file event without mask")
            << QStringList{"-auto=file", "-drive=/"} << "Expected a filemask in command line.\n" + usageFile;
        QTest::newRow("file event, bad mask before missing drives")
            << QStringList{"-auto=file", "a.b.c"} << "Cause: ";
        QTest::newRow("file event without drives")
            << QStringList{"-auto=file", "*.tmp"} << "Expected a drive(s) in command line.\n" + usageFile;
        QTest::newRow("full mode needs a display")
            << QStringList{} << "the folder list window needs a display";
        QTest::newRow("short mode needs a display") << QStringList{"-short"} << "the File Clean window needs a display";
        QTest::newRow("tray without event") << QStringList{"-wait"} << "-wait without an event";
    }

    void refusalsWithoutDisplay()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, text);
        const Result r = Run(args, false);
        QVERIFY2(r.err.contains(text), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        QVERIFY(r.status > 0);
    }
};

KV_UI_TEST_MAIN(CProgramE2ETest)
#include "program_e2e_test.moc"
