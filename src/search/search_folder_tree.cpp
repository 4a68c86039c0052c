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
#include <optional>
#include <utility>
#include <vector>

namespace
{
// One folder of the walk: its listing, read once for both passes, and how far the
// subfolder pass has come.
struct Frame
{
    CFolderReadAhead::FolderPtr m_pFolder;
    CFolderListing m_spare; // the storage of a listing done with, for the next one read here
    size_t m_nNext = 0; // of the subfolder pass
    size_t m_nPathLength = 0; // of the parent's path, restored when the folder is left
};

class CTreeSearch
{
public:
    CTreeSearch(const CFileSearchParams& params, const std::atomic<int>& nStop, CSearchCounters& counters,
                CSearchSink* pSink)
        : m_mask(params.m_strMask), m_bNoMatchCase(params.m_bNoMatchCase), m_bDelete(params.m_bDelete),
          m_bRecycle(params.m_bRecycle), m_nStop(nStop), m_counters(counters), m_pSink(pSink),
          m_guard(params.m_guard), m_pObserver(params.m_pObserver)
    {
    }

    void Run(const std::string& strRoot, bool bReadAheadAtOnce);

private:
    bool Stopped() const { return m_nStop.load(std::memory_order_relaxed) != 0; }
    void StartReadAhead()
    {
        // The readers keep to a quarter of the walk's own descriptors.
        int nError = 0;
        m_readAhead.emplace(m_stack.TopFd(nError), std::min<size_t>(m_stack.Budget() / 4, 1024), m_nStop,
                            &*m_skipped);
    }
    void Enter(size_t nParentLength, CFolderReadAhead::FolderPtr pFolder);
    bool SubfolderStep(Frame& frame);
    void FilePass(Frame& frame);
    void ListingFailed(int nError)
    {
        if (m_pSink)
            m_pSink->ListingFailed(m_strPath, nError);
    }
    void Tell(const std::string& strFile, const CFileStat* pStat, FileOutcome nOutcome, int nError = 0)
    {
        m_pObserver->File({strFile, pStat ? pStat->m_nSize : 0, pStat ? pStat->m_nModifiedNs : 0, pStat != nullptr,
                           nOutcome, nError, nOutcome == fileTrashed ? CTrashRecorder::LastAdded() : nullptr});
    }

    const std::string_view m_mask;
    const bool m_bNoMatchCase;
    const bool m_bDelete;
    const bool m_bRecycle;
    const std::atomic<int>& m_nStop;
    CSearchCounters& m_counters;
    CSearchSink* const m_pSink;
    const CAgeGuard m_guard;
    CFileObserver* const m_pObserver;

    CFolderStack m_stack;
    std::vector<Frame> m_frames; // the first m_stack.Depth() are in use
    std::string m_strPath;       // the folder being read
    std::string m_strFile;       // a file of it
    std::optional<CSkippedFolders> m_skipped;
    // Declared last, so its readers end before anything else of the search goes.
    std::optional<CFolderReadAhead> m_readAhead;
};

// Starts on the folder just put on the stack (m_strPath), with its listing when it was
// read ahead, else reading it here. A listing that fails is reported once; the folder
// then has no entries, so its files are not looked for again.
void CTreeSearch::Enter(size_t nParentLength, CFolderReadAhead::FolderPtr pFolder)
{
    const size_t nDepth = m_stack.Depth();
    if (m_frames.size() < nDepth)
        m_frames.resize(nDepth);
    Frame& frame = m_frames[nDepth - 1];
    frame.m_nNext = 0;
    frame.m_nPathLength = nParentLength;
    if (!pFolder) {
        const Frame* pParent = nDepth >= 2 ? &m_frames[nDepth - 2] : nullptr;
        pFolder = std::make_shared<CReadFolder>(pParent ? pParent->m_pFolder.get() : nullptr,
                                                pParent ? pParent->m_nNext - 1 : 0);
        std::swap(pFolder->m_listing, frame.m_spare);
        int nError = 0;
        const int fd = m_stack.TopFd(nError);
        if (fd >= 0 && pFolder->m_listing.Read(fd, nError)) {
            if (m_readAhead)
                m_readAhead->Adopt(pFolder, fd, m_strPath);
        } else {
            pFolder->m_listing.Clear();
            ListingFailed(nError);
        }
    }
    frame.m_pFolder = std::move(pFolder);
}

// Takes the next entries of the subfolder pass up to one subfolder that is entered;
// false when the pass is over (or stopped).
bool CTreeSearch::SubfolderStep(Frame& frame)
{
    const CFolderListing& listing = frame.m_pFolder->m_listing;
    while (frame.m_nNext < listing.Count()) {
        if (Stopped())
            return false;
        const size_t i = frame.m_nNext++;
        if (!listing.IsFolder(i))
            continue;
        const size_t nParentLength = m_strPath.size();
        AppendName(m_strPath, listing.NameView(i));
        int nError = 0;
        int fd = -1;
        CFolderReadAhead::FolderPtr pFolder;
        if (m_readAhead)
            pFolder = m_readAhead->Take(frame.m_pFolder, i, fd);
        bool bEntered = true;
        if (pFolder)
            m_stack.PushOpened(listing.Name(i), fd);
        else
            bEntered = m_stack.Push(listing.Name(i), nError);
        // The program's own folders and the trash folders are never entered nor reported;
        // the read-ahead hands over only folders it found not skipped.
        if (bEntered && !pFolder && m_skipped->IsSkipped(m_stack.TopFd(nError))) {
            m_stack.Pop();
            m_strPath.resize(nParentLength);
            continue;
        }
        if (m_pSink)
            m_pSink->EnteringSubfolder(m_strPath);
        if (bEntered) {
            // Reading ahead pays only where the disk is read: on a warm cache handing
            // listings over between threads costs more than it saves.
            if (!pFolder && !m_readAhead && !m_stack.AllInMemory())
                StartReadAhead();
            Enter(nParentLength, std::move(pFolder));
            return true;
        }
        // nError 0: a link or a mount point, which the walk never enters.
        if (nError != 0)
            ListingFailed(nError);
        m_strPath.resize(nParentLength);
    }
    return false;
}

void CTreeSearch::FilePass(Frame& frame)
{
    const CFolderListing& listing = frame.m_pFolder->m_listing;
    for (size_t i = 0; i < listing.Count(); ++i) {
        if (Stopped())
            return;
        if (!listing.IsFile(i))
            continue;
        const std::string_view name = listing.NameView(i);
        if (!MatchMask(name, m_mask) || (!m_bNoMatchCase && !LiteralsPresent(name, m_mask)))
            continue;
        int nError = 0;
        const int fd = m_stack.TopFd(nError);
        if (fd < 0)
            return; // the folder cannot be reached any more
        CFileStat stat;
        int64_t nSize = CFolderListing::EntrySize(fd, listing.Name(i), &stat);
        if (nSize == CFolderListing::kGone)
            continue;
        // A file whose size cannot be read is still found; it is not deleted.
        const bool bReachable = nSize != CFolderListing::kUnreadable;
        const CFileStat* pStat = bReachable ? &stat : nullptr;
        if (bReachable ? m_guard.Keeps(stat) : m_guard.KeepsUnknown()) {
            ++m_counters.m_nKeptFiles;
            if (m_pObserver) {
                m_strFile = m_strPath;
                AppendName(m_strFile, name);
                Tell(m_strFile, pStat, fileKept);
            }
            continue;
        }
        nSize = std::max<int64_t>(nSize, 0);
        ++m_counters.m_nFoundFiles;
        m_counters.m_nFoundBytes += nSize;
        m_strFile = m_strPath;
        AppendName(m_strFile, name);
        if (m_bDelete) {
            if (!bReachable) {
                if (m_pObserver)
                    Tell(m_strFile, nullptr, fileNotRemoved, EACCES);
                continue;
            }
            if (m_pSink)
                m_pSink->Deleting(m_strFile);
            if (RemoveFoundFileAt(fd, listing.Name(i), m_strFile, m_bRecycle, nError)) {
                ++m_counters.m_nDeletedFiles;
                m_counters.m_nDeletedBytes += nSize;
                if (m_pObserver)
                    Tell(m_strFile, pStat, m_bRecycle ? fileTrashed : fileDeleted);
            } else if (m_pObserver) {
                Tell(m_strFile, pStat, fileNotRemoved, nError);
            }
        } else {
            if (m_pSink)
                m_pSink->Found({name, m_strFile, m_strPath, nSize, bReachable});
            if (m_pObserver)
                Tell(m_strFile, pStat, bReachable ? fileWouldDelete : fileNotRemoved, bReachable ? 0 : EACCES);
        }
    }
}

void CTreeSearch::Run(const std::string& strRoot, bool bReadAheadAtOnce)
{
    m_strPath = strRoot;
    while (m_strPath.size() > 1 && m_strPath.back() == '/')
        m_strPath.pop_back();
    int nError = 0;
    if (!m_stack.OpenRoot(m_strPath, nError)) {
        ListingFailed(nError);
        return;
    }
    // A root that is one of the skipped folders, or lies inside one, searches nothing.
    m_skipped.emplace(m_stack.TopFd(nError));
    if (m_skipped->RootSkipped())
        return;
    if (bReadAheadAtOnce)
        StartReadAhead();
    Enter(m_strPath.size(), nullptr);
    while (m_stack.Depth() > 0) {
        Frame& frame = m_frames[m_stack.Depth() - 1];
        if (SubfolderStep(frame))
            continue; // a subfolder was entered: it is searched completely first
        if (Stopped())
            return;
        FilePass(frame);
        if (Stopped())
            return;
        m_strPath.resize(frame.m_nPathLength);
        if (frame.m_pFolder.use_count() == 1) // no reader holds it any more
            std::swap(frame.m_pFolder->m_listing, frame.m_spare);
        frame.m_pFolder.reset();
        m_stack.Pop();
    }
}
} // namespace

void SearchFolderTree(const std::string& strFolder, const CFileSearchParams& params, const std::atomic<int>& nStop,
                      CSearchCounters& counters, CSearchSink* pSink)
{
    CTreeSearch(params, nStop, counters, pSink).Run(strFolder, params.m_bReadAheadAtOnce);
}

void SearchRoots(const std::vector<std::string>& roots, const CFileSearchParams& params,
                 const std::atomic<int>& nStop, CSearchCounters& counters, CSearchSink* pSink)
{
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
}
