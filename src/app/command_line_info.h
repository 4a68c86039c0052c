#pragma once

#include "automation/start_mode.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The command line read into a start mode, the settings of unattended runs, the file
// name and the shell command. Switches begin with "-"; "/" begins a path.
class CKVCommandLineInfo
{
public:
    enum ShellCommand { FileNew, FileOpen };

    // The arguments after the program name, already split by the shell.
    void Parse(const std::vector<std::string>& args);
    void Parse(int argc, char** argv);
    // One argument; Parse calls it for each, then settles the shell command.
    void ParseParam(std::string_view arg);

    int32_t m_bNoMatchCase = 1;
    std::string m_strDrives; // folders separated by ":", as typed without outer blanks
    int32_t m_bUseRecycleBin = 1;
    int32_t m_bWait = 0;
    int32_t m_nMode = modeFull;
    int32_t m_bSawAutoFolder = 0;
    int32_t m_bSawAutoFile = 0;
    int32_t m_bSawAuto = 0;
    int32_t m_bSawShort = 0;
    std::string m_strFileName; // the first plain argument
    ShellCommand m_nShellCommand = FileNew;

    // The long options of the people who run events from timers.
    int32_t m_bSawUnknown = 0;   // a switch the program does not know: the line is refused
    bool m_bDryRun = false;      // --dry-run
    bool m_bReport = false;      // --report=FILE
    std::string m_strReport;     // its file, "-" for standard output
    bool m_bHistory = false;     // --history
    bool m_bRestore = false;     // --restore=ID
    std::string m_strRestoreId;
    std::vector<std::string> m_only; // --only=PATH, each
    bool m_bRepeated = false;    // --report, --restore or --history given twice
    bool m_bSawPlain = false;    // a plain argument, even one that -wait emptied

    // Why the long options cannot go together as given, "" when they can (the line is
    // refused with this text and nothing is done).
    std::string OptionConflict() const;
    // Whether the line asks for what only prints and ends, never a window nor the icon.
    bool PrintsOnly() const { return m_bDryRun || m_bReport || m_bHistory || m_bRestore; }

private:
    void ParseLongOption(std::string_view text);
    void ParseSwitch(std::string_view text);
    void CheckConflict();
};
