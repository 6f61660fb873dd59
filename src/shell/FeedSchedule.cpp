/*
 * Decides when a feed may be asked again and stores that decision as JSON. leavesAlone checks the
 * waits in a fixed order: Retry-After first, then the back-off (timed refreshes only), then the
 * hints and max-age, and it asks hasCache last. succeeded, failed and retryAfter set their waits
 * from the refresh's start time, and each wait is capped at LongestWait; due treats any wait
 * beyond that cap as over. The file keeps the link, last check, max-age, Retry-After and hints,
 * with UTC ISO dates. The back-off, the failure count and the report flag are not stored, so they
 * start fresh after a restart.
 */
#include "shell/FeedSchedule.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <algorithm>

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr milliseconds longest = LongestWait;

QString dateText(const QDateTime &date)
{
    // An unset date is stored as an empty text, and dateOf turns it back into an invalid date.
    return date.isValid() ? date.toUTC().toString(Qt::ISODateWithMs) : QString();
}

QDateTime dateOf(const QJsonValue &value)
{
    const QDateTime date = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    // A date that fails to parse reads as unset; valid dates are brought to UTC.
    return date.isValid() ? date.toUTC() : QDateTime();
}

QJsonArray arrayOf(const QList<int> &values)
{
    QJsonArray array;
    for (int value : values)
        array.append(value);
    return array;
}

// The values within [low, high], each once, ascending; all of them is no hint at all.
QList<int> listOf(const QJsonValue &value, int low, int high)
{
    QList<int> values;
    for (const QJsonValue &entry : value.toArray()) {
        // The -1 fallback lies outside both ranges, so entries that are not numbers drop out.
        const int v = entry.toInt(-1);
        if (v >= low && v <= high && !values.contains(v))
            values.append(v);
    }
    std::sort(values.begin(), values.end());
    // For example, skip hours listing all 24 distinct values 0 to 23 give a size of 24, which is
    // more than 23, so the list is emptied.
    if (values.size() > high - low)
        values = QList<int>();  // not clear(): an emptied list keeps storage, and comparing one trips Qt 6.4
    return values;
}

} // namespace

milliseconds TFeedSchedule::slack(milliseconds updateInterval)
{
    // For example, an interval of 5 minutes gives 30 s of slack, and 15 minutes would give 90 s,
    // which is clamped to 60 s.
    return std::clamp(updateInterval / 10, milliseconds(0), milliseconds(60'000));
}

// Whether a wait until `until` is over at `now`. A wait longer than any this schedule sets (a
// clock put back, a damaged file) is over too: nothing holds a feed back for good.
bool TFeedSchedule::due(const QDateTime &until, const QDateTime &now) const
{
    if (!until.isValid())
        return true;
    const qint64 left = now.msecsTo(until);
    // With 30 s of slack, a wait ending 20 s after now already counts as over.
    return left <= m_slack.count() || left > longest.count();
}

bool TFeedSchedule::skippedAt(const QDateTime &now) const
{
    const QDateTime utc = now.toUTC();
    // dayOfWeek runs from 1 (Monday) to 7, the range listOf keeps for SkipDays.
    return m_hints.SkipHours.contains(utc.time().hour()) || m_hints.SkipDays.contains(utc.date().dayOfWeek());
}

std::optional<QDateTime> TFeedSchedule::hintedNextCheck() const
{
    // Without a successful answer there is no base to count from, so there is no hint.
    if (!m_lastChecked.isValid())
        return std::nullopt;
    std::optional<QDateTime> next;
    // The latest candidate wins: a timed refresh waits until every hint has run out.
    const auto atLeast = [&next](const QDateTime &candidate) {
        if (!next || candidate > *next)
            next = candidate;
    };
    if (m_hints.Ttl)
        atLeast(m_lastChecked.addSecs(qint64(*m_hints.Ttl) * 60));
    if (const std::optional<seconds> interval = m_hints.updateInterval(); interval && interval->count() > 0) {
        const qint64 step = interval->count();
        if (const std::optional<QDateTime> &base = m_hints.UpdateBase) {
            // The first update of the series after the last check.
            const qint64 since = base->secsTo(m_lastChecked);
            // For example, with a base of 00:00, a step of 3600 s and a last check at 02:30, since
            // is 9000, 9000/3600 is 2, and the next check is base plus 3·3600, which is 03:00. A
            // check exactly at 02:00 also gives 03:00. A last check before the base gives the base
            // itself.
            atLeast(since < 0 ? *base : base->addSecs((since / step + 1) * step));
        } else {
            atLeast(m_lastChecked.addSecs(step));
        }
    }
    if (next)
        next = std::min(*next, m_lastChecked.addMSecs(longest.count()));
    return next;
}

bool TFeedSchedule::leavesAlone(TRefreshKind kind, const QDateTime &now, const std::function<bool()> &hasCache) const
{
    // Retry-After holds back even an explicit reload.
    if (!due(m_retryAfterUntil, now))
        return true;
    if (kind == TRefreshKind::Explicit)
        return false;
    if (!due(m_backOffUntil, now))
        return true;
    bool hinted = skippedAt(now) || !due(m_maxAgeUntil, now);
    if (!hinted) {
        const std::optional<QDateTime> next = hintedNextCheck();
        hinted = next && !due(*next, now);
    }
    // Without a cached document the feed is asked despite its hints; only the back-off and
    // Retry-After hold it back regardless.
    return hinted && hasCache();
}

void TFeedSchedule::startExplicitReload()
{
    // Only the failure state is reset; the hints, last check and pending Retry-After stay.
    m_failures = 0;
    m_backOffUntil = QDateTime();
    m_lastBackOff = milliseconds(0);
    m_errorReported = false;
}

void TFeedSchedule::succeeded(const QDateTime &now, const TFeedHints &hints, std::optional<seconds> maxAge)
{
    // A success ends any failure run, so the next failure is reported again.
    startExplicitReload();
    m_lastChecked = now;
    m_hints = hints;
    // A max-age that is absent or zero sets no wait; a max-age of two days is cut to 24 h.
    m_maxAgeUntil = maxAge && maxAge->count() > 0
        ? now.addMSecs(std::min<milliseconds>(*maxAge, longest).count())
        : QDateTime();
}

void TFeedSchedule::failed(const QDateTime &now, milliseconds updateInterval)
{
    ++m_failures;
    const milliseconds first = std::max(updateInterval, milliseconds(1000));
    // For example, with a 10-minute interval, failures 1, 2 and 3 wait 10, 20 and 40 minutes,
    // doubling until 24 h. An interval under 1 s starts at 1 s.
    m_lastBackOff = m_failures == 1 ? first : std::min(m_lastBackOff * 2, milliseconds(longest));
    // This also caps the first wait when the update interval itself exceeds 24 h.
    m_lastBackOff = std::min(m_lastBackOff, milliseconds(longest));
    m_backOffUntil = now.addMSecs(m_lastBackOff.count());
}

void TFeedSchedule::retryAfter(const QDateTime &now, const QDateTime &until)
{
    // A time at or before now is ignored and leaves any earlier Retry-After in place.
    if (until > now)
        m_retryAfterUntil = std::min(until, now.addMSecs(longest.count()));
}

bool TFeedSchedule::takeErrorReport()
{
    // The flag yields true once per failure run, until startExplicitReload clears it.
    if (m_errorReported)
        return false;
    m_errorReported = true;
    return true;
}

bool TFeedSchedule::worthKeeping(const QDateTime &now) const
{
    // The back-off alone is not kept, so a restart asks a failing feed at once.
    return !m_hints.isEmpty() || (m_maxAgeUntil.isValid() && m_maxAgeUntil > now)
        || (m_retryAfterUntil.isValid() && m_retryAfterUntil > now);
}

QByteArray TFeedSchedule::toFileBytes() const
{
    QJsonObject hints;
    if (m_hints.Ttl)
        hints.insert("ttl", *m_hints.Ttl);
    hints.insert("skipHours", arrayOf(m_hints.SkipHours));
    hints.insert("skipDays", arrayOf(m_hints.SkipDays));
    hints.insert("updatePeriod", m_hints.UpdatePeriod);
    hints.insert("updateFrequency", m_hints.UpdateFrequency);
    if (m_hints.UpdateBase)
        hints.insert("updateBase", dateText(*m_hints.UpdateBase));
    const QJsonObject root{{"link", m_link},
                           {"lastChecked", dateText(m_lastChecked)},
                           {"maxAgeUntil", dateText(m_maxAgeUntil)},
                           {"retryAfterUntil", dateText(m_retryAfterUntil)},
                           {"hints", hints}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

std::optional<TFeedSchedule> TFeedSchedule::fromFileBytes(const QByteArray &bytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    const QJsonObject root = document.object();
    // Anything but a JSON object with a text link gives no schedule.
    if (!document.isObject() || !root.value("link").isString())
        return std::nullopt;
    TFeedSchedule schedule(root.value("link").toString());
    schedule.m_lastChecked = dateOf(root.value("lastChecked"));
    schedule.m_maxAgeUntil = dateOf(root.value("maxAgeUntil"));
    schedule.m_retryAfterUntil = dateOf(root.value("retryAfterUntil"));

    const QJsonObject hints = root.value("hints").toObject();
    TFeedHints &h = schedule.m_hints;
    // A ttl that is missing or below 1 is left unset.
    if (const int ttl = hints.value("ttl").toInt(0); ttl >= 1)
        h.Ttl = ttl;
    h.SkipHours = listOf(hints.value("skipHours"), 0, 23);
    h.SkipDays = listOf(hints.value("skipDays"), 1, 7);
    h.UpdatePeriod = hints.value("updatePeriod").toString();
    // A missing or non-positive frequency becomes 1.
    h.UpdateFrequency = std::max(1, hints.value("updateFrequency").toInt(1));
    if (!h.updateInterval())
        h.UpdatePeriod.clear();
    if (const QDateTime base = dateOf(hints.value("updateBase")); base.isValid() && !h.UpdatePeriod.isEmpty())
        h.UpdateBase = base;
    return schedule;
}
