#pragma once

#include "engine/age_guard.h"
#include "engine/worker.h"
#include "platform/c_format.h"
#include "search/search_folder_tree.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One chosen row of File Clean's found list, as "Delete file" started: its id and path.
struct CChosenFile
{
    uint64_t m_nId = 0;
    std::string m_strPath;
    int64_t m_nSize = 0; // as found: what its deletion frees
};

// "Delete file" reports each row it handles, in order: first with the path it is about to
// delete, then, the path empty, whether it was deleted.
struct CChosenFileEvent
{
    uint64_t m_nId = 0;
    std::string m_strPath;
    bool m_bDeleted = false;
    bool m_bKept = false; // left by the age guard
};

// Asked from the worker when a file cannot be deleted (nError, the system's error): whether
// the delete goes on with the next file.
using GoOnAfterDeleteFailure = std::function<bool(int nError)>;

// The worker body of "Delete file": deletes the chosen files in order until nStop is found
// set. A file that cannot be deleted asks goOn (the window asks the person, from the
// worker); false stops. A file the age guard keeps is left, and is no error. What a deleted
// file frees goes to the thread's CSpaceRecorder under its folder; with a history kind the
// run keeps its record in the clean history itself.
CRunKept DeleteChosenFiles(const std::vector<CChosenFile>& files, bool bRecycle, CStopFlag& nStop,
                           const GoOnAfterDeleteFailure& goOn, CWorkerSink<CChosenFileEvent>* pSink = nullptr,
                           const CAgeGuard& guard = CAgeGuard(), const CRunHistory& history = {});

// File Clean's status line after a search ("%lld Total size: ..." or " 0"), through the
// window's translator (none: English with the C point).
std::string FoundSummary(const CSearchCounters& counters, CTextTranslator pfnTranslate = nullptr);
// ... after a search that deleted, or after "Delete file".
std::string FoundAndDeletedSummary(const CSearchCounters& counters, CTextTranslator pfnTranslate = nullptr);
// ... after a search or "Delete file" ended: the summary of a search that did not delete or
// of one that did, then the age guard's note when it kept files (under its period of
// nKeptHours), then " [user break]" when it was stopped.
std::string EndedSummary(const CSearchCounters& counters, bool bDeleted, int nKeptHours, bool bUserBreak,
                         CTextTranslator pfnTranslate = nullptr);
// ... after rows were removed from the list.
std::string RemainingSummary(const CSearchCounters& counters, CTextTranslator pfnTranslate = nullptr);
