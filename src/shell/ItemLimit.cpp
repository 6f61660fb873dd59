/*
 * Filters a subscription's items by its limit type; time limits use a table of age windows indexed
 * by the subscription's Limit.
 */
#include "shell/ItemLimit.h"

#include <cstdlib>

namespace {

constexpr std::int64_t Hour = 3'600'000;
constexpr std::int64_t Day = 24 * Hour;
constexpr std::int64_t Week = 7 * Day;
constexpr std::int64_t Month = 2'629'800'000;  // 30.4375 days

struct AgeWindow {
    std::int64_t unit;
    std::int64_t threshold;
};

// Indexed by the subscription's Limit: "1 Stunde", "2 Stunden", "6 Stunden", "12 Stunden",
// "1 Tag", "1 Woche", "1 Monat".
constexpr AgeWindow Windows[] = {
    {Hour, 1}, {Hour, 2}, {Hour, 6}, {Hour, 12}, {Day, 1}, {Week, 1}, {Month, 1},
};

} // namespace

bool PassesAgeTest(std::int32_t window, TDateTime pubDate, TDateTime now)
{
    // A Limit outside the seven windows fails every item.
    if (window < 0 || window >= std::int32_t(std::size(Windows)))
        return false;
    const AgeWindow &w = Windows[window];
    const std::int64_t age = std::llabs(now.msecs() - pubDate.msecs());
    // Whole units are truncated: with the one-hour window, an age of 1 h 59 min gives 1 and
    // passes, while 2 h gives 2 and fails.
    return age / w.unit <= w.threshold;
}

TFeedItems AdmittedItems(const TFeed &subscription, const TFeedItems &items)
{
    switch (subscription.LimitType) {
    case ltAll:
        return items;
    case ltItems:
        // A Limit of zero or less admits nothing; a Limit larger than the item count admits all.
        return subscription.Limit <= 0 ? TFeedItems{} : items.first(std::min<qsizetype>(subscription.Limit, items.size()));
    case ltTime: {
        TFeedItems admitted;
        for (const TFeedItem &item : items) {
            if (PassesAgeTest(subscription.Limit, item.PubDate, TDateTime::now()))
                admitted.append(item);
        }
        return admitted;
    }
    default:
        // An unknown limit type admits nothing.
        return {};
    }
}
