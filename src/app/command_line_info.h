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

private:
    void ParseSwitch(std::string_view text);
    void CheckConflict();
};
