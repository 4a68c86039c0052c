#pragma once

#include "engine/age_guard.h"
#include "engine/file_outcome.h"
#include "platform/open_folder.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class CFolderData;
struct CFileStat;

// A folder's result after a clean.
inline constexpr const char* kResultOk = "OK";
inline constexpr const char* kResultNotAll = "Not all files were removed.";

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
    int64_t m_nKeptFiles = 0; // taken by name, kept by the age guard
    CAgeGuard m_guard;
    CFolderOpener m_opener; // keeps the previous folder's ancestors open for the next
    CFileObserver* m_pObserver = nullptr; // told of every taken or kept file, when set

    // Takes the folder, clean mode, extension list and no-extension switch of a record.
    void SetFolder(const CFolderData& record);
};

// Each file an analyze counts: its name, its status, and whether that could be read (a file
// in a folder without the search right is found, with size 0 and no status).
using CFoundVisitor = std::function<void(std::string_view name, const CFileStat& stat, bool bReachable)>;

// Counts (and with bClean deletes, into the trash with bRecycle) the taken files lying
// directly in the state's folder; subfolders are never entered. Files the state's age guard
// keeps are neither counted nor taken, only counted as kept. 1 when the folder could be
// listed, 0 when not (m_nError tells why). A started folder is always finished. An analyze
// hands every file it counts to visit, when given. The Program folder and the data folder,
// known by identity however the path spells them, give 1 with nothing found, and a clean
// of them the result "Not all files were removed."; a relative path is a folder that is not
// there (ENOENT), whatever the working folder holds.
int ScanFolder(ScanState& state, bool bClean, bool bRecycle, const CFoundVisitor& visit = {});
