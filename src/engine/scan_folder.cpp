#include "engine/scan_folder.h"

#include "engine/selection_rules.h"
#include "model/folder_data.h"
#include "platform/file_delete.h"
#include "platform/folder_listing.h"
#include "platform/open_folder.h"

#include <cerrno>
#include <unistd.h>

namespace
{
const char* const kResultOk = "OK";
const char* const kResultNotAll = "Not all files were removed.";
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
    const int fd = OpenFolder(state.m_strFolder, state.m_nError);
    CFolderListing listing;
    if (fd < 0 || !listing.Read(fd, state.m_nError)) {
        if (fd >= 0)
            ::close(fd);
        return 0;
    }
    std::string strFile;
    for (size_t i = 0; i < listing.Count(); ++i) {
        if (!listing.IsFile(i))
            continue;
        if (!IsFileTaken(listing.NameView(i), state.m_nCleanMode, state.m_strExtList,
                         state.m_bNoExtSwitch != 0))
            continue;
        const int64_t nSize = CFolderListing::EntrySize(fd, listing.Name(i));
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
    ::close(fd);
    return 1;
}
