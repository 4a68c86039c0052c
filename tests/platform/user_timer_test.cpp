/*
 * Checks the helpers that turn a user's schedule into a systemd user service and timer pair: unit
 * names built from a description, argument quoting, the text of both units, writing them into a
 * unit folder, finding that folder, checking calendar expressions, turning normalized calendars
 * into crontab times and asking for a user manager. Each parameterized suite feeds a table of rows
 * through one helper. WriteTimerUnitsTest links the test program under awkward folder names,
 * writes real unit files and, when systemd-analyze is on the PATH, has it verify them. Tests that
 * must not reach systemd point PATH at a folder that does not exist through CScopedEnv.
 */
#include "platform/user_timer.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

namespace
{
// Returns the whole file as bytes with no newline translation; a file that cannot be opened gives
// an empty string, so a missing unit fails the comparison instead of throwing.
std::string ReadFile(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One row: a short name for gtest's output, the description given to MakeUnitName and the unit
// name expected back.
struct UnitNameCase
{
    const char* name;
    std::string strDescription;
    std::string strUnit;
};

// Lets gtest print a row by its short name instead of dumping the bytes of the struct.
void PrintTo(const UnitNameCase& c, std::ostream* os) { *os << c.name; }

class MakeUnitNameTest : public ::testing::TestWithParam<UnitNameCase>
{
};

TEST_P(MakeUnitNameTest, IsSafeForSystemdAndFileSystems)
{
    const std::string strName = MakeUnitName(GetParam().strDescription);
    EXPECT_EQ(strName, GetParam().strUnit);
    // Besides the exact value, every result must keep the fixed prefix followed only by lowercase
    // letters, digits, underscores and hyphens, with no hyphen right after the prefix.
    EXPECT_TRUE(std::regex_match(strName, std::regex("kelvane-[a-z0-9_][a-z0-9_-]*")));
    // The name plus the longer suffix, .service, must fit the 255-byte file-name limit; the
    // VeryLong row shows the cap, where 300 'A's come back as the prefix and 64 lowercase 'a's.
    EXPECT_LE(strName.size() + std::string(".service").size(), 255u);
}

// Rows show the rules: letters are lowercased, runs of other characters become one hyphen with
// none left at either end, '_' and '-' are kept, non-ASCII bytes leave nothing behind, and an
// empty result falls back to "event". The part after the prefix is at most 64 characters: 63 'b's,
// a blank and 'c' would make 65, so the cut falls at the hyphen and leaves the 63 'b's.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, MakeUnitNameTest,
    ::testing::Values(UnitNameCase{"Plain", "KV Event", "kelvane-kv-event"},
                      UnitNameCase{"Kept", "nightly_clean-2", "kelvane-nightly_clean-2"},
                      UnitNameCase{"Empty", "", "kelvane-event"},
                      UnitNameCase{"Blanks", "   ", "kelvane-event"},
                      UnitNameCase{"QuotesAndPerCent", "\"Temp\" 100% 'files'", "kelvane-temp-100-files"},
                      UnitNameCase{"Backslash", "a\\b\\", "kelvane-a-b"},
                      UnitNameCase{"Slashes", "/home/me/*.tmp", "kelvane-home-me-tmp"},
                      UnitNameCase{"NonAscii", "\xc3\x9c" "ber gro\xc3\x9f", "kelvane-ber-gro"},
                      UnitNameCase{"OnlyNonAscii", "\xc3\xbc\xc3\xb6", "kelvane-event"},
                      UnitNameCase{"VeryLong", std::string(300, 'A'), "kelvane-" + std::string(64, 'a')},
                      UnitNameCase{"LongCutAtABreak", std::string(63, 'b') + " c", "kelvane-" + std::string(63, 'b')}),
    [](const ::testing::TestParamInfo<UnitNameCase>& i) { return std::string(i.param.name); });

// pszQuoted is the exact text expected back; an empty one means the argument is refused.
struct ArgCase
{
    const char* name;
    const char* pszArg;
    const char* pszQuoted;
};

void PrintTo(const ArgCase& c, std::ostream* os) { *os << c.name; }

class QuoteUnitArgumentTest : public ::testing::TestWithParam<ArgCase>
{
};

TEST_P(QuoteUnitArgumentTest, WritesWhatSystemdReadsBack)
{
    EXPECT_EQ(QuoteUnitArgument(GetParam().pszArg), GetParam().pszQuoted);
}

// Every argument comes back in double quotes, even a plain one. Inside, a double quote and a
// backslash get a backslash, while '%' and '$' are doubled, so systemd's specifier and variable
// expansion give back the original. Single quotes, semicolons and non-ASCII bytes pass as they
// are, and a line break or tab yields the empty string.
INSTANTIATE_TEST_SUITE_P(
    Words, QuoteUnitArgumentTest,
    ::testing::Values(ArgCase{"Plain", "-auto=folder", "\"-auto=folder\""}, ArgCase{"Blank", "a b", "\"a b\""},
                      ArgCase{"DoubleQuote", "say \"hi\"", "\"say \\\"hi\\\"\""},
                      ArgCase{"SingleQuote", "it's", "\"it's\""}, ArgCase{"PerCent", "100%n", "\"100%%n\""},
                      ArgCase{"Dollar", "$HOME ${X}", "\"$$HOME $${X}\""},
                      ArgCase{"Backslash", "a\\nb\\", "\"a\\\\nb\\\\\""}, ArgCase{"Semicolon", ";", "\";\""},
                      ArgCase{"NonAscii", "\xc3\xbc" "ber", "\"\xc3\xbc" "ber\""}, ArgCase{"Empty", "", "\"\""},
                      ArgCase{"LineBreak", "a\nb", ""}, ArgCase{"Tab", "a\tb", ""}),
    [](const ::testing::TestParamInfo<ArgCase>& i) { return std::string(i.param.name); });

TEST(ServiceUnitText, HoldsTheCommandAndItsFolder)
{
    CTimerFields f;
    // The blank in the program path is why the ExecStart line quotes it.
    f.m_strProgram = "/opt/my apps/kelvane";
    f.m_args = {"-auto=file", "-drive=/home", "*.tmp"};
    // WorkingDirectory is written unquoted, but its '%' is doubled, as the expected text shows.
    f.m_strWorkFolder = "/opt/my apps/100%/";
    // The trailing backslash is followed by a blank on the Description line of both units.
    f.m_strDescription = "Temp files\\";
    f.m_strCalendar = "Mon..Fri 22:30";
    // The service is oneshot, and its ExecStart joins the quoted program and each quoted argument
    // with single blanks; "*.tmp" is passed on literally.
    EXPECT_EQ(ServiceUnitText(f), "[Unit]\nDescription=Kelvane: Temp files\\ \n\n[Service]\nType=oneshot\n"
                                  "WorkingDirectory=/opt/my apps/100%%/\n"
                                  "ExecStart=\"/opt/my apps/kelvane\" \"-auto=file\" \"-drive=/home\" \"*.tmp\"\n");
    // The timer repeats the description, takes the calendar as given, sets Persistent=true and is
    // wanted by timers.target.
    EXPECT_EQ(TimerUnitText(f), "[Unit]\nDescription=Kelvane: Temp files\\ \n\n[Timer]\nOnCalendar=Mon..Fri 22:30\n"
                                "Persistent=true\n\n[Install]\nWantedBy=timers.target\n");
    // systemd refuses quotes and backslashes in a command's name, not in env's argument.
    f.m_strProgram = "/opt/it's/kelvane";
    // Only the start of the line is checked with find: a program path with a single quote is run
    // through /usr/bin/env, and its own quoting is kept.
    EXPECT_NE(ServiceUnitText(f).find("\nExecStart=/usr/bin/env \"/opt/it's/kelvane\" \"-auto=file\""),
              std::string::npos);
    // A line break would start a line of its own choosing.
    for (int i = 0; i < 4; ++i) {
        // Each pass copies f and appends a line break plus a section header to one field: the
        // program, the work folder, the description or the last argument. Any one of them makes
        // the whole service text empty.
        CTimerFields g = f;
        std::string* fields[] = {&g.m_strProgram, &g.m_strWorkFolder, &g.m_strDescription, &g.m_args[2]};
        *fields[i] += "\n[Service]";
        EXPECT_EQ(ServiceUnitText(g), "") << i;
    }
    // The calendar is checked the same way: a line break there empties the timer text.
    f.m_strCalendar = "daily\nOnBootSec=1";
    EXPECT_EQ(TimerUnitText(f), "");
}

struct UnitPathCase
{
    const char* name;
    const char* pszFolder; // the program's and the working folder, below a temporary folder
};

void PrintTo(const UnitPathCase& c, std::ostream* os) { *os << c.name; }

class WriteTimerUnitsTest : public ::testing::TestWithParam<UnitPathCase>
{
};

// The written pair as systemd's own checker reads it: the program must be found under its
// path (so its quoting reads back), with arguments of every kind.
TEST_P(WriteTimerUnitsTest, SystemdAcceptsThePair)
{
    // Everything lives in a fresh temporary folder. The row's folder name below it holds a
    // symbolic link to the test program, and units/ below it is the unit folder, so
    // systemd-analyze verify finds the program that ExecStart names.
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Paths pass through QFile::encodeName and decodeName, so folder names with non-ASCII bytes
    // reach the file system as the same bytes the unit text holds.
    const std::string strRoot = QFile::encodeName(tmp.path()).toStdString();
    const std::string strFolder = strRoot + "/" + GetParam().pszFolder;
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(QByteArray::fromStdString(strFolder))));
    CTimerFields f;
    f.m_strProgram = strFolder + "/kelvane";
    ASSERT_TRUE(QFile::link(KV_PROGRAM_FILE, QFile::decodeName(QByteArray::fromStdString(f.m_strProgram))));
    // The last argument carries every kind of character QuoteUnitArgument escapes, so the checker
    // also reads back escaped arguments.
    f.m_args = {"-auto=folder", "-rc=off", strFolder + "/a \"b\" 'c' 100% $d \\e \xc3\xbc.kvl"};
    f.m_strWorkFolder = strFolder + "/";
    f.m_strDescription = std::string("Clean ") + GetParam().pszFolder;
    f.m_strCalendar = "Mon..Fri 22:30";
    const std::string strUnits = strRoot + "/units/";
    const std::string strName = MakeUnitName(f.m_strDescription);
    // UserUnitExists must turn from false to true across the write, given the same folder and
    // name.
    EXPECT_FALSE(UserUnitExists(strUnits, strName));
    int nError = 0;
    // On failure, the error written to nError is printed with the assertion.
    ASSERT_TRUE(WriteTimerUnits(strUnits, strName, f, nError)) << nError;
    EXPECT_TRUE(UserUnitExists(strUnits, strName));
    // The files must hold exactly what ServiceUnitText and TimerUnitText build, so the text test
    // above covers what is written.
    EXPECT_EQ(ReadFile(strUnits + strName + ".service"), ServiceUnitText(f));
    EXPECT_EQ(ReadFile(strUnits + strName + ".timer"), TimerUnitText(f));

    // Without systemd-analyze the files are still checked, but the test ends as skipped.
    const QString analyze = QStandardPaths::findExecutable("systemd-analyze");
    if (analyze.isEmpty())
        GTEST_SKIP() << "systemd-analyze is not installed; the units were not verified";
    QProcess p;
    p.start(analyze, {"verify", QString::fromStdString(strUnits + strName + ".service"),
                      QString::fromStdString(strUnits + strName + ".timer")});
    // Waits up to 60 seconds for the checker to finish.
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString() << ServiceUnitText(f);
    // The message after << at the exit-code check is built only when that check fails, so on
    // success standard error is still unread here and must be empty.
    EXPECT_TRUE(p.readAllStandardError().isEmpty());
}

// The folder names put blanks, per cents with a specifier letter, a dollar sign, non-ASCII bytes,
// both kinds of quote and a backslash into the program path, the work folder and the description.
INSTANTIATE_TEST_SUITE_P(Paths, WriteTimerUnitsTest,
                         ::testing::Values(UnitPathCase{"Plain", "bin"}, UnitPathCase{"Blanks", "my apps"},
                                           UnitPathCase{"PerCent", "100% %n"}, UnitPathCase{"Dollar", "$HOME"},
                                           UnitPathCase{"NonAscii", "\xc3\xbc" "ber gro\xc3\x9f"},
                                           UnitPathCase{"Quotes", "say \"hi\" it's"},
                                           UnitPathCase{"Backslash", "back\\slash"}),
                         [](const ::testing::TestParamInfo<UnitPathCase>& i) { return std::string(i.param.name); });

// Writing the same name twice replaces the files: the second timer holds the new calendar. A unit
// folder whose path runs through an ordinary file cannot be made, so the write fails and leaves a
// nonzero nError.
TEST(WriteTimerUnits, ReplacesAndReportsAFolderItCannotMake)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    CTimerFields f;
    f.m_strProgram = "/bin/true";
    f.m_strCalendar = "daily";
    const std::string strUnits = QFile::encodeName(tmp.path()).toStdString() + "/";
    int nError = 0;
    ASSERT_TRUE(WriteTimerUnits(strUnits, "kelvane-x", f, nError));
    f.m_strCalendar = "weekly";
    ASSERT_TRUE(WriteTimerUnits(strUnits, "kelvane-x", f, nError));
    EXPECT_NE(ReadFile(strUnits + "kelvane-x.timer").find("\nOnCalendar=weekly\n"), std::string::npos);
    // An ordinary file here means "file/" below it can never become a folder.
    std::ofstream(strUnits + "file") << "x";
    EXPECT_FALSE(WriteTimerUnits(strUnits + "file/", "kelvane-x", f, nError));
    EXPECT_NE(nError, 0);
}

// An absolute XDG_CONFIG_HOME gives its value plus /systemd/user/; a relative one is ignored in
// favour of the home folder's .config. Both results end in a slash.
TEST(GetUserUnitFolder, FollowsXdgConfigHome)
{
    {
        CScopedEnv env("XDG_CONFIG_HOME", "/tmp/cfg");
        EXPECT_EQ(GetUserUnitFolder(), "/tmp/cfg/systemd/user/");
    }
    CScopedEnv env("XDG_CONFIG_HOME", "relative");
    EXPECT_EQ(GetUserUnitFolder(), QFile::encodeName(QDir::homePath()).toStdString() + "/.config/systemd/user/");
}

// Checked by systemd-analyze; without it only the two fixed choices are known.
TEST(CheckCalendar, ValidAndInvalidExpressions)
{
    std::string strNormalized, strMessage;
    EXPECT_EQ(CheckCalendar("weekly", strNormalized, strMessage), calendarValid);
    EXPECT_EQ(strNormalized, "Mon *-*-* 00:00:00");
    // An empty expression is refused with a fixed message, and one holding a line break is refused
    // too.
    EXPECT_EQ(CheckCalendar("", strNormalized, strMessage), calendarInvalid);
    EXPECT_EQ(strMessage, "The calendar expression is empty.");
    EXPECT_EQ(CheckCalendar("daily\nOnBootSec=1", strNormalized, strMessage), calendarInvalid);
    {
        // With PATH pointing at a folder that does not exist, the checker cannot run: "weekly" and
        // "daily" still normalize, but anything else gives calendarNoChecker rather than valid or
        // invalid.
        CScopedEnv path("PATH", "/nonexistent");
        EXPECT_EQ(CheckCalendar("daily", strNormalized, strMessage), calendarValid);
        EXPECT_EQ(strNormalized, "*-*-* 00:00:00");
        EXPECT_EQ(CheckCalendar("Mon..Fri 22:30", strNormalized, strMessage), calendarNoChecker);
    }
    if (QStandardPaths::findExecutable("systemd-analyze").isEmpty())
        GTEST_SKIP() << "systemd-analyze is not installed";
    // With the checker present, the normalized text is its full calendar form, and a refused
    // expression's message quotes it in single quotes.
    EXPECT_EQ(CheckCalendar("Mon..Fri 22:30", strNormalized, strMessage), calendarValid);
    EXPECT_EQ(strNormalized, "Mon..Fri *-*-* 22:30:00");
    EXPECT_EQ(CheckCalendar("-x", strNormalized, strMessage), calendarInvalid);
    EXPECT_NE(strMessage.find("'-x'"), std::string::npos) << strMessage;
    EXPECT_EQ(CheckCalendar("every tuesday", strNormalized, strMessage), calendarInvalid);
    EXPECT_NE(strMessage.find("'every tuesday'"), std::string::npos) << strMessage;
}

struct CronCase
{
    const char* name;
    const char* pszNormalized;
    const char* pszTimes; // empty: cron has no such form
};

void PrintTo(const CronCase& c, std::ostream* os) { *os << c.name; }

class CrontabTimesTest : public ::testing::TestWithParam<CronCase>
{
};

// CrontabTimes takes a normalized calendar, as CheckCalendar returns it, and gives the five
// crontab fields: minute, hour, day of month, month and weekday.
TEST_P(CrontabTimesTest, MatchesTheCalendar)
{
    EXPECT_EQ(CrontabTimes(GetParam().pszNormalized), GetParam().pszTimes);
}

// In these rows '..' ranges become '-', lists keep their commas, and "*:00/15" becomes the minute
// step "0-59/15". Weekdays count Mon as 1 through Sun as 7. Seconds other than zero, a year, '~'
// days counted from the month's end, a time zone, or a weekday together with a day of month all
// give the empty string.
INSTANTIATE_TEST_SUITE_P(
    Forms, CrontabTimesTest,
    ::testing::Values(CronCase{"Daily", "*-*-* 00:00:00", "0 0 * * *"},
                      CronCase{"Weekly", "Mon *-*-* 00:00:00", "0 0 * * 1"},
                      CronCase{"Monthly", "*-*-01 00:00:00", "0 0 1 * *"},
                      CronCase{"Hourly", "*-*-* *:00:00", "0 * * * *"},
                      CronCase{"Workdays", "Mon..Fri *-*-* 22:30:00", "30 22 * * 1-5"},
                      CronCase{"Weekend", "Sat,Sun *-*-* 10:05:00", "5 10 * * 6,7"},
                      CronCase{"Lists", "*-*-* 01,13:00:00", "0 1,13 * * *"},
                      CronCase{"Range", "Tue *-*-* 02..04:00:00", "0 2-4 * * 2"},
                      CronCase{"Step", "*-*-* *:00/15:00", "0-59/15 * * * *"},
                      CronCase{"MonthAndDay", "*-03-15 06:00:00", "0 6 15 3 *"},
                      CronCase{"Seconds", "Mon *-*-* 03:00:30", ""},
                      CronCase{"Year", "2027-01-01 00:00:00", ""},
                      CronCase{"LastDays", "*-*~03 00:00:00", ""},
                      CronCase{"TimeZone", "*-*-* 12:00:00 Europe/Berlin", ""},
                      CronCase{"WeekdayAndDay", "Mon *-*-01 00:00:00", ""}),
    [](const ::testing::TestParamInfo<CronCase>& i) { return std::string(i.param.name); });

// Whether a user systemd answers is the machine's; the question must come back either way.
TEST(IsUserManagerRunning, AnswersWithoutAManager)
{
    // With no systemctl on the PATH, the manager counts as not running, and enabling a timer fails
    // with a message that names systemctl.
    CScopedEnv path("PATH", "/nonexistent");
    EXPECT_FALSE(IsUserManagerRunning());
    std::string strMessage;
    EXPECT_FALSE(EnableUserTimer("kelvane-x", strMessage));
    EXPECT_NE(strMessage.find("systemctl"), std::string::npos) << strMessage;
}
} // namespace
