#pragma once

#include <cstdint>
#include <string>

// What a properties window shows of a file or folder, read through the path's bytes as
// they are (valid UTF-8 or not), without following a link at its end.
struct CPathInfo
{
    enum Kind { kindFile, kindFolder, kindLink }; // a file: anything else
    Kind m_nKind = kindFile;
    std::string m_strLinkTarget; // a link's target, as its bytes
    // A file: its size. A folder: the regular files directly inside and their sizes (the
    // program never enters subfolders, and a link is not followed).
    int64_t m_nSize = 0;
    int64_t m_nFiles = 0;
    int64_t m_nModified = 0; // seconds since 1970
    int64_t m_nAccessed = 0;
    unsigned m_nMode = 0;    // the permission bits
    std::string m_strOwner;  // user and group names, or their numbers
    std::string m_strGroup;
};

// Whether the path names a regular file, a link to one followed; the path's bytes are taken
// as they are (valid UTF-8 or not).
bool IsRegularFilePath(const std::string& strPath);

// False with nError when the path cannot be looked up.
bool ReadPathInfo(const std::string& strPath, CPathInfo& info, int& nError);
