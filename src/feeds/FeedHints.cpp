/*
 * Reads the refresh hints that an RSS, podcast or RDF channel gives: ttl in minutes, the hours and
 * weekdays to skip, and the syndication module's period, frequency and base time. Each value is
 * checked on its own, so an unreadable one keeps the TFeedHints default while the others still
 * count. updateInterval turns the period and frequency into a span in seconds.
 */
#include "feeds/FeedHints.h"

#include "feeds/FeedParser.h"
#include "feeds/XmlDocument.h"
#include "feeds/XmlPath.h"

#include <QTimeZone>

#include <algorithm>
#include <array>

namespace {

using std::chrono::seconds;

// A plain decimal number, blanks around it allowed; nothing else (no sign, no hexadecimal).
std::optional<qint64> readCount(const QString &text)
{
    // A limit of 12 digits keeps the value far below the qint64 limit. The digit check rejects
    // signs and hexadecimal before toLongLong sees the text.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > 12)
        return std::nullopt;
    for (QChar c : trimmed) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    return trimmed.toLongLong();
}

// The readable values of the `item` children of `list`, each once, ascending. A list that names
// every possible value would stop the feed for good: it counts as none.
template <typename Read>
QList<int> readList(pugi::xml_node list, const char *item, int possibleValues, Read read)
{
    QList<int> values;
    for (pugi::xml_node node = list.child(item); node; node = node.next_sibling(item)) {
        if (std::optional<int> value = read(NodeText(node)); value && !values.contains(*value))
            values.append(*value);
    }
    // Sorting happens after duplicates are dropped, so <hour>5</hour><hour>3</hour><hour>5</hour>
    // gives 3, 5.
    std::sort(values.begin(), values.end());
    // A list naming all 24 hours, or all 7 days, counts as empty.
    if (values.size() >= possibleValues)
        values = QList<int>();  // not clear(): an emptied list keeps storage, and comparing one trips Qt 6.4
    return values;
}

std::optional<int> readHour(const QString &text)
{
    const std::optional<qint64> hour = readCount(text);
    return hour && *hour <= 23 ? std::optional<int>(int(*hour)) : std::nullopt;
}

std::optional<int> readDay(const QString &text)
{
    static const std::array<QLatin1String, 7> names{
        QLatin1String("Monday"), QLatin1String("Tuesday"), QLatin1String("Wednesday"), QLatin1String("Thursday"),
        QLatin1String("Friday"), QLatin1String("Saturday"), QLatin1String("Sunday")};
    const QString trimmed = text.trimmed();
    for (int i = 0; i < int(names.size()); ++i) {
        if (trimmed.compare(names[size_t(i)], Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return std::nullopt;
}

QString readPeriod(const QString &text)
{
    const QString period = text.trimmed().toLower();
    for (const char *known : {"hourly", "daily", "weekly", "monthly", "yearly"}) {
        if (period == QLatin1String(known))
            return period;
    }
    return {};
}

// A W3C date-time ("2002-05-01T00:00+00:00", or a date alone); one without a zone is taken as UTC.
std::optional<QDateTime> readBase(const QString &text)
{
    QDateTime base = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    if (!base.isValid())
        return std::nullopt;
    // A text without an offset parses as local time. It is re-stamped as UTC with its fields
    // unchanged, not converted.
    if (base.timeSpec() == Qt::LocalTime)
        base.setTimeZone(QTimeZone::utc());
    return base.toUTC();
}

void readSyndication(pugi::xml_node channel, TFeedHints &hints)
{
    const pugi::xml_node period = channel.child("sy:updatePeriod");
    const pugi::xml_node frequency = channel.child("sy:updateFrequency");
    if (!period && !frequency)
        return;
    // The module's defaults: daily, once.
    hints.UpdatePeriod = period ? readPeriod(NodeText(period)) : QStringLiteral("daily");
    if (hints.UpdatePeriod.isEmpty())
        return;
    // A missing or zero frequency leaves the default. Larger values are capped at one million.
    if (const std::optional<qint64> count = readCount(NodeText(frequency)); count && *count >= 1)
        hints.UpdateFrequency = int(std::min<qint64>(*count, 1'000'000));
    if (const pugi::xml_node base = channel.child("sy:updateBase"))
        hints.UpdateBase = readBase(NodeText(base));
}

} // namespace

std::optional<std::chrono::seconds> TFeedHints::updateInterval() const
{
    constexpr qint64 day = 24 * 3600;
    qint64 period = 0;
    if (UpdatePeriod == QLatin1String("hourly"))
        period = 3600;
    else if (UpdatePeriod == QLatin1String("daily"))
        period = day;
    else if (UpdatePeriod == QLatin1String("weekly"))
        period = 7 * day;
    else if (UpdatePeriod == QLatin1String("monthly"))
        period = 30 * day;
    else if (UpdatePeriod == QLatin1String("yearly"))
        period = 365 * day;
    else
        return std::nullopt;
    // Monthly and yearly are fixed at 30 and 365 days. Example: weekly with frequency 2 gives
    // 604800 / 2 = 302400 seconds. The max guards against a frequency of 0.
    return seconds(period / std::max(1, UpdateFrequency));
}

TFeedHints ReadFeedHints(const XmlDocument *document)
{
    TFeedHints hints;
    const TFeedKind kind = GetFeedKind(document);
    // Any other kind gets default hints.
    if (kind != TFeedKind::fkRSS && kind != TFeedKind::fkPodcast && kind != TFeedKind::fkRDF)
        return hints;
    const pugi::xml_node channel = xmlpath::firstAnywhere(document->document().document_element(), "channel");
    if (!channel)
        return hints;

    if (const pugi::xml_node ttl = channel.child("ttl")) {
        // A ttl below 1 minute is ignored. Larger values are capped at a billion minutes.
        if (const std::optional<qint64> minutes = readCount(NodeText(ttl)); minutes && *minutes >= 1)
            hints.Ttl = int(std::min<qint64>(*minutes, 1'000'000'000));
    }
    hints.SkipHours = readList(channel.child("skipHours"), "hour", 24, readHour);
    hints.SkipDays = readList(channel.child("skipDays"), "day", 7, readDay);
    readSyndication(channel, hints);
    return hints;
}
