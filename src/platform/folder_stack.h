#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

struct stat;
#include <vector>

// Opens a subfolder of an open folder for reading, never through a link and never onto
// another mount (EXDEV then), in one call where the kernel offers openat2; bSameMount tells
// whether that was checked, since without openat2 the caller compares devices itself.
// pbInMemory, when given, tells whether the kernel found the name in its cache, without
// asking the file system (false also where it cannot tell).
int OpenOnSameMount(int nParentFd, const char* pszName, bool& bSameMount, bool* pbInMemory = nullptr);

// The chain of open folders of a tree walk, from its root down to the folder being read.
// Every folder below the root is opened relative to its parent and never through a link,
// so nothing outside the tree is reached even when names change during the walk. The
// walk stays on the root's file system: mount points below the root are not entered.
// When the chain grows past the descriptor budget the middle folders are closed, and
// reopened when the walk comes back to them (their device and inode checked), so trees
// of any depth and paths of any length work.
class CFolderStack
{
public:
    // nBudget: descriptors the chain may hold; 0 takes half of the open-file limit,
    // which is first raised to its hard limit.
    explicit CFolderStack(size_t nBudget = 0);
    ~CFolderStack();
    CFolderStack(const CFolderStack&) = delete;
    CFolderStack& operator=(const CFolderStack&) = delete;

    // Starts the chain at the root folder, opened as OpenFolder does.
    bool OpenRoot(const std::string& strRoot, int& nError);
    // Starts the chain at an open folder on the file system the walk keeps to (a folder of
    // another walk's chain), at strPath; the stack takes nFd over.
    void StartAt(const std::string& strPath, int nFd);
    // Enters the subfolder of the top folder. False with nError when it cannot be opened;
    // false with nError 0 when it is a link or a mount point (never entered).
    bool Push(const char* pszName, int& nError);
    // Enters the subfolder of the top folder that was opened as Push opens it, from a
    // descriptor of the top folder; the stack takes nFd over.
    void PushOpened(const char* pszName, int nFd);
    // Leaves the top folder; its parent becomes the top again.
    void Pop();
    size_t Depth() const { return m_nDepth; }
    size_t Budget() const { return m_nBudget; }
    // Every folder entered so far was found in the kernel's cache (see OpenOnSameMount).
    bool AllInMemory() const { return m_bAllInMemory; }
    // A new descriptor of the folder at nIndex of the chain, for another walk to go on
    // from (StartAt); -1 while the folder is closed or no descriptor is left.
    int DuplicateAt(size_t nIndex) const;
    // The descriptor of the top folder; -1 with nError when it can no longer be reached.
    int TopFd(int& nError);

private:
    struct Frame
    {
        std::string m_strName;
        int m_nFd = -1;
        dev_t m_dev = 0;
        ino_t m_ino = 0;
        bool m_bKnown = false; // m_dev and m_ino are taken (at the latest when it is closed)
    };

    void StartAt(const std::string& strPath, int nFd, const struct stat& st);
    Frame& AddFrame(const char* pszName);
    bool OpenFrame(size_t nIndex, bool bReopen, int& nError);
    bool MakeRoom(size_t nKeep);
    void Reopen(size_t nIndex, int& nError);
    void Close(size_t nIndex);
    void NoteOpen(size_t nIndex);

    std::vector<Frame> m_frames; // the first m_nDepth are the chain; the rest keep their capacity
    size_t m_nDepth = 0;
    size_t m_nOpen = 0;
    size_t m_nBudget = 0;
    size_t m_nLowOpen = 1; // frames between the root and this index are all closed
    int m_nTopError = 0;
    bool m_bAllInMemory = true;
};
