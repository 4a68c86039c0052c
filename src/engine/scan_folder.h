#pragma once

#include <cstdint>
#include <string>

class CFolderData;

// The running state of an analyze or clean: totals over the whole run, and the
// selection of the folder being worked on.
struct ScanState
{
    int64_t m_nFoundFiles = 0;
    int64_t m_nFoundBytes = 0;
    int64_t m_nRemovedFiles = 0;
    int64_t m_nRemovedBytes = 0;
    std::string m_strExtList;
    std::string m_strFolder;
    std::string m_strResult;
    int32_t m_bNoExtSwitch = 0;
    int32_t m_nCleanMode = 0;
    int m_nError = 0; // errno of the failed listing when ScanFolder returns 0

    // Takes the folder, clean mode, extension list and no-extension switch of a record.
    void SetFolder(const CFolderData& record);
};

// Counts (and with bClean deletes, into the trash with bRecycle) the taken files lying
// directly in the state's folder; subfolders are never entered. 1 when the folder could
// be listed, 0 when not (m_nError tells why). A started folder is always finished.
int ScanFolder(ScanState& state, bool bClean, bool bRecycle);
