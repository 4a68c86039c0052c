/*
 * Resolves the log's path to a file spot and appends through AppendLocked, whose callback builds
 * the text of each write.
 */
#include "platform/log_file.h"

#include "platform/regular_file.h"

bool AppendLogBlock(const std::string& strPath, std::string_view header, std::string_view block, int64_t nRotateBytes)
{
    CFileSpot spot;
    int nError = 0;
    if (!spot.Resolve(strPath, nError))
        return false;
    CLockedAppend append;
    append.m_nMode = 0644;
    append.m_nRotateBytes = nRotateBytes;
    // A new file gets its header first, once.
    append.m_fnText = [&](int, int64_t nSize) {
        std::string strText;
        // A size of 0 puts the header in front of the block, so an empty file starts with it.
        if (nSize == 0)
            strText = header;
        return strText.append(block);
    };
    return AppendLocked(spot, append, nError);
}
