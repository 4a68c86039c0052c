#include "platform/history_file.h"

#include "platform/open_folder.h"
#include "platform/percent_code.h"
#include "platform/program_folder.h"
#include "platform/safe_file.h"
#include "platform/unique_fd.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>

// One run a block:
//   run ID TIME KIND SOURCE
//   file TRASH NAME PATH SIZE DEVICE INODE CHANGED      (one a file)
//   end ID
// and a restore's marks on a line of their own:
//   restored ID INDEX...
// Every field is percent-encoded, so fields are parted by blanks.
namespace
{
constexpr int kOpenTries = 8; // a trim may give the name a new file while we wait for the lock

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

// The whole runs of the text, oldest first, with their marks.
std::vector<CHistoryRun> Parse(std::string_view text)
{
    std::vector<CHistoryRun> runs;
    std::map<std::string, size_t> byId;
    CHistoryRun pending;
    bool bPending = false;
    for (size_t nPos = 0; nPos < text.size();) {
        const size_t nEnd = std::min(text.find('\n', nPos), text.size());
        const std::vector<std::string_view> f = Fields(text.substr(nPos, nEnd - nPos));
        nPos = nEnd + 1;
        std::string strId;
        if (f[0] == "run" && f.size() == 5) {
            pending = {};
            bPending = PercentDecode(f[1], pending.m_strId) && PercentDecode(f[2], pending.m_strTime)
                       && PercentDecode(f[3], pending.m_strKind) && PercentDecode(f[4], pending.m_strSource);
        } else if (f[0] == "file" && f.size() == 8 && bPending) {
            CTrashedFile file;
            uint64_t nSize = 0, nChanged = 0;
            bPending = PercentDecode(f[1], file.m_strTrash) && PercentDecode(f[2], file.m_strName)
                       && PercentDecode(f[3], file.m_strPath) && Number(f[4], nSize) && Number(f[5], file.m_nDevice)
                       && Number(f[6], file.m_nInode) && Number(f[7], nChanged);
            file.m_nSize = int64_t(nSize);
            file.m_nChanged = int64_t(nChanged);
            pending.m_files.push_back(std::move(file));
        } else if (f[0] == "end" && f.size() == 2 && bPending && PercentDecode(f[1], strId)
                   && strId == pending.m_strId) {
            pending.m_restored.assign(pending.m_files.size(), 0);
            byId[pending.m_strId] = runs.size();
            runs.push_back(std::move(pending));
            bPending = false;
        } else if (f[0] == "restored" && f.size() >= 2 && PercentDecode(f[1], strId) && byId.count(strId)) {
            CHistoryRun& run = runs[byId[strId]];
            for (size_t i = 2; i < f.size(); ++i) {
                uint64_t n = 0;
                if (Number(f[i], n) && n < run.m_restored.size())
                    run.m_restored[n] = 1;
            }
        } else {
            bPending = false; // a block cut short, or a line of a later version
        }
    }
    return runs;
}

// Opens the file of an opened folder: never a link, nothing but a regular file.
int OpenIn(int nDirFd, const char* pszName, int nFlags, int& nError)
{
    const int fd = ::openat(nDirFd, pszName, nFlags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd < 0) {
        nError = errno;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        nError = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(fd);
        return -1;
    }
    return fd;
}

bool ReadAll(int fd, std::string& strText, int& nError)
{
    char buf[65536];
    for (off_t nOffset = 0;;) {
        const ssize_t n = ::pread(fd, buf, sizeof buf, nOffset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            nError = errno;
            return false;
        }
        if (n == 0)
            return true;
        strText.append(buf, size_t(n));
        nOffset += n;
    }
}

bool WriteAll(int fd, std::string_view data, int& nError)
{
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            nError = n < 0 ? errno : EIO;
            return false;
        }
        data.remove_prefix(size_t(n));
    }
    return true;
}

// Appends text under the file's lock; a file holding too many runs then loses its oldest.
bool Append(const std::string& strFile, const std::string& strText, int& nError)
{
    for (int nTry = 0; nTry < kOpenTries; ++nTry) {
        const char* pszName = nullptr;
        const CUniqueFd dir(OpenParentFolder(strFile, pszName, nError));
        if (dir.Get() < 0)
            return false;
        const CUniqueFd fd(OpenIn(dir.Get(), pszName, O_RDWR | O_APPEND | O_CREAT, nError));
        if (fd.Get() < 0)
            return false;
        struct stat st, stNow;
        if (::flock(fd.Get(), LOCK_EX) != 0 || ::fstat(fd.Get(), &st) != 0) {
            nError = errno;
            return false;
        }
        if (::fstatat(dir.Get(), pszName, &stNow, AT_SYMLINK_NOFOLLOW) != 0 || stNow.st_dev != st.st_dev
            || stNow.st_ino != st.st_ino)
            continue; // a trim replaced the file meanwhile: append to the new one
        // A block cut short must not take the first line of this one.
        char cLast = '\n';
        if (st.st_size > 0 && ::pread(fd.Get(), &cLast, 1, st.st_size - 1) != 1)
            cLast = '\n';
        if (!WriteAll(fd.Get(), cLast == '\n' ? strText : "\n" + strText, nError))
            return false;
        std::string strAll;
        if (!ReadAll(fd.Get(), strAll, nError))
            return true; // written; the trim waits for the next run
        std::vector<CHistoryRun> runs = Parse(strAll);
        if (runs.size() <= kHistoryRuns)
            return true;
        std::string strKept;
        for (size_t i = runs.size() - kHistoryRuns; i < runs.size(); ++i)
            strKept += RunText(runs[i]);
        int nTrimError = 0;
        SaveFileWhole(strFile, strKept, true, nTrimError); // a failed trim loses nothing
        return true;
    }
    nError = EAGAIN;
    return false;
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
    return Append(strFile, RunText(run), nError);
}

bool AppendHistoryRestored(const std::string& strFile, const std::string& strId, const std::vector<size_t>& files,
                           int& nError)
{
    if (files.empty())
        return true;
    std::string strText = "restored " + PercentEncode(strId);
    for (const size_t n : files)
        strText += " " + std::to_string(n);
    return Append(strFile, strText + "\n", nError);
}

std::vector<CHistoryRun> ReadHistory(const std::string& strFile)
{
    std::string strText;
    int nError = 0;
    const char* pszName = nullptr;
    const CUniqueFd dir(OpenParentFolder(strFile, pszName, nError));
    const CUniqueFd fd(dir.Get() < 0 ? -1 : OpenIn(dir.Get(), pszName, O_RDONLY, nError));
    if (fd.Get() < 0 || !ReadAll(fd.Get(), strText, nError))
        return {};
    std::vector<CHistoryRun> runs = Parse(strText);
    std::reverse(runs.begin(), runs.end());
    return runs;
}
