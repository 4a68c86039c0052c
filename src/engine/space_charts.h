#pragma once

#include "model/space_stats.h"

#include <QDate>
#include <QTimeZone>
#include <cstdint>
#include <string>
#include <vector>

// The numbers of the "Over time" charts, from the space statistics: bytes freed per week
// or per month, stacked by the folders that freed most in the shown period, and the repeat
// offenders. A run counts in the period of its local date, so a week across a change of
// daylight-saving time or across a year's end is one period, counted once.
enum class SpacePeriod { weeks, months };

inline constexpr int kSpaceWeeks = 13;
inline constexpr int kSpaceMonths = 12;
inline constexpr size_t kSpaceTopFolders = 5;

// One stack layer: a folder (or the others) with its bytes and files per period.
struct CSpaceSeries
{
    std::string m_strFolder;
    bool m_bOthers = false;
    std::vector<int64_t> m_bytes; // one per period
    std::vector<int64_t> m_files;
    int64_t m_nBytes = 0; // over the shown periods
};

// A folder that freed something in the shown periods.
struct CSpaceOffender
{
    std::string m_strFolder;
    int64_t m_nBytes = 0;
    int64_t m_nFiles = 0;
    int64_t m_nRuns = 0;    // runs that freed anything there
    int64_t m_nLastRun = 0; // the last of them, seconds since 1970
    int64_t BytesPerRun() const { return m_nRuns ? m_nBytes / m_nRuns : 0; }
};

struct CSpaceOverTime
{
    std::vector<QDate> m_periods;        // the first day of each period, oldest first
    std::vector<CSpaceSeries> m_series;  // the top folders, most first, then the others
    std::vector<CSpaceOffender> m_offenders; // most bytes first (then more runs, then name)
};

// The first day of the period that holds date: its week (beginning on firstDay) or month.
QDate PeriodStart(const QDate& date, SpacePeriod period, Qt::DayOfWeek firstDay);
// The last kSpaceWeeks weeks or kSpaceMonths months up to the one holding today, the runs'
// dates taken in zone; a run dated after today (a clock set wrong) is left out.
CSpaceOverTime SpaceOverTime(const CSpaceStats& stats, SpacePeriod period, const QDate& today, const QTimeZone& zone,
                             Qt::DayOfWeek firstDay);
