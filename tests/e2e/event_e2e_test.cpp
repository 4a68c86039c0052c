// Starts the built program headless (no DISPLAY nor WAYLAND_DISPLAY, as under cron) for
// unattended events on temporary trees and lists. The program is copied into an installed
// layout, so its data folder, and with it kv.log, lies in a temporary XDG_DATA_HOME.
#include "e2e/program_run.h"
#include "ui/ui_test_main.h"

#include "automation/command_line_builder.h"
#include "model/folder_list.h"
#include "platform/launcher_file.h"
#include "model/kv_archive.h"
#include "platform/program_folder.h"
#include "platform/safe_file.h"
#include "support/special_files.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <memory>
#include <vector>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

struct CRecordSpec
{
    QString path;
    QString exclude; // extensions kept, or none
    QString include; // extensions alone taken, or none
};

void WriteRecords(const QString& path, const QList<CRecordSpec>& specs, const char* pszResult = "old result")
{
    CFolderList list;
    for (const CRecordSpec& s : specs) {
        CFolderData r;
        r.SetPath(s.path.toStdString());
        r.SetLastResult(pszResult);
        r.SetLastClean(CKVDateTime::FromQDateTime(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5))));
        if (!s.exclude.isEmpty()) {
            r.m_bExcludeCustom = 1;
            r.SetExcludeList(s.exclude.toStdString());
        }
        if (!s.include.isEmpty()) {
            r.m_bIncludeOnly = 1;
            r.SetIncludeList(s.include.toStdString());
        }
        list.Add(std::move(r));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    CKVArchive ar(&file, CKVArchive::store);
    QVERIFY(list.Store(ar));
}

// "path|result|clean date" per record, and "<damaged>" when the list does not read whole.
QStringList ReadRecords(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {"<unreadable>"};
    CFolderList list;
    CKVArchive ar(&file, CKVArchive::load);
    int32_t ok = 1;
    list.Load(ar, &ok);
    QStringList out;
    for (int i = 0; i < list.GetCount(); ++i) {
        const CFolderData* r = list.GetAt(i);
        const QDateTime dt = r->m_dtLastClean.ToQDateTime();
        const bool bToday = dt.isValid() && qAbs(dt.secsTo(QDateTime::currentDateTime())) < 600;
        out.append(QString::fromStdString(std::string(r->GetPath())) + "|" +
                   QString::fromStdString(std::string(r->GetLastResult())) + "|" +
                   (bToday ? "now" : dt.toString("yyyy-MM-dd hh:mm:ss")));
    }
    if (!ok)
        out.append("<damaged>");
    return out;
}

void MakeFile(const QString& path, int nBytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.write(QByteArray(nBytes, 'x')) == nBytes);
}

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The date-times of a block and the name of its run in the clean history are the run's own;
// tests compare the rest exactly.
QString WithoutDates(QString text)
{
    static const QRegularExpression re("(Start event:\t|Complete event:\t)[^\n]+");
    static const QRegularExpression run("History:\t\\d{8}-\\d{6}-[0-9a-f]{4} ");
    return text.replace(re, "\\1<date-time>").replace(run, "History:\t<run> ");
}

const QString g_header = "Kelvane v2.0 LOG file\n============================\n";

} // namespace

class CEventE2ETest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_program;
    QString m_work; // each test's trees and lists

    using Result = CProgramRun;

    QString DataHome() const { return m_root.filePath("data"); }
    QString LogPath() const { return DataHome() + "/kelvane/kv.log"; }

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        env.insert("LC_ALL", "C");
        env.insert("HOME", m_root.filePath("home"));
        env.insert("XDG_CONFIG_HOME", m_root.filePath("config"));
        env.insert("XDG_DATA_HOME", DataHome());
        return env;
    }

    Result Run(const QStringList& args) { return Run(m_program, args); }
    Result Run(const QString& program, const QStringList& args)
    {
        return RunProgram(program, args, Environment());
    }

    QString W(const QString& rel) const { return m_work + "/" + rel; }

private slots:
    void initTestCase()
    {
        const QString built = qEnvironmentVariable("KV_PROGRAM");
        QVERIFY2(!built.isEmpty(), "KV_PROGRAM names the built program");
        // An installed layout keeps its data in $XDG_DATA_HOME/kelvane/.
        QVERIFY(QDir().mkpath(m_root.filePath("prefix/bin")));
        QVERIFY(QDir().mkpath(m_root.filePath("prefix/share/kelvane")));
        m_program = m_root.filePath("prefix/bin/kelvane");
        QVERIFY(QFile::copy(built, m_program));
        QVERIFY(QFile::setPermissions(m_program, QFile::permissions(built)));
    }

    void init()
    {
        QFile::remove(LogPath());
        m_work = m_root.filePath(QString("work-%1").arg(QTest::currentTestFunction()));
        QDir(m_work).removeRecursively();
        QVERIFY(QDir().mkpath(m_work));
    }

    // Each folder is cleaned by its own rules; the list gets the results and dates of the
    // folders that were there; the block goes to the log and to standard output.
    void folderEventCleansByEachFoldersRules()
    {
        MakeFile(W("one/a.tmp"), 100);
        MakeFile(W("one/b.txt"), 200);
        MakeFile(W("one/keep.log"), 50);
        MakeFile(W("one/sub/deep.tmp"), 7);
        MakeFile(W("two/c.tmp"), 1000);
        MakeFile(W("two/d.txt"), 10);
        const QString list = W("event.kvl");
        WriteRecords(list, {{W("one"), "log", ""}, {W("gone"), "", ""}, {W("two"), "", "tmp"}});
        // The write-back keeps the list's group and mode (a group that may read it).
        const QByteArray listPath = list.toLocal8Bit();
        QVERIFY(::chmod(listPath.constData(), 0640) == 0);
        const gid_t group = ::geteuid() == 0 ? 65534 : ::getegid();
        QVERIFY(::chown(listPath.constData(), uid_t(-1), group) == 0);

        Result r = Run({"-auto=folder", list});
        QCOMPARE(r.status, 0);
        const QString block = "Start event:\t<date-time>\nSource:\t\t" + list +
                              "\nFound:\t\t3 file(s) in 2 selected folder(s)\nRemoved:\t3 file(s)\n"
                              "Total found:\t1300 bytes (1.3 KB)\nTotal deleted:\t1300 bytes (1.3 KB)\n"
                              "Note:\t\t1 folder(s) is not exist. Your folderlist needs for refresh.\n"
                              "History:\t<run> (3 file(s) in the trash)\n"
                              "Complete event:\t<date-time>\n---";
        QCOMPARE(WithoutDates(QString::fromUtf8(ReadBytes(LogPath()))), g_header + "\n" + block);
        QCOMPARE(WithoutDates(r.out), block + "\n");
        QVERIFY(r.err.isEmpty());

        for (const char* gone : {"one/a.tmp", "one/b.txt", "two/c.tmp"})
            QVERIFY2(!QFile::exists(W(gone)), gone);
        for (const char* kept : {"one/keep.log", "one/sub/deep.tmp", "two/d.txt"})
            QVERIFY2(QFile::exists(W(kept)), kept);
        // Into the trash by default.
        QVERIFY(QFile::exists(DataHome() + "/Trash/files/c.tmp"));
        QCOMPARE(ReadRecords(list), QStringList({W("one") + "|OK|now", W("gone") + "|old result|2020-01-02 03:04:05",
                                                 W("two") + "|OK|now"}));
        struct stat st {};
        QVERIFY(::stat(listPath.constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
        QCOMPARE(st.st_gid, group);

        // The next block follows the last "---" on the next line.
        r = Run({"-auto=folder", "-rc=off", list});
        QCOMPARE(r.status, 0);
        const QString log = WithoutDates(QString::fromUtf8(ReadBytes(LogPath())));
        QVERIFY2(log.startsWith(g_header + "\n" + block + "\nStart event:\t<date-time>\n"), qPrintable(log));
        QVERIFY(log.endsWith("Found:\t\t0 file(s) in 2 selected folder(s)\nRemoved:\t0 file(s)\n"
                             "Total found:\t0 bytes (0.0 KB)\nTotal deleted:\t0 bytes (0.0 KB)\n"
                             "Note:\t\t1 folder(s) is not exist. Your folderlist needs for refresh.\n"
                             "Complete event:\t<date-time>\n---"));
    }

    void folderEventOnOddLists_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("report");
        QTest::newRow("empty list") << "empty" << 0
                                    << "Found:\t\t0 file(s) in 0 selected folder(s)\nRemoved:\t0 file(s)\n"
                                       "Total found:\t0 bytes (0.0 KB)\nTotal deleted:\t0 bytes (0.0 KB)\n";
        QTest::newRow("all folders missing")
            << "missing" << 0
            << "Found:\t\t0 file(s) in 0 selected folder(s)\nRemoved:\t0 file(s)\n"
               "Total found:\t0 bytes (0.0 KB)\nTotal deleted:\t0 bytes (0.0 KB)\n"
               "Note:\t\t2 folder(s) is not exist. Your folderlist needs for refresh.\n";
        QTest::newRow("damaged list") << "damaged" << 1
                                      << "Error:\t\tCan't read data from the source file.\n"
                                         "Result:\t\tOperation failed.\n";
        QTest::newRow("negative record count") << "negative" << 1
                                               << "Error:\t\tCan't read data from the source file.\n"
                                                  "Result:\t\tOperation failed.\n";
    }

    // The list keeps every record it had unless the event read it whole.
    void folderEventOnOddLists()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QFETCH(QString, report);
        const QString list = W("odd.kvl");
        MakeFile(W("there/a.tmp"), 10);
        if (kind == "empty")
            WriteRecords(list, {});
        else
            WriteRecords(list, {{W("gone1"), "", ""}, {W("gone2"), "", ""}, {W("there"), "", ""}});
        QByteArray bytes = ReadBytes(list);
        if (kind == "missing") {
            WriteRecords(list, {{W("gone1"), "", ""}, {W("gone2"), "", ""}});
            bytes = ReadBytes(list);
        } else if (kind == "damaged" || kind == "negative") {
            if (kind == "damaged")
                bytes.chop(5); // the last record ends early
            else
                bytes.replace(4, 4, QByteArray(4, '\xff')); // a count of -1 before 300 bytes of records
            QFile f(list);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(f.write(bytes) == bytes.size());
        }
        const Result r = Run({"-auto=folder", list});
        QCOMPARE(r.status, status);
        const QString block = "Start event:\t<date-time>\nSource:\t\t" + list + "\n" + report +
                              "Complete event:\t<date-time>\n---";
        QCOMPARE(WithoutDates(QString::fromUtf8(ReadBytes(LogPath()))), g_header + "\n" + block);
        QCOMPARE(WithoutDates(r.out), block + "\n");
        if (kind == "missing")
            QCOMPARE(ReadRecords(list).join(";"), W("gone1") + "|old result|2020-01-02 03:04:05;" + W("gone2") +
                                                      "|old result|2020-01-02 03:04:05");
        else
            QCOMPARE(ReadBytes(list), bytes);
        QVERIFY(QFile::exists(W("there/a.tmp")));
    }

    // A record that names the program's folder or the data folder (plainly, with "//./",
    // through a bind mount) cleans nothing there: their files stay, and the folder's result
    // says not all files were removed. A relative path names no folder, whatever the working
    // folder holds: the note counts it as a folder that is not there.
    void folderEventSkipsProgramFoldersAndRelativePaths_data()
    {
        QTest::addColumn<QString>("record"); // @bin: the program's folder, @data: the data folder,
                                             // @bound: a bind mount of the program's folder
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("note");
        const QString notAll = "Not all files were removed.|now";
        QTest::newRow("program folder") << "@bin" << notAll << QString();
        QTest::newRow("program folder as //./") << "//./@bin" << notAll << QString();
        QTest::newRow("program folder through a bind mount") << "@bound" << notAll << QString();
        QTest::newRow("data folder") << "@data" << notAll << QString();
        QTest::newRow("relative path") << "rel" << "old result|2020-01-02 03:04:05"
                                       << "Note:\t\t1 folder(s) is not exist. Your folderlist needs for refresh.\n";
    }
    void folderEventSkipsProgramFoldersAndRelativePaths()
    {
        QFETCH(QString, record);
        QFETCH(QString, result);
        QFETCH(QString, note);
        const QString bin = QFileInfo(m_program).path();
        const QString data = DataHome() + "/kelvane";
        MakeFile(data + "/x.tmp", 10);
        MakeFile(bin + "/x.tmp", 10);
        MakeFile(W("rel/x.tmp"), 10);
        std::unique_ptr<CBindMount> pBound;
        if (record == "@bound") {
            pBound = std::make_unique<CBindMount>(bin.toStdString(), W("bound").toStdString());
            if (!pBound->IsMounted())
                QSKIP("a bind mount needs root");
        }
        record.replace("//./@bin", "//." + bin).replace("@bin", bin).replace("@bound", W("bound")).replace("@data", data);
        const QString list = W("own.kvl");
        WriteRecords(list, {{record, "", ""}});
        // Started in the work folder, which holds a folder of the relative path's name.
        const Result r = Run("/bin/sh", {"-c", "cd \"$1\" && exec \"$0\" -auto=folder -rc=off \"$2\"", m_program,
                                         m_work, list});
        pBound.reset();
        const QString left = QString("%1 %2 %3").arg(QFile::exists(m_program)).arg(QFile::exists(bin + "/x.tmp"))
                                 .arg(QFile::exists(data + "/x.tmp"));
        QFile::remove(bin + "/x.tmp");
        QFile::remove(data + "/x.tmp");
        QCOMPARE(r.status, 0);
        QCOMPARE(left, QString("1 1 1"));
        QVERIFY(QFile::exists(W("rel/x.tmp")));
        QCOMPARE(ReadRecords(list), QStringList{record + "|" + result});
        QVERIFY2(r.out.contains("\n" + note + "Complete event:"), qPrintable(r.out));
    }

    // A full file system: the write-back, which needs more room than the old list had,
    // leaves the old list whole, and the run says it failed.
    void writeBackOntoFullFileSystem()
    {
        const CSmallTmpfs fs(W("small").toStdString(), 1024);
        if (!fs.IsMounted())
            QSKIP("mounting a tmpfs needs root");
        // Each result "OK" adds two bytes: together more than a page.
        const int nRecords = 2100;
        QList<CRecordSpec> specs;
        for (int i = 0; i < nRecords; ++i) {
            specs.append({W(QString("f%1").arg(i)), "", ""});
            QVERIFY(QDir().mkpath(specs.back().path));
        }
        const QString list = W("small/full.kvl");
        WriteRecords(list, specs, "");
        const QByteArray old = ReadBytes(list);
        QVERIFY(fs.FillUp(0));

        const Result r = Run({"-auto=folder", "-rc=off", list});
        QCOMPARE(r.status, 1);
        QVERIFY(r.out.contains(QString("Found:\t\t0 file(s) in %1 selected folder(s)\n").arg(nRecords)));
        QVERIFY2(r.out.endsWith("Error:\t\tCan't write data to the source file.\nResult:\t\tOperation failed.\n"
                                "Complete event:\t" + r.out.section("Complete event:\t", -1)),
                 qPrintable(r.out));
        QCOMPARE(ReadRecords(list).size(), nRecords);
        QVERIFY(ReadBytes(list) == old);
    }

    void fileEventOverTwoRoots_data()
    {
        QTest::addColumn<QStringList>("switches");
        QTest::addColumn<QStringList>("gone");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QString>("totals");
        QTest::newRow("any case") << QStringList{} << QStringList{"r1/a.tmp", "r1/sub/b.tmp", "r1/C.TMP"}
                                  << QStringList{"r1/d.txt", "r1/prefix/bin/p.tmp"}
                                  << "Found:\t\t3 file(s), 35 bytes (0.0 KB)\nDeleted:\t3 file(s), 35 bytes (0.0 KB)\n";
        QTest::newRow("match case") << QStringList{"-case=on"} << QStringList{"r1/a.tmp", "r1/sub/b.tmp"}
                                    << QStringList{"r1/C.TMP", "r1/d.txt", "r1/prefix/bin/p.tmp"}
                                    << "Found:\t\t2 file(s), 30 bytes (0.0 KB)\nDeleted:\t2 file(s), 30 bytes (0.0 KB)\n";
    }

    // A root that does not exist gets its "Error found:" line; the Program folder inside a
    // searched root is never entered.
    void fileEventOverTwoRoots()
    {
        QFETCH(QStringList, switches);
        QFETCH(QStringList, gone);
        QFETCH(QStringList, kept);
        QFETCH(QString, totals);
        MakeFile(W("r1/a.tmp"), 10);
        MakeFile(W("r1/sub/b.tmp"), 20);
        MakeFile(W("r1/C.TMP"), 5);
        MakeFile(W("r1/d.txt"), 40);
        // A copy of the program inside the searched root, with a file its mask takes.
        QVERIFY(QDir().mkpath(W("r1/prefix/share/kelvane")));
        QVERIFY(QDir().mkpath(W("r1/prefix/bin")));
        QVERIFY(QFile::copy(m_program, W("r1/prefix/bin/kelvane")));
        QVERIFY(QFile::setPermissions(W("r1/prefix/bin/kelvane"), QFile::permissions(m_program)));
        MakeFile(W("r1/prefix/bin/p.tmp"), 3);
        const QString drives = W("r1") + ":" + W("nowhere");
        m_program = W("r1/prefix/bin/kelvane");
        const Result r = Run(QStringList{"-auto=file", "-rc=off", "-drive=" + drives} + switches + QStringList{"*.tmp"});
        m_program = m_root.filePath("prefix/bin/kelvane");
        QCOMPARE(r.status, 0);
        const QString block = "Start event:\t<date-time>\nSource:\t\tfilemask: *.tmp , drive(s): " + drives +
                              "\nError found:\tNo such file or directory (" + W("nowhere") + ").\n" + totals +
                              "Complete event:\t<date-time>\n---";
        QCOMPARE(WithoutDates(r.out), block + "\n");
        QCOMPARE(WithoutDates(QString::fromUtf8(ReadBytes(LogPath()))), g_header + "\n" + block);
        for (const QString& f : gone)
            QVERIFY2(!QFile::exists(W(f)), qPrintable(f));
        for (const QString& f : kept)
            QVERIFY2(QFile::exists(W(f)), qPrintable(f));
    }

    // What the builder makes reaches the parser unchanged: a launcher started by the
    // desktop's own rules (gio), and the clipboard's command run by a shell, clean a folder
    // event whose list lies under blanks and letters beyond ASCII, for good (-rc=off).
    // The headless event reads "Keep files changed in the last N hours" from the settings file
    // the windows write: fresh files stay, and the block says how many. A settings file of the
    // first versions' name ("Kelvane v2.0.conf") is moved over to the name without the
    // version, once, and keeps its value.
    void ageGuardFromTheSettingsFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("settings file") << "Kelvane.conf";
        QTest::newRow("old name") << "Kelvane v2.0.conf";
    }
    void ageGuardFromTheSettingsFile()
    {
        QFETCH(QString, name);
        MakeFile(W("g/fresh.tmp"), 10);
        MakeFile(W("g/sub/fresh2.tmp"), 20);
        const QString folder = m_root.filePath("config/Quenstra");
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QDir().mkpath(folder));
        QFile file(folder + "/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Settings]\nKeepChangedHours=2\n");
        file.close();
        const Result r = Run({"-auto=file", "-rc=off", "-drive=" + W("g"), "*.tmp"});
        const QByteArray moved = ReadBytes(folder + "/Kelvane.conf");
        QVERIFY(QDir(folder).removeRecursively());
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains("Found:\t\t0 file(s), 0 bytes (0.0 KB)\nDeleted:\t0 file(s), 0 bytes (0.0 KB)\n"
                                "Note:\t\t2 file(s) changed in the last 2 hour(s) were kept.\nComplete event:"),
                 qPrintable(r.out));
        QVERIFY(QFile::exists(W("g/fresh.tmp")));
        QVERIFY(QFile::exists(W("g/sub/fresh2.tmp")));
        QCOMPARE(moved, QByteArray("[Settings]\nKeepChangedHours=2\n"));
    }

    // A guard setting that is no whole number from 0 to 8760 turns nothing off: the event
    // refuses to run, with a line in the log and on standard error, and deletes nothing. No
    // file or no key means off.
    void ageGuardSettingNotValidRefusesTheEvent_data()
    {
        QTest::addColumn<QByteArray>("content"); // "<folder>": a folder in the file's place
        QTest::addColumn<QString>("why");        // empty: the event runs with the guard off
        const QString number = "\"Keep files changed in the last N hours\" in @file is not a whole number from 0 to "
                               "8760: ";
        for (const char* pszValue : {"-5", "abc", "50.5", "50h", "0x40", "2147483648", "99999"})
            QTest::newRow(pszValue) << "[Settings]\nKeepChangedHours=" + QByteArray(pszValue) + "\n"
                                    << "The setting " + number + "\"" + pszValue + "\"";
        QTest::newRow("damaged file") << QByteArray("[Settings]\nKeepChangedHours=2\n\x01\xff[Sett\n=\n==")
                                      << "The settings file @file cannot be read whole";
        QTest::newRow("folder") << QByteArray("<folder>") << "The settings file @file cannot be read whole";
        // A file another user could replace could turn the guard off under a root timer.
        QTest::newRow("file of another user")
            << QByteArray("<foreign>")
            << "The settings file @file is refused: another user could replace it (@file is owned by user 65534, "
               "neither the running user nor root)";
        QTest::newRow("no key") << QByteArray("[Settings]\nOther=1\n") << QString();
        QTest::newRow("no file") << QByteArray() << QString();
    }
    void ageGuardSettingNotValidRefusesTheEvent()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, why);
        MakeFile(W("g/fresh.tmp"), 10);
        const QString folder = m_root.filePath("config/Quenstra");
        const QString path = folder + "/Kelvane.conf";
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QDir().mkpath(folder));
        if (content == "<folder>") {
            QVERIFY(QDir().mkpath(path));
        } else if (content == "<foreign>") {
            if (::geteuid() != 0)
                QSKIP("needs root to give the file to another user");
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[Settings]\nKeepChangedHours=2\n");
            file.close();
            QVERIFY(::chown(path.toLocal8Bit().constData(), 65534, 65534) == 0);
        } else if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const Result r = Run({"-auto=file", "-rc=off", "-drive=" + W("g"), "*.tmp"});
        QVERIFY(QDir(folder).removeRecursively());
        if (why.isEmpty()) {
            QCOMPARE(r.status, 0);
            QVERIFY(!QFile::exists(W("g/fresh.tmp")));
            return;
        }
        why.replace("@file", path);
        const QString line = why + "; the event was not run.";
        QCOMPARE(r.status, 1);
        QVERIFY(QFile::exists(W("g/fresh.tmp")));
        QCOMPARE(r.err, "kelvane: " + line + "\n");
        const QString log = WithoutDates(QString::fromUtf8(ReadBytes(LogPath())));
        QCOMPARE(log, g_header + "\nStart event:\t<date-time>\nSource:\t\tfilemask: *.tmp , drive(s): " + W("g")
                          + "\nError:\t\t" + line + "\nResult:\t\tOperation failed.\nComplete event:\t<date-time>\n---");
    }

    void builtCommandsRunTheEvent_data()
    {
        QTest::addColumn<bool>("bLauncher");
        QTest::newRow("launcher") << true;
        QTest::newRow("shell") << false;
    }
    void builtCommandsRunTheEvent()
    {
        QFETCH(bool, bLauncher);
        const QString folder = W(QString::fromUtf8("my \xc3\xbc lists 100% $x"));
        MakeFile(folder + "/built.tmp", 10);
        const QString list = W(QString::fromUtf8("\xc3\xbc list 'one'.kvl"));
        WriteRecords(list, {{folder, "", ""}});
        CEventSettings s;
        s.m_nMode = modeAutoFolder;
        s.m_strSource = list.toStdString();
        s.m_bUseRecycleBin = false;
        s.m_bWait = false;
        std::vector<std::string> args;
        CCheckFault fault;
        QVERIFY(BuildCommandLine(startAuto, s, args, fault));
        QCOMPARE(QString::fromStdString(JoinArguments(args)), " -auto=folder -rc=off " + list);
        if (bLauncher) {
            const QString gio = QStandardPaths::findExecutable("gio");
            const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
            if (gio.isEmpty() || validate.isEmpty())
                QSKIP("gio and desktop-file-validate are needed");
            CLauncherFields f;
            f.m_strProgram = m_program;
            for (const std::string& a : args)
                f.m_args.append(QString::fromStdString(a));
            f.m_strWorkFolder = QFileInfo(m_program).path();
            f.m_strIcon = "kelvane";
            f.m_strDescription = "KV Event";
            const QString desktop = W("event.desktop");
            QVERIFY(WriteLauncherFile(desktop, f));
            Result v = Run(validate, {desktop});
            QVERIFY2(v.status == 0, qPrintable(v.out + v.err));
            Result r = Run(gio, {"launch", desktop});
            QVERIFY2(r.status == 0, qPrintable(r.err));
            // gio returns at once, closing the event's standard output; the event ends by itself.
            for (int i = 0; i < 600 && !ReadBytes(LogPath()).contains("Complete event:"); ++i)
                QThread::msleep(100);
        } else {
            const Result r = Run("/bin/sh", {"-c", QString::fromStdString(ShellCommand(m_program.toStdString(), args))});
            QCOMPARE(r.status, 0);
        }
        const QString log = QString::fromUtf8(ReadBytes(LogPath()));
        QVERIFY2(log.contains("\nSource:\t\t" + list + "\n"), qPrintable(log));
        QVERIFY2(log.contains("\nRemoved:\t1 file(s)\n"), qPrintable(log));
        QVERIFY(!QFile::exists(folder + "/built.tmp"));
        // For good: nothing went into the trash.
        QVERIFY(!QFile::exists(DataHome() + "/Trash/files/built.tmp"));
    }

    // A list whose name is not UTF-8 is taken by its bytes, as the shell hands them over.
    void listNameThatIsNotUtf8()
    {
        MakeFile(W("n/a.tmp"), 10);
        WriteRecords(W("list.kvl"), {{W("n"), "", ""}});
        const QByteArray list = QFile::encodeName(m_work) + "/l\xff\xfe.kvl";
        QVERIFY(::rename(QFile::encodeName(W("list.kvl")).constData(), list.constData()) == 0);
        const Result r = Run("/bin/sh", {"-c", "exec \"$0\" -auto=folder -rc=off \"$1/l\"$(printf '\\377\\376').kvl",
                                         m_program, m_work});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QVERIFY(!QFile::exists(W("n/a.tmp")));
        QVERIFY(ReadBytes(LogPath()).contains("\nSource:\t\t" + list + "\n"));
    }

    // A log that cannot be written: the event runs as usual and the file stays as it was.
    void readOnlyLog()
    {
        const QString folder = DataHome() + "/kelvane";
        QVERIFY(QDir().mkpath(folder));
        MakeFile(LogPath(), 0);
        QFile log(LogPath());
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write("older entries");
        log.close();
        std::unique_ptr<CSmallTmpfs> pFs;
        if (::geteuid() == 0) {
            // Root writes into read-only files: the log's file system is read-only instead.
            QVERIFY(QFile::rename(folder, folder + ".old"));
            pFs = std::make_unique<CSmallTmpfs>(folder.toStdString(), 64);
            if (!pFs->IsMounted())
                QSKIP("mounting a tmpfs needs root");
            QVERIFY(QFile::copy(folder + ".old/kv.log", LogPath()));
            // A data folder others may write is refused; a fresh tmpfs is such a folder.
            QVERIFY(::chmod(folder.toLocal8Bit().constData(), 0755) == 0);
            QVERIFY(::mount("tmpfs", folder.toLocal8Bit().constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) ==
                    0);
        } else {
            QVERIFY(QFile::setPermissions(LogPath(), QFile::ReadOwner));
        }
        MakeFile(W("f/a.tmp"), 10);
        const Result r = Run({"-auto=file", "-rc=off", "-drive=" + W("f"), "*.tmp"});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.contains("Found:\t\t1 file(s), 10 bytes (0.0 KB)\n"));
        QVERIFY(!QFile::exists(W("f/a.tmp")));
        QCOMPARE(ReadBytes(LogPath()), QByteArray("older entries"));
        pFs.reset();
        QDir(folder).removeRecursively();
        QFile::rename(folder + ".old", folder);
    }

    // Runs started at the same moment each add their start entry whole and the rest of their
    // block whole: the header once, at the top, and no entry begins inside another.
    void runsAtTheSameTimeKeepTheirBlocksWhole()
    {
        QVERIFY(QDir().mkpath(W("empty")));
        constexpr int kRounds = 5, kAtOnce = 8;
        for (int nRound = 0; nRound < kRounds; ++nRound) {
            std::vector<std::unique_ptr<QProcess>> runs;
            for (int i = 0; i < kAtOnce; ++i) {
                auto p = std::make_unique<QProcess>();
                p->setProcessEnvironment(Environment());
                p->start(m_program, {"-auto=file", "-rc=off", "-drive=" + W("empty"), "*.tmp"});
                runs.push_back(std::move(p));
            }
            for (auto& p : runs) {
                QVERIFY(p->waitForFinished(60000));
                QCOMPARE(p->exitCode(), 0);
            }
        }
        const QString log = QString::fromUtf8(ReadBytes(LogPath()));
        QVERIFY(log.startsWith(g_header));
        QCOMPARE(log.count(g_header), 1);
        static const QRegularExpression start("\\nStart event:\\t[^\\n]+\\nSource:\\t\\tfilemask: \\*\\.tmp , drive\\(s\\): "
                                              "[^\\n]+");
        static const QRegularExpression rest("\\nFound:\\t\\t0 file\\(s\\), [^\\n]+\\nDeleted:\\t0 file\\(s\\), "
                                             "[^\\n]+\\nComplete event:\\t[^\\n]+\\n---");
        int nStarts = 0, nRests = 0, nOpen = 0;
        for (qsizetype nPos = g_header.size(); nPos < log.size();) {
            const auto anchored = QRegularExpression::AnchorAtOffsetMatchOption;
            QRegularExpressionMatch m = start.match(log, nPos, QRegularExpression::NormalMatch, anchored);
            if (m.hasMatch()) {
                ++nStarts;
                ++nOpen;
            } else {
                m = rest.match(log, nPos, QRegularExpression::NormalMatch, anchored);
                QVERIFY2(m.hasMatch(), qPrintable(log.mid(nPos, 300)));
                ++nRests;
                QVERIFY(--nOpen >= 0); // a block's rest follows its start
            }
            nPos = m.capturedEnd();
        }
        QCOMPARE(nStarts, kRounds * kAtOnce);
        QCOMPARE(nRests, kRounds * kAtOnce);
    }

    // A run killed on its way leaves its start in the log: the start entry is written whole
    // when the event starts, the rest of the block at its end.
    void killedRunLeavesItsStart()
    {
        MakeFile(W("k/a.tmp"), 10);
        const QString data = DataHome() + "/kelvane";
        QVERIFY(QDir().mkpath(data));
        // Into the trash, the run waits at its end for the clean history's lock, held here.
        const int fd = ::open(QFile::encodeName(data + "/kv-history").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        QVERIFY(::flock(fd, LOCK_EX) == 0);
        QProcess p;
        p.setProcessEnvironment(Environment());
        p.start(m_program, {"-auto=file", "-drive=" + W("k"), "*.tmp"});
        for (int i = 0; i < 600 && QFile::exists(W("k/a.tmp")); ++i)
            QThread::msleep(100);
        const bool bTaken = !QFile::exists(W("k/a.tmp"));
        ::kill(pid_t(p.processId()), SIGKILL);
        p.waitForFinished();
        ::close(fd);
        QVERIFY(bTaken);
        QCOMPARE(WithoutDates(QString::fromUtf8(ReadBytes(LogPath()))),
                 g_header + "\nStart event:\t<date-time>\nSource:\t\tfilemask: *.tmp , drive(s): " + W("k"));
    }

    // kv.log is never reached through a link another user planted in its place, and a
    // name cannot add a line of its own.
    void logFollowsNoLinkAndEscapesNames()
    {
        QVERIFY(QDir().mkpath(DataHome() + "/kelvane"));
        const QString target = W("root-only");
        MakeFile(target, 0);
        QFile t(target);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("secret\n");
        t.close();
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(QFile::link(target, LogPath()));
        if (::geteuid() == 0)
            QVERIFY(::lchown(LogPath().toLocal8Bit().constData(), 65534, 65534) == 0);
        QVERIFY(QDir().mkpath(W("z\ntouch x\n#")));
        const Result r = Run({"-auto=file", "-rc=off", "-drive=" + W("z\ntouch x\n#"), "*.tmp"});
        QCOMPARE(r.status, 0);
        QCOMPARE(ReadBytes(target), QByteArray("secret\n"));
        QVERIFY(QFile::remove(LogPath()));
        const Result r2 = Run({"-auto=file", "-rc=off", "-drive=" + W("z\ntouch x\n#"), "*.tmp"});
        QCOMPARE(r2.status, 0);
        const QString log = QString::fromUtf8(ReadBytes(LogPath()));
        QVERIFY2(log.contains("drive(s): " + W("z\\ntouch x\\n#") + "\n"), qPrintable(log));
        QVERIFY(!log.contains("\ntouch x"));
    }

    // A log past 1 MiB is kept as kv.log.old when the next block begins, and a new one
    // is started with its header.
    void logPastOneMebibyteIsRotated()
    {
        QVERIFY(QDir().mkpath(DataHome() + "/kelvane"));
        const QByteArray old = g_header.toUtf8() + QByteArray(1 << 20, 'o');
        QFile f(LogPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(old);
        f.close();
        MakeFile(LogPath() + ".old", 5);
        QVERIFY(QDir().mkpath(W("empty")));
        const Result r = Run({"-auto=file", "-rc=off", "-drive=" + W("empty"), "*.tmp"});
        QCOMPARE(r.status, 0);
        QCOMPARE(ReadBytes(LogPath() + ".old"), old);
        const QString log = QString::fromUtf8(ReadBytes(LogPath()));
        QVERIFY2(log.startsWith(g_header + "\nStart event:"), qPrintable(log.left(200)));
        QVERIFY(log.endsWith("\n---"));
    }

    // What needs a person, or a list that is not there, is refused on standard error;
    // nothing is deleted and nothing is logged.
    // A timer may start the program with the display of a session that has ended: the
    // event runs as it does without any display.
    void displayThatIsGoneRunsHeadless_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::newRow("X display") << "DISPLAY" << ":64999";
        QTest::newRow("Wayland display") << "WAYLAND_DISPLAY" << "kelvane-test-gone-0";
    }
    void displayThatIsGoneRunsHeadless()
    {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QVERIFY(!QFile::exists("/tmp/.X11-unix/X64999"));
        MakeFile(W("r/a.tmp"), 10);
        MakeFile(W("r/b.txt"), 10);
        QProcessEnvironment env = Environment();
        env.insert(variable, value);
        const Result r = RunProgram(m_program, {"-auto=file", "-rc=off", "-drive=" + W("r"), "*.tmp"}, env);
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains("Deleted:\t1 file(s), 10 bytes (0.0 KB)\n"), qPrintable(r.out));
        QVERIFY(!QFile::exists(W("r/a.tmp")));
        QVERIFY(QFile::exists(W("r/b.txt")));
        QVERIFY(QFile::exists(LogPath()));
    }

    void refusedWithoutNotificationArea_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("line");
        QTest::newRow("file event with -wait") << QStringList{"-auto=file", "-wait", "-drive=@work", "*.tmp"}
                                               << "kelvane: -wait waits for a start from the notification area";
        QTest::newRow("folder event with -wait") << QStringList{"-auto=folder", "-wait", "@work/l.kvl"}
                                                 << "kelvane: -wait waits for a start from the notification area";
        QTest::newRow("missing list") << QStringList{"-auto=folder", "@work/none.kvl"}
                                      << "kelvane: Wrong filename in command line.\nCan't open file: @work/none.kvl";
    }

    void refusedWithoutNotificationArea()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, line);
        MakeFile(W("a.tmp"), 1);
        WriteRecords(W("l.kvl"), {{m_work, "", ""}});
        args.replaceInStrings("@work", m_work);
        line.replace("@work", m_work);
        const Result r = Run(args);
        QVERIFY(r.status > 0);
        QVERIFY2(r.err.startsWith(line), qPrintable(r.err));
        QCOMPARE(r.err.count('\n'), line.count('\n') + 1);
        QVERIFY(r.out.isEmpty());
        QVERIFY(QFile::exists(W("a.tmp")));
        QVERIFY(!QFile::exists(LogPath()));
    }

    // What a root event reads and acts on must be nobody else's to replace: a list of another
    // user, one others may write or one in a folder others may write, and a data folder of
    // another user (root under an inherited XDG_DATA_HOME) are refused with a line on
    // standard error and exit 1; nothing is deleted.
    void refusesWhatAnotherUserCouldReplace_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("line");
        QTest::newRow("list of another user") << "list-owner" << "another user could replace it (";
        QTest::newRow("list others may write") << "list-mode" << "may be written by group or others).";
        QTest::newRow("folder others may write") << "folder-mode" << "above it may be written by other users).";
        QTest::newRow("data folder of another user") << "data-owner" << "kelvane: the data folder ";
    }
    void refusesWhatAnotherUserCouldReplace()
    {
        QFETCH(QString, what);
        QFETCH(QString, line);
        if (::geteuid() != 0 && what.endsWith("owner"))
            QSKIP("needs root to give a file to another user");
        MakeFile(W("lists/a.tmp"), 10);
        const QString list = W("lists/event.kvl");
        WriteRecords(list, {{W("lists"), "", "tmp"}});
        const QByteArray listPath = list.toLocal8Bit(), folderPath = W("lists").toLocal8Bit();
        const QByteArray dataPath = (DataHome() + "/kelvane").toLocal8Bit();
        QVERIFY(QDir().mkpath(DataHome() + "/kelvane"));
        if (what == "list-owner")
            QVERIFY(::chown(listPath.constData(), 65534, 65534) == 0);
        else if (what == "list-mode")
            QVERIFY(::chmod(listPath.constData(), 0666) == 0);
        else if (what == "folder-mode")
            QVERIFY(::chmod(folderPath.constData(), 0777) == 0);
        else
            QVERIFY(::chown(dataPath.constData(), 65534, 65534) == 0);
        const Result r = Run({"-auto=folder", list});
        QVERIFY(::chown(dataPath.constData(), ::geteuid(), ::getegid()) == 0);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.startsWith("kelvane: ") && r.err.contains(line), qPrintable(r.err));
        QVERIFY(QFile::exists(W("lists/a.tmp")));
        if (what == "data-owner") {
            QVERIFY(!QFile::exists(LogPath()));
        } else {
            const QString log = QString::fromUtf8(ReadBytes(LogPath()));
            QVERIFY2(log.contains("Error:\t\tThe source file is refused: another user could replace it (") &&
                         log.contains(line),
                     qPrintable(log));
        }
    }

    // A save in place of the list that was cut off is settled when the event reads it: the
    // list is the one before that save, whatever the cut file parses as, and the log says so.
    void aCutSaveIsUndoneWhenTheEventReadsTheList()
    {
        MakeFile(W("old/a.tmp"), 10);
        MakeFile(W("new/b.tmp"), 10);
        const QString list = W("event.kvl");
        WriteRecords(list, {{W("old"), "", "tmp"}});
        const std::string strList = list.toStdString();
        QVERIFY(::link(strList.c_str(), (strList + "-second-name").c_str()) == 0); // saved in place
        CFolderList after;
        CFolderData record;
        record.SetPath(W("new").toStdString());
        record.m_bIncludeOnly = 1;
        record.SetIncludeList("tmp");
        after.Add(std::move(record));
        CFileSpot spot;
        int nError = 0;
        QVERIFY(spot.Resolve(strList, nError));
        CutNextWriteInPlace(ReadBytes(list).size() - 5);
        QCOMPARE(after.StoreToFile(spot, true, nullptr, nullptr, nError), saveFailed);
        // The copy went to this test's data folder; the program's is the temporary one.
        struct stat st {};
        QVERIFY(::stat(strList.c_str(), &st) == 0);
        const QString copy = QString("kv-recover-%1-%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
        QVERIFY(QDir().mkpath(DataHome() + "/kelvane"));
        QVERIFY(QFile::copy(QString::fromStdString(GetDataFolder()) + copy, DataHome() + "/kelvane/" + copy));
        QVERIFY(QFile::remove(QString::fromStdString(GetDataFolder()) + copy));

        const Result r = Run({"-auto=folder", "-rc=off", list});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains("Note:\t\tThe source file was damaged by a save that did not end; it was restored "
                                "from the copy kept before that save.\n"),
                 qPrintable(r.out));
        QVERIFY(!QFile::exists(W("old/a.tmp")));
        QVERIFY(QFile::exists(W("new/b.tmp")));
        QVERIFY(!QFile::exists(DataHome() + "/kelvane/" + copy));
        QCOMPARE(ReadRecords(list), QStringList({W("old") + "|OK|now"}));
    }
};

KV_UI_TEST_MAIN(CEventE2ETest)
#include "event_e2e_test.moc"
