/*
 * Drives the shortcut dialog through its radio buttons, fields and Create button, then checks what
 * it left behind: the note label's text, the beeps, desktop calls, save suggestions and message
 * boxes recorded by CScriptedUserIO, and the launcher and unit files it wrote. initTestCase runs
 * once and points XDG_CONFIG_HOME into a temporary folder. It also puts a shell script named
 * systemctl first on PATH, which logs every call and answers according to flag files. init runs
 * before every test function and data row and clears the recorded lists, the configuration folder,
 * the log and both flags, so each case starts from nothing.
 */
#include "automation/command_line_builder.h"
#include "platform/program_folder.h"
#include "support/scripted_user_io.h"
#include "ui/dialog_controls.h"
#include "ui/shortcut/create_shortcut_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    // Holds the configuration folder, the bin folder with the script, the call log, the flag files
    // and every file a test writes; it lives as long as the test object, so the PATH and
    // XDG_CONFIG_HOME set in initTestCase stay valid for all tests.
    QTemporaryDir m_tmp;

    // Both success and failure are reported only through this label, so most checks compare its
    // whole text.
    static QString Note(const QWidget& dlg) { return C<QLabel>(dlg, "note")->text(); }

    // The user unit folder under the XDG_CONFIG_HOME set in initTestCase, which is
    // m_tmp/config/systemd/user; the schedule tests expect the dialog to write its service and
    // timer there.
    QString UnitFolder() const { return m_tmp.filePath("config/systemd/user"); }
    // The calls of the stand-in systemctl, one a line.
    QString SystemctlCalls() const
    {
        QFile f(m_tmp.filePath("systemctl.log"));
        // A missing log reads as an empty string, which happens when the script was never run or
        // when init removed the log, so an isEmpty check means no systemctl call was made.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Marks a file of the stand-in's script: "running" (a user systemd answers) or
    // "failenable" (enabling fails).
    void SetFlag(const char* pszFlag, bool b)
    {
        // Only the file's existence matters, because the script checks it with test -e; opening it
        // for writing creates it empty, and remove simply fails when it is already gone.
        QFile f(m_tmp.filePath(pszFlag));
        if (b)
            QVERIFY(f.open(QIODevice::WriteOnly));
        else
            f.remove();
    }
    // A dialog set to schedule a file event that needs nobody: kScheduled.
    static void ChooseSchedule(QWidget& dlg, int nWhen, const QString& calendar = {})
    {
        // The order matters: event kinds are enabled only after startAuto, and destSchedule comes
        // last. Wait is cleared because a schedule refuses a waiting event. Index 0 of "when"
        // gives OnCalendar=daily, and index 2 enables the calendar field.
        dlg.show();
        QTest::mouseClick(C<QRadioButton>(dlg, "startAuto"), Qt::LeftButton);
        QTest::mouseClick(C<QRadioButton>(dlg, "eventFile"), Qt::LeftButton);
        C<QLineEdit>(dlg, "source")->setText("*.tmp");
        C<QLineEdit>(dlg, "drives")->setText("/");
        C<QCheckBox>(dlg, "wait")->setChecked(false);
        QTest::mouseClick(C<QRadioButton>(dlg, "destSchedule"), Qt::LeftButton);
        C<QComboBox>(dlg, "when")->setCurrentIndex(nWhen);
        C<QLineEdit>(dlg, "calendar")->setText(calendar);
    }

private slots:
    void initTestCase()
    {
        // Test mode makes QStandardPaths return separate test locations, so the desktop and
        // applications folders looked up by the launcher tests are not the user's own.
        QStandardPaths::setTestModeEnabled(true);
        // Units go to a temporary configuration folder, and systemctl is a stand-in that
        // records its calls: no test enables a unit of this machine.
        qputenv("XDG_CONFIG_HOME", m_tmp.filePath("config").toUtf8());
        // The bin folder is prepended to PATH below, so the dialog's systemctl calls resolve to
        // the script written here.
        QVERIFY(QDir().mkpath(m_tmp.filePath("bin")));
        QFile script(m_tmp.filePath("bin/systemctl"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        const QByteArray dir = m_tmp.path().toUtf8();
        // The script appends "$*" to systemctl.log, one line per call. "--user show-environment"
        // succeeds only while the "running" file exists. "--user enable --now ..." prints an
        // Access denied message to stderr and exits 1 while "failenable" exists. Any other call,
        // such as daemon-reload, exits 0.
        script.write("#!/bin/sh\necho \"$*\" >> '" + dir + "/systemctl.log'\n"
                     "case \"$*\" in\n"
                     "'--user show-environment') test -e '" + dir + "/running' ;;\n"
                     "'--user enable --now '*) ! test -e '" + dir + "/failenable' || "
                     "{ echo 'Failed to enable unit: Access denied' >&2; exit 1; } ;;\n"
                     "esac\n");
        script.close();
        // Without the owner execute bit, the script could not be run through PATH.
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // The old PATH stays after bin, so tools such as systemd-analyze are still found;
        // ScheduleRefusals narrows PATH to bin alone to hide them.
        qputenv("PATH", m_tmp.filePath("bin").toUtf8() + ":" + qgetenv("PATH"));
    }
    void init()
    {
        // The tests compare whole lists (for example exactly one beep), so anything left over from
        // an earlier case would break them.
        m_io.m_beeps.clear();
        m_io.m_calls.clear();
        m_io.m_saveSuggestions.clear();
        m_io.m_boxes.clear();
        // Tests assert that the unit folder does not exist after a refusal, and a leftover timer
        // would trigger the "already exists" box.
        QDir(m_tmp.filePath("config")).removeRecursively();
        QFile::remove(m_tmp.filePath("systemctl.log"));
        SetFlag("running", false);
        SetFlag("failenable", false);
    }

    // "Full" at the start: the event kinds wait for "Auto (in tray)", the source and the
    // options are cleared and disabled, "Drive" is the destination.
    void StartsWithFullAndNoEvent()
    {
        // A freshly built dialog with no clicks shows the defaults.
        CCreateShortcutDlg dlg;
        QCOMPARE(dlg.windowTitle(), QString("Create shortcut"));
        QVERIFY(C<QRadioButton>(dlg, "startFull")->isChecked());
        QVERIFY(C<QRadioButton>(dlg, "eventNone")->isChecked());
        QVERIFY(C<QRadioButton>(dlg, "destDrive")->isChecked());
        // Under Full, all three event kinds are disabled, including the checked "No event".
        for (const char* psz : {"eventFolder", "eventFile", "eventNone"})
            QVERIFY(!C<QRadioButton>(dlg, psz)->isEnabled());
        for (const char* psz : {"recycle", "noCase", "wait"}) {
            QVERIFY(!C<QCheckBox>(dlg, psz)->isChecked());
            QVERIFY(!C<QCheckBox>(dlg, psz)->isEnabled());
        }
        QVERIFY(!C<QLineEdit>(dlg, "source")->isEnabled());
        // The drives field appears only for the file event.
        QVERIFY(C<QLineEdit>(dlg, "drives")->isHidden());
    }

    // Each kind from its defaults; a new start kind brings back "No event".
    void KindsSetTheirDefaults()
    {
        // It is shown so that the visibility checks and mouse clicks act on real on-screen
        // widgets.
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
        // Switching from the file event to the folder event clears the "*.tmp" typed before, hides
        // drives, and unchecks and disables noCase.
        QTest::mouseClick(C<QRadioButton>(dlg, "eventFolder"), Qt::LeftButton);
        QCOMPARE(C<QLabel>(dlg, "type")->text(), QString("File:"));
        QVERIFY(C<QLineEdit>(dlg, "source")->text().isEmpty());
        QVERIFY(!C<QLineEdit>(dlg, "drives")->isVisible());
        QVERIFY(!C<QCheckBox>(dlg, "noCase")->isChecked() && !C<QCheckBox>(dlg, "noCase")->isEnabled());
        QVERIFY(C<QPushButton>(dlg, "change")->isEnabled());
        // A new start kind resets the event to "No event" and disables the kinds again.
        QTest::mouseClick(C<QRadioButton>(dlg, "startShort"), Qt::LeftButton);
        QVERIFY(C<QRadioButton>(dlg, "eventNone")->isChecked());
        QVERIFY(!C<QRadioButton>(dlg, "eventFolder")->isEnabled());
    }

    // A failed check leaves its beep and focus, and the note names the field to correct
    // above the builder's failure.
    void InvalidInputFailsInTheNoteLine_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("drives");
        QTest::addColumn<QString>("cause"); // the whole cause, or its start
        QTest::addColumn<QString>("field");
        // The drive m_tmp/gone does not exist, so the drive check fails; only the start of the
        // cause is given because its example drive string differs per machine.
        QTest::newRow("missing drive") << "eventFile" << "*.tmp" << "gone"
                                       << "Cause: Unknown drive's letter.\nExplaining: Correct the drive's string e.g. "
                                       << "drives";
        // The folder event gets a list path in m_tmp that was never created; the drives column is
        // empty, so that field is left untouched.
        QTest::newRow("missing list file") << "eventFolder" << "gone.kvl" << QString()
                                           << "Cause: Can't open the source file.\nExplaining: Select the valid file."
                                           << "source";
    }
    void InvalidInputFailsInTheNoteLine()
    {
        QFETCH(QString, event);
        QFETCH(QString, source);
        QFETCH(QString, drives);
        QFETCH(QString, cause);
        QFETCH(QString, field);
        CCreateShortcutDlg dlg;
        dlg.show();
        // Activating the window lets the focus move made by the failed check show up in
        // QApplication::focusWidget.
        QApplication::setActiveWindow(&dlg);
        QTest::mouseClick(C<QRadioButton>(dlg, "startAuto"), Qt::LeftButton);
        QTest::mouseClick(C<QRadioButton>(dlg, event.toLatin1().constData()), Qt::LeftButton);
        // For the folder event the source becomes a path in m_tmp; for the file event the mask is
        // used as it is.
        C<QLineEdit>(dlg, "source")->setText(event == "eventFolder" ? m_tmp.filePath(source) : source);
        if (!drives.isEmpty())
            C<QLineEdit>(dlg, "drives")->setText(m_tmp.filePath(drives));
        QTest::mouseClick(C<QPushButton>(dlg, "create"), Qt::LeftButton);
        // The cause (its example of a drive string is this machine's) on top, the failure below.
        QVERIFY2(Note(dlg).startsWith(cause), qPrintable(Note(dlg)));
        // The drive row ends with the tail of its machine-specific example plus the failure line;
        // the list row's note equals its whole cause plus the failure line.
        QVERIFY2(Note(dlg).endsWith(", without spase.\nIncorrect arguments. Create failed.") ||
                     Note(dlg) == cause + "\nIncorrect arguments. Create failed.",
                 qPrintable(Note(dlg)));
        // One Create click is expected to give exactly two warning beeps and nothing else.
        QCOMPARE(m_io.m_beeps, (QList<CUserIO::Icon>{CUserIO::iconWarning, CUserIO::iconWarning}));
        QCOMPARE(QApplication::focusWidget(), C<QLineEdit>(dlg, field.toLatin1().constData()));
        // No desktop call is recorded, and the dialog stays open for correction.
        QVERIFY(m_io.m_calls.isEmpty());
        QVERIFY(dlg.isVisible());
    }

    // The clipboard holds the whole command, quoted for a shell.
    void ClipboardHoldsTheCommand()
    {
        CCreateShortcutDlg dlg;
        dlg.show();
        // Under the default Full start with no event, the command is the program path alone; each
        // recorded call is "clipboard:" followed by the text.
        QTest::mouseClick(C<QRadioButton>(dlg, "destClipboard"), Qt::LeftButton);
        QTest::mouseClick(C<QPushButton>(dlg, "create"), Qt::LeftButton);
        QCOMPARE(Note(dlg), QString("Command string copied to clipboard successfully ."));
        QCOMPARE(m_io.m_beeps, QList<CUserIO::Icon>{CUserIO::iconInformation});
        QCOMPARE(m_io.m_calls, QList<QByteArray>{"clipboard:" + QCoreApplication::applicationFilePath().toUtf8()});
        m_io.m_calls.clear();
        // Auto with "No event" adds " -wait", since that choice only waits.
        QTest::mouseClick(C<QRadioButton>(dlg, "startAuto"), Qt::LeftButton);
        QTest::mouseClick(C<QPushButton>(dlg, "create"), Qt::LeftButton);
        QCOMPARE(m_io.m_calls, QList<QByteArray>{"clipboard:" + QCoreApplication::applicationFilePath().toUtf8() + " -wait"});

        // A clipboard that does not take the text is reported.
        m_io.m_beeps.clear();
        // The next desktop call reports failure; the result is set back right after the click, so
        // later clicks succeed again.
        m_io.SetDesktopResult(false);
        QTest::mouseClick(C<QPushButton>(dlg, "create"), Qt::LeftButton);
        m_io.SetDesktopResult(true);
        QCOMPARE(Note(dlg), QString("Failed while copy the command string to clipboard."));
        QCOMPARE(m_io.m_beeps, QList<CUserIO::Icon>{CUserIO::iconWarning});
    }

    // A launcher under a name without extension gets ".desktop"; a cancelled Save says nothing.
    void DriveWritesALauncher()
    {
        CCreateShortcutDlg dlg;
        dlg.show();
        // No next file name is set, so the Save request is recorded but yields no name: the note
        // stays empty and there is no beep.
        QTest::mouseClick(C<QRadioButton>(dlg, "startShort"), Qt::LeftButton);
        QTest::mouseClick(C<QPushButton>(dlg, "create"), Qt::LeftButton);
        QVERIFY(Note(dlg).isEmpty());
        QVERIFY(m_io.m_beeps.isEmpty());
        // The description as the name, on the desktop or in the applications menu, where a
        // launcher is seen (not in the hidden data folder).
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        // The desktop folder is expected when it exists and is not the home folder; otherwise the
        // applications location is expected.
        const QString expected = QFileInfo(desktop).isDir() && QDir(desktop) != QDir::home()
                                     ? desktop
                                     : QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
        QCOMPARE(m_io.m_saveSuggestions, QStringList{expected + "/KV Event.desktop"});
        QVERIFY(QFileInfo(expected).isDir());
        QVERIFY(!m_io.m_saveSuggestions.first().startsWith(QString::fromStdString(GetDataFolder())));
        // The name has no extension, so the file is expected as "short files.desktop".
        m_io.SetNextFileName(m_tmp.filePath("short files"));
        QTest::mouseClick(C<QPushButton>(dlg, "create"), Qt::LeftButton);
        QCOMPARE(Note(dlg), QString("Shortcut is successfully created."));
        QCOMPARE(m_io.m_beeps, QList<CUserIO::Icon>{CUserIO::iconInformation});
        QFile f(m_tmp.filePath("short files.desktop"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        // Exec quotes the program path and each argument separately, here the single argument
        // "-short".
        QVERIFY2(text.contains("\nExec=\"" + QCoreApplication::applicationFilePath() + "\" \"-short\"\n"),
                 qPrintable(text));
        QVERIFY(text.contains("\nName=KV Event\n"));
        QVERIFY(text.contains("\nIcon=kelvane\n"));
        // A folder that cannot take the file.
        m_io.SetNextFileName(m_tmp.filePath("none/x.desktop"));
        QTest::mouseClick(C<QPushButton>(dlg, "create"), Qt::LeftButton);
        QCOMPARE(Note(dlg), QString("Fail while create shortcut."));
        QCOMPARE(m_io.m_beeps.last(), CUserIO::iconWarning);
    }

    // Each event kind's launcher has its own icon, shipped with the program.
    void LauncherIconsByEventKind_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("icon");
        QTest::newRow("folder") << "eventFolder" << "kelvane-event-folder";
        QTest::newRow("file") << "eventFile" << "kelvane-event-file";
        QTest::newRow("no event") << "eventNone" << "kelvane-event-wait";
    }
    void LauncherIconsByEventKind()
    {
        QFETCH(QString, event);
        QFETCH(QString, icon);
        const QString list = m_tmp.filePath("list.kvl");
        // An empty list file is enough for the folder event's source check; the temporary QFile
        // closes at the end of the statement.
        QFile(list).open(QIODevice::WriteOnly);
        CCreateShortcutDlg dlg;
        dlg.show();
        QTest::mouseClick(C<QRadioButton>(dlg, "startAuto"), Qt::LeftButton);
        QTest::mouseClick(C<QRadioButton>(dlg, event.toLatin1().constData()), Qt::LeftButton);
        C<QLineEdit>(dlg, "source")->setText(event == "eventFolder" ? list : "*.tmp");
        C<QLineEdit>(dlg, "drives")->setText("/");
        m_io.SetNextFileName(m_tmp.filePath("event.desktop"));
        QTest::mouseClick(C<QPushButton>(dlg, "create"), Qt::LeftButton);
        QCOMPARE(Note(dlg), QString("Shortcut is successfully created."));
        QFile f(m_tmp.filePath("event.desktop"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("\nIcon=" + icon.toUtf8() + "\n"));
        // mid(8) drops the first 8 characters and dashes become underscores, so
        // "kelvane-event-file" maps to ":/icons/event_file.svg".
        QVERIFY(QFile::exists(":/icons/" + icon.mid(8).replace('-', '_') + ".svg"));
    }

    // The Schedule group is for the Schedule destination; the calendar field for its choice.
    void ScheduleControlsFollowTheChoice()
    {
        CCreateShortcutDlg dlg;
        dlg.show();
        // The group stays disabled until the Schedule destination is chosen and is disabled again
        // when another destination is picked.
        QVERIFY(!C<QWidget>(dlg, "scheduleGroup")->isEnabled());
        QTest::mouseClick(C<QRadioButton>(dlg, "destSchedule"), Qt::LeftButton);
        QVERIFY(C<QWidget>(dlg, "scheduleGroup")->isEnabled());
        // This default description gives the unit name kelvane-kv-event used throughout the
        // schedule tests.
        QCOMPARE(C<QLineEdit>(dlg, "description")->text(), QString("KV Event"));
        QVERIFY(!C<QLineEdit>(dlg, "calendar")->isEnabled());
        // Only index 2 enables the calendar field.
        C<QComboBox>(dlg, "when")->setCurrentIndex(2);
        QVERIFY(C<QLineEdit>(dlg, "calendar")->isEnabled());
        QTest::mouseClick(C<QRadioButton>(dlg, "destClipboard"), Qt::LeftButton);
        QVERIFY(!C<QWidget>(dlg, "scheduleGroup")->isEnabled());
    }

    // Without a user systemd: both units are written, and the same schedule is offered as
    // a crontab line, which Yes copies.
    void ScheduleWithoutUserSystemdGivesCrontab()
    {
        CCreateShortcutDlg dlg;
        ChooseSchedule(dlg, 0);
        // From "Nightly ü 100%", the unit name keeps only the lowercased ASCII words joined by
        // dashes (kelvane-nightly-100). In the Description line, % is doubled to %%, because
        // systemd reads % as a specifier.
        C<QLineEdit>(dlg, "description")->setText(QString::fromUtf8("Nightly \xc3\xbc 100%"));
        m_io.SetNextAnswer(CUserIO::ansYes);
        QTest::mouseClick(C<QPushButton>(dlg, "create"), Qt::LeftButton);
        QCOMPARE(Note(dlg), "Schedule is successfully created: kelvane-nightly-100.timer in " + UnitFolder() + "/.");
        QCOMPARE(m_io.m_beeps, QList<CUserIO::Icon>{CUserIO::iconInformation});
        QFile service(UnitFolder() + "/kelvane-nightly-100.service");
        QVERIFY(service.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(service.readAll());
        // Each argument of the event is quoted separately in ExecStart, in the order -auto=file,
        // -drive=/, mask.
        QVERIFY2(text.contains("\nExecStart=\"" + QCoreApplication::applicationFilePath() +
                               "\" \"-auto=file\" \"-drive=/\" \"*.tmp\"\n"),
                 qPrintable(text));
        QVERIFY(text.contains("\nWorkingDirectory=" + QString::fromStdString(GetProgramFolder()) + "\n"));
        QVERIFY(text.contains(QString::fromUtf8("\nDescription=Kelvane: Nightly \xc3\xbc 100%%\n")));
        QFile timer(UnitFolder() + "/kelvane-nightly-100.timer");
        QVERIFY(timer.open(QIODevice::ReadOnly));
        QVERIFY(timer.readAll().contains("\nOnCalendar=daily\n"));
        // The "running" flag is absent, so show-environment fails and no reload or enable is
        // attempted.
        QCOMPARE(SystemctlCalls(), QString("--user show-environment\n"));
        // Index 0 (daily) corresponds to the cron fields "0 0 * * *"; the expected line comes from
        // the same builder with the same arguments.
        const QString line = QString::fromStdString(
            CrontabLine("0 0 * * *", QCoreApplication::applicationFilePath().toStdString(),
                        {"-auto=file", "-drive=/", "*.tmp"}));
        QCOMPARE(m_io.m_boxes.size(), 1);
        // The box shows the crontab line set apart by blank lines and offers Yes and No.
        QVERIFY2(m_io.m_boxes[0].text.contains("\n\n" + line + "\n\n"), qPrintable(m_io.m_boxes[0].text));
        QCOMPARE(m_io.m_boxes[0].buttons, CUserIO::btnYesNo);
        QCOMPARE(m_io.m_calls, QList<QByteArray>{"clipboard:" + line.toUtf8()});

        // A calendar expression cron cannot say: the note tells so, nothing is asked.
        m_io.m_boxes.clear();
        C<QComboBox>(dlg, "when")->setCurrentIndex(2);
        C<QLineEdit>(dlg, "calendar")->setText("*-*-* 03:00:30");
        C<QLineEdit>(dlg, "description")->setText("seconds");
        QTest::mouseClick(C<QPushButton>(dlg, "create"), Qt::LeftButton);
        QVERIFY2(Note(dlg).endsWith("\nNo user systemd runs here, and this calendar expression has no crontab form."),
                 qPrintable(Note(dlg)));
        QVERIFY(m_io.m_boxes.isEmpty());
        QVERIFY(QFile::exists(UnitFolder() + "/kelvane-seconds.timer"));
    }

    // With a user systemd: enabling is offered; No runs nothing more, Yes reloads and
    // enables the timer, and a failure shows systemctl's message.
    void ScheduleOffersToEnable_data()
    {
        QTest::addColumn<int>("nAnswer");
        QTest::addColumn<bool>("bFail");
        QTest::addColumn<QString>("calls");
        QTest::addColumn<QString>("note");
        // Every row starts with the show-environment check; the enabling rows add a reload and
        // then enable --now.
        const QString ask = "--user show-environment\n";
        const QString enable = "--user daemon-reload\n--user enable --now kelvane-kv-event.timer\n";
        QTest::newRow("no") << int(CUserIO::ansNo) << false << ask
                            << "Schedule is successfully created: kelvane-kv-event.timer in @/.";
        QTest::newRow("yes") << int(CUserIO::ansYes) << false << ask + enable
                             << "Schedule is successfully created and enabled: kelvane-kv-event.timer.";
        // With "failenable" set, the note carries the script's stderr after the unit name.
        QTest::newRow("failed") << int(CUserIO::ansYes) << true << ask + enable
                                << "Fail while enable kelvane-kv-event.timer: Failed to enable unit: Access denied";
    }
    void ScheduleOffersToEnable()
    {
        QFETCH(int, nAnswer);
        QFETCH(bool, bFail);
        QFETCH(QString, calls);
        QFETCH(QString, note);
        // With "running" present, show-environment succeeds, so the dialog offers to enable the
        // timer.
        SetFlag("running", true);
        SetFlag("failenable", bFail);
        CCreateShortcutDlg dlg;
        // Index 1 picks the second "when" choice.
        ChooseSchedule(dlg, 1);
        m_io.SetNextAnswer(nAnswer);
        QTest::mouseClick(C<QPushButton>(dlg, "create"), Qt::LeftButton);
        QCOMPARE(m_io.m_boxes.size(), 1);
        QCOMPARE(m_io.m_boxes[0].text,
                 QString("Enable kelvane-kv-event.timer now?\n(systemctl --user enable --now kelvane-kv-event.timer)"));
        QCOMPARE(m_io.m_boxes[0].icon, CUserIO::iconQuestion);
        QCOMPARE(SystemctlCalls(), calls);
        QCOMPARE(Note(dlg), note.replace("@", UnitFolder()));
        QCOMPARE(m_io.m_beeps.last(), bFail ? CUserIO::iconWarning : CUserIO::iconInformation);
        // Enabling uses systemctl only; nothing goes to the clipboard.
        QVERIFY(m_io.m_calls.isEmpty());

        // The unit check is skipped where the tool is missing, but only after all the checks above
        // have run.
        const QString analyze = QStandardPaths::findExecutable("systemd-analyze");
        if (analyze.isEmpty())
            QSKIP("systemd-analyze is not installed; the units were not verified");
        QProcess p;
        p.start(analyze, {"verify", UnitFolder() + "/kelvane-kv-event.service", UnitFolder() + "/kelvane-kv-event.timer"});
        // The wait is capped at 60000 ms; after that, a nonzero exit shows the tool's stderr as
        // the failure message.
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    }

    // A waiting event has nobody to start it when a timer starts it: refused, nothing written.
    void ScheduleRefusesWait()
    {
        CCreateShortcutDlg dlg;
        dlg.show();
        QTest::mouseClick(C<QRadioButton>(dlg, "startAuto"), Qt::LeftButton);
        QTest::mouseClick(C<QRadioButton>(dlg, "eventFile"), Qt::LeftButton);
        C<QLineEdit>(dlg, "source")->setText("*.tmp");
        C<QLineEdit>(dlg, "drives")->setText("/");
        QTest::mouseClick(C<QRadioButton>(dlg, "destSchedule"), Qt::LeftButton);
        // Wait starts checked for the file event, so the first Create is refused and focus goes to
        // the Wait box.
        QVERIFY(C<QCheckBox>(dlg, "wait")->isChecked());
        QTest::mouseClick(C<QPushButton>(dlg, "create"), Qt::LeftButton);
        QCOMPARE(Note(dlg), QString("Cause: A schedule starts the event when nobody may be there to start it.\n"
                                    "Explaining: Clear Wait."));
        QCOMPARE(m_io.m_beeps, QList<CUserIO::Icon>{CUserIO::iconWarning});
        QCOMPARE(dlg.focusWidget(), C<QCheckBox>(dlg, "wait"));
        QVERIFY(!QDir(UnitFolder()).exists());

        C<QCheckBox>(dlg, "wait")->setChecked(false);
        QTest::mouseClick(C<QPushButton>(dlg, "create"), Qt::LeftButton);
        // With Wait cleared, the same settings write the service.
        QVERIFY(QFile::exists(UnitFolder() + "/kelvane-kv-event.service"));

        // No event only waits, and its Wait cannot be cleared: an event must be chosen.
        QDir(UnitFolder()).removeRecursively();
        // "No event" cannot drop its Wait, so the refusal asks for an event instead and focuses
        // eventFolder.
        QTest::mouseClick(C<QRadioButton>(dlg, "eventNone"), Qt::LeftButton);
        QTest::mouseClick(C<QPushButton>(dlg, "create"), Qt::LeftButton);
        QCOMPARE(Note(dlg), QString("Cause: A schedule starts the event when nobody may be there to start it.\n"
                                    "Explaining: Choose Clean folders or Clean files."));
        QCOMPARE(dlg.focusWidget(), C<QRadioButton>(dlg, "eventFolder"));
        QVERIFY(!QDir(UnitFolder()).exists());
    }

    // Full and Short mode open a window, which a timer (mostly without a display) cannot:
    // refused like Wait, nothing written.
    void ScheduleRefusesAWindow_data()
    {
        QTest::addColumn<QString>("start");
        QTest::newRow("full") << "startFull";
        QTest::newRow("short") << "startShort";
    }
    void ScheduleRefusesAWindow()
    {
        QFETCH(QString, start);
        CCreateShortcutDlg dlg;
        dlg.show();
        // Both start kinds are refused before anything else: no unit folder, no systemctl call and
        // no box.
        QTest::mouseClick(C<QRadioButton>(dlg, start.toLatin1().constData()), Qt::LeftButton);
        QTest::mouseClick(C<QRadioButton>(dlg, "destSchedule"), Qt::LeftButton);
        QTest::mouseClick(C<QPushButton>(dlg, "create"), Qt::LeftButton);
        QCOMPARE(Note(dlg), QString("Cause: A schedule starts the program when nobody may be there to use its window, "
                                    "and without a display the window cannot open.\nExplaining: Choose Auto (in tray)."));
        QCOMPARE(m_io.m_beeps, QList<CUserIO::Icon>{CUserIO::iconWarning});
        QCOMPARE(dlg.focusWidget(), C<QRadioButton>(dlg, "startAuto"));
        QVERIFY(!QDir(UnitFolder()).exists());
        QVERIFY(SystemctlCalls().isEmpty());
        QVERIFY(m_io.m_boxes.isEmpty());
    }

    // A bad calendar expression or an existing unit that is kept: nothing is written.
    void ScheduleRefusals()
    {
        CCreateShortcutDlg dlg;
        ChooseSchedule(dlg, 2, "every tuesday");
        QTest::mouseClick(C<QPushButton>(dlg, "create"), Qt::LeftButton);
        // The cause is compared only where systemd-analyze exists; the beep, focus and untouched
        // folder are checked in either case.
        if (!QStandardPaths::findExecutable("systemd-analyze").isEmpty()) {
            // The cause is systemd's own refusal, word for word.
            QProcess analyze;
            // "--" stops the expression from being read as an option.
            analyze.start("systemd-analyze", {"calendar", "--", "every tuesday"});
            QVERIFY(analyze.waitForFinished());
            const QString refusal = QString::fromUtf8(analyze.readAllStandardError()).trimmed();
            QVERIFY(refusal.contains("'every tuesday'"));
            QCOMPARE(Note(dlg), "Cause: " + refusal +
                                    "\nExplaining: Correct the calendar expression, e.g. Mon..Fri 22:30.");
        }
        QCOMPARE(m_io.m_beeps, QList<CUserIO::Icon>{CUserIO::iconWarning});
        QCOMPARE(dlg.focusWidget(), C<QLineEdit>(dlg, "calendar"));
        QVERIFY(!QDir(UnitFolder()).exists());
        QVERIFY(SystemctlCalls().isEmpty());

        // Without systemd-analyze a typed expression cannot be checked; daily still works.
        const QByteArray path = qgetenv("PATH");
        // With PATH narrowed to bin, systemd-analyze cannot be found, while the systemctl script
        // still can.
        qputenv("PATH", m_tmp.filePath("bin").toUtf8());
        C<QLineEdit>(dlg, "calendar")->setText("Mon..Fri 22:30");
        QTest::mouseClick(C<QPushButton>(dlg, "create"), Qt::LeftButton);
        QCOMPARE(Note(dlg), QString("Cause: systemd-analyze is missing, so the calendar expression can't be checked.\n"
                                    "Explaining: Choose Daily or Weekly."));
        QVERIFY(!QDir(UnitFolder()).exists());
        // Daily needs no check by systemd-analyze, so the units are written.
        C<QComboBox>(dlg, "when")->setCurrentIndex(0);
        QTest::mouseClick(C<QPushButton>(dlg, "create"), Qt::LeftButton);
        // PATH is restored before the check, because a failing QVERIFY returns at once and would
        // otherwise leave PATH narrowed.
        qputenv("PATH", path);
        QVERIFY(QFile::exists(UnitFolder() + "/kelvane-kv-event.timer"));

        // The same name again: No keeps the units as they are.
        m_io.m_boxes.clear();
        // The same description yields the same unit name, so the replace question comes up, and No
        // is answered.
        C<QComboBox>(dlg, "when")->setCurrentIndex(1);
        m_io.SetNextAnswer(CUserIO::ansNo);
        QTest::mouseClick(C<QPushButton>(dlg, "create"), Qt::LeftButton);
        QCOMPARE(m_io.m_boxes.size(), 1);
        QCOMPARE(m_io.m_boxes[0].text, "kelvane-kv-event.timer already exists in " + UnitFolder() +
                                           "/.\nDo you want to replace it?");
        QFile timer(UnitFolder() + "/kelvane-kv-event.timer");
        QVERIFY(timer.open(QIODevice::ReadOnly));
        // The timer still says daily, so answering No kept the first units unchanged.
        QVERIFY(timer.readAll().contains("\nOnCalendar=daily\n"));
    }
};

// Creates the application and runs the slots: initTestCase once, then init before every test
// function and every data row.
QTEST_MAIN(CreateShortcutDlgTest)
#include "create_shortcut_dlg_test.moc"
