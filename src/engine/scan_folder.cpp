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
const char* const kResultOk = "OK";
const char* const kResultNotAll = "Not all files were removed.";

// Below this many taken files a second thread costs more than it saves.
constexpr size_t kSizesAheadFrom = 1024;

// The sizes of the taken files, read on a second thread ahead of the deletions where
// there are many: most of a clean's time is the kernel's, and the size reads and the
// deletions then overlap on two cores. Every size is read before its file is deleted.
class CSizeReader
{
public:
    CSizeReader(int nFolderFd, const CFolderListing& listing, const std::vector<uint32_t>& taken, bool bAhead)
        : m_nFolderFd(nFolderFd), m_listing(listing), m_taken(taken)
    {
        if (!bAhead || taken.size() < kSizesAheadFrom)
            return;
        m_sizes.resize(taken.size());
        try {
            m_thread = std::thread([this] {
                for (size_t n = 0; n < m_taken.size(); ++n) {
                    m_sizes[n] = Read(n);
                    m_nReady.store(n + 1, std::memory_order_release);
                    m_nReady.notify_one();
                }
            });
        } catch (const std::system_error&) {
            m_sizes.clear(); // no thread to be had: read each size on the way
        }
    }
    ~CSizeReader()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    CSizeReader(const CSizeReader&) = delete;
    CSizeReader& operator=(const CSizeReader&) = delete;

    // The size of taken file n, as CFolderListing::EntrySize gives it.
    int64_t Get(size_t n)
    {
        if (m_sizes.empty())
            return Read(n);
        for (size_t nReady = m_nReady.load(std::memory_order_acquire); nReady <= n;
             nReady = m_nReady.load(std::memory_order_acquire))
            m_nReady.wait(nReady, std::memory_order_acquire);
        return m_sizes[n];
    }

private:
    int64_t Read(size_t n) const { return CFolderListing::EntrySize(m_nFolderFd, m_listing.Name(m_taken[n])); }

    const int m_nFolderFd;
    const CFolderListing& m_listing;
    const std::vector<uint32_t>& m_taken;
    std::vector<int64_t> m_sizes;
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

int ScanFolder(ScanState& state, bool bClean, bool bRecycle)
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
    CSizeReader sizes(fd, listing, taken, bClean);
    std::string strFile;
    for (size_t n = 0; n < taken.size(); ++n) {
        const int64_t nSize = sizes.Get(n);
        if (nSize == CFolderListing::kGone)
            continue;
        ++state.m_nFoundFiles;
        if (nSize == CFolderListing::kUnreadable) {
            // There, but out of reach: found, and not removed.
            if (bClean)
                state.m_strResult = kResultNotAll;
            continue;
        }
        state.m_nFoundBytes += nSize;
        if (!bClean)
            continue;
        const size_t i = taken[n];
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
