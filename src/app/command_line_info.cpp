/*
 * Turns the program's arguments into the fields of CKVCommandLineInfo. Parse walks each argument
 * through ParseParam, which sends "--name" arguments to ParseLongOption, other dash arguments to
 * ParseSwitch, and keeps the first plain one as the file name. Event and short switches set the
 * mode through setMode and CheckConflict, which turns short with auto, or a folder event with a
 * file event, into modeWrongSet. Once an unknown switch or long option is seen, later event
 * switches keep modeUnknownParam. OptionConflict is asked afterwards to refuse long options that
 * cannot go together.
 */
#include "app/command_line_info.h"

#include "automation/event_kind.h"
#include "platform/case_fold.h"
#include "platform/volumes.h"

namespace
{
// Keywords are ASCII; a non-ASCII letter never makes a switch one of them.
bool EqualsKeyword(std::string_view text, std::string_view keyword)
{
    // The sizes are compared in bytes. Each byte of text is lowered only when it is A to Z, so
    // "Rc=OFF" matches "rc=off", while the keyword is compared as given and must be written in
    // lower case.
    if (text.size() != keyword.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
        if (c != keyword[i])
            return false;
    }
    return true;
}

// Counts the calls NextTextUnit needs to bring pos to the end, so a multibyte letter counts once;
// empty text gives 0.
size_t CharacterCount(std::string_view text)
{
    size_t n = 0;
    for (size_t pos = 0; pos < text.size(); ++n)
        NextTextUnit(text, pos);
    return n;
}

} // namespace

void CKVCommandLineInfo::Parse(const std::vector<std::string>& args)
{
    for (const auto& arg : args)
        ParseParam(arg);
    // Settled after every argument: FileOpen when a file name was kept, FileNew otherwise. This
    // includes a name that a later dash argument cleared under -wait.
    m_nShellCommand = m_strFileName.empty() ? FileNew : FileOpen;
}

void CKVCommandLineInfo::Parse(int argc, char** argv)
{
    std::vector<std::string> args;
    // Starts at 1 to skip the program's own name.
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    Parse(args);
}

void CKVCommandLineInfo::ParseParam(std::string_view arg)
{
    // An empty argument is plain too: it sets no m_bSawPlain and leaves the name empty, so the
    // next plain argument is still taken.
    if (arg.empty() || arg.front() != '-') {
        if (!arg.empty())
            m_bSawPlain = true;
        if (m_strFileName.empty())
            m_strFileName = arg;
        return;
    }
    // Only "--" with at least one more character is a long option; a bare "--" reaches ParseSwitch
    // as "-".
    if (arg.size() > 2 && arg[1] == '-')
        ParseLongOption(arg.substr(2));
    else
        ParseSwitch(arg.substr(1));
    // Wait without any event switch means the tray without an event, with the defaults.
    if (!m_bSawShort && !m_bSawAuto && !m_bSawAutoFolder && !m_bSawAutoFile && m_bWait == 1 && !m_bSawUnknown) {
        // This runs after every dash argument while -wait stands alone. So "-wait -rc=off" ends
        // with m_bUseRecycleBin back at 1, and a file name or -drive given earlier is cleared. A
        // plain argument after the last dash argument is kept, because it returns before this
        // point.
        m_nMode = modeNoEvent;
        m_strDrives.clear();
        m_strFileName.clear();
        m_bUseRecycleBin = 1;
        m_bNoMatchCase = 1;
    }
}

void CKVCommandLineInfo::ParseSwitch(std::string_view text)
{
    // A switch the program does not know refuses the whole line, whatever follows it: a
    // mistyped option must never let an event delete as if it were not there.
    const auto setMode = [this](StartMode nMode) {
        // After an unknown switch, any event switch still records its flags but leaves the mode at
        // modeUnknownParam. CheckConflict may then replace it with modeWrongSet.
        m_nMode = m_bSawUnknown ? modeUnknownParam : nMode;
        CheckConflict();
    };
    if (EqualsKeyword(text, "short")) {
        m_bSawShort = 1;
        setMode(modeShort);
    } else if (const CEventKind* pKind = FindEventKindBySwitch(text)) {
        m_bSawAuto = 1;
        (pKind->m_nMode == modeAutoFolder ? m_bSawAutoFolder : m_bSawAutoFile) = 1;
        setMode(pKind->m_nMode);
    } else if (EqualsKeyword(text, "wait")) {
        m_bWait = 1;
    } else if (EqualsKeyword(text, "rc=off")) {
        m_bUseRecycleBin = 0;
    } else if (EqualsKeyword(text, "rc=on") || EqualsKeyword(text, "case=off")) {
        // the defaults
    } else if (EqualsKeyword(text, "case=on")) {
        m_bNoMatchCase = 0;
    } else if (CharacterCount(text) > 6 && EqualsKeyword(text.substr(0, 6), "drive=")) {
        // The entries are paths: their letters keep their case.
        m_strDrives = TrimBlanks(text.substr(6));
    } else {
        m_bSawUnknown = 1;
        setMode(modeUnknownParam);
    }
}

void CKVCommandLineInfo::ParseLongOption(std::string_view text)
{
    const auto value = [text](std::string_view name, std::string& strValue) {
        // The text must be strictly longer than the name, so "--report=" with no value is refused
        // as unknown.
        if (text.size() <= name.size() || text.substr(0, name.size()) != name)
            return false;
        strValue = text.substr(name.size());
        return true;
    };
    const auto once = [this](bool& bSet) {
        // A second --history, --report or --restore sets m_bRepeated; the later value still
        // replaces the earlier one.
        m_bRepeated |= bSet;
        bSet = true;
    };
    std::string strValue;
    if (text == "dry-run") {
        m_bDryRun = true;
    } else if (text == "history") {
        once(m_bHistory);
    } else if (value("report=", strValue)) {
        once(m_bReport);
        m_strReport = strValue;
    } else if (value("restore=", strValue)) {
        once(m_bRestore);
        m_strRestoreId = strValue;
    } else if (value("only=", strValue)) {
        // --only may repeat; every value is kept in order, duplicates included.
        m_only.push_back(strValue);
    } else {
        m_bSawUnknown = 1;
        m_nMode = modeUnknownParam;
        CheckConflict();
    }
}

std::string CKVCommandLineInfo::OptionConflict() const
{
    // The checks run in this order, so only the first conflict found is reported.
    if (m_bRepeated)
        return "--report, --history and --restore may each be given once.";
    if (!m_only.empty() && !m_bRestore)
        return "--only needs --restore=ID.";
    const bool bEvent = m_nMode == modeAutoFolder || m_nMode == modeAutoFile;
    // m_bSawPlain counts even a plain argument that -wait cleared, so "--restore=ID list.kvl
    // -wait" is still refused.
    const bool bOthers = m_bSawShort || m_bSawAuto || m_bWait || m_bSawPlain || !m_strDrives.empty();
    if (m_bRestore && m_bHistory)
        return "--restore and --history cannot go together.";
    if (m_bRestore && (bOthers || m_bDryRun || m_bReport))
        return "--restore=ID takes only --only=PATH: it cannot go with -auto, -short, -wait, -drive, --dry-run, "
               "--report or a list.";
    if (m_bHistory && (bOthers || m_bDryRun))
        return "--history takes only --report: it cannot go with -auto, -short, -wait, -drive, --dry-run or a list.";
    // --history together with --dry-run was already refused above, so here --history only lets
    // --report through.
    if ((m_bDryRun || m_bReport) && !bEvent && !m_bHistory)
        return "--dry-run and --report need -auto=folder or -auto=file (--report also goes with --history).";
    if ((m_bDryRun || m_bReport) && m_bWait)
        return "--dry-run and --report cannot go with -wait: the event runs at once and the program ends.";
    return {};
}

void CKVCommandLineInfo::CheckConflict()
{
    // Called after every mode change, so a conflicting pair wins over any mode set later on the
    // line.
    if ((m_bSawShort && m_bSawAuto) || (m_bSawAutoFolder && m_bSawAutoFile))
        m_nMode = modeWrongSet;
}
