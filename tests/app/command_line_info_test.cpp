/*
 * Checks CKVCommandLineInfo::Parse in three steps: against a table of argument lines, comparing
 * every parsed field of each; then the argv overload with its seen-switch flags; then the long
 * options and the texts OptionConflict gives. Each case parses into a fresh object, so nothing
 * carries between cases, and every failure is tagged with the joined arguments. The table fixes
 * the order of verdicts. A clash of -auto and -short wins over an unknown switch, an unknown
 * switch wins over -wait, and -wait with no event gives the tray-only mode.
 */
#include "app/command_line_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// One expected parse. The defaults below are what a line without -rc, -case or -wait must leave;
// mode has no default, so every entry names its mode.
struct Case
{
    std::vector<std::string> args;
    int32_t mode;
    std::string fileName = {};
    std::string drives = {};
    int32_t useRecycleBin = 1;
    int32_t noMatchCase = 1;
    int32_t wait = 0;
};

// Brackets each argument so that empty and blank ones show in failure messages: {"", "x.kvl"}
// prints as "[] [x.kvl] ".
std::string Joined(const std::vector<std::string>& args)
{
    std::string s;
    for (const auto& a : args)
        s += "[" + a + "] ";
    return s;
}

// The table also pins down repeated switches. A second -drive replaces the first ({"-drive=/a",
// "-drive=/b"} gives "/b"), while -rc=off and -case=on stand once given, so -rc=off followed by
// -rc=on still gives 0. An empty -drive= is unknown, but a value of blanks only is accepted and
// trimmed to empty. A line refused as unknown or clashing still keeps the file name, drives and
// settings parsed around the offending switch.
const Case kCases[] = {
    // Plain arguments: the first is the file name; "/" begins a path, not a switch.
    {.args = {}, .mode = modeFull},
    {.args = {"list.kvl"}, .mode = modeFull, .fileName = "list.kvl"},
    {.args = {"a.kvl", "b.kvl"}, .mode = modeFull, .fileName = "a.kvl"},
    {.args = {"/home/u/list.kvl"}, .mode = modeFull, .fileName = "/home/u/list.kvl"},
    {.args = {"", "x.kvl"}, .mode = modeFull, .fileName = "x.kvl"},
    // Wait without an event: tray only, with the defaults whatever stands beside it.
    {.args = {"-wait"}, .mode = modeNoEvent, .wait = 1},
    {.args = {"-Wait"}, .mode = modeNoEvent, .wait = 1},
    {.args = {"-rc=off", "-case=on", "-wait"}, .mode = modeNoEvent, .wait = 1},
    {.args = {"-wait", "-rc=off", "-case=on"}, .mode = modeNoEvent, .wait = 1},
    {.args = {"-wait", "x.kvl", "-drive=/tmp"}, .mode = modeNoEvent, .wait = 1},
    {.args = {"-wait", "-short"}, .mode = modeShort, .wait = 1},
    {.args = {"-short", "-wait"}, .mode = modeShort, .wait = 1},
    // Switches that cannot go together.
    {.args = {"-short", "-auto=folder", "x.kvl"}, .mode = modeWrongSet, .fileName = "x.kvl"},
    {.args = {"-auto=folder", "-short"}, .mode = modeWrongSet},
    {.args = {"-auto=folder", "-auto=file"}, .mode = modeWrongSet},
    {.args = {"-auto=folder", "-short", "-auto=file"}, .mode = modeWrongSet},
    {.args = {"-auto=folder", "-auto=file", "-xyz"}, .mode = modeWrongSet},
    {.args = {"-auto=file", "-auto=folder", "-short"}, .mode = modeWrongSet},
    // Unknown switches of any length, in both forms, refuse the line whatever follows them
    // (a longer one was once ignored, and an event then deleted as if it were not there).
    {.args = {"-xyz"}, .mode = modeUnknownParam},
    {.args = {"-short", "-xyz"}, .mode = modeUnknownParam},
    {.args = {"-xyz", "-short"}, .mode = modeUnknownParam},
    {.args = {"-abcdefg"}, .mode = modeUnknownParam},
    {.args = {"-short", "-abcdefg"}, .mode = modeUnknownParam},
    {.args = {"--dryrun", "-auto=file", "-drive=/d", "*.tmp"},
     .mode = modeUnknownParam,
     .fileName = "*.tmp",
     .drives = "/d"},
    {.args = {"-auto=file", "-rc=off", "-drive=/d", "-dry-run", "*.tmp"},
     .mode = modeUnknownParam,
     .fileName = "*.tmp",
     .drives = "/d",
     .useRecycleBin = 0},
    {.args = {"-auto=file", "-drive=/d", "--dry-runs", "*.tmp"},
     .mode = modeUnknownParam,
     .fileName = "*.tmp",
     .drives = "/d"},
    {.args = {"-xyz", "-wait"}, .mode = modeUnknownParam, .wait = 1},
    {.args = {"-auto=folder", "-auto=file", "--nonsense"}, .mode = modeWrongSet},
    {.args = {"-drive="}, .mode = modeUnknownParam},
    {.args = {"-"}, .mode = modeUnknownParam},
    {.args = {"--wait"}, .mode = modeUnknownParam},
    {.args = {"-\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"}, .mode = modeUnknownParam}, // 4 characters
    // Keywords ignore case; the drive string keeps its letters, cut of outer blanks.
    {.args = {"-AuTo=FoLdEr", "list.kvl"}, .mode = modeAutoFolder, .fileName = "list.kvl"},
    {.args = {"-auto=file", "-drive=/mnt/Data:/home", "*.tmp"},
     .mode = modeAutoFile,
     .fileName = "*.tmp",
     .drives = "/mnt/Data:/home"},
    {.args = {"-AUTO=FILE", "-DRIVE=  /Media/X\t ", "*.TMP"},
     .mode = modeAutoFile,
     .fileName = "*.TMP",
     .drives = "/Media/X"},
    {.args = {"-auto=file", "-drive=   ", "*.tmp"}, .mode = modeAutoFile, .fileName = "*.tmp"},
    {.args = {"-auto=file", "*.tmp"}, .mode = modeAutoFile, .fileName = "*.tmp"},
    {.args = {"-drive=/a", "-drive=/b"}, .mode = modeFull, .drives = "/b"},
    // The three settings of unattended runs.
    {.args = {"-rc=off", "-rc=on", "-auto=folder", "x.kvl"},
     .mode = modeAutoFolder,
     .fileName = "x.kvl",
     .useRecycleBin = 0},
    {.args = {"-case=on", "-auto=file", "-drive=/", "a*.log"},
     .mode = modeAutoFile,
     .fileName = "a*.log",
     .drives = "/",
     .noMatchCase = 0},
    {.args = {"-case=on", "-case=off"}, .mode = modeFull, .noMatchCase = 0},
    {.args = {"-auto=folder", "-wait", "-rc=off", "x.kvl"},
     .mode = modeAutoFolder,
     .fileName = "x.kvl",
     .useRecycleBin = 0,
     .wait = 1},
    {.args = {"-short", "-rc=off"}, .mode = modeShort, .useRecycleBin = 0},
};
} // namespace

TEST(CommandLineInfo, SwitchTable)
{
    for (const auto& c : kCases) {
        CKVCommandLineInfo info;
        info.Parse(c.args);
        const std::string what = Joined(c.args);
        EXPECT_EQ(info.m_nMode, c.mode) << what;
        EXPECT_EQ(info.m_strFileName, c.fileName) << what;
        EXPECT_EQ(info.m_strDrives, c.drives) << what;
        EXPECT_EQ(info.m_bUseRecycleBin, c.useRecycleBin) << what;
        EXPECT_EQ(info.m_bNoMatchCase, c.noMatchCase) << what;
        EXPECT_EQ(info.m_bWait, c.wait) << what;
        // The shell command depends on the file name alone, whatever the mode. It is FileOpen
        // whenever a name was parsed, even on a refused line, and FileNew otherwise.
        EXPECT_EQ(info.m_nShellCommand,
                  c.fileName.empty() ? CKVCommandLineInfo::FileNew : CKVCommandLineInfo::FileOpen)
            << what;
    }
}

TEST(CommandLineInfo, SawFlagsAndArgv)
{
    char prog[] = "kelvane", a1[] = "-auto=file", a2[] = "-short", a3[] = "m*.x";
    char* argv[] = {prog, a1, a2, a3};
    CKVCommandLineInfo info;
    // argc counts the program name; the expected file name "m*.x" shows that argv[0] is not taken
    // as an argument.
    info.Parse(4, argv);
    EXPECT_EQ(info.m_nMode, modeWrongSet);
    // The seen flags record which switches were met even though the line as a whole is a clash;
    // -auto=folder, never given, stays 0.
    EXPECT_EQ(info.m_bSawAuto, 1);
    EXPECT_EQ(info.m_bSawAutoFile, 1);
    EXPECT_EQ(info.m_bSawAutoFolder, 0);
    EXPECT_EQ(info.m_bSawShort, 1);
    EXPECT_EQ(info.m_strFileName, "m*.x");
    EXPECT_EQ(info.m_nShellCommand, CKVCommandLineInfo::FileOpen);
}

// The long options: what they set, and the table of lines they refuse with a clear text.
TEST(CommandLineInfo, LongOptions)
{
    CKVCommandLineInfo info;
    // A dry run with a report to "-" sits beside the auto-file mode without changing it, and the
    // two options do not clash with each other.
    info.Parse({"-auto=file", "-drive=/d", "--dry-run", "--report=-", "*.tmp"});
    EXPECT_EQ(info.m_nMode, modeAutoFile);
    EXPECT_TRUE(info.m_bDryRun);
    EXPECT_TRUE(info.m_bReport);
    EXPECT_EQ(info.m_strReport, "-");
    EXPECT_EQ(info.OptionConflict(), "");
    EXPECT_TRUE(info.PrintsOnly());

    CKVCommandLineInfo restore;
    restore.Parse({"--restore=20260101-000000-abcd", "--only=/a b", "--only=/c"});
    // Restore leaves the mode at modeFull. The ID is kept as given, and each --only adds one entry
    // in order, with blanks inside it kept.
    EXPECT_EQ(restore.m_nMode, modeFull);
    EXPECT_EQ(restore.m_strRestoreId, "20260101-000000-abcd");
    EXPECT_EQ(restore.m_only, (std::vector<std::string>{"/a b", "/c"}));
    EXPECT_EQ(restore.OptionConflict(), "");

    struct Refused
    {
        std::vector<std::string> args;
        const char* pszStart; // the refusal's text begins so
    };
    // Where a line breaks several rules, the expected text shows which rule is reported. Two
    // --restore options give the once-only text, not the restore-takes-only one, and --only beside
    // an event still names its need of --restore.
    const Refused kRefused[] = {
        {{"--restore=x", "-auto=file", "-drive=/d", "*.tmp"}, "--restore=ID takes only"},
        {{"--restore=x", "-auto=folder", "l.kvl"}, "--restore=ID takes only"},
        {{"--restore=x", "--dry-run"}, "--restore=ID takes only"},
        {{"--restore=x", "--report=-"}, "--restore=ID takes only"},
        {{"--restore=x", "l.kvl"}, "--restore=ID takes only"},
        {{"--restore=x", "--history"}, "--restore and --history"},
        {{"--restore=x", "--restore=y"}, "--report, --history and --restore may each"},
        {{"--report=a", "--report=b", "-auto=folder", "l.kvl"}, "--report, --history and --restore may each"},
        {{"--only=/a"}, "--only needs --restore"},
        {{"--only=/a", "-auto=file", "-drive=/d", "*.tmp"}, "--only needs --restore"},
        {{"--history", "-auto=file", "-drive=/d", "*.tmp"}, "--history takes only"},
        {{"--history", "--dry-run"}, "--history takes only"},
        {{"--history", "-wait"}, "--history takes only"},
        {{"--dry-run"}, "--dry-run and --report need"},
        {{"--report=-"}, "--dry-run and --report need"},
        {{"--dry-run", "-short"}, "--dry-run and --report need"},
        {{"--dry-run", "-auto=folder", "-wait", "l.kvl"}, "--dry-run and --report cannot go with -wait"},
    };
    for (const Refused& r : kRefused) {
        CKVCommandLineInfo c;
        c.Parse(r.args);
        // These options parse as known ones. The refusal comes from OptionConflict alone, so the
        // mode must not fall to modeUnknownParam.
        EXPECT_NE(c.m_nMode, modeUnknownParam) << Joined(r.args);
        // rfind with position 0 matches only at the start, so this is a prefix test and the rest
        // of the text may say anything.
        EXPECT_EQ(c.OptionConflict().rfind(r.pszStart, 0), 0u) << Joined(r.args) << ": " << c.OptionConflict();
    }
    // Options with nothing after "=" are not known ones.
    for (const char* pszArg : {"--report=", "--restore=", "--only=", "--history=x", "--dry-run=1", "--Dry-Run"}) {
        CKVCommandLineInfo c;
        // The valid -auto=folder line around the option leaves that option as the only thing that
        // could make the line unknown. Short switches ignore case, but a long option is unknown if
        // its case changes, if nothing follows its "=", or if a flag option is given a value.
        c.Parse({"-auto=folder", pszArg, "l.kvl"});
        EXPECT_EQ(c.m_nMode, modeUnknownParam) << pszArg;
    }
}
