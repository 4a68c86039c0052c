#include "model/kv_date_time.h"

#include <gtest/gtest.h>

#include <cmath>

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
        EXPECT_EQ(v.ToQDateTime(), QDateTime(c.date, c.time)) << c.days;
        const CKVDateTime back = CKVDateTime::FromQDateTime(QDateTime(c.date, c.time));
        EXPECT_EQ(back.m_status, CKVDateTime::valid) << c.days;
        EXPECT_NEAR(back.m_dt, c.days, 1e-9) << c.days;
    }
    // -0.25 means the same moment as 0.25: the fraction always counts forward.
    CKVDateTime v;
    v.m_status = CKVDateTime::valid;
    v.m_dt = -0.25;
    EXPECT_EQ(v.ToQDateTime(), QDateTime(QDate(1899, 12, 30), QTime(6, 0)));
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
