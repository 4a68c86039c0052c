#include "engine/scan_folder.h"

#include "engine/selection_rules.h"
#include "model/folder_data.h"
#include "platform/file_delete.h"
#include "platform/folder_listing.h"
#include "platform/open_folder.h"
#include "platform/unique_fd.h"

#include <atomic>
#include <cerrno>
#include <system_error>
#include <thread>
#include <vector>

namespace
{
// Below this many taken files a second thread costs more than it saves.
constexpr size_t kSizesAheadFrom = 1024;

// The status of the taken files, read on a second thread ahead of the deletions where
// there are many: most of a clean's time is the kernel's, and the status reads and the
// deletions then overlap on two cores. Every status is read before its file is deleted.
class CStatReader
{
public:
    CStatReader(int nFolderFd, const CFolderListing& listing, const std::vector<uint32_t>& taken, bool bAhead)
        : m_nFolderFd(nFolderFd), m_listing(listing), m_taken(taken)
    {
        if (!bAhead || taken.size() < kSizesAheadFrom)
            return;
        m_stats.resize(taken.size());
        try {
            m_thread = std::thread([this] {
                for (size_t n = 0; n < m_taken.size(); ++n) {
                    Read(n, m_stats[n]);
                    m_nReady.store(n + 1, std::memory_order_release);
                    m_nReady.notify_one();
                }
            });
        } catch (const std::system_error&) {
            m_stats.clear(); // no thread to be had: read each status on the way
        }
    }
    ~CStatReader()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    CStatReader(const CStatReader&) = delete;
    CStatReader& operator=(const CStatReader&) = delete;

    // The status of taken file n; its size is what CFolderListing::EntrySize gives.
    const CFileStat& Get(size_t n)
    {
        if (m_stats.empty()) {
            Read(n, m_one);
            return m_one;
        }
        for (size_t nReady = m_nReady.load(std::memory_order_acquire); nReady <= n;
             nReady = m_nReady.load(std::memory_order_acquire))
            m_nReady.wait(nReady, std::memory_order_acquire);
        return m_stats[n];
    }

private:
    void Read(size_t n, CFileStat& stat) const
    {
        stat.m_nSize = CFolderListing::EntrySize(m_nFolderFd, m_listing.Name(m_taken[n]), &stat);
    }

    const int m_nFolderFd;
    const CFolderListing& m_listing;
    const std::vector<uint32_t>& m_taken;
    std::vector<CFileStat> m_stats;
    CFileStat m_one;
    std::atomic<size_t> m_nReady{0};
    std::thread m_thread;
};
} // namespace

void ScanState::SetFolder(const CFolderData& record)
{
    m_strFolder = record.GetPath();
    m_nCleanMode = record.GetCleanMode();
    m_strExtList = BuildExtensionList(record, m_nCleanMode);
    m_bNoExtSwitch = NoExtensionSwitch(record) ? 1 : 0;
}

int ScanFolder(ScanState& state, bool bClean, bool bRecycle, const CFoundVisitor& visit)
{
    state.m_strResult = kResultOk;
    state.m_nError = 0;
    const CUniqueFd folder(OpenFolder(state.m_strFolder, state.m_nError));
    const int fd = folder.Get();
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
    CStatReader stats(fd, listing, taken, bClean);
    std::string strFile;
    for (size_t n = 0; n < taken.size(); ++n) {
        const CFileStat& stat = stats.Get(n);
        const int64_t nSize = stat.m_nSize;
        if (nSize == CFolderListing::kGone)
            continue;
        const bool bReachable = nSize != CFolderListing::kUnreadable;
        if (bReachable ? state.m_guard.Keeps(stat) : state.m_guard.KeepsUnknown()) {
            ++state.m_nKeptFiles;
            continue;
        }
        ++state.m_nFoundFiles;
        const size_t i = taken[n];
        if (!bReachable) {
            // There, but out of reach: found, and not removed.
            if (bClean)
                state.m_strResult = kResultNotAll;
            else if (visit)
                visit(listing.NameView(i), CFileStat{}, false);
            continue;
        }
        state.m_nFoundBytes += nSize;
        if (!bClean) {
            if (visit)
                visit(listing.NameView(i), stat, true);
            continue;
        }
        strFile = state.m_strFolder;
        AppendName(strFile, listing.NameView(i));
        int nError = 0;
        if (RemoveFileAt(fd, listing.Name(i), strFile, bRecycle, nError)) {
            ++state.m_nRemovedFiles;
            state.m_nRemovedBytes += nSize;
        } else {
            state.m_strResult = kResultNotAll;
        }
    }
    return 1;
}
