/*
 * Appends text to a file under a lock, keeping whole lines, and can replace the file with what a
 * bound keeps; reads the file back as whole lines only, reporting a cut-short last line.
 */
#include "platform/line_file.h"

#include "platform/regular_file.h"
#include "platform/unique_fd.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>

bool AppendLines(const std::string& strFile, std::string_view lines, const CLineFileBound& bound, int& nError)
{
    CFileSpot spot;
    if (!spot.ResolveParent(strFile, nError))
        return false;
    CLockedAppend append;
    append.m_bWholeLines = true;
    // The view is copied into the lambda, which runs only inside AppendLocked below, while the
    // caller's text is still alive.
    append.m_fnText = [lines](int, int64_t) { return std::string(lines); };
    if (bound.m_fnNeeded) {
        append.m_fnKeep = [&bound](int fd, int64_t nSize) -> std::optional<std::string> {
            std::string strFirst, strAll;
            int nReadError = 0;
            if (!ReadAll(fd, strFirst, nReadError, 4096))
                return std::nullopt;
            // Only the first line of the first 4096 bytes goes to m_fnNeeded; "abc\ndef" gives
            // "abc".
            strFirst.resize(std::min(strFirst.find('\n'), strFirst.size()));
            if (!bound.m_fnNeeded(strFirst, nSize) || !ReadAll(fd, strAll, nReadError, size_t(nSize)))
                return std::nullopt; // a failed reading waits for the next append
            return bound.m_fnKeep(strAll);
        };
    }
    return AppendLocked(spot, append, nError);
}

bool ReadLines(const std::string& strFile, std::string& strText, bool& bDamagedTail, int& nError)
{
    strText.clear();
    bDamagedTail = false;
    CFileSpot spot;
    struct stat st = {};
    if (!spot.ResolveParent(strFile, nError))
        return false;
    const CUniqueFd fd(OpenRegularAt(spot.DirFd(), spot.Name().c_str(), O_RDONLY, nError, &st));
    if (fd.Get() < 0)
        return false;
    strText.reserve(size_t(st.st_size));
    if (!ReadAll(fd.Get(), strText, nError))
        return false;
    // A last line without its newline is dropped: "a\nb" keeps "a\n" and sets bDamagedTail; an
    // empty file stays empty, undamaged.
    const size_t nEnd = strText.rfind('\n');
    const size_t nWhole = nEnd == std::string::npos ? 0 : nEnd + 1;
    bDamagedTail = nWhole < strText.size();
    strText.resize(nWhole);
    return true;
}
