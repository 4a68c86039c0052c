#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// What a clean of the selected folders would free now, as the analyze found it: per listed
// folder and per file type (the name's extension, in lower case; "" for a name without one).
struct CSpaceNowFolder
{
    int m_nRow = 0; // the folder's row in the list as the run started
    std::string m_strPath;
    int64_t m_nFiles = 0;
    int64_t m_nBytes = 0;
};
struct CSpaceAmount
{
    int64_t m_nFiles = 0;
    int64_t m_nBytes = 0;
};
struct CSpaceNow
{
    std::vector<CSpaceNowFolder> m_folders;
    std::unordered_map<std::string, CSpaceAmount> m_types;
    void AddType(std::string_view name, int64_t nBytes);
};

// The extension of a file name in lower case: what follows its last ".", unless that is the
// first character (".profile") or the last; "" otherwise.
std::string FileTypeOf(std::string_view name);

// One bar of a chart (or one slice of the ring): a folder, a file type or the others.
struct CSpaceBar
{
    std::string m_strName;
    int m_nRow = -1; // a folder's row in the list; -1 for a type and the others
    bool m_bOthers = false;
    int64_t m_nFiles = 0;
    int64_t m_nBytes = 0;
};

inline constexpr size_t kSpaceNowFolders = 20;
inline constexpr size_t kSpaceNowTypes = 8;

// The bars largest first (equal ones by name), the largest nTop of them and, when more
// were there, one bar of the others' sum.
std::vector<CSpaceBar> TopBars(std::vector<CSpaceBar> bars, size_t nTop);
// The folders' bars (kSpaceNowFolders) and the types' (kSpaceNowTypes).
std::vector<CSpaceBar> NowFolderBars(const CSpaceNow& now);
std::vector<CSpaceBar> NowTypeBars(const CSpaceNow& now);
