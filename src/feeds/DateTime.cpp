#include "feeds/DateTime.h"

#include <cmath>

namespace {

const QDate Epoch(1899, 12, 30);

std::function<TDateTime()> &testClock()
{
    static std::function<TDateTime()> clock;
    return clock;
}

} // namespace

std::optional<TDateTime> TDateTime::fromFields(int year, int month, int day, int hour, int minute, int second, int msec)
{
    if (year < 1 || year > 9999)
        return std::nullopt;
    if (!QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second, msec))
        return std::nullopt;
    return fromDate(QDate(year, month, day), QTime(hour, minute, second, msec));
}

TDateTime TDateTime::fromDate(QDate date, QTime time)
{
    const std::int64_t days = Epoch.daysTo(date);
    return fromMsecs(days * MsecsPerDay + (time.isValid() ? time.msecsSinceStartOfDay() : 0));
}

TDateTime TDateTime::fromQDateTime(const QDateTime &value)
{
    return fromDate(value.date(), value.time());
}

TDateTime TDateTime::fromDays(double days)
{
    return fromMsecs(std::llround(days * MsecsPerDay));
}

TDateTime TDateTime::now()
{
    if (testClock())
        return testClock()();
    return fromQDateTime(QDateTime::currentDateTime());
}

void TDateTime::setClockForTesting(std::function<TDateTime()> clock)
{
    testClock() = std::move(clock);
}

QDate TDateTime::date() const
{
    std::int64_t days = m_msecs / MsecsPerDay;
    if (m_msecs % MsecsPerDay < 0)
        --days;
    return Epoch.addDays(days);
}

QTime TDateTime::time() const
{
    std::int64_t rest = m_msecs % MsecsPerDay;
    if (rest < 0)
        rest += MsecsPerDay;
    return QTime::fromMSecsSinceStartOfDay(int(rest));
}

QDateTime TDateTime::toQDateTime() const
{
    return QDateTime(date(), time());
}

double TDateTime::toDays() const
{
    return double(m_msecs) / MsecsPerDay;
}

TDateTime TDateTime::addDays(double days) const
{
    return fromMsecs(m_msecs + std::llround(days * MsecsPerDay));
}

QString TDateTime::toIsoString() const
{
    return date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') + time().toString(QStringLiteral("HH:mm:ss"));
}
