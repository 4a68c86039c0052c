/*
 * Records and undoes cleans. CRunRecord::Save writes a freed-space record when anything was
 * deleted, then a history run of the recorded files, and returns the run's id. RestoreRun moves
 * the chosen files of a history run back out of the trash and appends to the history the indexes
 * it restored. FindHistoryRun reads the history file to find a run by id, and AllFiles gives every
 * index of a run for a full restore.
 */
#include "automation/run_record.h"

#include <QDateTime>
#include <algorithm>

// m_strSpaceKind copies m_strKind after the move, so m_strKind must be declared before it in the
// class.
CRunRecord::CRunRecord(std::string strKind, std::string strSource, std::string strHistoryFile,
                       std::string strSpaceFile)
    : m_strKind(std::move(strKind)), m_strSpaceKind(m_strKind), m_strSource(std::move(strSource)),
      m_strHistoryFile(std::move(strHistoryFile)), m_strSpaceFile(std::move(strSpaceFile))
{
}

std::string CRunRecord::Save()
{
    // The space record is written only when something was deleted, and its write error is not
    // used.
    if (m_space.Deleted()) {
        const CSpaceRunFreed run{QDateTime::currentSecsSinceEpoch(), m_strSpaceKind, m_space.Recycled(), m_strSource,
                                 m_space.Freed()};
        int nError = 0;
        AppendSpaceRun(m_strSpaceFile, run, nError);
    }
    // An empty id is returned both when no files were recorded and when appending the history run
    // fails.
    if (m_recorder.Files().empty())
        return {};
    CHistoryRun run;
    run.m_strKind = m_strKind;
    run.m_strSource = m_strSource;
    run.m_files = m_recorder.Files();
    int nError = 0;
    return AppendHistoryRun(m_strHistoryFile, run, nError) ? run.m_strId : std::string();
}

int64_t CRestoreReport::Count(RestoreOutcome outcome) const
{
    // Counts the files whose outcome equals the one asked for.
    return std::count_if(m_outcomes.begin(), m_outcomes.end(), [outcome](const auto& o) { return o.second == outcome; });
}

std::vector<size_t> AllFiles(const CHistoryRun& run)
{
    std::vector<size_t> files(run.m_files.size());
    for (size_t i = 0; i < files.size(); ++i)
        files[i] = i;
    return files;
}

CRestoreReport RestoreRun(const CHistoryRun& run, const std::vector<size_t>& files, const std::string& strHistoryFile)
{
    CRestoreReport report;
    CTrashRestorer restorer;
    std::vector<size_t> restored;
    for (const size_t n : files) {
        // An index past the run's files is skipped and gets no outcome.
        if (n >= run.m_files.size())
            continue;
        RestoreOutcome outcome = restoreBefore;
        int nError = 0;
        // A file already marked restored keeps restoreBefore and is not restored again.
        if (n >= run.m_restored.size() || !run.m_restored[n])
            outcome = restorer.Restore(run.m_files[n], nError);
        if (outcome == restoreDone) {
            ++report.m_nRestored;
            restored.push_back(n);
        }
        report.m_outcomes.emplace_back(n, outcome);
    }
    int nError = 0;
    // Only the indexes restored in this call are appended, and the call is made even when there
    // are none.
    AppendHistoryRestored(strHistoryFile, run.m_strId, restored, nError);
    return report;
}

bool FindHistoryRun(const std::string& strId, CHistoryRun& run, const std::string& strHistoryFile)
{
    // The first run with a matching id is taken. When none matches, run is left unchanged.
    for (CHistoryRun& r : ReadHistory(strHistoryFile)) {
        if (r.m_strId == strId) {
            run = std::move(r);
            return true;
        }
    }
    return false;
}
