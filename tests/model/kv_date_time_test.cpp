#include "model/kv_date_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <thread>

TEST(KVDateTime, NowHasWholeSeconds)
{
    const CKVDateTime now = CKVDateTime::Now();
    ASSERT_TRUE(now.IsValid());
    const QDateTime back = now.ToQDateTime();
    ASSERT_TRUE(back.isValid());
    EXPECT_EQ(back.time().msec(), 0);
    const double seconds = (now.m_dt - std::floor(now.m_dt)) * 86400.0;
    EXPECT_NEAR(seconds, std::round(seconds), 1e-4);
}

// The local wall clock, also when many records are stamped at once and on other threads.
TEST(KVDateTime, NowIsTheLocalClock)
{
    // A value's wall-clock time against the local one, both as plain dates and times.
    const auto secondsFromLocal = [](const CKVDateTime& v) {
        const QDateTime local = QDateTime::currentDateTime();
        return std::llabs(v.ToQDateTime().secsTo(QDateTime(local.date(), local.time(), Qt::UTC)));
    };
    for (int i = 0; i < 1000; ++i)
        ASSERT_LE(secondsFromLocal(CKVDateTime::Now()), 2);
    CKVDateTime other;
    std::thread([&] { other = CKVDateTime::Now(); }).join();
    EXPECT_LE(secondsFromLocal(other), 2);
}

TEST(KVDateTime, Conversions)
{
    struct Case
    {
        double days;
        QDate date;
        QTime time;
    };
    const Case cases[] = {
        {0.0, QDate(1899, 12, 30), QTime(0, 0)},
        {0.25, QDate(1899, 12, 30), QTime(6, 0)},
        {1.5, QDate(1899, 12, 31), QTime(12, 0)},
        {-1.0, QDate(1899, 12, 29), QTime(0, 0)},
        {-1.25, QDate(1899, 12, 29), QTime(6, 0)},
        {-2.75, QDate(1899, 12, 28), QTime(18, 0)},
        {36526.0, QDate(2000, 1, 1), QTime(0, 0)},
        {45000.0 + (13 * 3600 + 14 * 60 + 15) / 86400.0, QDate(2023, 3, 15), QTime(13, 14, 15)},
        {2958465.0, QDate(9999, 12, 31), QTime(0, 0)},
    };
    for (const auto& c : cases) {
        CKVDateTime v;
        v.m_status = CKVDateTime::valid;
        v.m_dt = c.days;
        EXPECT_EQ(v.ToQDateTime(), QDateTime(c.date, c.time, Qt::UTC)) << c.days;
        const CKVDateTime back = CKVDateTime::FromQDateTime(QDateTime(c.date, c.time));
        EXPECT_EQ(back.m_status, CKVDateTime::valid) << c.days;
        EXPECT_NEAR(back.m_dt, c.days, 1e-9) << c.days;
    }
    // -0.25 means the same moment as 0.25: the fraction always counts forward.
    CKVDateTime v;
    v.m_status = CKVDateTime::valid;
    v.m_dt = -0.25;
    EXPECT_EQ(v.ToQDateTime(), QDateTime(QDate(1899, 12, 30), QTime(6, 0), Qt::UTC));
}

// A list may hold any day number: the years 100 to 9999 are dates, with their time of day
// up to the last millisecond; everything else is none, and no value breaks the conversion.
TEST(KVDateTime, RangeOfDates)
{
    struct Case
    {
        double days;
        const char* shown; // "" for no date
    };
    const Case cases[] = {
        {-657434.0, "01.01.0100 00:00:00"},
        {-657434.5, "01.01.0100 12:00:00"},
        {-657434.9999999999, "02.01.0100 00:00:00"},
        {-657435.0, ""},
        {-657435.5, ""},
        {-700000.0, ""},
        {-1.9999999999, "30.12.1899 00:00:00"},
        {2958465.0, "31.12.9999 00:00:00"},
        {2958465.5, "31.12.9999 12:00:00"},
        {2958465.9999999, "31.12.9999 23:59:59"},
        {2958466.0, ""},
        {-1e300, ""},
        {std::numeric_limits<double>::lowest(), ""},
        {std::numeric_limits<double>::max(), ""},
        {-std::numeric_limits<double>::infinity(), ""},
        {std::numeric_limits<double>::quiet_NaN(), ""},
        {std::numeric_limits<double>::denorm_min(), "30.12.1899 00:00:00"},
    };
    for (const auto& c : cases) {
        CKVDateTime v;
        v.m_status = CKVDateTime::valid;
        v.m_dt = c.days;
        const QDateTime q = v.ToQDateTime();
        EXPECT_EQ(q.toString("dd.MM.yyyy HH:mm:ss"), QString(c.shown)) << c.days;
        EXPECT_EQ(v.Format() == "Unknown", !*c.shown) << c.days;
    }
    // Only status 0 is a date, whatever else the file holds there.
    for (int32_t status : {1, 2, 3, -1, INT32_MAX}) {
        CKVDateTime v;
        v.m_status = status;
        v.m_dt = 45000.0;
        EXPECT_FALSE(v.ToQDateTime().isValid()) << status;
    }
}

// A day whose hour the local clocks skip (a summer-time change) is still a date.
TEST(KVDateTime, SkippedLocalHourIsADate)
{
    const QByteArray oldTz = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    CKVDateTime v;
    v.m_status = CKVDateTime::valid;
    v.m_dt = 45011.0 + 2.5 / 24; // 26 March 2023, 02:30
    EXPECT_EQ(v.ToQDateTime().toString("dd.MM.yyyy HH:mm"), QString("26.03.2023 02:30"));
    if (oldTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    tzset();
}

TEST(KVDateTime, OnlyValidValuesConvert)
{
    CKVDateTime v;
    EXPECT_FALSE(v.ToQDateTime().isValid()); // null
    v.m_status = CKVDateTime::invalid;
    v.m_dt = 1.0;
    EXPECT_FALSE(v.ToQDateTime().isValid());
    v.m_status = CKVDateTime::valid;
    for (double d : {double(NAN), double(INFINITY), 1e300, 2958466.0})
        EXPECT_FALSE((v.m_dt = d, v.ToQDateTime()).isValid()) << d;
    EXPECT_EQ(CKVDateTime::FromQDateTime(QDateTime()).m_status, CKVDateTime::invalid);
}

TEST(KVDateTime, RoundTripOfNow)
{
    const CKVDateTime now = CKVDateTime::Now();
    EXPECT_EQ(CKVDateTime::FromQDateTime(now.ToQDateTime()), now);
    const QDateTime q = now.ToQDateTime();
    EXPECT_EQ(CKVDateTime::FromQDateTime(q).ToQDateTime(), q);
}
