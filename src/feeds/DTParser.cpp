#include "feeds/DTParser.h"

#include "feeds/IntegerText.h"

#include <QStringList>

#include <array>

namespace {

// Takes the text before the first `separator` (or all of it) and removes it and the separator.
QStringView takeUpTo(QStringView &rest, QChar separator)
{
    const qsizetype at = rest.indexOf(separator);
    if (at < 0) {
        const QStringView taken = rest;
        rest = {};
        return taken;
    }
    const QStringView taken = rest.first(at);
    rest = rest.sliced(at + 1);
    return taken;
}

int integerOrZero(QStringView text)
{
    return ReadIntegerText(text).value_or(0);
}

constexpr std::array<const char16_t *, 7> DayNames = {u"SUN", u"MON", u"TUE", u"WED", u"THU", u"FRI", u"SAT"};
constexpr std::array<const char16_t *, 12> MonthNames = {u"JAN", u"FEB", u"MAR", u"APR", u"MAY", u"JUN",
                                                         u"JUL", u"AUG", u"SEP", u"OCT", u"NOV", u"DEC"};

// 1..12 for an English three-letter month abbreviation in any case, else 0.
int monthNumber(QStringView word)
{
    if (word.size() != 3)
        return 0;
    for (int i = 0; i < int(MonthNames.size()); ++i) {
        if (word.compare(QStringView(MonthNames[i]), Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

bool startsWithDayName(QStringView text)
{
    for (const char16_t *day : DayNames) {
        if (text.startsWith(QStringView(day), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool isAllDigits(QStringView word)
{
    if (word.isEmpty())
        return false;
    for (QChar c : word) {
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    }
    return true;
}

// Drops the leading day name: everything up to the first blank, or up to a comma that a
// non-blank follows directly ("Sat,07 Sep 2002").
QStringView dropDayName(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isSpace())
            return text.sliced(i).trimmed();
        if (text[i] == u',' && i + 1 < text.size() && !text[i + 1].isSpace())
            return text.sliced(i + 1);
    }
    return {};
}

struct ClockTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// "10:00:01" or "10:00", optionally with "AM"/"PM" glued on or as `meridiem`.
std::optional<ClockTime> readClockTime(QStringView word, QStringView meridiem)
{
    QStringView marker = meridiem;
    if (word.endsWith(u"AM", Qt::CaseInsensitive) || word.endsWith(u"PM", Qt::CaseInsensitive)) {
        marker = word.last(2);
        word.chop(2);
    }
    // Whatever is glued on after the clock digits ("Z", "+0200", "GMT") is ignored.
    qsizetype clockEnd = 0;
    while (clockEnd < word.size() && (word[clockEnd] == u':' || (word[clockEnd] >= u'0' && word[clockEnd] <= u'9')))
        ++clockEnd;
    word.truncate(clockEnd);
    const QList<QStringView> parts = word.split(u':');
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    int values[3] = {0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!isAllDigits(parts[i]) || parts[i].size() > 2)
            return std::nullopt;
        values[i] = parts[i].toInt();
    }
    ClockTime time{values[0], values[1], values[2]};
    if (marker.compare(u"AM", Qt::CaseInsensitive) == 0 && time.hour == 12)
        time.hour = 0;
    else if (marker.compare(u"PM", Qt::CaseInsensitive) == 0 && time.hour < 12)
        time.hour += 12;
    return time;
}

bool isMeridiem(QStringView word)
{
    return word.compare(u"AM", Qt::CaseInsensitive) == 0 || word.compare(u"PM", Qt::CaseInsensitive) == 0;
}

int fullYear(int year)
{
    if (year < 80)
        return 2000 + year;
    if (year < 100)
        return 1900 + year;
    return year;
}

// Words are separated by blanks; a word that is not a time or a zone offset is also split at
// hyphens, so "07-Sep-2002" reads like "07 Sep 2002".
QList<QStringView> splitWords(QStringView text)
{
    QList<QStringView> blankSeparated;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool blank = i == text.size() || text[i].isSpace();
        if (blank && start >= 0)
            blankSeparated.append(text.sliced(start, i - start));
        if (blank)
            start = -1;
        else if (start < 0)
            start = i;
    }
    QList<QStringView> words;
    for (QStringView word : blankSeparated) {
        if (word.contains(u':') || word.startsWith(u'-') || !word.contains(u'-')) {
            words.append(word);
            continue;
        }
        for (QStringView part : word.split(u'-', Qt::SkipEmptyParts))
            words.append(part);
    }
    return words;
}

} // namespace

std::optional<TDateTime> TryParseIsoDate(const QString &text)
{
    QStringView rest(text);
    const int year = integerOrZero(takeUpTo(rest, u'-'));
    int month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!rest.isEmpty())
        month = integerOrZero(takeUpTo(rest, u'-'));
    if (!rest.isEmpty())
        day = integerOrZero(takeUpTo(rest, u'T'));
    if (!rest.isEmpty())
        hour = integerOrZero(takeUpTo(rest, u':'));
    if (!rest.isEmpty())
        minute = integerOrZero(takeUpTo(rest, u':'));
    if (!rest.isEmpty())
        second = integerOrZero(rest.first(qMin<qsizetype>(2, rest.size())));
    return TDateTime::fromFields(year, month, day, hour, minute, second);
}

std::optional<TDateTime> TryParseRfc822Date(const QString &text)
{
    QStringView rest = QStringView(text).trimmed();
    if (rest.isEmpty())
        return std::nullopt;
    if (startsWithDayName(rest))
        rest = dropDayName(rest);

    QList<QStringView> words = splitWords(rest);
    if (words.size() < 2)
        return std::nullopt;
    // Day and month in either order: "07 Sep" or "Sep 07" (a comma may follow the day).
    int month = monthNumber(words[0]);
    QStringView dayWord = words[1];
    if (month == 0) {
        month = monthNumber(words[1]);
        dayWord = words[0];
    }
    if (month == 0)
        return std::nullopt;
    if (dayWord.endsWith(u','))
        dayWord.chop(1);
    const int day = isAllDigits(dayWord) && dayWord.size() <= 2 ? dayWord.toInt() : 1;

    // Then the year; or, when the time stands there, a year after the time.
    qsizetype next = 2;
    std::optional<int> year;
    const auto readYear = [&] {
        if (next < words.size() && isAllDigits(words[next]) && words[next].size() <= 4) {
            year = fullYear(words[next].toInt());
            ++next;
        }
    };
    readYear();
    ClockTime time;
    if (next < words.size() && words[next].contains(u':')) {
        const QStringView meridiem = next + 1 < words.size() && isMeridiem(words[next + 1]) ? words[next + 1] : QStringView();
        const std::optional<ClockTime> clock = readClockTime(words[next], meridiem);
        if (!clock)
            return std::nullopt;
        time = *clock;
        next += meridiem.isEmpty() ? 1 : 2;
        if (!year)
            readYear();
    }
    return TDateTime::fromFields(year.value_or(1900), month, day, time.hour, time.minute, time.second);
}

TDateTime ParseIsoDate(const QString &text)
{
    return TryParseIsoDate(text).value_or(TDateTime::now());
}

TDateTime ParseRfc822Date(const QString &text)
{
    return TryParseRfc822Date(text).value_or(TDateTime::now());
}
