#pragma once
// A local wall-clock date and time without zone, counted in milliseconds since
// 30 December 1899 00:00 (the day-count epoch feeds and settings use). Exact field access and
// day arithmetic; "now" is the local clock, replaceable in tests.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>

class TDateTime {
public:
    static constexpr std::int64_t MsecsPerDay = 86'400'000;

    constexpr TDateTime() = default;

    // A date and time that exists (year 1..9999, real month/day, 0..23:0..59:0..59), or nothing.
    static std::optional<TDateTime> fromFields(int year, int month, int day,
                                               int hour = 0, int minute = 0, int second = 0, int msec = 0);
    static TDateTime fromDate(QDate date, QTime time = QTime(0, 0));
    // The wall-clock fields of a QDateTime, whatever its zone.
    static TDateTime fromQDateTime(const QDateTime &value);
    // The stored day count: days since 30 Dec 1899, fraction = time of day.
    static TDateTime fromDays(double days);
    static constexpr TDateTime fromMsecs(std::int64_t msecs) { TDateTime t; t.m_msecs = msecs; return t; }

    // The local clock, or the clock set for tests.
    static TDateTime now();
    // Replaces the clock for tests; an empty function restores the local clock.
    static void setClockForTesting(std::function<TDateTime()> clock);

    QDate date() const;
    QTime time() const;
    QDateTime toQDateTime() const;  // local time
    double toDays() const;
    constexpr std::int64_t msecs() const { return m_msecs; }
    constexpr bool isZero() const { return m_msecs == 0; }

    int year() const { return date().year(); }
    int month() const { return date().month(); }
    int day() const { return date().day(); }
    int hour() const { return time().hour(); }
    int minute() const { return time().minute(); }
    int second() const { return time().second(); }

    TDateTime addDays(double days) const;
    TDateTime addSecs(std::int64_t secs) const { return fromMsecs(m_msecs + secs * 1000); }
    TDateTime addMsecs(std::int64_t msecs) const { return fromMsecs(m_msecs + msecs); }
    // Difference in days (this - other), with fraction.
    double daysSince(TDateTime other) const { return double(m_msecs - other.m_msecs) / MsecsPerDay; }

    // "YYYY-MM-DDTHH:MM:SS"
    QString toIsoString() const;

    constexpr auto operator<=>(const TDateTime &) const = default;

private:
    std::int64_t m_msecs = 0;
};
