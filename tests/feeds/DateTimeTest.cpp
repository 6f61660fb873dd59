/*
 * Tests TDateTime, which counts milliseconds from 1899-12-30 and converts that count to fractional
 * days. It also builds values from calendar fields while refusing dates and times that do not
 * exist, formats ISO text, and lets tests replace its clock.
 */
#include "feeds/DateTime.h"

#include <gtest/gtest.h>

TEST(DateTime, EpochIsZeroAndDaysRoundTrip)
{
    EXPECT_EQ(TDateTime::fromDate(QDate(1899, 12, 30)).msecs(), 0);
    const auto t = *TDateTime::fromFields(2002, 9, 7, 0, 0, 1);
    // 2002-09-07 lies 37506 days after the epoch, and one second adds 1/86400 of a day.
    EXPECT_DOUBLE_EQ(t.toDays(), 37506.0 + 1.0 / 86400.0);
    EXPECT_EQ(TDateTime::fromDays(t.toDays()), t);
    EXPECT_EQ(t.toIsoString(), QStringLiteral("2002-09-07T00:00:01"));
}

TEST(DateTime, FieldsBeforeTheEpochAndDayArithmetic)
{
    const auto t = *TDateTime::fromFields(1850, 3, 1, 23, 59, 59);
    EXPECT_LT(t.msecs(), 0);
    EXPECT_EQ(t.year(), 1850);
    EXPECT_EQ(t.hour(), 23);
    EXPECT_EQ(t.second(), 59);
    // Before the epoch the count is negative, yet the fields still read as calendar values, and a
    // second past 23:59:59 rolls over to the next day.
    EXPECT_EQ(t.addSecs(1).toIsoString(), QStringLiteral("1850-03-02T00:00:00"));
    EXPECT_DOUBLE_EQ(t.addDays(60).daysSince(t), 60.0);
}

TEST(DateTime, NonexistentFieldsAreRefused)
{
    EXPECT_FALSE(TDateTime::fromFields(2008, 13, 1));
    EXPECT_FALSE(TDateTime::fromFields(2008, 2, 30));
    EXPECT_FALSE(TDateTime::fromFields(0, 1, 1));
    EXPECT_FALSE(TDateTime::fromFields(10000, 1, 1));
    EXPECT_FALSE(TDateTime::fromFields(2008, 1, 1, 24));
    EXPECT_TRUE(TDateTime::fromFields(2008, 2, 29));
}

TEST(DateTime, ClockCanBeReplaced)
{
    const auto fixed = *TDateTime::fromFields(2020, 1, 2, 3, 4, 5);
    TDateTime::setClockForTesting([=] { return fixed; });
    EXPECT_EQ(TDateTime::now(), fixed);
    // An empty function brings back the real clock; without this reset, later tests would see the
    // fixed time.
    TDateTime::setClockForTesting({});
    EXPECT_NE(TDateTime::now(), fixed);
}

TEST(DateTime, FieldsAgreeWithTheCalendarOverTheWholeRange)
{
    // fromFields counts days itself; QDate is the reference for every day of a few centuries
    // around the epoch and for each first of March across the whole range of years.
    const auto check = [](QDate date) {
        const std::optional<TDateTime> t = TDateTime::fromFields(date.year(), date.month(), date.day(), 13, 14, 15);
        ASSERT_TRUE(t) << qPrintable(date.toString(Qt::ISODate));
        // 13:14:15 is 47655 seconds; QDate's day count from the epoch supplies the rest.
        EXPECT_EQ(t->msecs(), QDate(1899, 12, 30).daysTo(date) * TDateTime::MsecsPerDay + (13 * 3600 + 14 * 60 + 15) * 1000)
            << qPrintable(date.toString(Qt::ISODate));
        EXPECT_EQ(t->date(), date);
    };
    for (QDate date(1600, 1, 1); date.year() < 2400; date = date.addDays(1))
        check(date);
    for (int year = 1; year <= 9999; ++year) {
        check(QDate(year, 3, 1));
        check(QDate(year, 2, QDate::isLeapYear(year) ? 29 : 28));
    }
    // By the century rule, 1900 is no leap year while 2000 is.
    EXPECT_FALSE(TDateTime::fromFields(1900, 2, 29));
    EXPECT_TRUE(TDateTime::fromFields(2000, 2, 29));
    EXPECT_FALSE(TDateTime::fromFields(2008, 4, 31));
    EXPECT_FALSE(TDateTime::fromFields(2008, 4, 0));
    EXPECT_FALSE(TDateTime::fromFields(2008, 4, 1, 0, -1));
    EXPECT_FALSE(TDateTime::fromFields(2008, 4, 1, 0, 0, 60));
}

TEST(DateTime, IsoStringPadsEveryField)
{
    EXPECT_EQ(TDateTime::fromFields(1, 2, 3, 4, 5, 6)->toIsoString(), QStringLiteral("0001-02-03T04:05:06"));
    EXPECT_EQ(TDateTime::fromFields(9999, 12, 31, 23, 59, 59)->toIsoString(), QStringLiteral("9999-12-31T23:59:59"));
    // One millisecond before the epoch formats as the whole second before it.
    EXPECT_EQ(TDateTime::fromMsecs(-1).toIsoString(), QStringLiteral("1899-12-29T23:59:59"));
}
