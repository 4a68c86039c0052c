#pragma once

#include <string>

// kv.log in the data folder: a two-line header written when the file is made, then one
// block per unattended event. The file is opened and closed for each entry, so others may
// read it at any time.
enum LogKind { logStart = -1, logLine = 0, logComplete = 1 };

// The file's path.
std::string LogFilePath();
// The bytes an entry appends, with the current local date and time in the locale's short
// format: every entry begins with a line break, and a block ends in "---".
std::string LogEntry(LogKind nKind, const std::string& strText);
// Appends an entry; false when the log could be neither opened nor made (the entry is
// lost and nothing is shown).
bool AppendLog(const std::string& strEntry);
bool WriteLog(LogKind nKind, const std::string& strText);
// WriteLog, and the same entry's lines on standard output, so a cron job's mail and a
// timer's journal show each run's block. A failed write there (a reader gone) is lost.
bool WriteLogAndEcho(LogKind nKind, const std::string& strText);
// Makes the log with its header when it is missing (so it can be opened in a viewer);
// false when it is still missing.
bool MakeLogFile();
