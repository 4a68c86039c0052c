#include "app/command_line_info.h"

#include "platform/case_fold.h"
#include "platform/volumes.h"

namespace
{
// Keywords are ASCII; a non-ASCII letter never makes a switch one of them.
bool EqualsKeyword(std::string_view text, std::string_view keyword)
{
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
    m_nShellCommand = m_strFileName.empty() ? FileNew : FileOpen;
}

void CKVCommandLineInfo::Parse(int argc, char** argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    Parse(args);
}

void CKVCommandLineInfo::ParseParam(std::string_view arg)
{
    if (arg.empty() || arg.front() != '-') {
        if (m_strFileName.empty())
            m_strFileName = arg;
        return;
    }
    ParseSwitch(arg.substr(1));
    // Wait without any event switch means the tray without an event, with the defaults.
    if (!m_bSawShort && !m_bSawAuto && !m_bSawAutoFolder && !m_bSawAutoFile && m_bWait == 1) {
        m_nMode = modeNoEvent;
        m_strDrives.clear();
        m_strFileName.clear();
        m_bUseRecycleBin = 1;
        m_bNoMatchCase = 1;
    }
}

void CKVCommandLineInfo::ParseSwitch(std::string_view text)
{
    if (EqualsKeyword(text, "short")) {
        m_nMode = modeShort;
        m_bSawShort = 1;
        CheckConflict();
    } else if (EqualsKeyword(text, "auto=folder")) {
        m_nMode = modeAutoFolder;
        m_bSawAuto = 1;
        m_bSawAutoFolder = 1;
        CheckConflict();
    } else if (EqualsKeyword(text, "auto=file")) {
        m_nMode = modeAutoFile;
        m_bSawAuto = 1;
        m_bSawAutoFile = 1;
        CheckConflict();
    } else if (EqualsKeyword(text, "wait")) {
        m_bWait = 1;
    } else if (EqualsKeyword(text, "rc=off")) {
        m_bUseRecycleBin = 0;
    } else if (EqualsKeyword(text, "rc=on") || EqualsKeyword(text, "case=off")) {
        // the defaults
    } else if (EqualsKeyword(text, "case=on")) {
        m_bNoMatchCase = 0;
    } else if (CharacterCount(text) <= 6) {
        m_nMode = modeUnknownParam;
        CheckConflict();
    } else if (EqualsKeyword(text.substr(0, 6), "drive=")) {
        // The entries are paths: their letters keep their case.
        m_strDrives = TrimBlanks(text.substr(6));
    }
    // Any other longer text is ignored.
}

void CKVCommandLineInfo::CheckConflict()
{
    if ((m_bSawShort && m_bSawAuto) || (m_bSawAutoFolder && m_bSawAutoFile))
        m_nMode = modeWrongSet;
}
