#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The space statistics: what every run that deletes freed, per folder, in the file kv-space
// of the data folder. Analyze and dry runs write nothing. The file is only appended to, a
// run a block of whole lines (platform/line_file.h), and bounded: once it holds runs older
// than kSpaceKeepYears or more than kSpaceMaxRows folder rows, the older runs go in one
// rewrite (down to kSpaceTrimRows rows, so the next runs append without another).

// The kind of a run: the clean history's kinds (platform/history_file.h), and the preview's
// clean, which the history files under "clean".
inline constexpr const char* kSpacePreviewClean = "preview-clean";

inline constexpr size_t kSpaceMaxRows = 200000;
inline constexpr size_t kSpaceTrimRows = 180000;
inline constexpr int kSpaceKeepYears = 2;

// What one run freed in one folder (a registered folder, a search root, or the folder of a
// file deleted from File Clean's list).
struct CSpaceFreed
{
    std::string m_strFolder;
    int64_t m_nFiles = 0;
    int64_t m_nBytes = 0;
};

struct CSpaceRunFreed
{
    int64_t m_nTime = 0; // seconds since 1970 (UTC)
    std::string m_strKind;
    bool m_bRecycle = false; // into the trash, else for good
    std::string m_strSource; // the list's file, or the roots joined by ":"
    std::vector<CSpaceFreed> m_folders;
};

// The file as read: the folders once each (m_folders), the runs in the file's order with
// their rows naming folders by index.
struct CSpaceRow
{
    uint32_t m_nFolder = 0;
    int64_t m_nFiles = 0;
    int64_t m_nBytes = 0;
};
struct CSpaceRun
{
    int64_t m_nTime = 0;
    std::string m_strKind;
    bool m_bRecycle = false;
    std::string m_strSource;
    std::vector<CSpaceRow> m_rows;
};
struct CSpaceStats
{
    std::vector<std::string> m_folders;
    std::vector<CSpaceRun> m_runs;
    int64_t m_nDamaged = 0; // lines skipped: cut short or not valid
    int m_nError = 0;       // why the file could not be read (ENOENT: there is none yet)
};

// kv-space in the data folder.
std::string SpaceStatsFilePath();
// The run's block of lines.
std::string SpaceRunText(const CSpaceRunFreed& run);
// Appends the run. False with nError when it could not be written, which never fails the
// run itself.
bool AppendSpaceRun(const std::string& strFile, const CSpaceRunFreed& run, int& nError);
CSpaceStats ReadSpaceStats(const std::string& strFile);
CSpaceStats ParseSpaceStats(std::string_view text);
// The text that stays once the runs before the last one older than nOldest (seconds since
// 1970), and the oldest beyond nMaxRows rows, have gone (down to nTrimRows rows); none when
// nothing goes.
std::optional<std::string> KeptSpaceText(std::string_view text, int64_t nOldest, size_t nMaxRows, size_t nTrimRows);
