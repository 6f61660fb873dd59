// Which items a subscription's limit lets onto the band.

#include "shell/ItemLimit.h"

#include "ItemTitles.h"

#include <gtest/gtest.h>

namespace {

const TDateTime Now = *TDateTime::fromFields(2024, 6, 15, 12, 0, 0);

struct AgeCase {
    std::int32_t window;
    std::int64_t ageSeconds;  // positive: in the past; negative: in the future
    bool passes;
};

constexpr std::int64_t Minute = 60, Hour = 3600, Day = 86400;

TEST(AgeTest, WindowsAdmitWholeUnitsUpToTheirThresholdEitherSideOfNow)
{
    const AgeCase cases[] = {
        {0, 1 * Hour + 59 * Minute, true},       // "1 Stunde": younger than 2 hours
        {0, 2 * Hour + 1 * Minute, false},
        {0, 2 * Hour - 1, true},
        {0, 2 * Hour, false},
        {0, -(1 * Hour + 59 * Minute), true},    // the future counts the same
        {0, -(2 * Hour + 1 * Minute), false},
        {1, 2 * Hour + 59 * Minute, true},       // "2 Stunden"
        {1, 3 * Hour, false},
        {2, 6 * Hour + 59 * Minute, true},       // "6 Stunden"
        {2, 7 * Hour, false},
        {3, 12 * Hour + 59 * Minute, true},      // "12 Stunden"
        {3, 13 * Hour, false},
        {4, 1 * Day + 23 * Hour, true},          // "1 Tag": younger than 2 days
        {4, 2 * Day, false},
        {5, 13 * Day + 23 * Hour, true},         // "1 Woche": younger than 14 days
        {5, 14 * Day, false},
        {6, 60 * Day, true},                     // "1 Monat": younger than 60.875 days
        {6, 60 * Day + 20 * Hour, true},
        {6, 60 * Day + 21 * Hour, false},
        {6, 61 * Day, false},
        {7, 0, false},                           // no such window
        {-1, 0, false},
    };
    for (const AgeCase &c : cases) {
        EXPECT_EQ(PassesAgeTest(c.window, Now.addSecs(-c.ageSeconds), Now), c.passes)
            << "window " << c.window << ", age " << c.ageSeconds << " s";
    }
}

TFeedItems itemsAged(std::initializer_list<std::int64_t> ageSeconds)
{
    TFeedItems items;
    for (std::int64_t age : ageSeconds) {
        TFeedItem item;
        item.Title = QString::number(age);
        item.PubDate = Now.addSecs(-age);
        items.append(item);
    }
    return items;
}

struct LimitCase {
    const char *name;
    std::int32_t limitType;
    std::int32_t limit;
    QStringList admitted;
};

TEST(AdmittedItems, LimitTypesPickAllTheFirstNOrTheRecentInDocumentOrder)
{
    TDateTime::setClockForTesting([] { return Now; });
    // Ages in seconds, used as titles; deliberately not sorted by date.
    const TFeedItems items = itemsAged({7200 + 60, 60, 7200 - 60, 90 * 86400});
    const LimitCase cases[] = {
        {"all", 0, 0, {"7260", "60", "7140", "7776000"}},
        {"first 10 of 4", 1, 10, {"7260", "60", "7140", "7776000"}},
        {"first 2", 1, 2, {"7260", "60"}},
        {"first 0", 1, 0, {}},
        {"first -3", 1, -3, {}},
        {"1 Stunde", 2, 0, {"60", "7140"}},
        {"1 Monat", 2, 6, {"7260", "60", "7140"}},
        {"unknown window", 2, 9, {}},
        {"unknown limit type", 3, 1, {}},
    };
    for (const LimitCase &c : cases) {
        TFeed subscription;
        subscription.LimitType = c.limitType;
        subscription.Limit = c.limit;
        EXPECT_EQ(titlesOf(AdmittedItems(subscription, items)), c.admitted) << c.name;
    }
    TDateTime::setClockForTesting({});
}

TEST(AdmittedItems, NowIsReadForEachItem)
{
    // The clock moves two hours between the first and the second item's test.
    TDateTime clock = Now;
    TDateTime::setClockForTesting([&clock] {
        const TDateTime current = clock;
        clock = clock.addSecs(2 * 3600);
        return current;
    });
    TFeed subscription;
    subscription.LimitType = 2;
    subscription.Limit = 0;
    EXPECT_EQ(titlesOf(AdmittedItems(subscription, itemsAged({0, 0}))), QStringList{"0"});
    TDateTime::setClockForTesting({});
}

} // namespace
