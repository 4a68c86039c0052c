#include "engine/scan_folder.h"

#include "engine/selection_rules.h"
#include "model/folder_data.h"
#include "platform/file_delete.h"
#include "platform/folder_listing.h"
#include "platform/open_folder.h"
#include "platform/unique_fd.h"

#include <vector>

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
    const CUniqueFd folder(state.m_opener.Open(state.m_strFolder, state.m_nError));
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
    // Each file is looked at right before its deletion, in this thread: the look is the
    // deletion's type check too, and on ext4 a second thread looking names up in the
    // folder while it changes slows the deletions more than it saves.
    std::string strFile;
    CFileStat stat;
    for (const uint32_t i : taken) {
        const int64_t nSize = CFolderListing::EntrySize(fd, listing.Name(i), &stat);
        if (nSize == CFolderListing::kGone)
            continue;
        const bool bReachable = nSize != CFolderListing::kUnreadable;
        if (bReachable ? state.m_guard.Keeps(stat) : state.m_guard.KeepsUnknown()) {
            ++state.m_nKeptFiles;
            continue;
        }
        ++state.m_nFoundFiles;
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
        if (RemoveFoundFileAt(fd, listing.Name(i), strFile, bRecycle, nError)) {
            ++state.m_nRemovedFiles;
            state.m_nRemovedBytes += nSize;
        } else {
            state.m_strResult = kResultNotAll;
        }
    }
    return 1;
}
