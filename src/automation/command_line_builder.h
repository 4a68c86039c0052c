#pragma once

#include "automation/start_mode.h"

#include <string>
#include <vector>

// What an unattended event is and how it runs: the record the event properties edit and
// the shortcut builder reads.
struct CEventSettings : CEventParams
{
    bool m_bWait = true; // the tray icon waits for "Start event"
};

// A check that failed: which field holds the fault and the cause text for the note line.
// The cause is the English source text (the windows translate it, context "CheckTexts");
// a "%1" in it stands for m_strArg.
struct CCheckFault
{
    enum Field { fieldNone, fieldSource, fieldDrives };
    Field m_nField = fieldNone;
    std::string m_strCause;
    std::string m_strArg;

    // The cause in English, its argument put in.
    std::string Text() const;
};

// A list file: a bare name (no "/") lies in the data folder and gets it in front; the
// file must open for reading.
bool CheckSourceFile(std::string& strSource, std::string& strCause);
bool CheckSourceMask(const std::string& strMask, std::string& strCause);
// The entries are cut of blanks and joined by ":" again; each must be an existing folder.
bool CheckDrives(std::string& strDrives, CCheckFault& fault);
// The field checks of the two kinds (their entries in the event kind table).
bool CheckFolderEventFields(CEventSettings& settings, CCheckFault& fault);
bool CheckFileEventFields(CEventSettings& settings, CCheckFault& fault);
// The checks of the settings' kind; the source is cut of blanks at both ends and
// completed, the drives normalised, and both emptied where the kind has none.
bool CheckEventSettings(CEventSettings& settings, CCheckFault& fault);

// The start kinds of the shortcut builder.
enum StartKind { startFull, startShort, startAuto };

// The arguments of the command line for the start kind (and, for startAuto, the checked
// event settings), in order; empty for startFull. False when a check failed.
bool BuildCommandLine(int nStartKind, CEventSettings& settings, std::vector<std::string>& args,
                      CCheckFault& fault);
// Launchers and units are UTF-8 text: an argument that is not (a list path or a drive
// whose bytes are no UTF-8) is refused with its field and cause, as the checks do.
bool CheckUtf8Arguments(const std::vector<std::string>& args, CCheckFault& fault);
// The arguments as the builder shows them: each after a blank, without quotes.
std::string JoinArguments(const std::vector<std::string>& args);
// The program and its arguments as one shell command that runs them unchanged.
std::string ShellCommand(const std::string& strProgram, const std::vector<std::string>& args);
// A crontab line: the five time fields, then the shell command with every '%' (cron's line
// break) escaped so that cron hands the shell the command unchanged. Empty when the
// program or an argument holds a control character, which would end the line or add one.
std::string CrontabLine(const std::string& strTimes, const std::string& strProgram,
                        const std::vector<std::string>& args);
