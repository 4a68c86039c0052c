/*
 * Tests the helpers that turn an event's settings into a command. BuildCommandLine yields the
 * program arguments or a CCheckFault naming the field and its cause, and ShellCommand quotes words
 * for a shell. CrontabLine writes a crontab line whose command is checked by passing it through a
 * cron-style % filter and /bin/sh into printf. CheckUtf8Arguments must refuse names that are not
 * UTF-8, and every entry of the event-kind table must have all its members and be found again by
 * each of its keys. Build cases run over a fresh temporary tree and a list placed briefly in the
 * data folder.
 */
#include "automation/command_line_builder.h"
#include "automation/event_kind.h"

#include "platform/program_folder.h"
#include "platform/volumes.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <cstdio>
#include <fstream>

namespace
{
// One build case: the start kind and settings given to BuildCommandLine, then either the joined
// arguments expected or, for a refused build, the start of the fault text and the field it names.
struct BuildCase
{
    const char* name;
    int nStartKind;
    int32_t nKind;
    const char* pszSource; // {T} stands for the temporary folder, {D} for the data folder
    const char* pszDrives;
    bool bRecycle, bNoCase, bWait;
    const char* pszLine; // the built arguments, or the cause of a refused build
    bool bValid;
    CCheckFault::Field nField = CCheckFault::fieldNone;
};

void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }

// Each loop searches again from the start until no placeholder is left, so every occurrence is
// replaced. {D} becomes GetDataFolder() with nothing added, just as the bare list's path is built
// below.
std::string Expand(std::string s, const std::string& strTemp)
{
    for (size_t n; (n = s.find("{T}")) != std::string::npos;)
        s.replace(n, 3, strTemp);
    for (size_t n; (n = s.find("{D}")) != std::string::npos;)
        s.replace(n, 3, GetDataFolder());
    return s;
}

class BuildCommandLineTest : public ::testing::TestWithParam<BuildCase>
{
};

const char* const g_pszBare = "kv-builder-test bare.kvl";

TEST_P(BuildCommandLineTest, BuildsTheArgumentsOrTheCause)
{
    const BuildCase& c = GetParam();
    // The tree holds a list whose name has a blank and a non-ASCII letter, plus two folders for
    // the drive cases, one of them with a blank in its name.
    CTempTree tree({{"my lists/\xc3\xbc list.kvl"}, {"d1/"}, {"d 2/"}});
    // A bare list name lies in the data folder.
    const std::string strBare = GetDataFolder() + g_pszBare;
    // The bare list exists only around the build and is removed before any check, so each case can
    // find it and none leaves it behind.
    std::ofstream(strBare) << "x";
    CEventSettings s;
    s.m_nMode = c.nKind;
    s.m_strSource = Expand(c.pszSource, tree.Root());
    s.m_strDrives = Expand(c.pszDrives, tree.Root());
    s.m_bUseRecycleBin = c.bRecycle;
    s.m_bNoMatchCase = c.bNoCase;
    s.m_bWait = c.bWait;
    std::vector<std::string> args;
    CCheckFault fault;
    const bool bValid = BuildCommandLine(c.nStartKind, s, args, fault);
    std::remove(strBare.c_str());
    EXPECT_EQ(bValid, c.bValid);
    EXPECT_EQ(fault.m_nField, c.nField);
    const std::string strExpected = Expand(c.pszLine, tree.Root());
    // Only the outcome that fits the case is compared. For a drive fault the table holds just the
    // fixed start of the text; the machine's existing drives and the closing phrase are appended
    // here, since they differ from host to host.
    if (c.bValid)
        EXPECT_EQ(JoinArguments(args), strExpected);
    else
        EXPECT_EQ(fault.Text(), strExpected + (c.nField == CCheckFault::fieldDrives
                                                       ? GetExistingDrives() + ", without spase."
                                                       : ""));
}

constexpr auto kFolder = modeAutoFolder;
constexpr auto kFile = modeAutoFile;
constexpr auto kNone = modeNoEvent;
constexpr auto fSrc = CCheckFault::fieldSource;
constexpr auto fDrv = CCheckFault::fieldDrives;
// Shared by the missing, relative and blank-inside drive cases, which are all refused with the
// same cause.
const char* const g_pszUnknown = "Cause: Unknown drive's letter.\nExplaining: Correct the drive's string e.g. ";

// Together the valid cases fix the argument order -auto, -rc=off, -case=on, -wait, -drive, source,
// each argument joined with a leading blank. A full start gives no arguments and a short start
// only -short; with no event only -wait is written and the source is ignored. -case=on appears
// only for file events, so FolderDefaults with match case writes none. Blanks around the source
// and around each drive are trimmed and those inside are kept: "  {T}/d1 : {T}/d 2  " becomes
// "-drive={T}/d1:{T}/d 2". A bare list name resolves into the data folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildCommandLineTest,
    ::testing::Values(
        BuildCase{"Full", startFull, kFolder, "{T}/my lists/\xc3\xbc list.kvl", "", true, true, true, "", true},
        BuildCase{"Short", startShort, kFile, "", "", true, true, true, " -short", true},
        BuildCase{"NoEvent", startAuto, kNone, "ignored", "/", true, true, true, " -wait", true},
        BuildCase{"FolderDefaults", startAuto, kFolder, "  {T}/my lists/\xc3\xbc list.kvl ", "/", true, false, true,
                  " -auto=folder -wait {T}/my lists/\xc3\xbc list.kvl", true},
        BuildCase{"FolderBareName", startAuto, kFolder, g_pszBare, "", true, true, true,
                  " -auto=folder -wait {D}kv-builder-test bare.kvl", true},
        BuildCase{"FolderNoRecycleNoWait", startAuto, kFolder, "{T}/my lists/\xc3\xbc list.kvl", "", false, false, false,
                  " -auto=folder -rc=off {T}/my lists/\xc3\xbc list.kvl", true},
        BuildCase{"FileDefaults", startAuto, kFile, "*.tmp", "{T}/d1", true, true, true,
                  " -auto=file -wait -drive={T}/d1 *.tmp", true},
        BuildCase{"FileBlanksAroundDrives", startAuto, kFile, " *.tmp ", "  {T}/d1 : {T}/d 2  ", true, true, true,
                  " -auto=file -wait -drive={T}/d1:{T}/d 2 *.tmp", true},
        BuildCase{"FileNoRecycleNoWaitNoCase", startAuto, kFile, "a?.log", "{T}/d1", false, true, false,
                  " -auto=file -rc=off -drive={T}/d1 a?.log", true},
        BuildCase{"FileMatchCase", startAuto, kFile, "*.tmp", "{T}/d1", true, false, false,
                  " -auto=file -case=on -drive={T}/d1 *.tmp", true},
        BuildCase{"FolderEmpty", startAuto, kFolder, "  ", "", true, true, true,
                  "Cause: Incorrect data for the event. Expected filename.\nExplaining: Correct the filename.", false, fSrc},
        BuildCase{"FolderMissing", startAuto, kFolder, "{T}/none.kvl", "", true, true, true,
                  "Cause: Can't open the source file.\nExplaining: Select the valid file.", false, fSrc},
        BuildCase{"FolderIsAFolder", startAuto, kFolder, "{T}/d1", "", true, true, true,
                  "Cause: Can't open the source file.\nExplaining: Select the valid file.", false, fSrc},
        BuildCase{"MaskEmpty", startAuto, kFile, "", "/", true, true, true,
                  "Cause: Incorrect data for the event. Expected mask of file.\nExplaining: Correct the filemask's string.",
                  false, fSrc},
        BuildCase{"DrivesEmpty", startAuto, kFile, "*.tmp", "   ", true, true, true,
                  "Cause: Incorrect drive(s).\nExplaining: Correct the drive's string e.g. ", false, fDrv},
        BuildCase{"DriveMissing", startAuto, kFile, "*.tmp", "{T}/d1:{T}/gone", true, true, true, g_pszUnknown, false, fDrv},
        BuildCase{"DriveRelative", startAuto, kFile, "*.tmp", "d1", true, true, true, g_pszUnknown, false, fDrv},
        BuildCase{"DriveBlankInside", startAuto, kFile, "*.tmp", "{T}/d 1", true, true, true, g_pszUnknown, false, fDrv}),
    [](const ::testing::TestParamInfo<BuildCase>& i) { return std::string(i.param.name); });

TEST(BuildCommandLine, MaskCauseIsTheMaskRulesOwn)
{
    CEventSettings s;
    s.m_nMode = modeAutoFile;
    s.m_strSource = "a/b.tmp";
    s.m_strDrives = "/";
    std::vector<std::string> args;
    CCheckFault fault;
    // A mask holding a path separator is refused on the source field. Only the presence of a cause
    // is checked, not its wording, and no arguments may be written.
    EXPECT_FALSE(BuildCommandLine(startAuto, s, args, fault));
    EXPECT_EQ(fault.m_nField, CCheckFault::fieldSource);
    EXPECT_FALSE(fault.m_strCause.empty());
    EXPECT_TRUE(args.empty());
}

struct ShellCase
{
    const char* pszArg;
    const char* pszQuoted;
};
void PrintTo(const ShellCase& c, std::ostream* os) { *os << '"' << c.pszArg << '"'; }

class ShellCommandTest : public ::testing::TestWithParam<ShellCase>
{
};

// A word is left bare only when a shell would pass it unchanged. Otherwise it is wrapped in single
// quotes, with an inner quote written as '\'' (close, escaped quote, reopen). An empty word
// becomes '' so that it still counts as a word.
TEST_P(ShellCommandTest, QuotesWhatAShellWouldChange)
{
    EXPECT_EQ(ShellCommand("/opt/kelvane", {GetParam().pszArg}), std::string("/opt/kelvane ") + GetParam().pszQuoted);
}

INSTANTIATE_TEST_SUITE_P(Words, ShellCommandTest,
                         ::testing::Values(ShellCase{"-auto=folder", "-auto=folder"},
                                           ShellCase{"-drive=/:/home", "-drive=/:/home"},
                                           ShellCase{"*.tmp", "'*.tmp'"}, ShellCase{"a b", "'a b'"},
                                           ShellCase{"it's", "'it'\\''s'"}, ShellCase{"$HOME", "'$HOME'"},
                                           ShellCase{"\xc3\xbc", "'\xc3\xbc'"}, ShellCase{"", "''"}));
} // namespace

namespace
{
// What cron hands to the shell: "\%" becomes "%", and an unescaped "%" ends the command
// (the rest is the command's input).
std::string CronCommand(const std::string& strCommand)
{
    std::string out;
    bool bEscaped = false;
    // Walks the command once. A backslash is copied and marks the next character, and a "%" right
    // after it overwrites that backslash. Traced, "a\%b" gives "a%b" and "100%" gives "100".
    for (const char c : strCommand) {
        if (bEscaped) {
            bEscaped = false;
            if (c == '%') {
                out.back() = c;
                continue;
            }
        } else if (c == '%') {
            break;
        }
        out += c;
        bEscaped = c == '\\';
    }
    return out;
}

class CrontabLineTest : public ::testing::TestWithParam<const char*>
{
};

// The line's command, as cron gives it to sh -c, runs the program with the words unchanged.
TEST_P(CrontabLineTest, ShellGetsTheSameWords)
{
    // The format "%s|\n" (a backslash and n, read by printf) itself holds a "%", so CrontabLine
    // must escape it for the line to survive cron. printf repeats the format for both remaining
    // words, giving "word|\n-auto=file|\n".
    const std::vector<std::string> args = {"%s|\\n", GetParam(), "-auto=file"};
    const std::string strLine = CrontabLine("30 22 * * 1-5", "/usr/bin/printf", args);
    // The schedule and one blank take exactly these 14 characters; the rest is the command.
    ASSERT_EQ(strLine.substr(0, 14), "30 22 * * 1-5 ");
    QProcess sh;
    // The command is filtered as cron would filter it before sh -c runs it, so both cron's % rule
    // and the shell's quoting are exercised.
    sh.start("/bin/sh", {"-c", QString::fromStdString(CronCommand(strLine.substr(14)))});
    ASSERT_TRUE(sh.waitForFinished(60000));
    EXPECT_EQ(sh.exitCode(), 0) << strLine;
    EXPECT_EQ(sh.readAllStandardOutput().toStdString(), std::string(GetParam()) + "|\n-auto=file|\n") << strLine;
}

// The words cover blanks, both kinds of quote, "%" alone, doubled and after a backslash, a
// trailing backslash, shell expansion, a glob, a non-ASCII word and an empty word.
INSTANTIATE_TEST_SUITE_P(Words, CrontabLineTest,
                         ::testing::Values("plain", "a b", "it's", "say \"hi\"", "100%", "%%x%", "back\\slash",
                                           "a\\%b\\", "$HOME `id`", "*.tmp", "\xc3\xbc" "ber", ""));

// A control character in the program or an argument would end the line early or add a
// line of its own to the crontab: no line is made, whatever checked the text before.
TEST(CrontabLine, RefusesControlCharacters)
{
    // Tab, escape and DEL are refused as well as line ends, whether in an argument or in the
    // program path. The empty string is the refusal, and the last check shows that a clean line is
    // never empty.
    for (const char* pszBad : {"a\nb", "a\rb", "a\tb", "\x1b[1m", "a\x7f"}) {
        EXPECT_EQ(CrontabLine("* * * * *", "/usr/bin/kelvane", {"-auto=folder", pszBad}), "") << pszBad;
        EXPECT_EQ(CrontabLine("* * * * *", std::string("/opt/") + pszBad, {"-auto=folder", "x.kvl"}), "") << pszBad;
    }
    EXPECT_NE(CrontabLine("* * * * *", "/usr/bin/kelvane", {"-auto=folder", "x.kvl"}), "");
}

// Launchers and units are UTF-8: a list path or a drive whose bytes are not is refused
// with its field and cause.
TEST(CommandLineBuilder, ArgumentsThatAreNotUtf8AreRefused)
{
    struct Case
    {
        std::vector<std::string> args;
        CCheckFault::Field field;
    };
    const Case cases[] = {
        {{"-auto=folder", "/srv/\xc3\xbc" "ber.kvl"}, CCheckFault::fieldNone},
        {{"-auto=folder", "/srv/\xff.kvl"}, CCheckFault::fieldSource},
        {{"-auto=file", "-drive=/:/mnt/\xfe", "*.tmp"}, CCheckFault::fieldDrives},
    };
    for (const Case& c : cases) {
        CCheckFault fault;
        // The result is true exactly when no field is faulted. The argument decides the field: a
        // list path faults the source and a -drive= value faults the drives, while valid non-ASCII
        // UTF-8 passes.
        EXPECT_EQ(CheckUtf8Arguments(c.args, fault), c.field == CCheckFault::fieldNone) << c.args.back();
        EXPECT_EQ(fault.m_nField, c.field);
        if (c.field != CCheckFault::fieldNone)
            EXPECT_EQ(fault.m_strCause, "Cause: The name is not UTF-8 text, which a launcher or a timer can't carry.\n"
                                        "Explaining: Give the file or folder a UTF-8 name, or choose another one.");
    }
}
} // namespace

// A kind added to the table with a member left out would compile (an aggregate fills the
// rest with nulls) and fail only when that member is called: every entry must be whole, each
// found again by its mode, switch word and history kind.
TEST(EventKindTable, EveryKindIsWholeAndFoundByEachOfItsNames)
{
    ASSERT_FALSE(EventKinds().empty());
    for (const CEventKind& kind : EventKinds()) {
        SCOPED_TRACE(kind.m_pszSwitch ? kind.m_pszSwitch : "(no switch)");
        ASSERT_TRUE(kind.m_pszSwitch && kind.m_pszHistoryKind && kind.m_pszName && kind.m_pszUsage);
        EXPECT_TRUE(kind.m_pfnCheck && kind.m_pfnCheckFields && kind.m_pfnSource && kind.m_pfnRun);
        // Each lookup must return this very entry, so no two kinds can share a mode, a switch word
        // or a history kind.
        EXPECT_EQ(FindEventKind(kind.m_nMode), &kind);
        EXPECT_EQ(FindEventKindBySwitch(kind.m_pszSwitch), &kind);
        EXPECT_EQ(FindEventKindByHistory(kind.m_pszHistoryKind), &kind);
    }
    EXPECT_EQ(FindEventKind(modeNoEvent), nullptr);
}
