#include "model/kv_date_time.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace
{
const QDate kEpoch(1899, 12, 30);
// A day number stands for a date from 1 January 100 to 31 December 9999, its time of day
// included; the bounds themselves are the days just outside.
constexpr double kBeforeFirstDay = -657435.0; // 31 December 99
constexpr double kAfterLastDay = 2958466.0;   // 1 January 10000
constexpr qint64 kLastDay = 2958465;
constexpr qint64 kMsPerDay = 86400000;

bool InRange(const QDate& d)
{
    return d.isValid() && d.year() >= 100 && d.year() <= 9999;
}
} // namespace

CKVDateTime CKVDateTime::Now()
{
    // The local time reads the zone's rules from the disk each time; a list of a million
    // records is stamped within a few seconds, so each thread looks it up once a second.
    thread_local qint64 nLastSecs = -1;
    thread_local CKVDateTime last;
    const qint64 nSecs = QDateTime::currentSecsSinceEpoch();
    if (nSecs != nLastSecs) {
        last = FromQDateTime(QDateTime::fromSecsSinceEpoch(nSecs));
        nLastSecs = nSecs;
    }
    return last;
}

CKVDateTime CKVDateTime::FromQDateTime(const QDateTime& dt)
{
    CKVDateTime v;
    if (!dt.isValid() || !InRange(dt.date())) {
        v.m_status = invalid;
        return v;
    }
    const double days = double(kEpoch.daysTo(dt.date()));
    const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the epoch the whole days count down while the fraction still counts up.
    v.m_dt = days >= 0 ? days + frac : days - frac;
    v.m_status = valid;
    return v;
}

QDateTime CKVDateTime::ToQDateTime() const
{
    // Also false for NaN, so any stored value is safe below.
    if (m_status != valid || !(m_dt > kBeforeFirstDay && m_dt < kAfterLastDay))
        return {};
    const double whole = std::trunc(m_dt);
    // Round to the millisecond so that binary noise never shows as a second less.
    qint64 ms = qint64(std::llround(std::fabs(m_dt - whole) * double(kMsPerDay)));
    qint64 days = qint64(whole);
    if (ms >= kMsPerDay) {
        // The time of day counts forward on both sides of the epoch, so the next day is
        // always one more; the last day keeps its last millisecond instead.
        if (days < kLastDay) {
            ms -= kMsPerDay;
            ++days;
        } else {
            ms = kMsPerDay - 1;
        }
    }
    // A wall-clock time: kept without the local zone's rules, so that an hour its clocks
    // skip is still a date.
    return QDateTime(kEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)), Qt::UTC);
}

QString CKVDateTime::Format(const QDateTime& qdt)
{
    if (!qdt.isValid())
        return QCoreApplication::translate("CKVDateTime", "Unknown");
    // Month names stay English whatever the user's locale.
    return QLocale(QLocale::English).toString(qdt, QStringLiteral("dd MMMM yyyy     HH:mm:ss"));
}
