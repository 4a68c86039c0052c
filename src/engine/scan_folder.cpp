#include "engine/scan_folder.h"

#include "engine/selection_rules.h"
#include "model/folder_data.h"
#include "platform/file_delete.h"
#include "platform/folder_listing.h"
#include "platform/open_folder.h"
#include "platform/program_folder.h"
#include "platform/trash_recorder.h"
#include "platform/unique_fd.h"

#include <cerrno>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

void ScanState::SetFolder(const CFolderData& record)
{
    m_strFolder = record.GetPath();
    m_nCleanMode = record.GetCleanMode();
    m_strExtList = BuildExtensionList(record, m_nCleanMode);
    m_bNoExtSwitch = NoExtensionSwitch(record) ? 1 : 0;
}

namespace
{
// From this many taken files on, a clean for good deletes on two threads, each taking
// every other file. Two threads deleting in one folder end well before one on ext4 and
// tmpfs alike (each one's look at a file and its system calls overlap the other's
// deletion), while a second thread that only looks ahead slows the deletions as much as
// it saves. Below this a thread costs more than it saves.
constexpr size_t kTwoThreadsFrom = 1024;

// What one thread's share of a folder's taken files came to.
struct CShare
{
    int64_t m_nFound = 0;
    int64_t m_nFoundBytes = 0;
    int64_t m_nRemoved = 0;
    int64_t m_nRemovedBytes = 0;
    int64_t m_nKept = 0;
    bool m_bNotAll = false;
};

// Hands a file's outcome to the state's observer, one call at a time.
class CTell
{
public:
    CTell(const ScanState& state, std::mutex& mutex) : m_pObserver(state.m_pObserver), m_mutex(mutex) {}
    bool IsOn() const { return m_pObserver != nullptr; }
    void operator()(const std::string& strFile, const CFileStat* pStat, FileOutcome nOutcome, int nError = 0) const
    {
        CFileOutcome file{strFile, pStat ? pStat->m_nSize : 0, pStat ? pStat->m_nModifiedNs : 0, pStat != nullptr,
                          nOutcome, nError};
        const std::lock_guard lock(m_mutex);
        if (nOutcome == fileTrashed)
            file.m_pTrashed = CTrashRecorder::LastAdded();
        m_pObserver->File(file);
    }

private:
    CFileObserver* m_pObserver;
    std::mutex& m_mutex;
};

// Counts, and with bClean deletes, the taken files nFirst, nFirst + nStep, ... Each file is
// looked at right before its deletion, in the deleting thread: that look is the
// deletion's type check too, and the age guard's. A file another program swaps for a fresh
// one between that look and the deletion is still deleted: Linux deletes by name only
// (unlinkat has no form that checks the inode), so the gap is kept as short as it can be
// and cannot be closed.
void TakeShare(const ScanState& state, int fd, const CFolderListing& listing, const std::vector<uint32_t>& taken,
               size_t nFirst, size_t nStep, bool bClean, bool bRecycle, const CFoundVisitor& visit, const CTell& tell,
               CShare& share)
{
    std::string strFile;
    CFileStat stat;
    const auto path = [&](uint32_t i) -> const std::string& {
        strFile = state.m_strFolder;
        AppendName(strFile, listing.NameView(i));
        return strFile;
    };
    for (size_t n = nFirst; n < taken.size(); n += nStep) {
        const uint32_t i = taken[n];
        const int64_t nSize = CFolderListing::EntrySize(fd, listing.Name(i), &stat);
        if (nSize == CFolderListing::kGone)
            continue;
        const bool bReachable = nSize != CFolderListing::kUnreadable;
        if (bReachable ? state.m_guard.Keeps(stat) : state.m_guard.KeepsUnknown()) {
            ++share.m_nKept;
            if (tell.IsOn())
                tell(path(i), bReachable ? &stat : nullptr, fileKept);
            continue;
        }
        ++share.m_nFound;
        if (!bReachable) {
            // There, but out of reach: found, and not removed.
            if (bClean)
                share.m_bNotAll = true;
            else if (visit)
                visit(listing.NameView(i), CFileStat{}, false);
            if (tell.IsOn())
                tell(path(i), nullptr, fileNotRemoved, EACCES);
            continue;
        }
        share.m_nFoundBytes += nSize;
        if (!bClean) {
            if (visit)
                visit(listing.NameView(i), stat, true);
            if (tell.IsOn())
                tell(path(i), &stat, fileWouldDelete);
            continue;
        }
        path(i);
        int nError = 0;
        if (RemoveFoundFileAt(fd, listing.Name(i), strFile, bRecycle, nError)) {
            ++share.m_nRemoved;
            share.m_nRemovedBytes += nSize;
            if (tell.IsOn())
                tell(strFile, &stat, bRecycle ? fileTrashed : fileDeleted);
        } else {
            share.m_bNotAll = true;
            if (tell.IsOn())
                tell(strFile, &stat, fileNotRemoved, nError);
        }
    }
}
} // namespace

int ScanFolder(ScanState& state, bool bClean, bool bRecycle, const CFoundVisitor& visit)
{
    state.m_strResult = kResultOk;
    state.m_nError = 0;
    // A relative path would name a folder below whatever the working folder is ("/" under
    // a timer): no such record names a folder.
    if (state.m_strFolder.empty() || state.m_strFolder.front() != '/') {
        state.m_nError = ENOENT;
        return 0;
    }
    const CUniqueFd folder(state.m_opener.Open(state.m_strFolder, state.m_nError));
    const int fd = folder.Get();
    // The program's own folders are never cleaned, however the record spells them (as the
    // searches skip them): the folder is there, and its files are not removed.
    if (fd >= 0 && IsProgramFolderAt(fd)) {
        if (bClean)
            state.m_strResult = kResultNotAll;
        return 1;
    }
    CFolderListing listing;
    // Nothing shows the order of a scan, so the file system's own order saves the sort.
    if (fd < 0 || !listing.Read(fd, state.m_nError, false))
        return 0;
    std::vector<uint32_t> taken;
    for (size_t i = 0; i < listing.Count(); ++i) {
        if (listing.IsFile(i) &&
            IsFileTaken(listing.NameView(i), state.m_nCleanMode, state.m_strExtList, state.m_bNoExtSwitch != 0))
            taken.push_back(uint32_t(i));
    }
    // Into the trash stays on this thread, which records the moves for the clean history.
    CShare shares[2];
    std::mutex tellMutex;
    const CTell tell(state, tellMutex);
    std::thread helper;
    if (bClean && !bRecycle && taken.size() >= kTwoThreadsFrom) {
        try {
            helper = std::thread([&] { TakeShare(state, fd, listing, taken, 1, 2, true, false, {}, tell, shares[1]); });
        } catch (const std::system_error&) {
            // no thread to be had: this one takes every file
        }
    }
    TakeShare(state, fd, listing, taken, 0, helper.joinable() ? 2 : 1, bClean, bRecycle, visit, tell, shares[0]);
    if (helper.joinable())
        helper.join();
    for (const CShare& share : shares) {
        state.m_nFoundFiles += share.m_nFound;
        state.m_nFoundBytes += share.m_nFoundBytes;
        state.m_nRemovedFiles += share.m_nRemoved;
        state.m_nRemovedBytes += share.m_nRemovedBytes;
        state.m_nKeptFiles += share.m_nKept;
        if (share.m_bNotAll)
            state.m_strResult = kResultNotAll;
    }
    return 1;
}
