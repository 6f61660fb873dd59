#pragma once
// When the refresh may ask a feed's server again. A timed refresh leaves a subscription alone
// while its document's hints (ttl, skip hours and days, the syndication module's update period),
// the server's max-age or Retry-After, or the back-off after failures say so; the user's
// explicit reload asks every feed except one whose server asked to wait with Retry-After.
// All times are UTC and come from the refresh's clock.

#include "feeds/FeedHints.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

enum class TRefreshKind {
    Timed,     // the update timer, start-up, changed subscriptions
    Explicit,  // "Alle Feeds neu laden"
};

// No wait the refresh keeps for a feed is longer than this.
inline constexpr std::chrono::hours LongestWait{24};

class TFeedSchedule {
public:
    TFeedSchedule() = default;
    explicit TFeedSchedule(const QString &link) : m_link(link) {}

    const QString &link() const { return m_link; }
    const TFeedHints &hints() const { return m_hints; }
    int failures() const { return m_failures; }

    // Whether a refresh of this kind at `now` leaves the feed alone. The document's hints and
    // max-age need the cached document the band then keeps: hasCache is asked only when one of
    // them holds the feed back.
    bool leavesAlone(TRefreshKind kind, const QDateTime &now, const std::function<bool()> &hasCache) const;

    // An explicit reload starts anew: no back-off, and an error is reported again.
    void startExplicitReload();
    // The server answered (`now` is when the refresh began). maxAge from Cache-Control.
    void succeeded(const QDateTime &now, const TFeedHints &hints, std::optional<std::chrono::seconds> maxAge);
    // A request failed; the next timed attempt waits twice as long as the last one, starting at
    // the update interval.
    void failed(const QDateTime &now, std::chrono::milliseconds updateInterval);
    // The server asked not to be asked before `until` (capped at LongestWait from now).
    void retryAfter(const QDateTime &now, const QDateTime &until);

    // Whether this failure starts a failure run (its errors are reported); marks it reported.
    bool takeErrorReport();

    // Whether there is anything worth keeping across a restart.
    bool worthKeeping(const QDateTime &now) const;
    // The kept form (JSON) and back; a damaged file gives nothing.
    QByteArray toFileBytes() const;
    static std::optional<TFeedSchedule> fromFileBytes(const QByteArray &bytes);

    // The earliest moment the document's hints let a timed refresh ask again (ignoring skip
    // hours and days), or none.
    std::optional<QDateTime> hintedNextCheck() const;

    // A hint running out this close after a timer tick counts as run out at that tick (timers
    // may fire a little early).
    static std::chrono::milliseconds slack(std::chrono::milliseconds updateInterval);
    void setSlack(std::chrono::milliseconds slack) { m_slack = slack; }

private:
    bool due(const QDateTime &until, const QDateTime &now) const;
    bool skippedAt(const QDateTime &now) const;

    QString m_link;
    TFeedHints m_hints;
    QDateTime m_lastChecked;    // the last successful answer
    QDateTime m_maxAgeUntil;
    QDateTime m_retryAfterUntil;
    QDateTime m_backOffUntil;
    std::chrono::milliseconds m_lastBackOff{0};
    int m_failures = 0;
    bool m_errorReported = false;
    std::chrono::milliseconds m_slack{0};
};
