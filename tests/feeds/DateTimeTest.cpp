#include "feeds/DateTime.h"

#include <gtest/gtest.h>

TEST(DateTime, EpochIsZeroAndDaysRoundTrip)
{
    EXPECT_EQ(TDateTime::fromDate(QDate(1899, 12, 30)).msecs(), 0);
    const auto t = *TDateTime::fromFields(2002, 9, 7, 0, 0, 1);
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
    TDateTime::setClockForTesting({});
    EXPECT_NE(TDateTime::now(), fixed);
}
