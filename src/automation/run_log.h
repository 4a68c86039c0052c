#pragma once

#include <mutex>
#include <string>
#include <string_view>

// kv.log in the data folder: a two-line header written when the file is made, then one
// block per unattended event. An event's start entry is written whole when it starts, so a
// run killed on its way leaves a trace; its other entries are gathered and written whole
// at its end, so the entries of events at the same time never mix (another event's block
// may come between a start and the rest of its block). The file is opened and closed for
// each write, so others may read it at any time. Past 1 MiB the log is kept as kv.log.old
// and a new one begun.
enum LogKind { logStart = -1, logLine = 0, logComplete = 1 };

// The file's path.
std::string LogFilePath();
// The bytes an entry appends, with the current local date and time in the locale's short
// format: every entry begins with a line break, and a block ends in "---".
std::string LogEntry(LogKind nKind, const std::string& strText);
// A name (a folder, a list, a mask) as it is logged: control characters written escaped
// ("\n", "\t", "\x1b"), so a name cannot add a line of its own.
std::string LogName(std::string_view name);

// The block of one event runner's events: the start entry goes to the log at once (a run
// killed on its way leaves its trace), the entries after it are gathered and go to the log
// whole with the closing entry (logComplete); an entry outside a block goes at once. With bEcho each entry's lines also go to standard output as they come, so
// a cron job's mail and a timer's journal show each run's block (a failed write there, a
// reader gone, is lost).
class CLogBlock
{
public:
    explicit CLogBlock(bool bEcho = false) : m_bEcho(bEcho) {}
    // False when the log could be neither opened nor made (the block is lost and nothing
    // is shown).
    bool Write(LogKind nKind, const std::string& strText);

private:
    const bool m_bEcho;
    std::mutex m_mutex; // the start entry comes from the calling thread, the rest from the worker
    std::string m_strBlock;
    bool m_bInBlock = false;
};
// Makes the log with its header when it is missing (so it can be opened in a viewer);
// false when it is still missing.
bool MakeLogFile();
