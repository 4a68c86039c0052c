/*
 * Writes the run log. LogEntry shapes each entry with the local date and time, and LogName escapes
 * control bytes in names. CLogBlock gathers an event's entries under a mutex from its start entry
 * to its closing entry. Each finished piece goes to AppendLogBlock with the header and the 1 MiB
 * rotation size. MakeLogFile calls AppendLogBlock with an empty block, which only makes the file.
 */
#include "automation/run_log.h"

#include "kv_version.h"
#include "platform/log_file.h"
#include "platform/program_folder.h"

#include <QDateTime>
#include <QLocale>
#include <cstdio>
#include <utility>

namespace {

const char g_szHeader[] = KV_APP_CAPTION " LOG file\n============================\n";
// 1 << 20 is 1048576 bytes, the size past which AppendLogBlock is asked to rotate.
constexpr int64_t kRotateBytes = 1 << 20;

std::string Now()
{
    return QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat).toStdString();
}

} // namespace

std::string LogFilePath()
{
    return GetDataFolder() + "kv.log";
}

std::string LogEntry(LogKind nKind, const std::string& strText)
{
    switch (nKind) {
    case logStart:
        return "\nStart event:\t" + Now() + "\nSource:\t\t" + strText;
    case logComplete:
        return "\nComplete event:\t" + Now() + "\n---";
    default:
        return "\n" + strText;
    }
}

std::string LogName(std::string_view name)
{
    std::string strOut;
    strOut.reserve(name.size());
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x20 up are kept, except DEL, and so are UTF-8 bytes (0x80 and up). ESC
        // (0x1b) becomes "\x1b", and the 8-byte buffer holds those four characters and the
        // terminator.
        if (u >= 0x20 && u != 0x7f) {
            strOut += c;
        } else if (c == '\n') {
            strOut += "\\n";
        } else if (c == '\t') {
            strOut += "\\t";
        } else {
            char sz[8];
            std::snprintf(sz, sizeof sz, "\\x%02x", u);
            strOut += sz;
        }
    }
    return strOut;
}

bool CLogBlock::Write(LogKind nKind, const std::string& strText)
{
    const std::string strEntry = LogEntry(nKind, strText);
    if (m_bEcho) {
        // The echo drops the entry's leading line break and ends it with one instead.
        std::fputs((strEntry.substr(1) + "\n").c_str(), stdout);
        std::fflush(stdout);
    }
    std::string strBlock;
    {
        const std::lock_guard lock(m_mutex);
        if (nKind == logStart) {
            // The start goes to the log at once, so a run killed on its way leaves its
            // trace; the rest follows whole at the end.
            m_strBlock.clear();
            // A second start entry discards any entries gathered for an unfinished block.
            m_bInBlock = true;
            strBlock = strEntry;
        } else if (m_bInBlock) {
            m_strBlock += strEntry;
            // Entries inside a block return true without touching the file: a failed write shows
            // only when the block is flushed.
            if (nKind != logComplete)
                return true;
            strBlock = std::exchange(m_strBlock, {});
            m_bInBlock = false;
        } else {
            strBlock = strEntry;
        }
    }
    // The file is written after the lock is released, so a slow write does not hold up the other
    // thread.
    return AppendLogBlock(LogFilePath(), g_szHeader, strBlock, kRotateBytes);
}

bool MakeLogFile()
{
    return AppendLogBlock(LogFilePath(), g_szHeader, {}, kRotateBytes);
}
