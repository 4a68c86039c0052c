/*
 * Writes and reads the space statistics log. SpaceRunText turns a run into a "run" line followed
 * by one "dir" line per folder, and AppendSpaceRun appends that block through AppendLines; the
 * bound's needed-check and keep-callback decide when older runs are cut out in a rewrite.
 * ParseSpaceStats rebuilds the runs, with their rows naming folders by index into one shared
 * folder table. ReadSpaceStats counts a cut-off tail as one more damaged line. KeptSpaceText works
 * out the text that stays after that rewrite.
 */
#include "model/space_stats.h"

#include "platform/line_file.h"
#include "platform/percent_code.h"
#include "platform/program_folder.h"

#include <QDateTime>
#include <algorithm>
#include <cerrno>
#include <unordered_map>

// One run a block of lines, every field percent-encoded and parted by blanks:
//   run TIME KIND MODE SOURCE        (MODE: trash or delete)
//   dir FOLDER FILES BYTES           (one a folder)
// A dir line belongs to the run line before it; rows after a run line that is not valid
// are skipped with it.
namespace
{
constexpr int64_t kMinRowBytes = 10; // "dir / 0 0\n": fewer bytes can hold no more rows

// Splits off the text up to the first blank. With no blank, the whole rest is the field and line
// becomes empty. Two blanks in a row give an empty field, which every caller then rejects: "a b"
// gives "a" and leaves "b".
std::string_view NextField(std::string_view& line)
{
    const size_t nEnd = std::min(line.find(' '), line.size());
    const std::string_view field = line.substr(0, nEnd);
    line.remove_prefix(std::min(nEnd + 1, line.size()));
    return field;
}

// At most 18 digits, so n * 10 + 9 can never overflow int64_t. No sign is accepted. On a false
// return, n may hold a partly built value.
bool Number(std::string_view field, int64_t& n)
{
    if (field.empty() || field.size() > 18)
        return false;
    n = 0;
    for (const char c : field) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    return true;
}

// Calls fn(line, nOffset) for each line of the text.
template <typename Fn> void ForEachLine(std::string_view text, Fn fn)
{
    for (size_t nPos = 0; nPos < text.size();) {
        const size_t nEnd = std::min(text.find('\n', nPos), text.size());
        fn(text.substr(nPos, nEnd - nPos), nPos);
        nPos = nEnd + 1;
    }
}

// run is cleared before it is filled, so a line that fails leaves no fields from an earlier run.
// line.empty() rejects a line with more than five fields.
bool ParseRunLine(std::string_view line, CSpaceRun& run)
{
    if (NextField(line) != "run")
        return false;
    const std::string_view time = NextField(line), kind = NextField(line), mode = NextField(line);
    const std::string_view source = NextField(line);
    run = {};
    run.m_bRecycle = mode == "trash";
    return line.empty() && Number(time, run.m_nTime) && (mode == "trash" || mode == "delete")
           && PercentDecode(kind, run.m_strKind) && PercentDecode(source, run.m_strSource);
}

int64_t OldestKept()
{
    return QDateTime::currentDateTimeUtc().addYears(-kSpaceKeepYears).toSecsSinceEpoch();
}
} // namespace

std::string SpaceStatsFilePath()
{
    return GetDataFolder() + "kv-space";
}

std::string SpaceRunText(const CSpaceRunFreed& run)
{
    std::string strText = "run " + std::to_string(run.m_nTime) + " " + PercentEncode(run.m_strKind)
                          + (run.m_bRecycle ? " trash " : " delete ") + PercentEncode(run.m_strSource) + "\n";
    for (const CSpaceFreed& f : run.m_folders)
        strText += "dir " + PercentEncode(f.m_strFolder) + " " + std::to_string(f.m_nFiles) + " "
                   + std::to_string(f.m_nBytes) + "\n";
    return strText;
}

bool AppendSpaceRun(const std::string& strFile, const CSpaceRunFreed& run, int& nError)
{
    CLineFileBound bound;
    // Asks for a rewrite in three cases: the file is big enough to hold more than kSpaceMaxRows
    // rows (200000 * 10 = 2,000,000 bytes), its first line (the oldest run) is not a valid run
    // line, or that run is older than the kept span.
    bound.m_fnNeeded = [](std::string_view first, int64_t nSize) {
        CSpaceRun oldest;
        return nSize > int64_t(kSpaceMaxRows) * kMinRowBytes || !ParseRunLine(first, oldest)
               || oldest.m_nTime < OldestKept();
    };
    bound.m_fnKeep = [](std::string_view text) {
        return KeptSpaceText(text, OldestKept(), kSpaceMaxRows, kSpaceTrimRows);
    };
    return AppendLines(strFile, SpaceRunText(run), bound, nError);
}

CSpaceStats ParseSpaceStats(std::string_view text)
{
    CSpaceStats stats;
    // The keys are views into text, which outlives the parse. Each distinct encoded name is
    // decoded and stored only once.
    std::unordered_map<std::string_view, uint32_t> folderIndex; // by the encoded name
    CSpaceRun* pRun = nullptr;
    std::string strFolder;
    ForEachLine(text, [&](std::string_view line, size_t) {
        // A run line that does not parse sets pRun to null, so every dir line after it counts as
        // damaged until the next valid run line.
        if (line.starts_with("run ")) {
            CSpaceRun run;
            pRun = ParseRunLine(line, run) ? &stats.m_runs.emplace_back(std::move(run)) : nullptr;
            stats.m_nDamaged += pRun == nullptr;
            return;
        }
        std::string_view rest = line;
        CSpaceRow row;
        const bool bDir = NextField(rest) == "dir";
        const std::string_view folder = NextField(rest);
        // A line counts as damaged when it comes before any valid run, has a wrong tag or a bad
        // number, or has a field left over.
        if (!pRun || !bDir || !Number(NextField(rest), row.m_nFiles) || !Number(NextField(rest), row.m_nBytes)
            || !rest.empty()) {
            ++stats.m_nDamaged;
            return;
        }
        const auto it = folderIndex.find(folder);
        if (it != folderIndex.end()) {
            row.m_nFolder = it->second;
        } else {
            // A name that decodes to nothing is refused, and so is left out of the folder table.
            if (!PercentDecode(folder, strFolder) || strFolder.empty()) {
                ++stats.m_nDamaged;
                return;
            }
            row.m_nFolder = uint32_t(stats.m_folders.size());
            folderIndex.emplace(folder, row.m_nFolder);
            stats.m_folders.push_back(strFolder);
        }
        pRun->m_rows.push_back(row);
    });
    return stats;
}

CSpaceStats ReadSpaceStats(const std::string& strFile)
{
    std::string strText;
    bool bDamagedTail = false;
    int nError = 0;
    // On a read failure, only m_nError is set: no runs and no damaged count.
    if (!ReadLines(strFile, strText, bDamagedTail, nError)) {
        CSpaceStats stats;
        stats.m_nError = nError;
        return stats;
    }
    CSpaceStats stats = ParseSpaceStats(strText);
    stats.m_nDamaged += bDamagedTail;
    return stats;
}

// Example with nOldest between the times of runs 0 and 1, rows 120000, 50000 and 40000, and
// nMaxRows 200000: run 0 goes for its age, leaving 90000 rows, so the size limit does nothing. Any
// run older than nOldest removes every run before it, even newer ones. Lines before the first
// valid run line are cut along with it.
std::optional<std::string> KeptSpaceText(std::string_view text, int64_t nOldest, size_t nMaxRows, size_t nTrimRows)
{
    // Each run's line offset and the rows that follow it, in the file's order.
    struct Run
    {
        size_t m_nOffset;
        int64_t m_nTime;
        size_t m_nRows;
    };
    std::vector<Run> runs;
    size_t nRows = 0;
    ForEachLine(text, [&](std::string_view line, size_t nOffset) {
        CSpaceRun run;
        // A dir line before the first valid run is not counted, since no run can own it.
        if (line.starts_with("run ") && ParseRunLine(line, run))
            runs.push_back({nOffset, run.m_nTime, 0});
        else if (line.starts_with("dir ") && !runs.empty())
            ++runs.back().m_nRows, ++nRows;
    });
    size_t nFirst = 0; // the first run that stays
    for (size_t i = 0; i < runs.size(); ++i)
        if (runs[i].m_nTime < nOldest)
            nFirst = i + 1;
    for (size_t i = 0; i < nFirst; ++i)
        nRows -= runs[i].m_nRows;
    // Runs are trimmed down to nTrimRows, not to nMaxRows, so that the appends after the rewrite
    // have room before the next one is needed.
    if (nRows > nMaxRows) {
        while (nFirst < runs.size() && nRows > nTrimRows)
            nRows -= runs[nFirst++].m_nRows;
    }
    // When every run goes, the cut is at the end and the result is an empty string. A zero cut
    // means the first line is a run that stays, so no rewrite is needed.
    const size_t nCut = nFirst < runs.size() ? runs[nFirst].m_nOffset : text.size();
    if (nCut == 0)
        return std::nullopt;
    return std::string(text.substr(nCut));
}
