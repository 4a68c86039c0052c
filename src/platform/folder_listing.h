#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

// Appends "/" (unless the path ends in one) and the entry's name.
inline void AppendName(std::string& strPath, std::string_view name)
{
    if (strPath.empty() || strPath.back() != '/')
        strPath += '/';
    strPath.append(name);
}

// A time of the system's clocks or of a file's status, in nanoseconds since the epoch.
inline int64_t TimeNs(const timespec& t) { return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }

// What a file's status tells besides its kind: enough to judge its age and to know it again.
struct CFileStat
{
    int64_t m_nSize = 0;
    uint64_t m_nDevice = 0;
    uint64_t m_nInode = 0;
    int64_t m_nModifiedNs = 0; // modification time, nanoseconds since the epoch
    int64_t m_nStatusNs = 0;   // status-change time, as above
};

// The entries of one folder, read in one pass and kept in name order (CompareNames).
// A file is a regular file or a symbolic link; FIFOs, sockets and device nodes belong to
// running programs and the system, and are neither files nor folders here.
class CFolderListing
{
public:
    // Reads every entry of the open folder except "." and "..". False with nError when
    // the folder cannot be read. Without bNameOrder the entries stay in the order the
    // file system gave them, for work whose order nobody sees.
    bool Read(int nFolderFd, int& nError, bool bNameOrder = true);
    // The same for the folder at a path (links followed).
    bool ReadPath(const std::string& strPath, int& nError, bool bNameOrder = true);
    void Clear();

    // The call that reads entries into a buffer (getdents64: bytes read, or -1 and errno).
    // Tests put in one that a signal cuts short; null restores the system's.
    using ReadEntries = long (*)(int nFolderFd, void* pBuffer, size_t nSize);
    static void SetReadEntries(ReadEntries pfnRead);

    size_t Count() const { return m_entries.size(); }
    // NUL-terminated, ready for the *at calls.
    const char* Name(size_t i) const { return m_names.data() + m_entries[i].m_nOffset; }
    std::string_view NameView(size_t i) const { return {Name(i), m_entries[i].m_nLength}; }
    bool IsFolder(size_t i) const { return m_entries[i].m_nKind == kFolder; }
    bool IsFile(size_t i) const { return m_entries[i].m_nKind == kFile; }
    // The inode number the folder gave for the entry (d_ino).
    uint64_t Inode(size_t i) const { return m_entries[i].m_nInode; }

    // What EntrySize gives for an entry that is no longer a file (gone, or replaced by
    // something else since the listing), and for one whose size cannot be read, which is
    // still there and counts as found.
    static constexpr int64_t kGone = -1;
    static constexpr int64_t kUnreadable = -2;
    // The size of a file of an open folder, the link itself for a link; with pStat, the
    // rest of its status too (filled only when the size is given).
    static int64_t EntrySize(int nFolderFd, const char* pszName, CFileStat* pStat = nullptr);

private:
    enum Kind : uint8_t { kFile, kFolder, kOther };
    static Kind KindOf(unsigned nMode);
    struct Entry
    {
        uint64_t m_nInode;
        uint32_t m_nOffset;
        uint32_t m_nLength;
        Kind m_nKind;
    };
    // The names one after the other, each closed by a NUL; kept between reads so a
    // walk that reuses the listing does not allocate per folder.
    std::vector<char> m_names;
    std::vector<Entry> m_entries;
};
