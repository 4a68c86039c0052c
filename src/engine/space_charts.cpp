/*
 * Builds the "Over time" chart numbers in two passes over the runs: the first sums each folder's
 * freed bytes, files and runs within the shown periods so the folders can be ranked, and the
 * second adds each row again into the layer of its folder and the column of its run's period.
 * runPeriod, worked out once by date, ties both passes to the same runs.
 */
#include "engine/space_charts.h"

#include <QDateTime>
#include <algorithm>

namespace
{
// Negative n steps back; from a week or month start it lands on another such start.
QDate Step(const QDate& date, SpacePeriod period, int n)
{
    return period == SpacePeriod::weeks ? date.addDays(7 * qint64(n)) : date.addMonths(n);
}
} // namespace

QDate PeriodStart(const QDate& date, SpacePeriod period, Qt::DayOfWeek firstDay)
{
    if (period == SpacePeriod::months)
        return QDate(date.year(), date.month(), 1);
    // Days back to firstDay; the + 7 keeps the remainder non-negative: with weeks from Sunday (7),
    // a Monday (1) goes back (1 - 7 + 7) % 7 = 1 day, and a Sunday 0.
    return date.addDays(-((date.dayOfWeek() - int(firstDay) + 7) % 7));
}

CSpaceOverTime SpaceOverTime(const CSpaceStats& stats, SpacePeriod period, const QDate& today, const QTimeZone& zone,
                             Qt::DayOfWeek firstDay)
{
    CSpaceOverTime result;
    const int nPeriods = period == SpacePeriod::weeks ? kSpaceWeeks : kSpaceMonths;
    const QDate last = PeriodStart(today, period, firstDay);
    for (int i = nPeriods - 1; i >= 0; --i)
        result.m_periods.push_back(Step(last, period, -i));

    // Each run's period once (-1: outside the shown ones), found by date, never by counting
    // seconds, which a day of 23 or 25 hours would throw off.
    std::vector<int> runPeriod(stats.m_runs.size(), -1);
    for (size_t r = 0; r < stats.m_runs.size(); ++r) {
        const QDate date = QDateTime::fromSecsSinceEpoch(stats.m_runs[r].m_nTime, zone).date();
        // A run between the oldest shown start and today always finds its own period start among
        // m_periods, as each start was stepped from a start by whole weeks or months.
        if (date < result.m_periods.front() || date > today)
            continue;
        const QDate start = PeriodStart(date, period, firstDay);
        runPeriod[r] = int(std::find(result.m_periods.begin(), result.m_periods.end(), start) - result.m_periods.begin());
    }

    std::vector<CSpaceOffender> folders(stats.m_folders.size());
    for (size_t r = 0; r < stats.m_runs.size(); ++r) {
        if (runPeriod[r] < 0)
            continue;
        const CSpaceRun& run = stats.m_runs[r];
        for (const CSpaceRow& row : run.m_rows) {
            // A row that freed nothing does not count as a run for its folder or make it an
            // offender.
            if (row.m_nBytes == 0 && row.m_nFiles == 0)
                continue;
            CSpaceOffender& f = folders[row.m_nFolder];
            f.m_nBytes += row.m_nBytes;
            f.m_nFiles += row.m_nFiles;
            ++f.m_nRuns;
            f.m_nLastRun = std::max(f.m_nLastRun, run.m_nTime);
        }
    }
    std::vector<uint32_t> order;
    for (uint32_t i = 0; i < folders.size(); ++i) {
        if (folders[i].m_nRuns > 0) {
            folders[i].m_strFolder = stats.m_folders[i];
            order.push_back(i);
        }
    }
    std::sort(order.begin(), order.end(), [&folders](uint32_t a, uint32_t b) {
        const CSpaceOffender &fa = folders[a], &fb = folders[b];
        if (fa.m_nBytes != fb.m_nBytes)
            return fa.m_nBytes > fb.m_nBytes;
        if (fa.m_nRuns != fb.m_nRuns)
            return fa.m_nRuns > fb.m_nRuns;
        // Equal bytes go to more runs, then to the lower path.
        return fa.m_strFolder < fb.m_strFolder;
    });

    // The layers: the top folders, then the others where any freed something.
    const size_t nTop = std::min(order.size(), kSpaceTopFolders);
    // Every folder starts in layer nTop, the others; that layer is made only when some ranked
    // folder falls outside the top, and any unranked folder there has no counted row.
    std::vector<int> layerOf(folders.size(), int(nTop));
    for (size_t i = 0; i < nTop; ++i) {
        layerOf[order[i]] = int(i);
        result.m_series.push_back({folders[order[i]].m_strFolder, false, {}, {}, 0});
    }
    if (order.size() > nTop)
        result.m_series.push_back({{}, true, {}, {}, 0});
    for (CSpaceSeries& s : result.m_series) {
        s.m_bytes.assign(size_t(nPeriods), 0);
        s.m_files.assign(size_t(nPeriods), 0);
    }
    for (size_t r = 0; r < stats.m_runs.size(); ++r) {
        if (runPeriod[r] < 0)
            continue;
        for (const CSpaceRow& row : stats.m_runs[r].m_rows) {
            if (row.m_nBytes == 0 && row.m_nFiles == 0)
                continue;
            CSpaceSeries& s = result.m_series[size_t(layerOf[row.m_nFolder])];
            s.m_bytes[size_t(runPeriod[r])] += row.m_nBytes;
            s.m_files[size_t(runPeriod[r])] += row.m_nFiles;
            s.m_nBytes += row.m_nBytes;
        }
    }
    result.m_offenders.reserve(order.size());
    for (const uint32_t i : order)
        result.m_offenders.push_back(std::move(folders[i]));
    return result;
}
