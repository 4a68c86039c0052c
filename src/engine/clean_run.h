#pragma once

#include "engine/age_guard.h"
#include "engine/file_outcome.h"
#include "engine/preview_list.h"
#include "engine/run_record.h"
#include "engine/space_now.h"
#include "engine/worker.h"
#include "model/folder_data.h"
#include "model/folder_list.h"
#include "model/kv_date_time.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// One selected row as the run started: its number in the list and a copy of its record.
struct CCleanRunItem
{
    int m_nRow = 0;
    CFolderData m_record;
};

// The parameters of one run: the selected rows in list order and what to do with them.
struct CCleanRunParams
{
    std::vector<CCleanRunItem> m_items;
    bool m_bClean = false;
    bool m_bRecycle = false;
    CAgeGuard m_guard; // off unless the caller turns it on
    CFileObserver* m_pObserver = nullptr; // told of every taken or kept file, when set
    CRunHistory m_history; // the run's record in the clean history (a clean's kind and list)
};

// What the result texts are made of.
struct CCleanTotals
{
    bool m_bClean = false;
    bool m_bUserBreak = false;
    int64_t m_nFolders = 0; // folders listed
    int64_t m_nMissing = 0; // folders gone
    int64_t m_nFoundFiles = 0;
    int64_t m_nFoundBytes = 0;
    int64_t m_nRemovedFiles = 0;
    int64_t m_nRemovedBytes = 0;
    int64_t m_nKeptFiles = 0; // kept by the age guard
    int m_nKeptHours = 0;     // the guard's period
    int64_t m_nUnreadable = 0; // folders there that could not be listed
    CRunKept m_kept; // what the run kept in the clean history, saved before it reports its end
};

// The events of a run, in this order: for each item, started then done; once, finished.
struct CFolderStarted
{
    int m_nRow = 0;
    std::string m_strPath;
};
struct CFolderDone : CFolderResult
{
    int m_nError = 0; // why it could not be listed
};
struct CRunFinished
{
    CCleanTotals m_totals;
};
using CCleanRunEvent = std::variant<CFolderStarted, CFolderDone, CRunFinished>;

// The progress window's last texts: its title, the result lines and the note under them
// (the run's note, then the age guard's when it kept files).
struct CCleanResultTexts
{
    std::string m_strTitle;
    std::string m_strText;
    std::string m_strNote;
};
// The texts of the results in the window's language; the run log keeps them English (no
// translator).
CCleanResultTexts CleanResultTexts(const CCleanTotals& totals, CTextTranslator pfnTranslate = nullptr);
// The age guard's line of the note, "" when it kept nothing.
std::string KeptNoteLine(const CCleanTotals& totals, CTextTranslator pfnTranslate = nullptr);

// The worker body of "Analyzing selected" and "Cleaning selected": visits the items until
// they are done or the stop flag is found set before an item; a started folder is always
// finished. Without items nothing is reported. An analyze with pPreview also lists there
// every folder it visited and every file it counted: "Preview selected" is that analyze.
// An analyze with pNow also sums there what each listed folder and each file type would
// free. A clean adds what each folder freed to the thread's CSpaceRecorder; with a history
// kind in the parameters the run keeps its record there itself.
CCleanTotals RunSelected(const CCleanRunParams& params, const CStopFlag& stop,
                         CWorkerSink<CCleanRunEvent>* pSink = nullptr, CPreviewList* pPreview = nullptr,
                         CSpaceNow* pNow = nullptr);
