#pragma once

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
// Adds an entry of this kind to the block of the running event: the start entry goes to the
// log at once, the others with the closing entry (logComplete), and an entry outside a
// block at once. False when
// the log could be neither opened nor made (the block is lost and nothing is shown).
bool AppendLog(LogKind nKind, const std::string& strEntry);
bool WriteLog(LogKind nKind, const std::string& strText);
// WriteLog, and the same entry's lines on standard output, so a cron job's mail and a
// timer's journal show each run's block. A failed write there (a reader gone) is lost.
bool WriteLogAndEcho(LogKind nKind, const std::string& strText);
// Makes the log with its header when it is missing (so it can be opened in a viewer);
// false when it is still missing.
bool MakeLogFile();
