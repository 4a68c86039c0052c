#pragma once

#include "engine/space_recorder.h"
#include "model/space_stats.h"
#include "platform/history_file.h"
#include "platform/trash_restore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What a run that may delete keeps in the clean history, as its parameters name it: the
// history kind (none: it keeps no record, as an analyze or a dry run), its source (the list
// or the roots) and, where it differs from the kind, the kind of its space statistics.
struct CRunHistory
{
    std::string m_strKind;
    std::string m_strSource;
    std::string m_strSpaceKind; // empty: the history kind
};

// What a run kept in the clean history: the run's id ("" when nothing went into the trash or
// the record could not be written) and how many files it recorded there.
struct CRunKept
{
    std::string m_strId;
    int64_t m_nFiles = 0;
};

// The record of one run that may move files into the trash (a clean, an event, File
// Clean's deletions). Made on the run's thread before it starts, it collects whatever the
// trash takes on that thread; Save then appends it to the clean history. A run that moved
// nothing into the trash (one that deleted for good) keeps no record there. What a run that
// deleted freed per folder, into the trash or for good, goes to the space statistics, under
// the same kind unless SetSpaceKind gives another; a run that deleted nothing (an analyze,
// a dry run) writes nothing there, and a failed write there never fails the run.
//
// The runs keep it themselves (RunSelected, RunPreviewClean, SearchRoots, DeleteChosenFiles),
// so every caller, window or event, records alike. The recorders are per thread, so what one
// gathers is its own run's and never that of another run at the same time: that is why a run
// trashes only on the thread that keeps its record. Helper threads that only read (the
// readers ahead, the second walker of a search that does not delete) may come and go; a run
// that spread its deleting over them would lose those files from its record.
class CRunRecord
{
public:
    CRunRecord(std::string strKind, std::string strSource, std::string strHistoryFile = HistoryFilePath(),
               std::string strSpaceFile = SpaceStatsFilePath());
    explicit CRunRecord(const CRunHistory& history);
    // A record for the run when its parameters keep one; none without a history kind.
    static void Begin(std::optional<CRunRecord>& record, const CRunHistory& history);
    // Saves the record begun for the run, when there is one.
    static CRunKept End(std::optional<CRunRecord>& record);
    void SetSpaceKind(std::string strKind) { m_strSpaceKind = std::move(strKind); }
    // The run's id in the history; "" when nothing went into the trash or the record could
    // not be written.
    std::string Save();
    size_t FileCount() const { return m_recorder.Files().size(); }

private:
    CTrashRecorder m_recorder;
    CSpaceRecorder m_space;
    std::string m_strKind;
    std::string m_strSpaceKind;
    std::string m_strSource;
    std::string m_strHistoryFile;
    std::string m_strSpaceFile;
};

// What a restore did: one outcome per chosen file, in the order chosen.
struct CRestoreReport
{
    int64_t m_nRestored = 0;
    std::vector<std::pair<size_t, RestoreOutcome>> m_outcomes; // file index, outcome
    int64_t Count(RestoreOutcome outcome) const;
};

// Puts the chosen files of a run back (all of them without a choice), on several threads at
// once; files restored are marked in the history in one write at the end, so a second
// restore leaves them alone.
CRestoreReport RestoreRun(const CHistoryRun& run, const std::vector<size_t>& files,
                          const std::string& strHistoryFile = HistoryFilePath());
std::vector<size_t> AllFiles(const CHistoryRun& run);
// The run strId of the history; false when it is not (or no longer) there.
bool FindHistoryRun(const std::string& strId, CHistoryRun& run, const std::string& strHistoryFile = HistoryFilePath());
