#pragma once
// Helpers for the feed reading tests: a fixed "now", documents from literal text, fixtures.

#include "feeds/DateTime.h"
#include "feeds/FeedRecords.h"
#include "feeds/XmlDocument.h"

#include "TestSupport.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

// Readable values in assertion messages.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

inline void PrintTo(const TFeed &feed, std::ostream *os)
{
    *os << "{Title \"" << feed.Title.toStdString() << "\", Language \"" << feed.Language.toStdString() << "\", Link \""
        << feed.Link.toStdString() << "\", ImageUrl \"" << feed.ImageUrl.toStdString() << "\", Kind "
        << FeedKindName(feed.Kind).toStdString() << ", Ticker " << feed.Ticker << ", LimitType " << feed.LimitType
        << ", Limit " << feed.Limit << "}";
}

inline void PrintTo(const TFeedItem &item, std::ostream *os)
{
    *os << "{Title \"" << item.Title.toStdString() << "\", Description \"" << item.Description.toStdString()
        << "\", Source \"" << item.Source.toStdString() << "\", SourceUrl \"" << item.SourceUrl.toStdString()
        << "\", Link \"" << item.Link.toStdString() << "\", PubDate " << item.PubDate.toIsoString().toStdString() << ", Feed ";
    PrintTo(item.Feed, os);
    *os << "}";
}

namespace feedtest {

// Replaces the clock for the lifetime of the object.
class FixedClock {
public:
    explicit FixedClock(TDateTime now) { TDateTime::setClockForTesting([now] { return now; }); }
    ~FixedClock() { TDateTime::setClockForTesting({}); }
    FixedClock(const FixedClock &) = delete;
    FixedClock &operator=(const FixedClock &) = delete;
};

inline TDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return *TDateTime::fromFields(year, month, day, hour, minute, second);
}

// A "now" no feed date in the tests uses, so a fallback to it is unmistakable.
inline TDateTime fixedNow() { return at(2031, 7, 14, 9, 8, 7); }

inline XmlDocument parse(const char *text) { return XmlDocument::fromBytes(QByteArrayView(text)); }

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    return file.readAll();
}

inline XmlDocument fixtureDocument(const QString &name)
{
    return XmlDocument::fromBytes(readFile(testsupport::fixture(QStringLiteral("feeds/") + name)));
}

} // namespace feedtest
