/*
 * Builds the texts of a systemd user service and timer, writes them into the user's unit folder
 * and enables them through systemctl; calendar expressions are checked with systemd-analyze, and
 * normalised ones can be turned into crontab fields for machines without a user service manager.
 * Every outside program runs through RunProgram with an argument list and no shell. Values pass
 * HasControl and escaping before they enter a unit line, and a text comes back empty when they
 * cannot; WriteTimerUnits writes nothing unless both texts are built. CheckCalendar's normalised
 * form is what CrontabTimes reads.
 */
#include "platform/user_timer.h"

#include "platform/program_folder.h"
#include "platform/safe_file.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

bool HasControl(const std::string& s)
{
    // Casting to unsigned char keeps bytes above 0x7f from reading as negative, so UTF-8 text
    // passes and only bytes below 0x20 or equal to 0x7f count.
    for (const unsigned char c : s)
        if (c < 0x20 || c == 0x7f)
            return true;
    return false;
}

namespace
{
// A value after "Key=": specifiers doubled; a closing backslash would join the next line,
// so a blank follows it (systemd cuts trailing blanks after joining). False for control
// characters.
bool UnitValue(const std::string& s, std::string& out)
{
    // Cleared first, so a refused value leaves out empty.
    out.clear();
    if (HasControl(s))
        return false;
    // Each '%' becomes '%%', so 'Run 100%' comes out as 'Run 100%%'.
    for (const char c : s)
        out += c == '%' ? std::string("%%") : std::string(1, c);
    if (!out.empty() && out.back() == '\\')
        out += ' ';
    return true;
}

// The result of one program run: m_bOk holds only for a normal exit with code 0, and m_strErr
// keeps standard error, trimmed.
struct CRun
{
    bool m_bOk = false;
    std::string m_strOut;
    std::string m_strErr;
};

// Runs a program with its arguments (never through a shell) to its end.
CRun RunProgram(const QString& program, const QStringList& args)
{
    CRun r;
    QProcess p;
    p.start(program, args);
    // waitForStarted uses Qt's default wait of 30 seconds; a program that cannot start gives m_bOk
    // false with its name and Qt's reason.
    if (!p.waitForStarted()) {
        r.m_strErr = (program + QStringLiteral(": ") + p.errorString()).toStdString();
        return r;
    }
    // A run longer than 120000 ms (two minutes) is killed and waited for, so it ends as a crash
    // exit and m_bOk comes out false.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
    }
    r.m_strOut = p.readAllStandardOutput().toStdString();
    r.m_strErr = QString::fromLocal8Bit(p.readAllStandardError()).trimmed().toStdString();
    r.m_bOk = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    // A failure that printed nothing still gets a message, built from the program and its
    // arguments joined by spaces.
    if (!r.m_bOk && r.m_strErr.empty())
        r.m_strErr = (program + QStringLiteral(" ") + args.join(u' ') + QStringLiteral(" failed.")).toStdString();
    return r;
}

std::vector<std::string> Split(const std::string& s, char cSep)
{
    // Every separator ends a part, so empty parts stay: 'a,,b' gives a, empty, b, and an empty
    // string gives one empty part.
    std::vector<std::string> parts;
    size_t nStart = 0;
    for (size_t n; (n = s.find(cSep, nStart)) != std::string::npos; nStart = n + 1)
        parts.push_back(s.substr(nStart, n - nStart));
    parts.push_back(s.substr(nStart));
    return parts;
}

// A number without its leading zeros; empty when it is none.
std::string Number(const std::string& s)
{
    // Only digits pass: '05' gives '5', '000' gives '0', and '' or '5x' gives empty, which
    // CronField then refuses.
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos)
        return {};
    const size_t n = s.find_first_not_of('0');
    return n == std::string::npos ? "0" : s.substr(n);
}

// A calendar field ("*", "05", "01,13", "02..04", "00/15") as a cron field with nMax as the
// end of a step's range; empty when cron has no such form.
std::string CronField(const std::string& s, int nMax)
{
    if (s == "*")
        return s;
    std::string field;
    for (const std::string& part : Split(s, ',')) {
        const size_t nStep = part.find('/');
        const std::string range = part.substr(0, nStep);
        const size_t nDots = range.find("..");
        // Each comma part becomes one cron item: '02..04' gives '2-4', '00/15' with nMax 59 gives
        // '0-59/15' because cron wants a range before a step, and '01,13' gives '1,13'.
        std::string cron = Number(range.substr(0, nDots));
        if (nDots != std::string::npos)
            cron += "-" + Number(range.substr(nDots + 2));
        else if (nStep != std::string::npos)
            cron += "-" + std::to_string(nMax);
        if (nStep != std::string::npos)
            cron += "/" + Number(part.substr(nStep + 1));
        if (cron.empty() || cron.front() == '-' || cron.back() == '-' || cron.back() == '/' ||
            cron.find("-/") != std::string::npos)
            return {};
        field += (field.empty() ? "" : ",") + cron;
    }
    return field;
}

// "Mon", "Mon..Fri", "Sat,Sun" as cron's day numbers (Monday 1 to Sunday 7).
std::string CronWeekdays(const std::string& s)
{
    static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    // 1 for Mon up to 7 for Sun, 0 for any other word; so 'Mon..Fri' becomes '1-5' and 'Sat,Sun'
    // becomes '6,7'.
    const auto day = [](const std::string& name) {
        for (int i = 0; i < 7; ++i)
            if (name == days[i])
                return i + 1;
        return 0;
    };
    std::string field;
    for (const std::string& part : Split(s, ',')) {
        const size_t nDots = part.find("..");
        const int nFirst = day(part.substr(0, nDots));
        const int nLast = nDots == std::string::npos ? nFirst : day(part.substr(nDots + 2));
        // An unknown name or a range running backwards, such as 'Fri..Mon', leaves no cron form.
        if (!nFirst || nLast < nFirst)
            return {};
        field += (field.empty() ? "" : ",") + std::to_string(nFirst);
        if (nLast != nFirst)
            field += "-" + std::to_string(nLast);
    }
    return field;
}
} // namespace

std::string MakeUnitName(const std::string& strDescription)
{
    // With ".service" this stays far below the 255 bytes of a unit or file name.
    constexpr size_t nMaxStem = 64;
    std::string stem;
    for (const unsigned char c : strDescription) {
        // The stem is cut at 64 bytes, whatever comes after.
        if (stem.size() == nMaxStem)
            break;
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')
            stem += char(c);
        else if (c >= 'A' && c <= 'Z')
            stem += char(c - 'A' + 'a');
        else if (!stem.empty() && stem.back() != '-')
            stem += '-';
    }
    // A trailing '-' from the last character or from the cut is dropped; a description with no
    // usable character gets the stem 'event' after the fixed prefix.
    while (!stem.empty() && stem.back() == '-')
        stem.pop_back();
    return "kelvane-" + (stem.empty() ? std::string("event") : stem);
}

namespace
{
// A word of ExecStart=; systemd expands variables in the arguments but not in the command.
std::string QuoteExecWord(const std::string& strWord, bool bArgument)
{
    // A refused word comes back empty, which a quoted word never is, as it always has its two
    // quotes.
    if (HasControl(strWord))
        return {};
    std::string quoted = "\"";
    for (const char c : strWord) {
        // As an argument, x$y%"z becomes "x$$y%%\"z"; as the command, the '$' stays single.
        if (c == '\\' || c == '"')
            quoted += '\\';
        else if (c == '%' || (c == '$' && bArgument))
            quoted += c;
        quoted += c;
    }
    return quoted + '"';
}
} // namespace

std::string QuoteUnitArgument(const std::string& strArg)
{
    return QuoteExecWord(strArg, true);
}

std::string ServiceUnitText(const CTimerFields& f)
{
    // systemd refuses a command name with quotes or backslashes; env takes it as an argument.
    const bool bEnv = f.m_strProgram.find_first_of("\"'\\") != std::string::npos;
    // With env the program becomes an argument, so its '$' is doubled too; a program with a
    // control character quotes to nothing here, and the HasControl check below refuses the whole
    // text.
    std::string exec = (bEnv ? "/usr/bin/env " : "") + QuoteExecWord(f.m_strProgram, bEnv);
    for (const std::string& a : f.m_args) {
        const std::string quoted = QuoteUnitArgument(a);
        // One argument with a control character refuses the whole unit rather than being dropped.
        if (quoted.empty())
            return {};
        exec += " " + quoted;
    }
    std::string description, folder;
    if (HasControl(f.m_strProgram) || !UnitValue("Kelvane: " + f.m_strDescription, description) ||
        !UnitValue(f.m_strWorkFolder, folder))
        return {};
    // Type=oneshot makes systemd wait for the command to exit before the start counts as done.
    std::string text = "[Unit]\nDescription=" + description + "\n\n[Service]\nType=oneshot\n";
    // WorkingDirectory= is written only for a non-empty folder.
    if (!folder.empty())
        text += "WorkingDirectory=" + folder + "\n";
    return text + "ExecStart=" + exec + "\n";
}

std::string TimerUnitText(const CTimerFields& f)
{
    std::string description, calendar;
    // The calendar is only escaped here, not checked; CheckCalendar is what checks it.
    if (!UnitValue("Kelvane: " + f.m_strDescription, description) || !UnitValue(f.m_strCalendar, calendar))
        return {};
    // Persistent: a run missed while the machine was off follows at the next start.
    return "[Unit]\nDescription=" + description + "\n\n[Timer]\nOnCalendar=" + calendar +
           "\nPersistent=true\n\n[Install]\nWantedBy=timers.target\n";
}

std::string GetUserUnitFolder()
{
    return ConfigHomeFolder() + "/systemd/user/";
}

bool UserUnitExists(const std::string& strFolder, const std::string& strName)
{
    // lstat, so a link at either name counts as taken even when it leads nowhere; strFolder must
    // end in '/', as GetUserUnitFolder's does.
    struct stat st;
    return ::lstat((strFolder + strName + ".service").c_str(), &st) == 0 ||
           ::lstat((strFolder + strName + ".timer").c_str(), &st) == 0;
}

bool WriteTimerUnits(const std::string& strFolder, const std::string& strName, const CTimerFields& fields,
                     int& nError)
{
    // Both texts are built before any file is touched, so an invalid field writes nothing and
    // gives EINVAL.
    const std::string service = ServiceUnitText(fields);
    const std::string timer = TimerUnitText(fields);
    if (service.empty() || timer.empty()) {
        nError = EINVAL;
        return false;
    }
    if (!QDir().mkpath(QFile::decodeName(QByteArray::fromStdString(strFolder)))) {
        // EACCES is reported when errno is 0, so a failure always carries an error number.
        nError = errno ? errno : EACCES;
        return false;
    }
    // The service first: a timer never stands without what it starts.
    return SaveFileWhole(strFolder + strName + ".service", service, false, nError) == saveDone &&
           SaveFileWhole(strFolder + strName + ".timer", timer, false, nError) == saveDone;
}

CalendarCheck CheckCalendar(const std::string& strExpression, std::string& strNormalized, std::string& strMessage)
{
    strNormalized.clear();
    strMessage.clear();
    // The two fixed choices are known without asking.
    if (strExpression == "daily" || strExpression == "weekly") {
        // Both forms are ones CrontabTimes reads: daily gives '0 0 * * *', weekly '0 0 * * 1'.
        strNormalized = strExpression == "daily" ? "*-*-* 00:00:00" : "Mon *-*-* 00:00:00";
        return calendarValid;
    }
    if (strExpression.empty() || HasControl(strExpression)) {
        strMessage = strExpression.empty() ? "The calendar expression is empty."
                                           : "The calendar expression holds a control character.";
        return calendarInvalid;
    }
    const QString analyze = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));
    // Without systemd-analyze only the two fixed words pass; the caller gets calendarNoChecker
    // with no message.
    if (analyze.isEmpty())
        return calendarNoChecker;
    // '--' ends the options, so an expression starting with '-' is still read as the expression.
    const CRun r = RunProgram(analyze, {QStringLiteral("calendar"), QStringLiteral("--"),
                                        QString::fromStdString(strExpression)});
    if (!r.m_bOk) {
        strMessage = r.m_strErr;
        return calendarInvalid;
    }
    const std::string strKey = "Normalized form: ";
    // The form is the rest of the line after the key; without a newline, find gives npos and
    // substr takes the rest of the output. Without the key the result is still valid, with an
    // empty form.
    const size_t nKey = r.m_strOut.find(strKey);
    if (nKey != std::string::npos) {
        const size_t nStart = nKey + strKey.size();
        strNormalized = r.m_strOut.substr(nStart, r.m_strOut.find('\n', nStart) - nStart);
    }
    return calendarValid;
}

std::string CrontabTimes(const std::string& strNormalized)
{
    // Example: 'Mon..Fri *-*-* 09:30:00' has three words, so weekdays become '1-5'; the date gives
    // day and month '*', the time hour '09' and minute '30', and the result is '30 9 * * 1-5'.
    std::vector<std::string> words = Split(strNormalized, ' ');
    std::string weekdays = "*";
    // A time zone with no weekday makes three words too; its first word then reads as an unknown
    // day and fails.
    if (words.size() == 3) {
        weekdays = CronWeekdays(words[0]);
        words.erase(words.begin());
    }
    // A third word here is a time zone, which cron does not know.
    if (words.size() != 2 || weekdays.empty())
        return {};
    const std::vector<std::string> date = Split(words[0], '-');
    const std::vector<std::string> time = Split(words[1], ':');
    // The year must be '*' and the seconds exactly '00', as cron has neither field.
    if (date.size() != 3 || date[0] != "*" || time.size() != 3 || time[2] != "00")
        return {};
    // cron runs when either the weekday or the day matches; systemd wants both.
    if (weekdays != "*" && date[2] != "*")
        return {};
    // Minute, hour, day, month in crontab order, each with its top value for a step's range.
    const std::string fields[] = {CronField(time[1], 59), CronField(time[0], 23), CronField(date[2], 31),
                                  CronField(date[1], 12)};
    std::string times;
    for (const std::string& f : fields) {
        if (f.empty())
            return {};
        times += f + " ";
    }
    return times + weekdays;
}

bool IsUserManagerRunning()
{
    // Any failure, systemctl not starting included, counts as not running.
    return RunProgram(QStringLiteral("systemctl"), {QStringLiteral("--user"), QStringLiteral("show-environment")})
        .m_bOk;
}

bool EnableUserTimer(const std::string& strName, std::string& strMessage)
{
    // daemon-reload first so the manager reads the new unit files; enable --now, which also starts
    // the timer, runs only if that worked, and strMessage holds the standard error of the last
    // command run.
    CRun r = RunProgram(QStringLiteral("systemctl"), {QStringLiteral("--user"), QStringLiteral("daemon-reload")});
    if (r.m_bOk)
        r = RunProgram(QStringLiteral("systemctl"), {QStringLiteral("--user"), QStringLiteral("enable"),
                                                     QStringLiteral("--now"),
                                                     QString::fromStdString(strName + ".timer")});
    strMessage = r.m_strErr;
    return r.m_bOk;
}
