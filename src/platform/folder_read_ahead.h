#pragma once

class CSkippedFolders;

#include "platform/folder_listing.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

// One folder of a depth-first walk: its listing and what the read-ahead keeps of it.
class CReadFolder
{
public:
    // The subfolder at entry nEntry of pParent's listing; pParent null for the root. The
    // parent must outlive it.
    CReadFolder(const CReadFolder* pParent, size_t nEntry)
        : m_pParent(pParent), m_nDepth(pParent ? pParent->m_nDepth + 1 : 0), m_nEntry(nEntry)
    {
    }
    CReadFolder(const CReadFolder&) = delete;
    CReadFolder& operator=(const CReadFolder&) = delete;
    ~CReadFolder();

    CFolderListing m_listing;

private:
    friend class CFolderReadAhead;
    enum State { kReading, kReady, kFailed };

    State m_state = kReading;
    // Its place in the walk's order.
    const CReadFolder* const m_pParent;
    const size_t m_nDepth;
    const size_t m_nEntry;
    int m_nReadyFd = -1;    // opened by a reader, until the walk takes it
    // While the readers may still open its subfolders:
    std::string m_strPath;
    int m_nOwnFd = -1;      // the readers' own descriptor of it
    size_t m_nCursor = 0;   // the next entry a reader looks at
    size_t m_nEnd = 0;      // just after its last subfolder
    size_t m_nInFlight = 0; // subfolders being read now
    bool m_bQueued = false; // in the queue, at m_pos
    std::list<std::shared_ptr<CReadFolder>>::iterator m_pos;
    std::list<std::shared_ptr<CReadFolder>> m_claimed; // read or being read, in entry order
};

// Reads the folders of a depth-first walk ahead of it, on threads of its own: the readers
// open and list, a few folders ahead, the subfolders the walk enters next, in the order it
// enters them. Each folder is opened relative to its parent's descriptor, never through a
// link and never onto another mount, and never when it is the Program or data folder. The
// walk takes a listing with the descriptor it was read from, or reads the folder itself
// when no reader has come to it yet; either way it sees the same entries. Nothing is ever
// deleted here. A stop (nStop, or the end of the object) ends the readers after the folder
// each is reading; the destructor joins them.
class CFolderReadAhead
{
public:
    using FolderPtr = std::shared_ptr<CReadFolder>;

    // nFolderFd: a folder of the walk, on the file system it keeps to. nBudget: descriptors
    // the readers may hold.
    // pSkipped: folders the readers leave unread, as the walk never enters them.
    CFolderReadAhead(int nFolderFd, size_t nBudget, const std::atomic<int>& nStop,
                     const CSkippedFolders* pSkipped = nullptr);
    ~CFolderReadAhead();
    CFolderReadAhead(const CFolderReadAhead&) = delete;
    CFolderReadAhead& operator=(const CFolderReadAhead&) = delete;

    // A folder the walk has listed itself from nFd (which stays the walk's), at strPath:
    // the readers go on below it.
    void Adopt(const FolderPtr& pFolder, int nFd, const std::string& strPath);
    // The subfolder of pParent at entry nEntry, which the walk enters now (entries are
    // asked for in order, every subfolder but the Program and data folders): its listing
    // and, in nFd, the descriptor it was read from, which passes to the caller. Waits while
    // a reader is at it; null when the walk must read it itself.
    FolderPtr Take(const FolderPtr& pParent, size_t nEntry, int& nFd);

private:
    using Queue = std::list<FolderPtr>;

    void Reader();
    bool Claim(FolderPtr& pParent, FolderPtr& pChild);
    static bool Precedes(const CReadFolder* a, const CReadFolder* b);
    bool FarAhead(const CReadFolder& folder) const;
    bool Read(const CReadFolder& parent, CReadFolder& child) const;
    void Finish(CReadFolder& parent, const FolderPtr& pChild, bool bRead);
    void Enqueue(const FolderPtr& pFolder, Queue::iterator pos);
    void Retire(CReadFolder& folder);
    void Forget(const CReadFolder& folder);
    bool Room() const;

    dev_t m_nRootDev = 0;
    const size_t m_nBudget;
    const std::atomic<int>& m_nStop;
    const CSkippedFolders* const m_pSkipped;

    std::mutex m_mutex;
    std::condition_variable m_work;  // for the readers
    std::condition_variable m_ready; // for the walk
    // Folders whose subfolders the readers may open, in the walk's order: the subfolders
    // of a folder come before the rest of its parent's.
    Queue m_queue;
    std::vector<const CReadFolder*> m_ahead; // being read, or read and not yet taken
    size_t m_nInFlight = 0; // folders being read
    size_t m_nFds = 0;      // descriptors held, besides those of the folders being read
    size_t m_nIdle = 0;       // readers waiting for work
    bool m_bHeldBack = false; // a reader waits for the walk to come nearer
    bool m_bQuit = false;
    std::vector<std::thread> m_readers;
};
