#include "engine/run_record.h"

#include <QDateTime>
#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

CRunRecord::CRunRecord(std::string strKind, std::string strSource, std::string strHistoryFile,
                       std::string strSpaceFile)
    : m_strKind(std::move(strKind)), m_strSpaceKind(m_strKind), m_strSource(std::move(strSource)),
      m_strHistoryFile(std::move(strHistoryFile)), m_strSpaceFile(std::move(strSpaceFile))
{
}

CRunRecord::CRunRecord(const CRunHistory& history) : CRunRecord(history.m_strKind, history.m_strSource)
{
    if (!history.m_strSpaceKind.empty())
        m_strSpaceKind = history.m_strSpaceKind;
}

void CRunRecord::Begin(std::optional<CRunRecord>& record, const CRunHistory& history)
{
    if (!history.m_strKind.empty())
        record.emplace(history);
}

CRunKept CRunRecord::End(std::optional<CRunRecord>& record)
{
    if (!record)
        return {};
    CRunKept kept;
    kept.m_nFiles = int64_t(record->FileCount());
    kept.m_strId = record->Save();
    return kept;
}

std::string CRunRecord::Save()
{
    if (m_space.Deleted()) {
        const CSpaceRunFreed run{QDateTime::currentSecsSinceEpoch(), m_strSpaceKind, m_space.Recycled(), m_strSource,
                                 m_space.Freed()};
        int nError = 0;
        AppendSpaceRun(m_strSpaceFile, run, nError);
    }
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
    return std::count_if(m_outcomes.begin(), m_outcomes.end(), [outcome](const auto& o) { return o.second == outcome; });
}

std::vector<size_t> AllFiles(const CHistoryRun& run)
{
    std::vector<size_t> files(run.m_files.size());
    for (size_t i = 0; i < files.size(); ++i)
        files[i] = i;
    return files;
}

namespace
{
// Removing a .trashinfo waits for the file system to free its block (milliseconds each on
// ext4 mounted with online discard) while the processor idles: several threads restore at
// once, so those waits overlap. Each takes the next few files in the order chosen, which
// mostly share a folder.
constexpr size_t kRestoreThreads = 8;
constexpr size_t kRestoreBlock = 16;
} // namespace

CRestoreReport RestoreRun(const CHistoryRun& run, const std::vector<size_t>& files, const std::string& strHistoryFile)
{
    // Each file is restored by one thread from start to end (checked, moved back,
    // its .trashinfo removed), so a kill leaves every file whole on one side.
    std::vector<RestoreOutcome> outcomes(files.size(), restoreBefore);
    std::atomic<size_t> next{0};
    const auto restore = [&] {
        CTrashRestorer restorer;
        for (size_t first; (first = next.fetch_add(kRestoreBlock)) < files.size();) {
            for (size_t i = first; i < std::min(first + kRestoreBlock, files.size()); ++i) {
                const size_t n = files[i];
                int nError = 0;
                if (n < run.m_files.size() && (n >= run.m_restored.size() || !run.m_restored[n]))
                    outcomes[i] = restorer.Restore(run.m_files[n], nError);
            }
        }
    };
    {
        std::vector<std::jthread> helpers;
        const size_t nThreads = std::min(kRestoreThreads, (files.size() + kRestoreBlock - 1) / kRestoreBlock);
        for (size_t t = 1; t < nThreads; ++t) {
            try {
                helpers.emplace_back(restore);
            } catch (const std::system_error&) {
                break; // no more threads now: the others take the rest
            }
        }
        restore();
    }

    CRestoreReport report;
    std::vector<size_t> restored;
    for (size_t i = 0; i < files.size(); ++i) {
        const size_t n = files[i];
        if (n >= run.m_files.size())
            continue;
        if (outcomes[i] == restoreDone) {
            ++report.m_nRestored;
            restored.push_back(n);
        }
        report.m_outcomes.emplace_back(n, outcomes[i]);
    }
    int nError = 0;
    AppendHistoryRestored(strHistoryFile, run.m_strId, restored, nError);
    return report;
}

bool FindHistoryRun(const std::string& strId, CHistoryRun& run, const std::string& strHistoryFile)
{
    for (CHistoryRun& r : ReadHistory(strHistoryFile)) {
        if (r.m_strId == strId) {
            run = std::move(r);
            return true;
        }
    }
    return false;
}
