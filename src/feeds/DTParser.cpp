#include "feeds/DTParser.h"

#include "feeds/IntegerText.h"

#include <array>
#include <algorithm>
#include <cstdint>

namespace {

// Takes the text before the first `separator` (or all of it) and removes it and the separator.
std::string_view takeUpTo(std::string_view &rest, char separator)
{
    const std::size_t at = rest.find(separator);
    const std::string_view taken = rest.substr(0, at);
    rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + 1);
    return taken;
}

int integerOrZero(std::string_view text)
{
    return ReadIntegerText(text).value_or(0);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Dates are English whatever the locale: ASCII case only.
char asciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiUpper(a[i]) != asciiUpper(b[i]))
            return false;
    }
    return true;
}

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && equalsIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isAllDigits(std::string_view word)
{
    if (word.empty())
        return false;
    for (char c : word) {
        if (!isDigit(c))
            return false;
    }
    return true;
}

// The value of a short run of digits (callers check isAllDigits and the length first).
int digitsValue(std::string_view digits)
{
    int value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

// Three letters as one number, so that a name is found with integer comparisons.
constexpr std::uint32_t threeLetterKey(char a, char b, char c)
{
    return std::uint32_t((unsigned char)a) << 16 | std::uint32_t((unsigned char)b) << 8 | (unsigned char)c;
}

template <std::size_t N>
constexpr std::array<std::uint32_t, N> threeLetterKeys(const char (&names)[N][4])
{
    std::array<std::uint32_t, N> keys{};
    for (std::size_t i = 0; i < N; ++i)
        keys[i] = threeLetterKey(names[i][0], names[i][1], names[i][2]);
    return keys;
}

constexpr const char DayNames[7][4] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
constexpr const char MonthNames[12][4] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr std::array<std::uint32_t, 7> DayKeys = threeLetterKeys(DayNames);
constexpr std::array<std::uint32_t, 12> MonthKeys = threeLetterKeys(MonthNames);

// The first three characters in upper case (ASCII only), as a key.
std::uint32_t upperKey(std::string_view word)
{
    return threeLetterKey(asciiUpper(word[0]), asciiUpper(word[1]), asciiUpper(word[2]));
}

// 1..12 for an English three-letter month abbreviation in any case, else 0.
int monthNumber(std::string_view word)
{
    if (word.size() != 3)
        return 0;
    const std::uint32_t key = upperKey(word);
    for (std::size_t i = 0; i < MonthKeys.size(); ++i) {
        if (MonthKeys[i] == key)
            return int(i) + 1;
    }
    return 0;
}

bool startsWithDayName(std::string_view text)
{
    if (text.size() < 3)
        return false;
    return std::find(DayKeys.begin(), DayKeys.end(), upperKey(text)) != DayKeys.end();
}

// Drops the leading day name: everything up to the first blank, or up to a comma that a
// non-blank follows directly ("Sat,07 Sep 2002").
std::string_view dropDayName(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isBlank(text[i]))
            return trimmed(text.substr(i));
        if (text[i] == ',' && i + 1 < text.size() && !isBlank(text[i + 1]))
            return text.substr(i + 1);
    }
    return {};
}

struct ClockTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

bool isMeridiem(std::string_view word)
{
    return equalsIgnoringCase(word, "AM") || equalsIgnoringCase(word, "PM");
}

// "10:00:01" or "10:00", optionally with "AM"/"PM" glued on or as `meridiem`. Whatever else is
// glued on after the clock digits ("Z", "+0200", "GMT") is ignored.
std::optional<ClockTime> readClockTime(std::string_view word, std::string_view meridiem)
{
    std::string_view marker = meridiem;
    if (endsWithIgnoringCase(word, "AM") || endsWithIgnoringCase(word, "PM")) {
        marker = word.substr(word.size() - 2);
        word.remove_suffix(2);
    }
    std::size_t clockEnd = 0;
    while (clockEnd < word.size() && (word[clockEnd] == ':' || isDigit(word[clockEnd])))
        ++clockEnd;
    word = word.substr(0, clockEnd);

    int values[3] = {0, 0, 0};
    int parts = 0;
    for (std::string_view rest = word; parts < 3;) {
        const std::string_view part = takeUpTo(rest, ':');
        if (!isAllDigits(part) || part.size() > 2)
            return std::nullopt;
        values[parts++] = digitsValue(part);
        if (rest.empty())
            break;
    }
    const auto separators = std::count(word.begin(), word.end(), ':');
    if (parts < 2 || separators != parts - 1)
        return std::nullopt;

    ClockTime time{values[0], values[1], values[2]};
    if (equalsIgnoringCase(marker, "AM") && time.hour == 12)
        time.hour = 0;
    else if (equalsIgnoringCase(marker, "PM") && time.hour < 12)
        time.hour += 12;
    return time;
}

int fullYear(int year)
{
    if (year < 80)
        return 2000 + year;
    if (year < 100)
        return 1900 + year;
    return year;
}

// The first words of a date; the rest of the text does not matter.
class WordList {
public:
    void append(std::string_view word)
    {
        if (m_count < Capacity)
            m_words[m_count++] = word;
    }
    std::size_t size() const { return m_count; }
    std::string_view operator[](std::size_t i) const { return m_words[i]; }

private:
    static constexpr std::size_t Capacity = 8;
    std::array<std::string_view, Capacity> m_words;
    std::size_t m_count = 0;
};

// Words are separated by blanks; a word that is not a time or a zone offset is also split at
// hyphens, so "07-Sep-2002" reads like "07 Sep 2002".
void appendWord(WordList &words, std::string_view word)
{
    bool colon = false, hyphen = false;
    for (char c : word) {
        colon |= c == ':';
        hyphen |= c == '-';
    }
    const bool splitAtHyphens = hyphen && !colon && word.front() != '-';
    if (!splitAtHyphens) {
        words.append(word);
        return;
    }
    for (std::string_view rest = word; !rest.empty();) {
        const std::string_view part = takeUpTo(rest, '-');
        if (!part.empty())
            words.append(part);
    }
}

WordList splitWords(std::string_view text)
{
    WordList words;
    std::size_t start = std::string_view::npos;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool blank = i == text.size() || isBlank(text[i]);
        if (blank && start != std::string_view::npos)
            appendWord(words, text.substr(start, i - start));
        if (blank)
            start = std::string_view::npos;
        else if (start == std::string_view::npos)
            start = i;
    }
    return words;
}

} // namespace

std::optional<TDateTime> TryParseIsoDateUtf8(std::string_view text)
{
    std::string_view rest = text;
    const int year = integerOrZero(takeUpTo(rest, '-'));
    int month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!rest.empty())
        month = integerOrZero(takeUpTo(rest, '-'));
    if (!rest.empty())
        day = integerOrZero(takeUpTo(rest, 'T'));
    if (!rest.empty())
        hour = integerOrZero(takeUpTo(rest, ':'));
    if (!rest.empty())
        minute = integerOrZero(takeUpTo(rest, ':'));
    if (!rest.empty())
        second = integerOrZero(rest.substr(0, 2));
    return TDateTime::fromFields(year, month, day, hour, minute, second);
}

namespace {

// The form nearly every feed writes, "Sat, 07 Sep 2002 00:00:01 GMT", read at fixed places. It
// gives what the general reader gives for that form, and nothing for anything else.
std::optional<TDateTime> readCanonicalRfc1123(std::string_view text)
{
    constexpr std::string_view Shape = "Www, 00 Mmm 0000 00:00:00";
    if (text.size() < Shape.size() || (text.size() > Shape.size() && !isBlank(text[Shape.size()])))
        return std::nullopt;
    // The punctuation and the digits of the shape; its letters are checked as day and month names.
    const char *c = text.data();
    if (c[3] != ',' || c[4] != ' ' || c[7] != ' ' || c[11] != ' ' || c[16] != ' ' || c[19] != ':' || c[22] != ':')
        return std::nullopt;
    for (const int i : {5, 6, 12, 13, 14, 15, 17, 18, 20, 21, 23, 24}) {
        if (!isDigit(c[i]))
            return std::nullopt;
    }
    // "AM"/"PM" after the time changes the hour: left to the general reader.
    if (text.size() > Shape.size()) {
        const std::string_view after = trimmed(text.substr(Shape.size()));
        if (isMeridiem(after.substr(0, 2)) && (after.size() == 2 || isBlank(after[2])))
            return std::nullopt;
    }
    const int month = monthNumber(std::string_view(c + 8, 3));
    if (!startsWithDayName(text) || month == 0)
        return std::nullopt;
    const auto number = [c](int at, int digits) { return digitsValue(std::string_view(c + at, std::size_t(digits))); };
    return TDateTime::fromFields(fullYear(number(12, 4)), month, number(5, 2), number(17, 2), number(20, 2), number(23, 2));
}

std::optional<TDateTime> readGeneralRfc822(std::string_view text)
{
    std::string_view rest = trimmed(text);
    if (rest.empty())
        return std::nullopt;
    if (startsWithDayName(rest))
        rest = dropDayName(rest);

    const WordList words = splitWords(rest);
    if (words.size() < 2)
        return std::nullopt;
    // Day and month in either order: "07 Sep" or "Sep 07" (a comma may follow the day).
    int month = monthNumber(words[0]);
    std::string_view dayWord = words[1];
    if (month == 0) {
        month = monthNumber(words[1]);
        dayWord = words[0];
    }
    if (month == 0)
        return std::nullopt;
    if (!dayWord.empty() && dayWord.back() == ',')
        dayWord.remove_suffix(1);
    const int day = isAllDigits(dayWord) && dayWord.size() <= 2 ? digitsValue(dayWord) : 1;

    // Then the year; or, when the time stands there, a year after the time.
    std::size_t next = 2;
    std::optional<int> year;
    const auto readYear = [&] {
        if (next < words.size() && isAllDigits(words[next]) && words[next].size() <= 4) {
            year = fullYear(digitsValue(words[next]));
            ++next;
        }
    };
    readYear();
    ClockTime time;
    if (next < words.size() && words[next].find(':') != std::string_view::npos) {
        const bool separateMeridiem = next + 1 < words.size() && isMeridiem(words[next + 1]);
        const std::optional<ClockTime> clock = readClockTime(words[next], separateMeridiem ? words[next + 1] : std::string_view());
        if (!clock)
            return std::nullopt;
        time = *clock;
        next += separateMeridiem ? 2 : 1;
        if (!year)
            readYear();
    }
    return TDateTime::fromFields(year.value_or(1900), month, day, time.hour, time.minute, time.second);
}

} // namespace

std::optional<TDateTime> TryParseRfc822DateUtf8(std::string_view text)
{
    if (std::optional<TDateTime> canonical = readCanonicalRfc1123(text))
        return canonical;
    return readGeneralRfc822(text);
}

std::optional<TDateTime> TryParseIsoDate(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return TryParseIsoDateUtf8(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

std::optional<TDateTime> TryParseRfc822Date(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return TryParseRfc822DateUtf8(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

TDateTime ParseIsoDate(const QString &text)
{
    return TryParseIsoDate(text).value_or(TDateTime::now());
}

TDateTime ParseRfc822Date(const QString &text)
{
    return TryParseRfc822Date(text).value_or(TDateTime::now());
}
