/*
 * Checks that TFeedItem, its nested TFeed and TFeedItems lists behave as independent values:
 * changing a copy's strings, a list element, or a copied list leaves the original unchanged.
 */
#include "feeds/FeedRecords.h"

#include <gtest/gtest.h>

TEST(FeedRecords, CopiesShareNothing)
{
    TFeedItem original;
    original.Title = QStringLiteral("Original");
    original.Feed.Title = QStringLiteral("Kanal");
    TFeedItems items{original};

    TFeedItem copy = original;
    copy.Title[0] = u'X';
    copy.Feed.Title.append(QStringLiteral(" geändert"));
    items[0].Feed.Link = QStringLiteral("http://x.example/");

    EXPECT_EQ(original.Title, QStringLiteral("Original"));
    EXPECT_EQ(original.Feed.Title, QStringLiteral("Kanal"));
    EXPECT_TRUE(original.Feed.Link.isEmpty());
    EXPECT_EQ(copy.Title, QStringLiteral("Xriginal"));

    // Changing one element of the copied list must not reach back into items.
    TFeedItems other = items;
    other[0].Title.clear();
    EXPECT_EQ(items[0].Title, QStringLiteral("Original"));
}
