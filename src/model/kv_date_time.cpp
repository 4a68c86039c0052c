#include "model/kv_date_time.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMaxDays = 2958465.0; // 31 December 9999, the largest OLE date
}

CKVDateTime CKVDateTime::Now()
{
    QDateTime now = QDateTime::currentDateTime();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return FromQDateTime(now);
}

CKVDateTime CKVDateTime::FromQDateTime(const QDateTime& dt)
{
    CKVDateTime v;
    if (!dt.isValid()) {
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
    if (m_status != valid || !std::isfinite(m_dt) || std::fabs(m_dt) > kMaxDays)
        return {};
    const double whole = std::trunc(m_dt);
    // Round to the millisecond so that 0.5 s of binary noise never shows as a second less.
    qint64 ms = qint64(std::llround(std::fabs(m_dt - whole) * 86400000.0));
    qint64 days = qint64(whole);
    if (ms >= 86400000) {
        ms -= 86400000;
        days += m_dt >= 0 ? 1 : -1;
    }
    return QDateTime(kEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QString CKVDateTime::Format(const QDateTime& qdt)
{
    if (!qdt.isValid())
        return QCoreApplication::translate("CFPageOne", "Unknown");
    // Month names stay English whatever the user's locale.
    return QLocale(QLocale::English).toString(qdt, QStringLiteral("dd MMMM yyyy     HH:mm:ss"));
}
