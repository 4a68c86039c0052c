#include "platform/folder_read_ahead.h"

#include "platform/folder_stack.h"
#include "platform/skipped_folders.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace
{
// With a cold cache the readers mostly wait for the disk, which serves several reads at once
// faster than one after the other.
constexpr size_t kReaders = 3;
// How far the readers go ahead of the walk: a folder is read when fewer than kWindow of
// those read or being read come before it in the walk's order. Folders met late (below one
// that took long to read) still come first, so the readers never leave the walk to read on
// its own; kMaxAhead bounds the listings kept.
constexpr size_t kWindow = 64;
constexpr size_t kMaxAhead = 4 * kWindow;

// Just after the last subfolder of the listing; 0 when it has none.
size_t SubfolderEnd(const CFolderListing& listing)
{
    for (size_t i = listing.Count(); i > 0; --i) {
        if (listing.IsFolder(i - 1))
            return i;
    }
    return 0;
}

void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}
} // namespace

CReadFolder::~CReadFolder()
{
    CloseFd(m_nReadyFd);
    CloseFd(m_nOwnFd);
}

CFolderReadAhead::CFolderReadAhead(int nFolderFd, size_t nBudget, const std::atomic<int>& nStop,
                                   const CSkippedFolders* pSkipped)
    : m_nBudget(nBudget), m_nStop(nStop), m_pSkipped(pSkipped)
{
    struct stat st;
    if (::fstat(nFolderFd, &st) != 0)
        return; // no readers: the walk reads every folder itself
    m_nRootDev = st.st_dev;
    for (size_t i = 0; i < kReaders; ++i) {
        try {
            m_readers.emplace_back([this] { Reader(); });
        } catch (const std::system_error&) {
            break; // fewer readers, or none
        }
    }
}

CFolderReadAhead::~CFolderReadAhead()
{
    {
        std::lock_guard lock(m_mutex);
        m_bQuit = true;
    }
    m_work.notify_all();
    for (std::thread& reader : m_readers)
        reader.join();
}

void CFolderReadAhead::Adopt(const FolderPtr& pFolder, int nFd, const std::string& strPath)
{
    const size_t nEnd = SubfolderEnd(pFolder->m_listing);
    std::lock_guard lock(m_mutex);
    if (nEnd == 0 || m_readers.empty() || m_nFds + 2 * m_nInFlight + 1 > m_nBudget)
        return; // the walk reads its subfolders itself
    pFolder->m_nOwnFd = ::fcntl(nFd, F_DUPFD_CLOEXEC, 0);
    if (pFolder->m_nOwnFd < 0)
        return;
    ++m_nFds;
    pFolder->m_strPath = strPath;
    pFolder->m_nEnd = nEnd;
    // The walk is in this folder: its subfolders come before anything queued.
    Enqueue(pFolder, m_queue.begin());
    if (m_nIdle > 0)
        m_work.notify_one();
}

CFolderReadAhead::FolderPtr CFolderReadAhead::Take(const FolderPtr& pParent, size_t nEntry, int& nFd)
{
    std::unique_lock lock(m_mutex);
    CReadFolder& parent = *pParent;
    if (!parent.m_claimed.empty() && parent.m_claimed.front()->m_nEntry == nEntry) {
        FolderPtr pChild = std::move(parent.m_claimed.front());
        parent.m_claimed.pop_front();
        m_ready.wait(lock, [&] { return pChild->m_state != CReadFolder::kReading; });
        Forget(*pChild);
        if (pChild->m_state != CReadFolder::kReady)
            return nullptr;
        --m_nFds;
        nFd = std::exchange(pChild->m_nReadyFd, -1);
        if (m_bHeldBack) { // the walk has come one nearer
            m_bHeldBack = false;
            m_work.notify_one();
        }
        return pChild;
    }
    // No reader has come to it: the walk reads it, and the readers go on after it.
    parent.m_nCursor = std::max(parent.m_nCursor, nEntry + 1);
    Retire(parent);
    return nullptr;
}

void CFolderReadAhead::Reader()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        FolderPtr pParent;
        FolderPtr pChild;
        while (!m_bQuit && !Claim(pParent, pChild)) {
            ++m_nIdle;
            m_work.wait(lock);
            --m_nIdle;
        }
        if (m_bQuit)
            return;
        // Another reader is woken only when there is more to read: a wake-up that finds
        // nothing costs more than reading a folder whose listing is in memory.
        if (m_nIdle > 0 && (pParent->m_nCursor < pParent->m_nEnd || m_queue.size() > 1))
            m_work.notify_one();
        lock.unlock();
        const bool bRead = Read(*pParent, *pChild);
        lock.lock();
        Finish(*pParent, pChild, bRead);
    }
}

// Picks the first subfolder in the walk's order that no reader has taken yet.
bool CFolderReadAhead::Claim(FolderPtr& pParent, FolderPtr& pChild)
{
    if (m_nStop.load(std::memory_order_relaxed) != 0)
        return false;
    if (!Room()) {
        m_bHeldBack = true;
        return false;
    }
    for (auto it = m_queue.begin(); it != m_queue.end();) {
        CReadFolder& folder = **it;
        const CFolderListing& listing = folder.m_listing;
        while (folder.m_nCursor < folder.m_nEnd) {
            const size_t i = folder.m_nCursor++;
            if (!listing.IsFolder(i))
                continue;
            std::string strPath = folder.m_strPath;
            AppendName(strPath, listing.NameView(i));
            pChild = std::make_shared<CReadFolder>(&folder, i);
            if (FarAhead(*pChild)) {
                folder.m_nCursor = i; // taken up again when the walk comes nearer
                pChild.reset();
                m_bHeldBack = true;
                return false;
            }
            pChild->m_strPath = std::move(strPath);
            m_ahead.push_back(pChild.get());
            folder.m_claimed.push_back(pChild);
            ++folder.m_nInFlight;
            ++m_nInFlight;
            pParent = *it;
            return true;
        }
        ++it; // before Retire, which may erase the folder
        Retire(folder);
    }
    return false;
}

// Opens and lists the child as the walk would, from the parent's descriptor.
bool CFolderReadAhead::Read(const CReadFolder& parent, CReadFolder& child) const
{
    bool bSameMount = false;
    child.m_nReadyFd = OpenOnSameMount(parent.m_nOwnFd, parent.m_listing.Name(child.m_nEntry), bSameMount);
    if (child.m_nReadyFd < 0)
        return false;
    struct stat st;
    if (!bSameMount && (::fstat(child.m_nReadyFd, &st) != 0 || st.st_dev != m_nRootDev))
        return false;
    if (m_pSkipped && m_pSkipped->IsSkipped(child.m_nReadyFd))
        return false; // the walk finds it skipped itself
    int nError = 0;
    if (!child.m_listing.Read(child.m_nReadyFd, nError))
        return false;
    child.m_nEnd = SubfolderEnd(child.m_listing);
    if (child.m_nEnd != 0)
        child.m_nOwnFd = ::fcntl(child.m_nReadyFd, F_DUPFD_CLOEXEC, 0);
    return true;
}

void CFolderReadAhead::Finish(CReadFolder& parent, const FolderPtr& pChild, bool bRead)
{
    CReadFolder& child = *pChild;
    --parent.m_nInFlight;
    --m_nInFlight;
    if (bRead) {
        child.m_state = CReadFolder::kReady;
        ++m_nFds;
        if (child.m_nOwnFd >= 0) {
            ++m_nFds;
            // Its subfolders come before the rest of its parent's; the parent stays queued
            // while one of its subfolders is being read.
            Enqueue(pChild, parent.m_pos);
        }
    } else {
        // The walk reads it itself, and meets the same failure or finds it changed.
        child.m_state = CReadFolder::kFailed;
        CloseFd(child.m_nReadyFd);
        CloseFd(child.m_nOwnFd);
        Forget(child);
    }
    Retire(parent);
    m_ready.notify_one(); // the walk may be waiting for it; the reader itself goes on
}

void CFolderReadAhead::Enqueue(const FolderPtr& pFolder, Queue::iterator pos)
{
    pFolder->m_pos = m_queue.insert(pos, pFolder);
    pFolder->m_bQueued = true;
}

// Takes a folder out of the queue once no reader needs its descriptor any more.
void CFolderReadAhead::Retire(CReadFolder& folder)
{
    if (!folder.m_bQueued || folder.m_nCursor < folder.m_nEnd || folder.m_nInFlight != 0)
        return;
    CloseFd(folder.m_nOwnFd);
    --m_nFds;
    folder.m_bQueued = false;
    m_queue.erase(folder.m_pos); // may end the folder: the last thing done with it
}

// True when the walk enters a before b.
bool CFolderReadAhead::Precedes(const CReadFolder* a, const CReadFolder* b)
{
    const CReadFolder* pA = a;
    const CReadFolder* pB = b;
    while (pA->m_nDepth > pB->m_nDepth)
        pA = pA->m_pParent;
    while (pB->m_nDepth > pA->m_nDepth)
        pB = pB->m_pParent;
    if (pA == pB)
        return a->m_nDepth < b->m_nDepth; // one lies below the other
    while (pA->m_pParent != pB->m_pParent) {
        pA = pA->m_pParent;
        pB = pB->m_pParent;
    }
    return pA->m_nEntry < pB->m_nEntry;
}

// True when kWindow folders read ahead come before the folder.
bool CFolderReadAhead::FarAhead(const CReadFolder& folder) const
{
    if (m_ahead.size() < kWindow)
        return false;
    size_t nBefore = 0;
    for (const CReadFolder* pAhead : m_ahead) {
        if (Precedes(pAhead, &folder) && ++nBefore == kWindow)
            return true;
    }
    return false;
}

// The folder is no longer read ahead of the walk: taken by it, or left to it.
void CFolderReadAhead::Forget(const CReadFolder& folder)
{
    const auto it = std::find(m_ahead.begin(), m_ahead.end(), &folder);
    if (it != m_ahead.end())
        m_ahead.erase(it);
}

bool CFolderReadAhead::Room() const
{
    // A folder being read may come to hold two descriptors.
    return m_ahead.size() < kMaxAhead && m_nFds + 2 * (m_nInFlight + 1) <= m_nBudget;
}
