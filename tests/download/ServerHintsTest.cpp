// Reading what a server says about asking it again: Retry-After in seconds and in each of the
// three HTTP date forms, and the max-age of Cache-Control.

#include "download/ServerHints.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using std::chrono::seconds;

// The moment the answer arrived, from which a Retry-After given in seconds is counted.
const QDateTime Answered(QDate(2024, 6, 12), QTime(10, 0), QTimeZone::utc());
// The instant that each of the three date spellings in the date test names.
const QDateTime Nov6(QDate(1994, 11, 6), QTime(8, 49, 37), QTimeZone::utc());

TEST(ServerHints, RetryAfterInSecondsCountsFromTheAnswer)
{
    EXPECT_EQ(RetryAfterTime("120", Answered), Answered.addSecs(120));
    // Spaces around the number are accepted.
    EXPECT_EQ(RetryAfterTime(" 3600 ", Answered), Answered.addSecs(3600));
    EXPECT_EQ(RetryAfterTime("0", Answered), Answered);
}

TEST(ServerHints, RetryAfterAsAnHttpDateInEachForm)
{
    EXPECT_EQ(RetryAfterTime("Sun, 06 Nov 1994 08:49:37 GMT", Answered), Nov6);
    EXPECT_EQ(RetryAfterTime("Sunday, 06-Nov-94 08:49:37 GMT", Answered), Nov6);
    EXPECT_EQ(RetryAfterTime("Sun Nov  6 08:49:37 1994", Answered), Nov6);
    // A date after the answer gives that instant: 12:30 minus 10:00 is 2 h 30 min, 9000 seconds.
    EXPECT_EQ(RetryAfterTime("Wed, 12 Jun 2024 12:30:00 GMT", Answered), Answered.addSecs(2 * 3600 + 1800));
}

TEST(ServerHints, UnreadableRetryAfterIsNone)
{
    // Negative or fractional seconds, a date without a time, and day 32 all count as unreadable.
    for (const char *value : {"", "soon", "-5", "1.5", "12 Jun 2024", "Wed, 32 Jun 2024 12:30:00 GMT"})
        EXPECT_EQ(RetryAfterTime(value, Answered), std::nullopt) << value;
}

TEST(ServerHints, OnlyTooManyRequestsAndUnavailableAskToWait)
{
    EXPECT_TRUE(StatusAsksToWait(429));
    EXPECT_TRUE(StatusAsksToWait(503));
    // 500 is a server error too, yet it does not ask the client to wait.
    EXPECT_FALSE(StatusAsksToWait(500));
    EXPECT_FALSE(StatusAsksToWait(200));
}

TEST(ServerHints, MaxAgeOfCacheControl)
{
    EXPECT_EQ(MaxAge("max-age=600"), seconds(600));
    // The directive name ignores case, and spaces around the equals sign and the commas are
    // allowed.
    EXPECT_EQ(MaxAge("public, Max-Age = 60 , must-revalidate"), seconds(60));
    EXPECT_EQ(MaxAge("max-age=\"30\""), seconds(30));
    // s-maxage is not taken as max-age.
    EXPECT_EQ(MaxAge("s-maxage=600, no-cache"), std::nullopt);
    EXPECT_EQ(MaxAge("max-age=abc"), std::nullopt);
    EXPECT_EQ(MaxAge(""), std::nullopt);
}

} // namespace
