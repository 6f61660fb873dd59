#pragma once
// The subscription pool and what is derived from it: the band arrays the refresh cycle reads
// and the category list the settings dialog offers. Stored below the settings key, one subkey
// of "Feeds" per subscription named by its title.

#include "feeds/FeedRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class RegistryKey;

// One subscription.
struct TFeedClass {
    QString Title;
    QString Link;
    QString Category;
    std::int32_t Ticker = fbNone;     // a TFeedBand
    std::int32_t LimitType = ltAll;  // a TLimitType
    std::int32_t Limit = 0;

    bool operator==(const TFeedClass &) const = default;
};

using TFeedPool = QList<TFeedClass>;

// The pool with everything derived from it.
struct TSubscriptions {
    TFeedPool FeedPool;
    TFeeds TopFeeds;
    TFeeds BottomFeeds;
    QStringList CategoryList;

    bool operator==(const TSubscriptions &) const = default;
};

// The category filter's pseudo-category and the category of subscriptions without one.
QString AllCategoriesText();  // "Alle anzeigen"
QString DefaultCategory();    // "Allgemein"
// How a category is shown: the two above in the program's language (by their own names where a
// category of CategoryList bears the translation), every other by its name. Only the name is
// stored.
QString CategoryCaption(const QString &category);

// The index in `pool` of the entry whose title is exactly `title`, or -1.
int FindPoolEntry(const TFeedPool &pool, const QString &title);
// The subscription as the refresh cycle sees it (LastModified unset).
TFeed ToFeed(const TFeedClass &entry);
// Adds `category` to `list` unless the list holds it in any letter case.
void AddCategory(QStringList &list, const QString &category);

// TopFeeds and BottomFeeds anew from the pool: entries with Ticker fbTop and fbBottom, in pool
// order.
void RebuildBands(TSubscriptions &subscriptions);
// Reads the subkeys of "Feeds" below `mainKey` (none: an empty pool) into `subscriptions`.
void ReadSubscriptions(const RegistryKey *mainKey, TSubscriptions &subscriptions);
// Replaces "Feeds" below the writable `mainKey` with the pool and rebuilds the band arrays.
void WriteSubscriptions(const RegistryKey &mainKey, TSubscriptions &subscriptions);

// The program's pool and its derived lists.
extern TSubscriptions Subscriptions;
extern TFeedPool &FeedPool;
extern TFeeds &TopFeeds;
extern TFeeds &BottomFeeds;
extern QStringList &CategoryList;

// The index in `FeedPool` of the entry whose title is exactly `title`, or -1. (Loading and
// saving the program's pool: ProgramSettings.h.)
int FindPoolEntry(const QString &title);
