#pragma once
// The schedule hints a feed gives about itself: RSS <ttl>, <skipHours>, <skipDays> and the
// syndication module's sy:updatePeriod / sy:updateFrequency / sy:updateBase, read from the
// channel of an RSS 0.9x/2.0, podcast or RSS 1.0 (RDF) document. Element names match exactly as
// written, prefixes included, like every path of the feed reader. Unreadable values are left
// out, never an error, and a hint that would stop a feed for good (all 24 hours, all 7 days) is
// no hint.

#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

class XmlDocument;

struct TFeedHints {
    std::optional<int> Ttl;     // minutes, at least 1
    QList<int> SkipHours;       // 0..23 (GMT), ascending, never all 24
    QList<int> SkipDays;        // 1 = Monday .. 7 = Sunday, ascending, never all 7
    QString UpdatePeriod;       // "hourly", "daily", "weekly", "monthly", "yearly"; empty when none
    int UpdateFrequency = 1;    // updates per period, at least 1
    std::optional<QDateTime> UpdateBase;  // UTC

    bool isEmpty() const { return !Ttl && SkipHours.isEmpty() && SkipDays.isEmpty() && UpdatePeriod.isEmpty(); }
    // The time between two updates by the syndication module: the period divided by the
    // frequency (a month counts 30 days, a year 365); none without a period.
    std::optional<std::chrono::seconds> updateInterval() const;

    bool operator==(const TFeedHints &) const = default;
};

// The hints of a document's channel; none for Atom, unknown documents and a null document.
TFeedHints ReadFeedHints(const XmlDocument *document);
