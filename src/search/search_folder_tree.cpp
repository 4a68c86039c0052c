#include "search/search_folder_tree.h"

#include "engine/space_recorder.h"
#include "platform/file_delete.h"
#include "platform/folder_listing.h"
#include "platform/folder_read_ahead.h"
#include "platform/folder_stack.h"
#include "platform/skipped_folders.h"
#include "platform/trash_recorder.h"
#include "search/mask_rules.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

// A search that only reports runs on two threads: the calling thread walks the tree in
// order and reports as it goes, while a helper takes the last subfolder not yet entered of
// the shallowest folder of that walk (below which the walk is), walks it on its own and
// keeps its reports. The calling thread reports them when its walk reaches that subfolder,
// as they come if the helper is still at it, so the reports come in the same order as from
// one thread; while it waits for them it takes a part of the helper's walk in the same way
// and keeps that part's reports. Neither keeps more than a few megabytes (see
// CSearch::kTaskBytes): the helper then waits, and the calling thread reports the helper's
// reports that come before its part, after which its part is next and reports as it goes.
// A search that deletes stays on one thread: what it deletes and reports must happen in the
// walk's order.

namespace
{
struct Task;

// One report of a subfolder walked apart, kept until the calling thread reaches it.
struct Event
{
    enum Kind : uint8_t { kEnter, kFailed, kFound, kKept, kTask };
    Kind m_nKind = kEnter;
    bool m_bReachable = true;
    int m_nError = 0;
    size_t m_nNameOffset = 0;   // of a file's name in m_strPath
    CFileStat m_stat;
    std::string m_strPath;
    std::shared_ptr<Task> m_pTask; // kTask: a part the calling thread took from this walk
};

// About what an event holds in memory.
size_t EventBytes(const Event& e)
{
    return sizeof(Event) + e.m_strPath.capacity();
}

// A subfolder taken from the other thread's walk, and the reports of its walk. The walk
// hands its reports over in pieces, so the calling thread can report them while the walk
// goes on, and the helper can wait while too much of them is unreported.
struct Task
{
    int m_nParentFd = -1; // a descriptor of its parent folder, which its walk takes over
    std::string m_strParentPath;
    std::string m_strName;
    uint64_t m_nInode = 0; // listed
    std::vector<Event> m_pending; // of the walk, not handed over yet
    // A part the calling thread took from the helper's walk of this task (null for the
    // helper's own), and its kept reports' bytes.
    struct Task* m_pFrom = nullptr;
    size_t m_nPendingBytes = 0;
    // The calling thread's part reports as its walk goes: all before it is reported.
    bool m_bLive = false;
    // Under CSearch::m_mutex:
    std::vector<Event> m_events; // handed over, not reported yet
    size_t m_nBytes = 0;         // of m_events
    bool m_bDone = false;        // the walk is over and has handed everything over
};
using TaskPtr = std::shared_ptr<Task>;

class CWalk;

// The walks one thread runs, which the other thread may take subfolders from.
struct CWorker
{
    std::mutex m_mutex; // over the walks' shared parts (see CWalk)
    std::vector<CWalk*> m_walks; // the outermost first
    std::condition_variable m_wake; // with CSearch::m_mutex
    std::atomic<bool> m_bIdle{false}; // waiting for m_wake
};

// One folder of a walk: its listing, read once for both passes, and how far the subfolder
// pass has come.
struct Frame
{
    CFolderReadAhead::FolderPtr m_pFolder;
    CFolderListing m_spare; // the storage of a listing done with, for the next one read here
    std::vector<uint32_t> m_subfolders; // the listing's folders, in order
    // The subfolders [m_nNext, m_nEnd) are not entered yet; the other thread takes from the
    // end (under the worker's mutex).
    size_t m_nNext = 0;
    size_t m_nEnd = 0;
    std::vector<TaskPtr> m_taken; // the subfolders after m_nEnd, in order
    std::string m_strPath;        // the folder's, for the other thread
    size_t m_nPathLength = 0;     // of the parent's path, restored when the folder is left
};

class CSearch
{
public:
    CSearch(const CFileSearchParams& params, const std::atomic<int>& nStop, CSearchCounters& counters,
            CWorkerSink<CSearchEvent>* pSink)
        : m_mask(params.m_strMask), m_bNoMatchCase(params.m_bNoMatchCase), m_bDelete(params.m_bDelete),
          m_bRecycle(params.m_bRecycle), m_counters(counters), m_guard(params.m_guard),
          m_pObserver(params.m_pObserver), m_nStop(nStop), m_pSink(pSink)
    {
    }
    ~CSearch();
    CSearch(const CSearch&) = delete;
    CSearch& operator=(const CSearch&) = delete;

    void Run(const std::string& strRoot, bool bReadAheadAtOnce);

    bool Stopped() const { return m_nStop.load(std::memory_order_relaxed) != 0; }
    // The live reports, on the calling thread.
    void Entering(const std::string& strPath)
    {
        if (m_pSink)
            m_pSink->Post(CSearchEntering{strPath});
    }
    void ListingFailed(const std::string& strPath, int nError)
    {
        if (m_pSink)
            m_pSink->Post(CSearchListingFailed{strPath, nError});
    }
    void Found(const std::string& strFile, size_t nNameOffset, const CFileStat& stat, bool bReachable);
    void Kept(const std::string& strFile, const CFileStat& stat, bool bReachable);
    void Tell(const std::string& strFile, const CFileStat* pStat, FileOutcome nOutcome, int nError = 0)
    {
        m_pObserver->File({strFile, pStat ? pStat->m_nSize : 0, pStat ? pStat->m_nModifiedNs : 0, pStat != nullptr,
                           nOutcome, nError, nOutcome == fileTrashed ? CTrashRecorder::LastAdded() : nullptr});
    }
    // Reports a subfolder walked apart, as its reports come; false when stopped.
    bool Replay(Task& task);
    // The other thread may look for work in the walk just entered.
    void Offer(const CWorker& worker);
    // No subfolder is handed over from now on: the readers ahead follow one walk's order.
    void StopSharing();

    const std::string_view m_mask;
    const bool m_bNoMatchCase;
    const bool m_bDelete;
    const bool m_bRecycle;
    CSearchCounters& m_counters;
    const CAgeGuard m_guard;
    CFileObserver* const m_pObserver;
    std::optional<CSkippedFolders> m_skipped;
    // A walk that only reports takes a folder's identity from its parent's listing where it
    // can: the walk never leaves the root's file system. One that deletes looks at every
    // folder it opens, so a folder put in the place of a listed one is known too.
    bool m_bInodesListed = false;
    size_t m_nTaskBudget = 2; // descriptors of a walk of a subfolder taken over

    // Hands the walk's pending reports over to the calling thread; on the helper, then waits
    // while more than a task's share of them is unreported.
    void HandOver(const CWorker& worker, Task& task);
    // The calling thread's part of the helper's walk keeps a task's share of reports: the
    // helper's reports before it are reported (waiting for them), then its own, and from
    // then on it reports as it goes.
    void CatchUp(Task& part);
    // The calling thread waits for the helper to hand over reports of its task (or to end it).
    bool MainWaiting() const { return m_main.m_bIdle.load(std::memory_order_relaxed); }
    bool BufferFull()
    {
        std::lock_guard lock(m_mutex);
        return m_nBuffered >= kBufferedBytes;
    }

private:
    friend class CWalk;
    // A part of the other thread's walk; from the helper, only of its walk of pFrom.
    TaskPtr Take(CWorker& victim, const Task* pFrom = nullptr);
    void RunTask(CWorker& worker, Task& task);
    // Reports kept reports in order; false when stopped.
    bool ReplayEvents(const std::vector<Event>& events);
    // Takes the reports handed over so far into events; false when stopped.
    bool WaitFor(Task& task, std::vector<Event>& events, bool& bDone);
    void Helper();

    const std::atomic<int>& m_nStop;
    CWorkerSink<CSearchEvent>* const m_pSink;
    std::atomic<bool> m_bSharing{false}; // changed under both workers' mutexes
    std::mutex m_mutex; // over what the tasks hand over, m_nBuffered, m_bQuit and the sleeps
    bool m_bQuit = false;
    // The reports handed over and not reported yet, in bytes. The helper takes no new task
    // while they are kBufferedBytes or more, and its walk waits while its task holds
    // kTaskBytes: the calling thread reaches that task without waiting for the helper, so
    // it always drains them. The calling thread takes a part of the helper's walk only while
    // fewer than half of kBufferedBytes wait, and a part that keeps kTaskBytes catches up
    // (CatchUp). So a search holds a few megabytes of reports at most, however many files
    // it finds.
    static constexpr size_t kBufferedBytes = 4 << 20;
    static constexpr size_t kTaskBytes = 1 << 20;
    size_t m_nBuffered = 0;
    CWorker m_main;
    CWorker m_helper;
    std::thread m_thread; // the helper, last: it ends before anything else goes
};

// One depth-first walk on one thread: of the whole tree on the calling thread, reporting
// as it goes, or of a subfolder taken over, into its task's reports. What the other thread
// reads of it (the frames shown, their untaken subfolders, the stack's descriptors) changes
// only under the worker's mutex.
class CWalk
{
public:
    CWalk(CSearch& search, CWorker& worker, Task* pTask, size_t nBudget)
        : m_search(search), m_worker(worker), m_pTask(pTask), m_stack(nBudget)
    {
        std::lock_guard lock(m_worker.m_mutex);
        m_worker.m_walks.push_back(this);
    }
    ~CWalk()
    {
        m_readAhead.reset();
        std::lock_guard lock(m_worker.m_mutex);
        m_worker.m_walks.erase(std::find(m_worker.m_walks.begin(), m_worker.m_walks.end(), this));
    }
    CWalk(const CWalk&) = delete;
    CWalk& operator=(const CWalk&) = delete;

    // The whole tree, on the calling thread; false when it searches nothing.
    bool OpenRoot(const std::string& strRoot);
    void RunRoot(bool bReadAheadAtOnce);
    // The task's subfolder.
    void RunTask();
    // The last untaken subfolder of the shallowest folder that has one, below which the walk
    // is, handed over; under the worker's mutex.
    TaskPtr GiveAway();
    const Task* TaskOf() const { return m_pTask; }
    size_t Budget() const { return m_stack.Budget(); }

private:
    bool Stopped() const { return m_search.Stopped(); }
    void StartReadAhead()
    {
        m_search.StopSharing();
        // The readers keep to a quarter of the walk's own descriptors.
        int nError = 0;
        m_readAhead.emplace(TopFd(nError), std::min<size_t>(m_stack.Budget() / 4, 1024), m_search.m_nStop,
                            &*m_search.m_skipped);
    }
    int TopFd(int& nError)
    {
        std::lock_guard lock(m_worker.m_mutex);
        return m_stack.TopFd(nError);
    }
    void Walk(size_t nBaseDepth);
    void Enter(size_t nParentLength, size_t nEntry, CFolderReadAhead::FolderPtr pFolder);
    bool EnterSubfolder(const char* pszName, size_t nLength, uint64_t nInode, Frame* pParent, size_t nEntry);
    bool SubfolderStep(Frame& frame);
    void FilePass(Frame& frame);
    void Leave(Frame& frame);
    // True while the walk keeps its reports (for the other thread's walk to report); each
    // true is followed by one Add.
    bool Keeping()
    {
        if (!m_pTask || m_pTask->m_bLive)
            return false;
        Task& task = *m_pTask;
        if (task.m_pFrom && !task.m_pending.empty()) {
            task.m_nPendingBytes += EventBytes(task.m_pending.back()); // filled in by now
            if (task.m_nPendingBytes >= CSearch::kTaskBytes)
                m_search.CatchUp(task);
        }
        return !task.m_bLive;
    }
    // An event of the task's walk, for the caller to fill in.
    Event& Add(Event::Kind nKind)
    {
        if (!m_pTask->m_pFrom && m_pTask->m_pending.size() >= kHandOverEvents)
            m_search.HandOver(m_worker, *m_pTask);
        Event& e = m_pTask->m_pending.emplace_back();
        e.m_nKind = nKind;
        return e;
    }
    static constexpr size_t kHandOverEvents = 256;
    void Entering()
    {
        if (Keeping())
            Add(Event::kEnter).m_strPath = m_strPath;
        else
            m_search.Entering(m_strPath);
    }
    void ListingFailed(int nError)
    {
        if (Keeping()) {
            Event& e = Add(Event::kFailed);
            e.m_strPath = m_strPath;
            e.m_nError = nError;
        } else {
            m_search.ListingFailed(m_strPath, nError);
        }
    }

    CSearch& m_search;
    CWorker& m_worker;
    Task* const m_pTask; // null on the calling thread's walk of the whole tree

    CFolderStack m_stack;
    std::vector<Frame> m_frames; // the first m_stack.Depth() are in use
    size_t m_nShown = 0;         // frames the other thread may take from
    std::string m_strPath;       // the folder being read
    std::string m_strFile;       // a file of it
    // Last, so its readers end before anything else of the walk goes.
    std::optional<CFolderReadAhead> m_readAhead;
};

void CSearch::Found(const std::string& strFile, size_t nNameOffset, const CFileStat& stat, bool bReachable)
{
    ++m_counters.m_nFoundFiles;
    m_counters.m_nFoundBytes += stat.m_nSize;
    if (m_pSink)
        m_pSink->Post(CFoundFile{strFile, nNameOffset, stat.m_nSize, bReachable});
    if (m_pObserver)
        Tell(strFile, bReachable ? &stat : nullptr, bReachable ? fileWouldDelete : fileNotRemoved,
             bReachable ? 0 : EACCES);
}

void CSearch::Kept(const std::string& strFile, const CFileStat& stat, bool bReachable)
{
    ++m_counters.m_nKeptFiles;
    if (m_pObserver)
        Tell(strFile, bReachable ? &stat : nullptr, fileKept);
}

CSearch::~CSearch()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_bQuit = true;
    }
    m_helper.m_wake.notify_one();
    m_thread.join();
}

void CSearch::Run(const std::string& strRoot, bool bReadAheadAtOnce)
{
    CWalk walk(*this, m_main, nullptr, 0);
    if (!walk.OpenRoot(strRoot))
        return;
    m_nTaskBudget = std::max<size_t>(walk.Budget() / 4, 2);
    if (!m_bDelete && !bReadAheadAtOnce) {
        m_bSharing = true;
        try {
            m_thread = std::thread([this] { Helper(); });
        } catch (const std::system_error&) {
            m_bSharing = false; // the calling thread walks alone
        }
    }
    walk.RunRoot(bReadAheadAtOnce);
}

void CSearch::StopSharing()
{
    std::scoped_lock lock(m_main.m_mutex, m_helper.m_mutex);
    m_bSharing = false;
}

TaskPtr CSearch::Take(CWorker& victim, const Task* pFrom)
{
    if (Stopped())
        return nullptr;
    std::lock_guard lock(victim.m_mutex);
    if (!m_bSharing)
        return nullptr;
    for (CWalk* pWalk : victim.m_walks) {
        if (pFrom && pWalk->TaskOf() != pFrom)
            continue;
        if (TaskPtr pTask = pWalk->GiveAway())
            return pTask;
    }
    return nullptr;
}

void CSearch::Offer(const CWorker& worker)
{
    CWorker& other = &worker == &m_main ? m_helper : m_main;
    if (!other.m_bIdle.load(std::memory_order_relaxed) || !m_bSharing.load(std::memory_order_relaxed))
        return;
    std::lock_guard lock(m_mutex);
    other.m_wake.notify_one();
}

void CSearch::RunTask(CWorker& worker, Task& task)
{
    {
        CWalk walk(*this, worker, &task, m_nTaskBudget);
        walk.RunTask();
    }
    HandOver(worker, task);
    std::lock_guard lock(m_mutex);
    task.m_bDone = true;
    if (&worker == &m_helper)
        m_main.m_wake.notify_one();
}

void CSearch::HandOver(const CWorker& worker, Task& task)
{
    size_t nBytes = 0;
    for (const Event& e : task.m_pending)
        nBytes += EventBytes(e);
    std::unique_lock lock(m_mutex);
    if (task.m_events.empty()) {
        task.m_events.swap(task.m_pending);
    } else {
        task.m_events.insert(task.m_events.end(), std::make_move_iterator(task.m_pending.begin()),
                             std::make_move_iterator(task.m_pending.end()));
        task.m_pending.clear();
    }
    task.m_nBytes += nBytes;
    m_nBuffered += nBytes;
    if (&worker != &m_helper)
        return; // the calling thread reports its own part once it is walked
    if (m_main.m_bIdle)
        m_main.m_wake.notify_one();
    while (task.m_nBytes >= kTaskBytes && !m_bQuit && !Stopped())
        m_helper.m_wake.wait(lock);
}

void CSearch::Helper()
{
    for (;;) {
        if (TaskPtr pTask = BufferFull() ? nullptr : Take(m_main)) {
            RunTask(m_helper, *pTask);
            continue;
        }
        std::unique_lock lock(m_mutex);
        if (m_bQuit)
            return;
        m_helper.m_bIdle = true;
        m_helper.m_wake.wait(lock);
        m_helper.m_bIdle = false;
    }
}

// Waits on the calling thread until the task's walk has handed over reports or ended,
// taking a part of the helper's walk of it meanwhile while few reports wait; false when
// stopped.
bool CSearch::WaitFor(Task& task, std::vector<Event>& events, bool& bDone)
{
    std::unique_lock lock(m_mutex);
    while (task.m_events.empty() && !task.m_bDone && !Stopped()) {
        if (m_nBuffered < kBufferedBytes / 2) {
            lock.unlock();
            const TaskPtr pPart = Take(m_helper, &task);
            if (pPart) {
                pPart->m_pFrom = &task;
                RunTask(m_main, *pPart);
            }
            lock.lock();
            // What came meanwhile is not waited for.
            if (pPart || !task.m_events.empty() || task.m_bDone)
                continue;
        }
        m_main.m_bIdle = true;
        m_main.m_wake.wait(lock);
        m_main.m_bIdle = false;
    }
    if (Stopped())
        return false;
    events.swap(task.m_events);
    m_nBuffered -= task.m_nBytes;
    task.m_nBytes = 0;
    bDone = task.m_bDone;
    m_helper.m_wake.notify_one(); // it may wait for room
    return true;
}

bool CSearch::Replay(Task& task)
{
    std::vector<Event> events;
    for (bool bDone = false; !bDone; events.clear()) {
        if (!WaitFor(task, events, bDone) || !ReplayEvents(events))
            return false;
    }
    return true;
}

bool CSearch::ReplayEvents(const std::vector<Event>& events)
{
    for (const Event& e : events) {
        if (Stopped())
            return false;
        switch (e.m_nKind) {
        case Event::kEnter:
            Entering(e.m_strPath);
            break;
        case Event::kFailed:
            ListingFailed(e.m_strPath, e.m_nError);
            break;
        case Event::kFound:
            Found(e.m_strPath, e.m_nNameOffset, e.m_stat, e.m_bReachable);
            break;
        case Event::kKept:
            Kept(e.m_strPath, e.m_stat, e.m_bReachable);
            break;
        case Event::kTask:
            // A part that went live has reported itself.
            if (!e.m_pTask->m_bLive && !Replay(*e.m_pTask))
                return false;
            break;
        }
    }
    return true;
}

void CSearch::CatchUp(Task& part)
{
    Task& from = *part.m_pFrom;
    std::vector<Event> events;
    for (bool bReached = false; !bReached; events.clear()) {
        {
            std::unique_lock lock(m_mutex);
            for (;;) {
                const auto marker = std::find_if(from.m_events.begin(), from.m_events.end(), [&](const Event& e) {
                    return e.m_nKind == Event::kTask && e.m_pTask.get() == &part;
                });
                bReached = marker != from.m_events.end();
                if (marker != from.m_events.begin() || bReached || Stopped()) {
                    size_t nBytes = 0;
                    for (auto it = from.m_events.begin(); it != marker; ++it) {
                        nBytes += EventBytes(*it);
                        events.push_back(std::move(*it));
                    }
                    from.m_events.erase(from.m_events.begin(), marker);
                    from.m_nBytes -= nBytes;
                    m_nBuffered -= nBytes;
                    break;
                }
                // The helper's walk is before the part: the marker comes.
                m_main.m_bIdle = true;
                m_main.m_wake.wait(lock);
                m_main.m_bIdle = false;
            }
            m_helper.m_wake.notify_one(); // it may wait for room
        }
        if (Stopped() || !ReplayEvents(events))
            return;
    }
    // All before the part is reported: its kept reports now, the rest as its walk goes.
    events.swap(part.m_pending);
    part.m_nPendingBytes = 0;
    part.m_bLive = true;
    ReplayEvents(events);
}

TaskPtr CWalk::GiveAway()
{
    // Not from the folder the walk is at: it enters those subfolders next, and a chain of
    // single subfolders would go to and fro between the threads.
    for (size_t k = 0; k + 1 < m_nShown; ++k) {
        Frame& frame = m_frames[k];
        if (frame.m_nNext >= frame.m_nEnd)
            continue;
        // Not while the folder is closed for want of descriptors.
        const int fd = m_stack.DuplicateAt(k);
        if (fd < 0)
            continue;
        auto pTask = std::make_shared<Task>();
        pTask->m_nParentFd = fd;
        pTask->m_strParentPath = frame.m_strPath;
        const CFolderListing& listing = frame.m_pFolder->m_listing;
        const uint32_t i = frame.m_subfolders[--frame.m_nEnd];
        pTask->m_strName = listing.NameView(i);
        pTask->m_nInode = listing.Inode(i);
        frame.m_taken.insert(frame.m_taken.begin(), pTask);
        return pTask;
    }
    return nullptr;
}

// Starts on the folder just put on the stack (m_strPath), with its listing when it was
// read ahead, else reading it here. A listing that fails is reported once; the folder
// then has no entries, so its files are not looked for again.
void CWalk::Enter(size_t nParentLength, size_t nEntry, CFolderReadAhead::FolderPtr pFolder)
{
    const size_t nDepth = m_stack.Depth();
    if (m_frames.size() < nDepth) {
        std::lock_guard lock(m_worker.m_mutex);
        m_frames.resize(nDepth);
    }
    Frame& frame = m_frames[nDepth - 1];
    frame.m_nPathLength = nParentLength;
    if (!pFolder) {
        const Frame* pParent = nDepth >= 2 ? &m_frames[nDepth - 2] : nullptr;
        pFolder = std::make_shared<CReadFolder>(pParent ? pParent->m_pFolder.get() : nullptr, nEntry);
        std::swap(pFolder->m_listing, frame.m_spare);
        int nError = 0;
        const int fd = TopFd(nError);
        if (fd >= 0 && pFolder->m_listing.Read(fd, nError)) {
            if (m_readAhead)
                m_readAhead->Adopt(pFolder, fd, m_strPath);
        } else {
            pFolder->m_listing.Clear();
            ListingFailed(nError);
        }
    }
    const CFolderListing& listing = pFolder->m_listing;
    frame.m_subfolders.clear();
    for (size_t i = 0; i < listing.Count(); ++i) {
        if (listing.IsFolder(i))
            frame.m_subfolders.push_back(uint32_t(i));
    }
    if (!frame.m_subfolders.empty())
        frame.m_strPath = m_strPath;
    frame.m_pFolder = std::move(pFolder);
    {
        std::lock_guard lock(m_worker.m_mutex);
        frame.m_nNext = 0;
        frame.m_nEnd = frame.m_subfolders.size();
        m_nShown = nDepth;
    }
    m_search.Offer(m_worker); // its parent's later subfolders may be taken now
}

// Enters the subfolder of the top folder, reporting it; false when it is not entered.
bool CWalk::EnterSubfolder(const char* pszName, size_t nLength, uint64_t nInode, Frame* pParent, size_t nEntry)
{
    const size_t nParentLength = m_strPath.size();
    AppendName(m_strPath, {pszName, nLength});
    int nError = 0;
    int fd = -1;
    CFolderReadAhead::FolderPtr pFolder;
    if (m_readAhead)
        pFolder = m_readAhead->Take(pParent->m_pFolder, nEntry, fd);
    bool bEntered = true;
    {
        std::lock_guard lock(m_worker.m_mutex);
        if (pFolder)
            m_stack.PushOpened(pszName, fd);
        else
            bEntered = m_stack.Push(pszName, nError);
    }
    // The program's own folders and the trash folders are never entered nor reported;
    // the read-ahead hands over only folders it found not skipped.
    const CSkippedFolders& skipped = *m_search.m_skipped;
    if (bEntered && !pFolder && (!m_search.m_bInodesListed || skipped.MayBe(nInode)) &&
        skipped.IsSkipped(TopFd(nError))) {
        std::lock_guard lock(m_worker.m_mutex);
        m_stack.Pop();
        m_strPath.resize(nParentLength);
        return false;
    }
    Entering();
    if (bEntered) {
        // Reading ahead pays only where the disk is read: on a warm cache handing
        // listings over between threads costs more than it saves. A subfolder taken over
        // reads ahead too, as the walk it came from would have.
        if (!pFolder && !m_readAhead && !m_stack.AllInMemory())
            StartReadAhead();
        Enter(nParentLength, nEntry, std::move(pFolder));
        return true;
    }
    // nError 0: a link or a mount point, which the walk never enters.
    if (nError != 0)
        ListingFailed(nError);
    m_strPath.resize(nParentLength);
    return false;
}

// Takes the next subfolders up to one that is entered; false when the pass is over (or
// stopped).
bool CWalk::SubfolderStep(Frame& frame)
{
    for (;;) {
        if (Stopped())
            return false;
        size_t i = 0;
        {
            std::lock_guard lock(m_worker.m_mutex);
            if (frame.m_nNext >= frame.m_nEnd)
                return false;
            i = frame.m_subfolders[frame.m_nNext++];
        }
        const CFolderListing& listing = frame.m_pFolder->m_listing;
        if (EnterSubfolder(listing.Name(i), listing.NameView(i).size(), listing.Inode(i), &frame, i))
            return true;
    }
}

void CWalk::FilePass(Frame& frame)
{
    const CFolderListing& listing = frame.m_pFolder->m_listing;
    int fd = -1;
    for (size_t i = 0; i < listing.Count(); ++i) {
        if (Stopped())
            return;
        if (!listing.IsFile(i))
            continue;
        const std::string_view name = listing.NameView(i);
        if (!MatchMask(name, m_search.m_mask) || (!m_search.m_bNoMatchCase && !LiteralsPresent(name, m_search.m_mask)))
            continue;
        int nError = 0;
        if (fd < 0 && (fd = TopFd(nError)) < 0)
            return; // the folder cannot be reached any more
        CFileStat stat;
        int64_t nSize = CFolderListing::EntrySize(fd, listing.Name(i), &stat);
        if (nSize == CFolderListing::kGone)
            continue;
        // A file whose size cannot be read is still found; it is not deleted.
        const bool bReachable = nSize != CFolderListing::kUnreadable;
        stat.m_nSize = std::max<int64_t>(nSize, 0);
        m_strFile = m_strPath;
        AppendName(m_strFile, name);
        const bool bKept = bReachable ? m_search.m_guard.Keeps(stat) : m_search.m_guard.KeepsUnknown();
        if (Keeping()) {
            Event& e = Add(bKept ? Event::kKept : Event::kFound);
            e.m_bReachable = bReachable;
            e.m_nNameOffset = m_strFile.size() - name.size();
            e.m_stat = stat;
            e.m_strPath = m_strFile;
            continue;
        }
        if (bKept) {
            m_search.Kept(m_strFile, stat, bReachable);
            continue;
        }
        if (!m_search.m_bDelete) {
            m_search.Found(m_strFile, m_strFile.size() - name.size(), stat, bReachable);
            continue;
        }
        CSearchCounters& counters = m_search.m_counters;
        ++counters.m_nFoundFiles;
        counters.m_nFoundBytes += stat.m_nSize;
        CFileObserver* const pObserver = m_search.m_pObserver;
        if (!bReachable) {
            if (pObserver)
                m_search.Tell(m_strFile, nullptr, fileNotRemoved, EACCES);
            continue;
        }
        if (m_search.m_pSink)
            m_search.m_pSink->Post(CSearchDeleting{m_strFile});
        if (RemoveFoundFileAt(fd, listing.Name(i), m_strFile, m_search.m_bRecycle, nError)) {
            ++counters.m_nDeletedFiles;
            counters.m_nDeletedBytes += stat.m_nSize;
            if (pObserver)
                m_search.Tell(m_strFile, &stat, m_search.m_bRecycle ? fileTrashed : fileDeleted);
        } else if (pObserver) {
            m_search.Tell(m_strFile, &stat, fileNotRemoved, nError);
        }
    }
}

void CWalk::Leave(Frame& frame)
{
    // While the calling thread waits for this walk's reports, it gets each folder's as the
    // folder is done.
    if (m_pTask && !m_pTask->m_pFrom && !m_pTask->m_pending.empty() && m_search.MainWaiting())
        m_search.HandOver(m_worker, *m_pTask);
    m_strPath.resize(frame.m_nPathLength);
    if (frame.m_pFolder.use_count() == 1) // no reader holds it any more
        std::swap(frame.m_pFolder->m_listing, frame.m_spare);
    frame.m_pFolder.reset();
    std::lock_guard lock(m_worker.m_mutex);
    m_nShown = m_stack.Depth() - 1;
    m_stack.Pop();
}

// Walks until the stack is back at nBaseDepth folders.
void CWalk::Walk(size_t nBaseDepth)
{
    while (m_stack.Depth() > nBaseDepth) {
        Frame& frame = m_frames[m_stack.Depth() - 1];
        if (SubfolderStep(frame))
            continue; // a subfolder was entered: it is searched completely first
        if (Stopped())
            return;
        // The subfolders the other thread took come after the rest, before the files.
        for (TaskPtr& pTask : frame.m_taken) {
            if (Keeping())
                Add(Event::kTask).m_pTask = std::move(pTask);
            else if (!m_search.Replay(*pTask))
                return;
        }
        frame.m_taken.clear();
        FilePass(frame);
        if (Stopped())
            return;
        Leave(frame);
    }
}

bool CWalk::OpenRoot(const std::string& strRoot)
{
    m_strPath = strRoot;
    while (m_strPath.size() > 1 && m_strPath.back() == '/')
        m_strPath.pop_back();
    int nError = 0;
    if (!m_stack.OpenRoot(m_strPath, nError)) {
        ListingFailed(nError);
        return false;
    }
    // A root that is one of the skipped folders, or lies inside one, searches nothing.
    const int fd = m_stack.TopFd(nError);
    m_search.m_skipped.emplace(fd);
    m_search.m_bInodesListed = !m_search.m_bDelete && CSkippedFolders::InodesListed(fd);
    return !m_search.m_skipped->RootSkipped();
}

void CWalk::RunRoot(bool bReadAheadAtOnce)
{
    if (bReadAheadAtOnce)
        StartReadAhead();
    Enter(m_strPath.size(), 0, nullptr);
    Walk(0);
}

void CWalk::RunTask()
{
    m_strPath = m_pTask->m_strParentPath;
    m_stack.StartAt(m_strPath, std::exchange(m_pTask->m_nParentFd, -1));
    m_frames.resize(1); // the parent, which is not walked here
    if (EnterSubfolder(m_pTask->m_strName.c_str(), m_pTask->m_strName.size(), m_pTask->m_nInode, nullptr, 0))
        Walk(1);
}
} // namespace

void SearchFolderTree(const std::string& strFolder, const CFileSearchParams& params, const std::atomic<int>& nStop,
                      CSearchCounters& counters, CWorkerSink<CSearchEvent>* pSink)
{
    CSearch(params, nStop, counters, pSink).Run(strFolder, params.m_bReadAheadAtOnce);
}
CRunKept SearchRoots(const std::vector<std::string>& roots, const CFileSearchParams& params,
                     const std::atomic<int>& nStop, CSearchCounters& counters, CWorkerSink<CSearchEvent>* pSink)
{
    std::optional<CRunRecord> record;
    if (params.m_bDelete)
        CRunRecord::Begin(record, params.m_history);
    for (const std::string& strRoot : roots) {
        if (nStop.load() != 0)
            break;
        if (strRoot.empty())
            continue;
        const int64_t nFilesBefore = counters.m_nDeletedFiles, nBytesBefore = counters.m_nDeletedBytes;
        SearchFolderTree(strRoot, params, nStop, counters, pSink);
        if (params.m_bDelete)
            CSpaceRecorder::Add(strRoot, counters.m_nDeletedFiles - nFilesBefore, counters.m_nDeletedBytes - nBytesBefore,
                                params.m_bRecycle);
    }
    return CRunRecord::End(record);
}
