/*
 * Carries out --history and --restore from the command line. RunHistory reads the clean history,
 * totals each run's bytes, and counts the run's files still in the trash. It then writes either a
 * JSON report through a streamed file or one text line per run. RunRestore finds one run and picks
 * all its files or those named by --only. It puts them back through RestoreRun and names on stderr
 * each file that did not come back. Both return the exit status: 0 done, 1 a partial failure, 2
 * when the work could not begin.
 */
#include "app/history_command.h"

#include "automation/report_json.h"
#include "automation/run_log.h"
#include "engine/run_record.h"
#include "platform/history_file.h"
#include "platform/streamed_file.h"
#include "platform/system_error.h"
#include "platform/trash_restore.h"

#include <cinttypes>
#include <cstdio>
#include <set>

namespace
{

// Why a file did not come back, in the Clean history window's words.
const char* ReasonText(RestoreOutcome outcome)
{
    // Any outcome not listed falls to the default text; callers skip restoreDone before asking.
    switch (outcome) {
    case restoreExists:
        return "a file exists at the original path";
    case restoreFolderGone:
        return "the original folder is gone";
    case restoreNotInTrash:
        return "no longer in the trash";
    case restoreBefore:
        return "restored before";
    default:
        return "it cannot be moved back";
    }
}

} // namespace

int RunHistory(const std::string& strReport)
{
    const std::vector<CHistoryRun> runs = ReadHistory(HistoryFilePath());
    // One look into the trash per file, as the window takes it.
    CTrashRestorer trash;
    // Each listing keeps a pointer into runs, which stays valid because runs is const and outlives
    // listings.
    std::vector<CHistoryListing> listings;
    listings.reserve(runs.size());
    for (const CHistoryRun& run : runs) {
        CHistoryListing listing{&run};
        for (const CTrashedFile& file : run.m_files) {
            listing.m_nBytes += file.m_nSize;
            // Each file is looked up in the trash exactly once, whether or not a report is
            // written.
            listing.m_nInTrash += trash.IsInTrash(file) ? 1 : 0;
        }
        listings.push_back(listing);
    }
    if (!strReport.empty()) {
        CStreamedFile out;
        int nError = 0;
        // Failing to open returns 2, since nothing was written. Failing to commit returns 1,
        // because the report was begun but not finished.
        if (!out.Open(strReport, nError)) {
            std::fprintf(stderr, "kelvane: cannot write the report to %s: %s\n", strReport.c_str(),
                         SystemErrorCause(nError).c_str());
            return 2;
        }
        out.Write(HistoryJson(listings));
        if (!out.Commit(nError)) {
            std::fprintf(stderr, "kelvane: the report %s could not be written whole: %s\n", strReport.c_str(),
                         SystemErrorCause(nError).c_str());
            return 1;
        }
        return 0;
    }
    // Lines follow the order ReadHistory returns the runs in.
    for (const CHistoryListing& listing : listings) {
        const CHistoryRun& run = *listing.m_pRun;
        // Names are written as the log writes them: a name cannot add a line.
        std::printf("%s  %s  %s  %s  %zu file(s), %" PRId64 " bytes, %" PRId64 " in the trash\n", run.m_strId.c_str(),
                    run.m_strTime.c_str(), run.m_strKind.c_str(), LogName(run.m_strSource).c_str(), run.m_files.size(),
                    listing.m_nBytes, listing.m_nInTrash);
    }
    return 0;
}

int RunRestore(const std::string& strId, const std::vector<std::string>& only)
{
    CHistoryRun run;
    if (!FindHistoryRun(strId, run)) {
        std::fprintf(stderr, "kelvane: the clean history has no run %s.\n", LogName(strId).c_str());
        return 2;
    }
    std::vector<size_t> files;
    bool bAll = true;
    // No --only means every file of the run.
    if (only.empty()) {
        files = AllFiles(run);
    } else {
        // Duplicate --only paths collapse in the set. A path must equal a recorded one exactly,
        // and every file of the run with that path is picked.
        const std::set<std::string> asked(only.begin(), only.end());
        std::set<std::string> found;
        for (size_t i = 0; i < run.m_files.size(); ++i) {
            if (asked.count(run.m_files[i].m_strPath)) {
                files.push_back(i);
                found.insert(run.m_files[i].m_strPath);
            }
        }
        // Unknown paths are reported and make the status 1, but the matching files are still
        // restored. If none match, files is empty.
        for (const std::string& strPath : asked) {
            if (!found.count(strPath)) {
                std::fprintf(stderr, "kelvane: %s: not restored: not a file of run %s\n", LogName(strPath).c_str(),
                             run.m_strId.c_str());
                bAll = false;
            }
        }
    }
    // The window's restore: never over an existing file, never through another user's
    // link, and a file restored before is left alone.
    const CRestoreReport report = RestoreRun(run, files);
    // Each outcome pairs an index into run.m_files with its result.
    for (const auto& [nFile, outcome] : report.m_outcomes) {
        if (outcome == restoreDone)
            continue;
        bAll = false;
        std::fprintf(stderr, "kelvane: %s: not restored: %s\n", LogName(run.m_files[nFile].m_strPath).c_str(),
                     ReasonText(outcome));
    }
    // Printed to stdout even after failures. The total is the files asked for, not the paths given
    // to --only.
    std::printf("Restored %" PRId64 " of %zu file(s) of run %s.\n", report.m_nRestored, files.size(),
                run.m_strId.c_str());
    return bAll ? 0 : 1;
}
