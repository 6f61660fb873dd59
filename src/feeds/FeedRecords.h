#pragma once
// The plain records that carry everything known about feeds and news items. Value types: copying
// a record copies every string and the nested TFeed.

#include "codes/StoredCodes.h"
#include "feeds/DateTime.h"

#include <QList>
#include <QString>

#include <cstdint>

enum class TFeedKind : std::uint8_t {
    fkRSS = 0,
    fkPodcast = 1,
    fkAtom = 2,
    fkRDF = 3,
    fkUnknown = 4,
};

// "fkRSS", "fkPodcast", ...
QString FeedKindName(TFeedKind kind);

// One feed: either channel information read from a document, or a subscription.
struct TFeed {
    QString Title;
    QString Language;
    QString Link;
    QString ImageUrl;
    TDateTime LastModified;
    TFeedKind Kind = TFeedKind::fkRSS;  // zero, as a new record starts
    QString Category;
    std::int32_t Ticker = fbNone;     // a TFeedBand
    std::int32_t LimitType = ltAll;  // a TLimitType
    std::int32_t Limit = 0;

    bool operator==(const TFeed &) const = default;
};

// One news item, with a copy of the channel information of its document.
struct TFeedItem {
    QString Title;
    QString Description;
    QString Author;
    QString Source;
    QString SourceUrl;
    QString Link;
    TDateTime PubDate;
    TFeed Feed;

    bool operator==(const TFeedItem &) const = default;
};

using TFeeds = QList<TFeed>;
using TFeedItems = QList<TFeedItem>;
