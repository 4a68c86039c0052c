#pragma once

#include "platform/trash_recorder.h"

#include <cstddef>
#include <string>
#include <vector>

// The clean history: the record of every run that moved files into the trash, in the file
// kv-history of the data folder. The file is only appended to (each run, and each restore's
// marks, in one write under a lock, so runs of several programs never mix), except that
// once it holds more than kHistoryRuns runs the oldest go, in a safe replacement of the
// whole file. A run whose block was cut short (a kill while it was written) is left out.
// Paths are percent-encoded, so any name fits on its line.

// The kinds of runs, as the file names them.
inline constexpr const char* kHistoryClean = "clean";             // "Cleaning selected" of the window
inline constexpr const char* kHistoryFolderEvent = "folder-event"; // an unattended folder event
inline constexpr const char* kHistoryFileEvent = "file-event";     // an unattended file event
inline constexpr const char* kHistoryFileClean = "file-clean";     // File Clean's "Delete"
inline constexpr const char* kHistoryFileCleanRows = "file-clean-rows"; // File Clean's "Delete file"

inline constexpr size_t kHistoryRuns = 50;

struct CHistoryRun
{
    std::string m_strId;     // made when the run is appended: "YYYYMMDD-HHMMSS-xxxx"
    std::string m_strTime;   // local time, "YYYY-MM-DDTHH:MM:SS"
    std::string m_strKind;   // one of the kinds above
    std::string m_strSource; // the list's file, or the roots joined by ":"
    std::vector<CTrashedFile> m_files;
    std::vector<char> m_restored; // per file: restored from the history before
};

// kv-history in the data folder.
std::string HistoryFilePath();
// Appends the run, giving it its id and time. The file's folder is resolved with
// OpenFolder's link-owner rule and the file itself is never a link. False with nError when
// it could not be written.
bool AppendHistoryRun(const std::string& strFile, CHistoryRun& run, int& nError);
// Marks files of the run strId (their indexes) as restored.
bool AppendHistoryRestored(const std::string& strFile, const std::string& strId, const std::vector<size_t>& files,
                           int& nError);
// The runs, newest first; none when the file is missing or unreadable. The file is read as a
// stream, never held whole. A line that is not valid (a name that is not a plain name: empty,
// "." or "..", or holding "/"; a path that is not a full one; a damaged field) is skipped
// alone, the rest of its run kept, and counted in *pnSkipped.
std::vector<CHistoryRun> ReadHistory(const std::string& strFile, size_t* pnSkipped = nullptr);
