#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The entries of one folder, read in one pass and kept in name order (CompareNames).
// A symbolic link, like anything else that is not a folder, counts as a file.
// Appends "/" (unless the path ends in one) and the entry's name.
inline void AppendName(std::string& strPath, std::string_view name)
{
    if (strPath.empty() || strPath.back() != '/')
        strPath += '/';
    strPath.append(name);
}

class CFolderListing
{
public:
    // Reads every entry of the open folder except "." and "..". False with nError when
    // the folder cannot be read.
    bool Read(int nFolderFd, int& nError);
    void Clear();

    size_t Count() const { return m_entries.size(); }
    // NUL-terminated, ready for the *at calls.
    const char* Name(size_t i) const { return m_names.data() + m_entries[i].m_nOffset; }
    std::string_view NameView(size_t i) const { return {Name(i), m_entries[i].m_nLength}; }
    bool IsFolder(size_t i) const { return m_entries[i].m_bFolder; }

    // The size of an entry of an open folder, the link itself for a link; -1 when it is gone.
    static int64_t EntrySize(int nFolderFd, const char* pszName);

private:
    struct Entry
    {
        uint32_t m_nOffset;
        uint32_t m_nLength;
        bool m_bFolder;
    };
    // The names one after the other, each closed by a NUL; kept between reads so a
    // walk that reuses the listing does not allocate per folder.
    std::vector<char> m_names;
    std::vector<Entry> m_entries;
};
