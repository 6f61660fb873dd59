#pragma once
// Which of a subscription's items go onto its band: all, the first n, or those within a time
// window of now.

#include "feeds/DateTime.h"
#include "feeds/FeedRecords.h"

#include <cstdint>

// The age test of LimitType ltTime: the distance between now and the date (either way), in whole
// units of the window, is at most the window's threshold. False for an unknown window.
bool PassesAgeTest(std::int32_t window, TDateTime pubDate, TDateTime now);

// The admitted items in document order; "now" is read anew for each item.
TFeedItems AdmittedItems(const TFeed &subscription, const TFeedItems &items);
