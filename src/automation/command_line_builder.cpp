/*
 * Checks and normalises the settings of an unattended event, then turns them into command-line
 * arguments, a shell command or a crontab line. CheckEventSettings trims the source, clears the
 * fault and hands the settings to the field check that FindEventKind's table gives for the mode;
 * the field checks record the failing field and an untranslated cause in CCheckFault.
 * BuildCommandLine runs those checks before it writes any startAuto arguments. CheckUtf8Arguments,
 * ShellCommand and CrontabLine then work on that argument vector.
 */
#include "automation/command_line_builder.h"

#include "automation/event_kind.h"
#include "platform/program_folder.h"
#include "platform/regular_file.h"
#include "platform/user_timer.h"
#include "platform/volumes.h"
#include "search/mask_rules.h"

#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cctype>

// On success strSource holds the completed path the caller keeps: a bare "names" becomes
// GetDataFolder() + "names".
bool CheckSourceFile(std::string& strSource, std::string& strCause)
{
    if (strSource.empty()) {
        // The windows show the causes in the user's language (context "CheckTexts").
        strCause = QT_TRANSLATE_NOOP("CheckTexts",
                                     "Cause: Incorrect data for the event. Expected filename.\nExplaining: Correct the filename.");
        return false;
    }
    if (strSource.find('/') == std::string::npos)
        strSource = GetDataFolder() + strSource;
    // Opened as the event will open it: a FIFO or a device would hang or never read as a list.
    if (!CanOpenRegularFile(strSource)) {
        strCause = QT_TRANSLATE_NOOP("CheckTexts", "Cause: Can't open the source file.\nExplaining: Select the valid file.");
        return false;
    }
    return true;
}

bool CheckSourceMask(const std::string& strMask, std::string& strCause)
{
    if (strMask.empty()) {
        strCause = QT_TRANSLATE_NOOP("CheckTexts", "Cause: Incorrect data for the event. Expected mask of file.\n"
                                                   "Explaining: Correct the filemask's string.");
        return false;
    }
    // ValidateMask writes its own cause when it refuses the mask.
    return ValidateMask(strMask, strCause);
}

bool CheckDrives(std::string& strDrives, CCheckFault& fault)
{
    // A blank-only string becomes empty and so gets the "Incorrect drive(s)" cause below.
    if (TrimBlanks(strDrives).empty()) {
        strDrives.clear();
    } else {
        const std::vector<std::string> entries = SplitDriveString(strDrives);
        strDrives.clear();
        // The entries are joined with ":" between them and none in front, e.g. "/mnt/a" and
        // "/media/b" give "/mnt/a:/media/b".
        for (size_t i = 0; i < entries.size(); ++i)
            strDrives += (i ? ":" : "") + entries[i];
    }
    if (strDrives.empty())
        fault.m_strCause = QT_TRANSLATE_NOOP("CheckTexts", "Cause: Incorrect drive(s).\nExplaining: Correct the drive's "
                                                           "string e.g. %1, without spase.");
    else if (!AreExistingDrives(strDrives))
        fault.m_strCause = QT_TRANSLATE_NOOP("CheckTexts", "Cause: Unknown drive's letter.\nExplaining: Correct the "
                                                           "drive's string e.g. %1, without spase.");
    else
        return true;
    // Both refusals name the drives field and pass the existing drives as the example that Text()
    // puts in for %1.
    fault.m_nField = CCheckFault::fieldDrives;
    fault.m_strArg = GetExistingDrives();
    return false;
}

std::string CCheckFault::Text() const
{
    std::string strText = m_strCause;
    // Only the first "%1" is replaced: with m_strArg "/mnt/a", "e.g. %1, without" becomes "e.g.
    // /mnt/a, without".
    if (const size_t n = strText.find("%1"); n != std::string::npos)
        strText.replace(n, 2, m_strArg);
    return strText;
}

bool CheckFolderEventFields(CEventSettings& s, CCheckFault& fault)
{
    // Folder events carry no drives; clearing them keeps drives left from a file event out of the
    // command line.
    s.m_strDrives.clear();
    if (!CheckSourceFile(s.m_strSource, fault.m_strCause))
        fault.m_nField = CCheckFault::fieldSource;
    return fault.m_nField == CCheckFault::fieldNone;
}

bool CheckFileEventFields(CEventSettings& s, CCheckFault& fault)
{
    // The drives are checked only after the mask passes, so the fault names one field; CheckDrives
    // sets m_nField itself.
    if (!CheckSourceMask(s.m_strSource, fault.m_strCause))
        fault.m_nField = CCheckFault::fieldSource;
    else
        CheckDrives(s.m_strDrives, fault);
    return fault.m_nField == CCheckFault::fieldNone;
}

bool CheckEventSettings(CEventSettings& s, CCheckFault& fault)
{
    s.m_strSource = TrimBlanks(s.m_strSource);
    // The fault is reset first because the field checks only write it on failure, and success is
    // read as fieldNone.
    fault = {};
    if (const CEventKind* pKind = FindEventKind(s.m_nMode))
        return pKind->m_pfnCheckFields(s, fault);
    // An unknown mode becomes "no event" with empty fields, which always passes.
    s.m_nMode = modeNoEvent;
    s.m_strSource.clear();
    s.m_strDrives.clear();
    return true;
}

bool BuildCommandLine(int nStartKind, CEventSettings& s, std::vector<std::string>& args, CCheckFault& fault)
{
    args.clear();
    fault = {};
    // Full and short starts take no event settings and skip every check.
    if (nStartKind == startFull)
        return true;
    if (nStartKind == startShort) {
        args = {"-short"};
        return true;
    }
    if (!CheckEventSettings(s, fault))
        return false;
    if (s.m_nMode == modeNoEvent) {
        args = {"-wait"};
        return true;
    }
    const bool bFolder = s.m_nMode == modeAutoFolder;
    // FindEventKind cannot return null here: CheckEventSettings has turned any unknown mode into
    // modeNoEvent.
    args.push_back(std::string("-") + FindEventKind(s.m_nMode)->m_pszSwitch);
    // Only what differs from the parser's defaults is written.
    if (!s.m_bUseRecycleBin)
        args.push_back("-rc=off");
    if (!bFolder && !s.m_bNoMatchCase)
        args.push_back("-case=on");
    if (s.m_bWait)
        args.push_back("-wait");
    // Folder events never get -case or -drive. A file event with the recycle bin on, case
    // matching, wait set and drives "/mnt/a" gives: the switch, -case=on, -wait, -drive=/mnt/a,
    // then the mask last.
    if (!bFolder)
        args.push_back("-drive=" + s.m_strDrives);
    args.push_back(s.m_strSource);
    return true;
}

bool CheckUtf8Arguments(const std::vector<std::string>& args, CCheckFault& fault)
{
    fault = {};
    for (const std::string& a : args) {
        // Bytes that are not UTF-8 are replaced in the round trip through QString, so the text no
        // longer equals the original.
        if (QString::fromUtf8(a).toUtf8().toStdString() == a)
            continue;
        fault.m_nField = a.rfind("-drive=", 0) == 0 ? CCheckFault::fieldDrives : CCheckFault::fieldSource;
        fault.m_strCause = QT_TRANSLATE_NOOP("CheckTexts",
                                             "Cause: The name is not UTF-8 text, which a launcher or a timer can't carry.\n"
                                             "Explaining: Give the file or folder a UTF-8 name, or choose another one.");
        return false;
    }
    return true;
}

std::string JoinArguments(const std::vector<std::string>& args)
{
    std::string line;
    for (const std::string& a : args)
        line += " " + a;
    return line;
}

namespace
{
// Words of these characters mean the same to every shell without quotes.
bool IsPlainWord(const std::string& s)
{
    // An empty word is not plain, so ShellQuote writes it as '' and it stays one argument.
    if (s.empty())
        return false;
    // Bytes from 0x80 up are refused even where the locale's isalnum would accept them.
    for (const unsigned char c : s)
        if (!(std::isalnum(c) && c < 0x80) && std::string_view("-_=.,:/+@").find(char(c)) == std::string_view::npos)
            return false;
    return true;
}

std::string ShellQuote(const std::string& s)
{
    if (IsPlainWord(s))
        return s;
    std::string quoted = "'";
    // Each single quote becomes '\'' (close, escaped quote, reopen): it's becomes 'it'\''s'.
    for (const char c : s)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
} // namespace

std::string ShellCommand(const std::string& strProgram, const std::vector<std::string>& args)
{
    std::string line = ShellQuote(strProgram);
    for (const std::string& a : args)
        line += " " + ShellQuote(a);
    return line;
}

std::string CrontabLine(const std::string& strTimes, const std::string& strProgram,
                        const std::vector<std::string>& args)
{
    // Every '%' stands inside single quotes: closing them around "\%" keeps a backslash of
    // the text from pairing with cron's.
    if (HasControl(strTimes) || HasControl(strProgram) || std::any_of(args.begin(), args.end(), HasControl))
        return {};
    std::string line = strTimes + " ";
    for (const char c : ShellCommand(strProgram, args))
        line += c == '%' ? std::string("'\\%'") : std::string(1, c);
    return line;
}
