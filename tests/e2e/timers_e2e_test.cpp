// The options of the people who run events from timers, on the built program started
// headless on temporary trees: --dry-run, --report (parsed with QJsonDocument), --history,
// --restore and the refusal of every switch the program does not know. The program is
// copied into an installed layout, so its data folder lies in a temporary XDG_DATA_HOME.
// Run as root, the events run as the user nobody where a folder must be out of reach.
#include "e2e/program_run.h"
#include "ui/ui_test_main.h"

#include "model/folder_list.h"
#include "model/kv_archive.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

void MakeFile(const QString& path, int nBytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.write(QByteArray(nBytes, 'x')) == nBytes);
}

// A file whose name's bytes are exactly these (Qt's names would lose bytes that are not UTF-8).
void MakeRawFile(const QByteArray& path, int nBytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    QVERIFY2(fd >= 0, path.constData());
    QVERIFY(::write(fd, QByteArray(nBytes, 'x').constData(), size_t(nBytes)) == nBytes);
    ::close(fd);
}

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteList(const QString& path, const QStringList& folders)
{
    CFolderList list;
    for (const QString& folder : folders) {
        CFolderData r;
        r.SetPath(folder.toStdString());
        list.Add(std::move(r));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    CKVArchive ar(&file, CKVArchive::store);
    QVERIFY(list.Store(ar));
}

// The exact bytes of a report's path: its base64 twin where it is not UTF-8.
QByteArray PathBytes(const QJsonObject& o, const QString& key = "path")
{
    if (o.contains(key + "_base64"))
        return QByteArray::fromBase64(o.value(key + "_base64").toString().toLatin1());
    return o.value(key).toString().toUtf8();
}

QJsonObject ParseReport(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        qWarning("not JSON (%s): %s", qPrintable(error.errorString()), bytes.left(400).constData());
    return doc.object();
}

// One file of the report by its path's bytes.
QJsonObject FileEntry(const QJsonObject& report, const QByteArray& path)
{
    for (const QJsonValue& v : report.value("files").toArray())
        if (PathBytes(v.toObject()) == path)
            return v.toObject();
    return {};
}

} // namespace

class CTimersE2ETest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_program;
    QString m_work;

    QString DataHome() const { return m_root.filePath("data"); }
    QString LogPath() const { return DataHome() + "/kelvane/kv.log"; }
    QString W(const QString& rel) const { return m_work + "/" + rel; }
    static bool IsRoot() { return ::geteuid() == 0; }
    static void RemoveTree(const QString& path)
    {
        if (QFileInfo::exists(path)) {
            QProcess::execute("chmod", {"-R", "u+rwx", path});
            QProcess::execute("rm", {"-rf", path});
        }
    }

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        env.insert("LC_ALL", "C");
        env.insert("TZ", "UTC");
        env.insert("HOME", m_root.filePath("home"));
        env.insert("XDG_CONFIG_HOME", m_root.filePath("config"));
        env.insert("XDG_DATA_HOME", DataHome());
        return env;
    }
    CProgramRun Run(const QStringList& args, const QProcessEnvironment& env) const
    {
        return RunProgram(m_program, args, env);
    }
    CProgramRun Run(const QStringList& args) const { return Run(args, Environment()); }
    // As the user nobody when the tests run as root, so that a folder of mode 0 is out of
    // reach; the work tree, the data and the settings are then that user's.
    CProgramRun RunAsUser(const QStringList& args) const
    {
        if (!IsRoot())
            return Run(args);
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        if (setpriv.isEmpty())
            return {};
        QProcess::execute("chown", {"-R", "65534:65534", m_work, DataHome(), m_root.filePath("config"),
                                    m_root.filePath("home")});
        return RunProgram(setpriv,
                          QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", "--", m_program} + args,
                          Environment());
    }
    void SetKeepHours(int nHours)
    {
        const QString config = m_root.filePath("config/Quenstra/Kelvane v2.0.conf");
        QVERIFY(QDir().mkpath(QFileInfo(config).path()));
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("[Settings]\nKeepChangedHours=") + QByteArray::number(nHours) + "\n");
    }

    // A tree with every kind of case: plain files, one in a subfolder, a link, a FIFO, a
    // name that is not UTF-8, a folder that cannot be listed and one whose files cannot be
    // reached; the list adds a folder that is gone.
    void MakeTree()
    {
        MakeFile(W("d/a.tmp"), 5);
        MakeFile(W("d/b.txt"), 3);
        MakeFile(W("d/sub/c.tmp"), 7);
        MakeFile(W("d/locked/e.tmp"), 13);
        MakeFile(W("d/noexec/f.tmp"), 17);
        MakeRawFile(QFile::encodeName(W("d/n")) + "\xff.tmp", 1);
        QVERIFY(::symlink("/etc/passwd", QFile::encodeName(W("d/link.tmp")).constData()) == 0);
        QVERIFY(::mkfifo(QFile::encodeName(W("d/fifo.tmp")).constData(), 0644) == 0);
        QVERIFY(::chmod(QFile::encodeName(W("d/locked")).constData(), 0) == 0);
        QVERIFY(::chmod(QFile::encodeName(W("d/noexec")).constData(), 0644) == 0);
        WriteList(W("l.kvl"), {W("d"), W("d/sub"), W("gone"), W("d/locked"), W("d/noexec")});
    }

private slots:
    void initTestCase()
    {
        const QString built = qEnvironmentVariable("KV_PROGRAM");
        QVERIFY2(!built.isEmpty(), "KV_PROGRAM names the built program");
        QVERIFY(QDir().mkpath(m_root.filePath("prefix/bin")));
        QVERIFY(QDir().mkpath(m_root.filePath("prefix/share/kelvane")));
        m_program = m_root.filePath("prefix/bin/kelvane");
        QVERIFY(QFile::copy(built, m_program));
        QVERIFY(QFile::setPermissions(m_program, QFile::permissions(built)));
        // Another user may run the copy (see RunAsUser).
        QVERIFY(::chmod(QFile::encodeName(m_root.path()).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(m_root.filePath("prefix")).constData(), 0755) == 0);
    }

    void init()
    {
        QDir(DataHome()).removeRecursively();
        QDir(m_root.filePath("config")).removeRecursively();
        QVERIFY(QDir().mkpath(DataHome()));
        QVERIFY(QDir().mkpath(m_root.filePath("config")));
        QVERIFY(QDir().mkpath(m_root.filePath("home")));
        m_work = m_root.filePath(QString("work-%1").arg(QTest::currentTestFunction()));
        RemoveTree(m_work);
        QVERIFY(QDir().mkpath(m_work));
    }

    // The trees hold names that are not UTF-8, which Qt's own removal cannot name.
    void cleanupTestCase() { RemoveTree(m_root.path()); }

    // A dry run takes nothing and reports what the real run that follows takes, for both
    // events, with and without the age guard: the same totals, and the same files.
    void dryRunTotalsEqualTheRealRun_data()
    {
        QTest::addColumn<bool>("bFolderEvent");
        QTest::addColumn<int>("nKeepHours");
        QTest::newRow("folder event") << true << 0;
        QTest::newRow("folder event, guard") << true << 2;
        QTest::newRow("file event") << false << 0;
        QTest::newRow("file event, guard") << false << 2;
    }
    void dryRunTotalsEqualTheRealRun()
    {
        QFETCH(bool, bFolderEvent);
        QFETCH(int, nKeepHours);
        MakeTree();
        SetKeepHours(nKeepHours);
        const QByteArray list = ReadBytes(W("l.kvl"));
        const QStringList event = bFolderEvent ? QStringList{"-auto=folder", "-rc=off", W("l.kvl")}
                                               : QStringList{"-auto=file", "-rc=off", "-drive=" + W("d"), "*.tmp"};

        const CProgramRun dry = RunAsUser(event + QStringList{"--dry-run", "--report=" + W("dry.json")});
        QCOMPARE(dry.status, 0);
        QVERIFY2(dry.out.contains("Dry run:\t"), qPrintable(dry.out));
        QVERIFY(QFileInfo::exists(W("d/a.tmp")));
        QVERIFY(QFileInfo(W("d/link.tmp")).isSymLink());
        QCOMPARE(ReadBytes(W("l.kvl")), list);
        QVERIFY(!QFileInfo::exists(DataHome() + "/kelvane/kv-history"));
        const QJsonObject dryReport = ParseReport(ReadBytes(W("dry.json")));
        QCOMPARE(dryReport.value("dry_run").toBool(), true);
        QCOMPARE(dryReport.value("run_id").isNull(), true);

        const CProgramRun real = RunAsUser(event + QStringList{"--report=" + W("real.json")});
        QCOMPARE(real.status, 0);
        const QJsonObject realReport = ParseReport(ReadBytes(W("real.json")));
        QCOMPARE(realReport.value("dry_run").toBool(), false);
        QCOMPARE(dryReport.value("totals"), realReport.value("totals"));
        const QJsonObject totals = realReport.value("totals").toObject();
        // a.tmp, the link and the name with \xff (and sub/c.tmp: in the folder event as a
        // folder of the list, in the file event below the root); f.tmp out of reach; the
        // FIFO is never a file.
        if (nKeepHours == 0) {
            // The folder event's folders have no options: b.txt goes too.
            QCOMPARE(totals.value("removed_files").toInt(), bFolderEvent ? 5 : 4);
            QCOMPARE(totals.value("not_removed").toInt(), IsRoot() ? 1 : 1);
            QVERIFY(!QFileInfo::exists(W("d/a.tmp")));
        } else {
            QCOMPARE(totals.value("removed_files").toInt(), 0);
            QVERIFY(totals.value("kept").toInt() >= 4);
            QVERIFY(QFileInfo::exists(W("d/a.tmp")));
        }
        QVERIFY(QFileInfo::exists(W("d/fifo.tmp")));
        // The same files, one a would-delete where the other was deleted.
        const QJsonArray dryFiles = dryReport.value("files").toArray(), realFiles = realReport.value("files").toArray();
        QCOMPARE(dryFiles.size(), realFiles.size());
        for (qsizetype i = 0; i < dryFiles.size(); ++i) {
            const QJsonObject d = dryFiles[i].toObject(), r = realFiles[i].toObject();
            QCOMPARE(PathBytes(d), PathBytes(r));
            const QString result = r.value("result").toString();
            QCOMPARE(d.value("result").toString(), result == "deleted" ? QString("would-delete") : result);
        }
        const QJsonObject unreachable = FileEntry(realReport, QFile::encodeName(W("d/noexec/f.tmp")));
        QCOMPARE(unreachable.value("result").toString(), nKeepHours ? QString("kept") : QString("not-removed"));
        if (!nKeepHours)
            QCOMPARE(unreachable.value("reason").toString(), QString("Permission denied"));
        QVERIFY(!FileEntry(realReport, QFile::encodeName(W("d/n")) + "\xff.tmp").isEmpty());
        if (bFolderEvent) {
            QCOMPARE(totals.value("missing_folders").toInt(), 1);    // gone
            QCOMPARE(totals.value("unreadable_folders").toInt(), 1); // locked
            const QJsonArray folders = realReport.value("folders").toArray();
            QCOMPARE(folders.size(), 5);
            QCOMPARE(folders[2].toObject().value("listed").toBool(), false);
            QCOMPARE(folders[2].toObject().value("reason").toString(), QString("No such file or directory"));
            QCOMPARE(folders[0].toObject().value("result").toString(), QString("OK"));
            QCOMPARE(folders[4].toObject().value("result").toString(),
                     nKeepHours ? QString("OK") : QString("Not all files were removed."));
            QCOMPARE(dryReport.value("folders"), realReport.value("folders"));
        } else {
            const QJsonArray faults = realReport.value("faults").toArray();
            QCOMPARE(faults.size(), 1);
            QCOMPARE(PathBytes(faults[0].toObject(), "folder"), QFile::encodeName(W("d/locked")));
        }
    }

    // A run into the trash, its report on standard output: each file with its trash entry,
    // a name that is not UTF-8 exactly as it was, the run's id as the clean history keeps it;
    // --history lists the run, --restore puts some and then all of it back, once.
    void reportHistoryAndRestore()
    {
        MakeFile(W("d/a.tmp"), 5);
        MakeFile(W("d/sub/c.tmp"), 7);
        const QByteArray odd = QFile::encodeName(W("d/")) + "n\xff.tmp";
        MakeRawFile(odd, 1);
        const CProgramRun run = Run({"-auto=file", "-drive=" + W("d"), "--report=-", "*.tmp"});
        QCOMPARE(run.status, 0);
        QVERIFY2(!run.out.contains("Start event:"), "standard output carries the report alone");
        const QJsonObject report = ParseReport(run.out.toUtf8());
        QCOMPARE(report.value("format").toInt(), 1);
        QCOMPARE(report.value("kind").toString(), QString("file-event"));
        QCOMPARE(report.value("into_trash").toBool(), true);
        QCOMPARE(report.value("mask").toString(), QString("*.tmp"));
        QVERIFY(QDateTime::fromString(report.value("start").toString(), Qt::ISODate).isValid());
        QVERIFY(report.value("start").toString().endsWith("+00:00"));
        const QString id = report.value("run_id").toString();
        QVERIFY(!id.isEmpty());
        QCOMPARE(report.value("files").toArray().size(), 3);
        const QJsonObject oddEntry = FileEntry(report, odd);
        QCOMPARE(oddEntry.value("result").toString(), QString("trashed"));
        QCOMPARE(oddEntry.value("path").toString(), W("d/") + QString::fromUtf8("n\xef\xbf\xbd.tmp"));
        const QByteArray trashed = PathBytes(oddEntry, "trash") + "/files/" + PathBytes(oddEntry, "trash_entry");
        struct stat st;
        QVERIFY2(::lstat(trashed.constData(), &st) == 0, trashed.constData());
        QVERIFY(::lstat(odd.constData(), &st) != 0);
        QVERIFY(ReadBytes(LogPath()).contains("History:\t" + id.toUtf8()));

        CProgramRun history = Run({"--history"});
        QCOMPARE(history.status, 0);
        QVERIFY2(history.out.startsWith(id + "  "), qPrintable(history.out));
        QVERIFY(history.out.contains("file-event  " + W("d") + "  3 file(s), 13 bytes, 3 in the trash"));
        history = Run({"--history", "--report=-"});
        QCOMPARE(history.status, 0);
        const QJsonArray runs = ParseReport(history.out.toUtf8()).value("runs").toArray();
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs[0].toObject().value("id").toString(), id);
        QCOMPARE(runs[0].toObject().value("in_trash").toInt(), 3);

        // One file; then the rest, where something now stands at one original path.
        CProgramRun restore = Run({"--restore=" + id, "--only=" + W("d/sub/c.tmp")});
        QCOMPARE(restore.status, 0);
        QVERIFY(restore.err.isEmpty());
        QCOMPARE(ReadBytes(W("d/sub/c.tmp")), QByteArray(7, 'x'));
        MakeFile(W("d/a.tmp"), 2);
        restore = Run({"--restore=" + id});
        QCOMPARE(restore.status, 1);
        QVERIFY2(restore.err.contains(W("d/a.tmp") + ": not restored: a file exists at the original path"),
                 qPrintable(restore.err));
        QVERIFY(restore.err.contains(W("d/sub/c.tmp") + ": not restored: restored before"));
        QCOMPARE(ReadBytes(W("d/a.tmp")), QByteArray(2, 'x'));
        QCOMPARE(::lstat(odd.constData(), &st), 0); // the name that is not UTF-8 is back
        // A second restore restores nothing.
        restore = Run({"--restore=" + id, "--only=" + W("d/sub/c.tmp")});
        QCOMPARE(restore.status, 1);
        QVERIFY(restore.err.contains(W("d/sub/c.tmp") + ": not restored: restored before"));
        history = Run({"--history"});
        QVERIFY2(history.out.contains("1 in the trash"), qPrintable(history.out));
    }

    // Lines the program refuses: a clear text on standard error, status 2, and nothing
    // written (no file deleted, no log, no report, no history).
    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err");
        const QString unknown = "kelvane: Unknown or incorrect parameter in command line.";
        QTest::newRow("mistyped --dryrun") << QStringList{"-auto=file", "-rc=off", "-drive=@d", "--dryrun", "*.tmp"}
                                           << unknown;
        QTest::newRow("single-dash -dry-run") << QStringList{"-auto=file", "-rc=off", "-drive=@d", "-dry-run", "*.tmp"}
                                              << unknown;
        QTest::newRow("long unknown first") << QStringList{"-abcdefgh", "-auto=file", "-drive=@d", "*.tmp"} << unknown;
        QTest::newRow("--restore with -auto")
            << QStringList{"--restore=20260101-000000-abcd", "-auto=file", "-drive=@d", "*.tmp"}
            << "kelvane: --restore=ID takes only --only=PATH";
        QTest::newRow("--report to a folder") << QStringList{"-auto=file", "-drive=@d", "--report=@d", "*.tmp"}
                                              << "kelvane: cannot write the report to @d: Is a directory";
        QTest::newRow("--history --report to a folder") << QStringList{"--history", "--report=@d"}
                                                        << "kelvane: cannot write the report to @d: Is a directory";
        QTest::newRow("unknown id") << QStringList{"--restore=20260101-000000-abcd"}
                                    << "kelvane: the clean history has no run 20260101-000000-abcd.";
        QTest::newRow("--only without --restore") << QStringList{"--only=@d/a.tmp"}
                                                  << "kelvane: --only needs --restore=ID.";
        QTest::newRow("--dry-run without an event") << QStringList{"--dry-run"} << "kelvane: --dry-run and --report need";
        QTest::newRow("--dry-run with -wait") << QStringList{"-auto=file", "-wait", "-drive=@d", "--dry-run", "*.tmp"}
                                              << "kelvane: --dry-run and --report cannot go with -wait";
        QTest::newRow("--report twice") << QStringList{"-auto=file", "-drive=@d", "--report=-", "--report=-", "*.tmp"}
                                        << "kelvane: --report, --history and --restore may each be given once.";
        QTest::newRow("bad mask with --dry-run") << QStringList{"-auto=file", "-drive=@d", "--dry-run", "a/b"}
                                                 << "kelvane: ";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        MakeFile(W("d/a.tmp"), 5);
        for (QString& arg : args)
            arg.replace("@d", W("d"));
        err.replace("@d", W("d"));
        const CProgramRun r = Run(args);
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.startsWith(err), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        QVERIFY(QFileInfo::exists(W("d/a.tmp")));
        QCOMPARE(QDir(W("d")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"a.tmp"});
        QVERIFY(!QFileInfo::exists(LogPath()));
        QVERIFY(!QFileInfo::exists(DataHome() + "/kelvane/kv-history"));
    }

    // With a display named the options still only print and end: no window, no icon, not
    // even a connection to the display (one that is not there would be complained of).
    void printsAndEndsWithADisplay()
    {
        MakeFile(W("d/a.tmp"), 5);
        QProcessEnvironment env = Environment();
        env.insert("DISPLAY", ":97");
        const CProgramRun r = Run({"-auto=file", "-drive=" + W("d"), "--dry-run", "*.tmp"}, env);
        QCOMPARE(r.status, 0);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        QVERIFY(r.out.contains("Found:\t\t1 file(s), 5 bytes (0.0 KB)"));
        QVERIFY(QFileInfo::exists(W("d/a.tmp")));
        const CProgramRun h = Run({"--history"}, env);
        QCOMPARE(h.status, 0);
        QVERIFY(h.err.isEmpty());
    }

    // A report to a file that exists is replaced whole; a report that could not be finished
    // never leaves a part under the name (the new file is written beside it first).
    void reportFileIsReplacedWhole()
    {
        MakeFile(W("d/a.tmp"), 5);
        QFile old(W("r.json"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QVERIFY(::chmod(QFile::encodeName(W("r.json")).constData(), 0640) == 0);
        const CProgramRun r = Run({"-auto=file", "-rc=off", "-drive=" + W("d"), "--report=" + W("r.json"), "*.tmp"});
        QCOMPARE(r.status, 0);
        const QJsonObject report = ParseReport(ReadBytes(W("r.json")));
        QCOMPARE(report.value("files").toArray().size(), 1);
        QCOMPARE(report.value("files").toArray()[0].toObject().value("result").toString(), QString("deleted"));
        QCOMPARE(int(QFileInfo(W("r.json")).permissions() & 0x7077), int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QCOMPARE(QDir(m_work).entryList(QDir::Files | QDir::Hidden), QStringList{"r.json"});
    }

    // Root restoring a run of a folder that another user can write: that user swaps a link
    // to a folder of root's in for the original folder; the restore puts nothing there.
    void rootRestoreNeverFollowsAnotherUsersLink()
    {
        if (!IsRoot())
            QSKIP("needs root and another user");
        MakeFile(W("shared/a.tmp"), 5);
        QVERIFY(QDir().mkpath(W("rootonly")));
        QVERIFY(::chmod(QFile::encodeName(m_work).constData(), 0755) == 0);
        QVERIFY(::chown(QFile::encodeName(W("shared")).constData(), 65534, 65534) == 0);
        const CProgramRun run = Run({"-auto=file", "-drive=" + W("shared"), "--report=-", "*.tmp"});
        QCOMPARE(run.status, 0);
        const QString id = ParseReport(run.out.toUtf8()).value("run_id").toString();
        QVERIFY(!id.isEmpty());
        // The other user's swap.
        QVERIFY(QDir(W("shared")).removeRecursively());
        QVERIFY(::symlink(QFile::encodeName(W("rootonly")).constData(), QFile::encodeName(W("shared")).constData()) == 0);
        QVERIFY(::lchown(QFile::encodeName(W("shared")).constData(), 65534, 65534) == 0);
        const CProgramRun restore = Run({"--restore=" + id});
        QCOMPARE(restore.status, 1);
        QVERIFY2(restore.err.contains(W("shared/a.tmp") + ": not restored: "), qPrintable(restore.err));
        QVERIFY(QDir(W("rootonly")).isEmpty());
    }
};

KV_UI_TEST_MAIN(CTimersE2ETest)
#include "timers_e2e_test.moc"
