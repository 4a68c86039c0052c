#include "platform/history_file.h"

#include "platform/percent_code.h"
#include "platform/program_folder.h"
#include "platform/regular_file.h"
#include "platform/unique_fd.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string_view>

// One run a block:
//   run ID TIME KIND SOURCE
//   file TRASH NAME PATH SIZE DEVICE INODE CHANGED      (one a file)
//   end ID
// and a restore's marks on a line of their own:
//   restored ID INDEX...
// Every field is percent-encoded, so fields are parted by blanks.
namespace
{
std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (size_t nPos = 0; nPos <= line.size();) {
        const size_t nEnd = std::min(line.find(' ', nPos), line.size());
        fields.push_back(line.substr(nPos, nEnd - nPos));
        nPos = nEnd + 1;
    }
    return fields;
}

bool Number(std::string_view field, uint64_t& n)
{
    if (field.empty())
        return false;
    n = 0;
    for (const char c : field) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + uint64_t(c - '0');
    }
    return true;
}

std::string RunText(const CHistoryRun& run)
{
    std::string strText = "run " + PercentEncode(run.m_strId) + " " + PercentEncode(run.m_strTime) + " "
                          + PercentEncode(run.m_strKind) + " " + PercentEncode(run.m_strSource) + "\n";
    for (const CTrashedFile& f : run.m_files)
        strText += "file " + PercentEncode(f.m_strTrash) + " " + PercentEncode(f.m_strName) + " "
                   + PercentEncode(f.m_strPath) + " " + std::to_string(f.m_nSize) + " " + std::to_string(f.m_nDevice)
                   + " " + std::to_string(f.m_nInode) + " " + std::to_string(f.m_nChanged) + "\n";
    strText += "end " + PercentEncode(run.m_strId) + "\n";
    std::string strMarks;
    for (size_t i = 0; i < run.m_restored.size(); ++i)
        if (run.m_restored[i])
            strMarks += " " + std::to_string(i);
    if (!strMarks.empty())
        strText += "restored " + PercentEncode(run.m_strId) + strMarks + "\n";
    return strText;
}

// A name of an entry in a folder: a path made of it stays in that folder.
bool PlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

// A full path that ends in a plain name.
bool FullFilePath(std::string_view path)
{
    return !path.empty() && path.front() == '/' && PlainName(path.substr(path.rfind('/') + 1));
}

// The whole runs of the lines handed in one at a time, oldest first, with their marks. A
// line that is not valid is skipped alone and counted: the rest of its run stays usable.
// The marks of a restore name a file by its place among the run's file lines as written,
// a skipped one included.
class CHistoryParser
{
public:
    void Line(std::string_view line);
    // A line longer than anything the program writes: skipped without being kept.
    void OverlongLine() { ++m_nSkipped; }
    std::vector<CHistoryRun> TakeRuns() { return std::move(m_runs); }
    size_t Skipped() const { return m_nSkipped; }
    // Where the parsed files of the run strId were written among its file lines; false when
    // the run is not there.
    bool WrittenPlaces(const std::string& strId, std::vector<size_t>& places) const;

private:
    bool FileLine(const std::vector<std::string_view>& f);

    std::vector<CHistoryRun> m_runs;
    std::vector<std::vector<size_t>> m_places; // per run: each parsed file's place as written
    std::map<std::string, size_t> m_byId;
    CHistoryRun m_pending;
    std::vector<size_t> m_pendingPlaces;
    size_t m_nPendingLines = 0; // the file lines of the pending run, skipped ones included
    bool m_bPending = false;
    size_t m_nSkipped = 0;
};

bool CHistoryParser::FileLine(const std::vector<std::string_view>& f)
{
    CTrashedFile file;
    uint64_t nSize = 0, nChanged = 0;
    if (f.size() != 8 || !PercentDecode(f[1], file.m_strTrash) || !PercentDecode(f[2], file.m_strName)
        || !PercentDecode(f[3], file.m_strPath) || !Number(f[4], nSize) || !Number(f[5], file.m_nDevice)
        || !Number(f[6], file.m_nInode) || !Number(f[7], nChanged))
        return false;
    // The name is used in the trash's files/ and info/ folders, the path as the place the
    // file goes back to: a "../" in either would lead elsewhere.
    if (file.m_strTrash.empty() || file.m_strTrash.front() != '/' || !PlainName(file.m_strName)
        || !FullFilePath(file.m_strPath))
        return false;
    file.m_nSize = int64_t(nSize);
    file.m_nChanged = int64_t(nChanged);
    m_pending.m_files.push_back(std::move(file));
    return true;
}

void CHistoryParser::Line(std::string_view line)
{
    const std::vector<std::string_view> f = Fields(line);
    std::string strId;
    if (f[0] == "run") {
        // A run line begins a block; one still open was cut short.
        m_pending = {};
        m_pendingPlaces.clear();
        m_nPendingLines = 0;
        m_bPending = f.size() == 5 && PercentDecode(f[1], m_pending.m_strId) && !m_pending.m_strId.empty()
                     && PercentDecode(f[2], m_pending.m_strTime) && PercentDecode(f[3], m_pending.m_strKind)
                     && PercentDecode(f[4], m_pending.m_strSource);
        if (!m_bPending)
            ++m_nSkipped;
    } else if (f[0] == "file" && m_bPending) {
        if (FileLine(f))
            m_pendingPlaces.push_back(m_nPendingLines);
        else
            ++m_nSkipped;
        ++m_nPendingLines;
    } else if (f[0] == "end" && f.size() == 2 && m_bPending && PercentDecode(f[1], strId)
               && strId == m_pending.m_strId) {
        m_pending.m_restored.assign(m_pending.m_files.size(), 0);
        m_byId[m_pending.m_strId] = m_runs.size();
        m_runs.push_back(std::move(m_pending));
        m_places.push_back(std::move(m_pendingPlaces));
        m_pending = {};
        m_pendingPlaces = {};
        m_bPending = false;
    } else if (f[0] == "restored" && f.size() >= 2 && PercentDecode(f[1], strId) && m_byId.count(strId)) {
        const size_t nRun = m_byId[strId];
        const std::vector<size_t>& places = m_places[nRun];
        for (size_t i = 2; i < f.size(); ++i) {
            uint64_t n = 0;
            const auto it = Number(f[i], n) ? std::lower_bound(places.begin(), places.end(), n) : places.end();
            if (it != places.end() && *it == n)
                m_runs[nRun].m_restored[size_t(it - places.begin())] = 1;
        }
    } else if (!line.empty()) {
        ++m_nSkipped; // a line cut short, damaged, or of a later version
    }
}

bool CHistoryParser::WrittenPlaces(const std::string& strId, std::vector<size_t>& places) const
{
    const auto it = m_byId.find(strId);
    if (it == m_byId.end())
        return false;
    places = m_places[it->second];
    return true;
}

// Hands the file's lines to the parser as it reads, so the text is never held whole. False
// with nError when the file cannot be read.
bool ParseFile(int fd, CHistoryParser& parser, int& nError)
{
    constexpr size_t kMaxLine = size_t(1) << 20; // far more than any line the program writes
    std::string strLine;
    bool bOverlong = false;
    const auto onChunk = [&](std::string_view chunk) {
        while (!chunk.empty()) {
            const size_t nEnd = chunk.find('\n');
            const std::string_view part = chunk.substr(0, nEnd);
            if (!bOverlong && strLine.size() + part.size() > kMaxLine) {
                bOverlong = true;
                strLine.clear();
            }
            if (!bOverlong)
                strLine.append(part);
            if (nEnd == std::string_view::npos)
                break;
            chunk.remove_prefix(nEnd + 1);
            if (bOverlong)
                parser.OverlongLine();
            else
                parser.Line(strLine);
            strLine.clear();
            bOverlong = false;
        }
        return true;
    };
    if (!ReadChunks(fd, onChunk, nError))
        return false;
    if (bOverlong)
        parser.OverlongLine();
    else if (!strLine.empty())
        parser.Line(strLine);
    return true;
}

// Counts the lines that end a run without keeping any of the file: only a file with more
// runs than it keeps is parsed for a trim.
size_t CountRunEnds(int fd)
{
    constexpr std::string_view kEnd = "end ";
    constexpr size_t kOtherLine = std::string_view::npos;
    size_t nEnds = 0;
    size_t nMatched = 0; // of kEnd at the start of the line; kOtherLine once it cannot match
    const auto onChunk = [&](std::string_view chunk) {
        for (const char c : chunk) {
            if (c == '\n') {
                nMatched = 0;
            } else if (nMatched != kOtherLine) {
                if (c != kEnd[nMatched]) {
                    nMatched = kOtherLine;
                } else if (++nMatched == kEnd.size()) {
                    ++nEnds;
                    nMatched = kOtherLine;
                }
            }
        }
        return true;
    };
    int nError = 0;
    ReadChunks(fd, onChunk, nError);
    return nEnds; // of what could be read
}

// Appends the text made from the locked file (nothing for an empty one); a file holding too
// many runs then loses its oldest.
bool Append(const std::string& strFile, const std::function<std::string(int fd)>& makeText, int& nError)
{
    CFileSpot spot;
    if (!spot.ResolveParent(strFile, nError))
        return false;
    CLockedAppend append;
    append.m_bWholeLines = true; // a block cut short must not take the first line of this one
    append.m_fnText = [&makeText](int fd, int64_t) { return makeText(fd); };
    append.m_fnKeep = [](int fd, int64_t) -> std::optional<std::string> {
        if (CountRunEnds(fd) <= kHistoryRuns)
            return std::nullopt;
        CHistoryParser parser;
        int nReadError = 0;
        if (!ParseFile(fd, parser, nReadError))
            return std::nullopt; // written; the trim waits for the next run
        std::vector<CHistoryRun> runs = parser.TakeRuns();
        if (runs.size() <= kHistoryRuns)
            return std::nullopt;
        std::string strKept;
        for (size_t i = runs.size() - kHistoryRuns; i < runs.size(); ++i)
            strKept += RunText(runs[i]);
        return strKept;
    };
    return AppendLocked(spot, append, nError);
}

// The local time in the format; "" where there is none.
std::string Stamp(const struct tm* pLocal, const char* pszFormat)
{
    char sz[32] = "";
    if (pLocal)
        ::strftime(sz, sizeof sz, pszFormat, pLocal);
    return sz;
}
} // namespace

std::string HistoryFilePath()
{
    return GetDataFolder() + "kv-history";
}

bool AppendHistoryRun(const std::string& strFile, CHistoryRun& run, int& nError)
{
    thread_local std::mt19937 random{std::random_device{}()};
    static constexpr char kHex[] = "0123456789abcdef";
    // One reading of the clock, so the run's time and its ID name the same second.
    const time_t now = ::time(nullptr);
    struct tm local;
    const struct tm* pLocal = ::localtime_r(&now, &local);
    run.m_strTime = Stamp(pLocal, "%Y-%m-%dT%H:%M:%S");
    run.m_strId = Stamp(pLocal, "%Y%m%d-%H%M%S-");
    for (uint32_t n = random(), i = 0; i < 4; ++i, n >>= 4)
        run.m_strId += kHex[n & 15];
    run.m_restored.assign(run.m_files.size(), 0);
    const std::string strText = RunText(run);
    return Append(strFile, [&strText](int) { return strText; }, nError);
}

bool AppendHistoryRestored(const std::string& strFile, const std::string& strId, const std::vector<size_t>& files,
                           int& nError)
{
    if (files.empty())
        return true;
    // The marks name the files by their places as written, which the locked file tells.
    return Append(
        strFile,
        [&](int fd) {
            CHistoryParser parser;
            std::vector<size_t> places;
            int nReadError = 0;
            if (!ParseFile(fd, parser, nReadError) || !parser.WrittenPlaces(strId, places))
                return std::string();
            std::string strText = "restored " + PercentEncode(strId);
            for (const size_t n : files) {
                if (n < places.size())
                    strText += " " + std::to_string(places[n]);
            }
            return strText + "\n";
        },
        nError);
}

std::vector<CHistoryRun> ReadHistory(const std::string& strFile, size_t* pnSkipped)
{
    int nError = 0;
    CFileSpot spot;
    const CUniqueFd fd(spot.ResolveParent(strFile, nError)
                           ? OpenRegularAt(spot.DirFd(), spot.Name().c_str(), O_RDONLY, nError)
                           : -1);
    CHistoryParser parser;
    if (fd.Get() < 0 || !ParseFile(fd.Get(), parser, nError))
        return {};
    if (pnSkipped)
        *pnSkipped = parser.Skipped();
    std::vector<CHistoryRun> runs = parser.TakeRuns();
    std::reverse(runs.begin(), runs.end());
    return runs;
}
