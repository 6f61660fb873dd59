/*
 * Converts between calendar fields, QDate/QTime and one millisecond count from 30 December 1899
 * 00:00, and formats that count as text. fromFields checks the fields and uses a fast civil-day
 * formula, while fromDate and the accessors go through QDate arithmetic against the same epoch, so
 * both paths give the same count. now() asks a function-local test clock before it reads the
 * system clock.
 */
#include "feeds/DateTime.h"

#include <cmath>

namespace {

const QDate Epoch(1899, 12, 30);

// A function-local static is built on its first call, so the clock exists whenever now() runs.
std::function<TDateTime()> &testClock()
{
    static std::function<TDateTime()> clock;
    return clock;
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : Days[month - 1];
}

// Days from 1 January 1970 to a date of the proleptic Gregorian calendar (H. Hinnant's
// days_from_civil). Feed readers call this for every item, so it avoids QDate's general path.
std::int64_t daysFromCivil(int year, int month, int day)
{
    // Counting from March puts 29 February at the end of the shifted year, so January and February
    // belong to the year before. Example, 1 March 2000: year 2000, era 5, yearOfEra 0, dayOfYear
    // 0, so 5*146097 - 719468 = 11017 days after 1 January 1970.
    year -= month <= 2 ? 1 : 0;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return std::int64_t(era) * 146097 + dayOfEra - 719468;
}

// 30 December 1899 counted from 1 January 1970.
constexpr std::int64_t EpochFromUnixDays = -25569;

} // namespace

std::optional<TDateTime> TDateTime::fromFields(int year, int month, int day, int hour, int minute, int second, int msec)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        return std::nullopt;
    // Subtracting the negative offset adds 25569, so 1 January 1970 becomes day 25569 of the 1899
    // epoch.
    const std::int64_t days = daysFromCivil(year, month, day) - EpochFromUnixDays;
    const std::int64_t msecsOfDay = ((std::int64_t(hour) * 60 + minute) * 60 + second) * 1000 + msec;
    return fromMsecs(days * MsecsPerDay + msecsOfDay);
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
    // Integer division truncates toward zero, and the step back turns it into a floor. So -1 ms
    // gives day -1, which is 29 December 1899, not the epoch day.
    std::int64_t days = m_msecs / MsecsPerDay;
    if (m_msecs % MsecsPerDay < 0)
        --days;
    return Epoch.addDays(days);
}

QTime TDateTime::time() const
{
    std::int64_t rest = m_msecs % MsecsPerDay;
    // The matching wrap: -1 ms becomes 86399999, which is 23:59:59.999.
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
    const QDate d = date();
    const QTime t = time();
    // Years that the fixed four-digit template cannot hold fall back to QDate's formatting.
    if (d.year() < 0 || d.year() > 9999)
        return d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') + t.toString(QStringLiteral("HH:mm:ss"));
    // Written digit by digit: feedinfo prints one per item.
    char text[] = "0000-00-00T00:00:00";
    // Fills the last place first: month 7 at position 5 writes '7' at 6, then '0' at 5.
    const auto put = [&](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = char('0' + value % 10);
    };
    put(0, d.year(), 4);
    put(5, d.month(), 2);
    put(8, d.day(), 2);
    put(11, t.hour(), 2);
    put(14, t.minute(), 2);
    put(17, t.second(), 2);
    return QString::fromLatin1(text, 19);
}
