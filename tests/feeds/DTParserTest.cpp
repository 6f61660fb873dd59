/*
 * Table tests of the ISO 8601 and RFC 822 date readers, with each case run through expectRead
 * against every entry point of one reader. Each expected value is the wall time as written: a zone
 * or offset never shifts it, as the +02:00, -11:00 and EST cases show. A reading that fails gives
 * nullopt from the Try forms and the current time from the Parse forms, and a fixed clock makes
 * that current time comparable.
 */
#include "feeds/DTParser.h"

#include "FeedTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using feedtest::at;
using feedtest::FixedClock;
using feedtest::fixedNow;

namespace {

struct DateCase {
    const char *input;
    std::optional<TDateTime> expected;  // nothing: unreadable, so "now"
};

// GoogleTest finds this through argument-dependent lookup, so a failing case is printed as its
// quoted input rather than as raw struct bytes.
void PrintTo(const DateCase &c, std::ostream *os) { *os << '"' << c.input << '"'; }

// Wraps feedtest::at so that table entries read as date(...); time fields that are left out
// default to midnight.
std::optional<TDateTime> date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return at(year, month, day, hour, minute, second);
}

// Each reader three ways: as the parser calls it on document bytes, and both text forms. A
// leading blank changes nothing, but it keeps the RFC 822 reader off its shortcut for the common
// form, so the shortcut is checked against the general reading too.
template <typename Parse, typename TryParse, typename TryParseUtf8>
void expectRead(const DateCase &c, Parse parse, TryParse tryParse, TryParseUtf8 tryParseUtf8)
{
    // Fixes the clock while this object lives, so the Parse form's fallback for unreadable text
    // equals fixedNow().
    const FixedClock clock(fixedNow());
    const QString text = QString::fromUtf8(c.input);
    EXPECT_EQ(parse(text), c.expected.value_or(fixedNow()));
    EXPECT_EQ(tryParse(text), c.expected);
    EXPECT_EQ(tryParseUtf8(std::string_view(c.input)), c.expected);
    EXPECT_EQ(tryParseUtf8(" " + std::string(c.input)), c.expected);
}

} // namespace

class IsoDateTest : public testing::TestWithParam<DateCase> {};

TEST_P(IsoDateTest, Reads)
{
    expectRead(GetParam(), ParseIsoDate, TryParseIsoDate, TryParseIsoDateUtf8);
}

// Lenient readings are pinned down here: fractions of a second are dropped, one-digit fields are
// accepted, and after "12:" the minute "30Z" is not a clean number, so it counts as 0. A
// lower-case t, a month, hour or minute out of range, a missing day, and years outside 1 to 9999
// all fail.
INSTANTIATE_TEST_SUITE_P(
    Dates, IsoDateTest,
    testing::Values(
        DateCase{"2008-05-01T12:30:45Z", date(2008, 5, 1, 12, 30, 45)},
        DateCase{"2008-05-01T12:30:45+02:00", date(2008, 5, 1, 12, 30, 45)},
        DateCase{"2008-05-01T12:30:45-11:00", date(2008, 5, 1, 12, 30, 45)},
        DateCase{"2008-05-01", date(2008, 5, 1)},
        DateCase{"2008-05-01T12:30:45.123Z", date(2008, 5, 1, 12, 30, 45)},
        DateCase{"2008-05-01T12:30Z", date(2008, 5, 1, 12, 0, 0)},  // minute "30Z" counts as 0
        DateCase{"2008-05-01T12:30:00", date(2008, 5, 1, 12, 30, 0)},
        DateCase{"2008-05-01T12", date(2008, 5, 1, 12, 0, 0)},
        DateCase{"2008-5-1T7:5:9", date(2008, 5, 1, 7, 5, 9)},
        DateCase{"2008-05-01T23:59:5", date(2008, 5, 1, 23, 59, 5)},
        DateCase{"2008-05-01t12:30:00", std::nullopt},  // small t: the day part is not a number
        DateCase{"2008-13-01", std::nullopt},
        DateCase{"2008-02-30", std::nullopt},
        DateCase{"2008-05-01T24:00:00", std::nullopt},
        DateCase{"2008-05-01T12:60:00", std::nullopt},
        DateCase{"2008-05", std::nullopt},
        DateCase{"2008", std::nullopt},
        DateCase{"0000-01-01", std::nullopt},
        DateCase{"10000-01-01", std::nullopt},
        DateCase{"", std::nullopt},
        DateCase{"heute", std::nullopt},
        DateCase{"Sat, 07 Sep 2002 00:00:01 GMT", std::nullopt}));

class Rfc822DateTest : public testing::TestWithParam<DateCase> {};

TEST_P(Rfc822DateTest, Reads)
{
    expectRead(GetParam(), ParseRfc822Date, TryParseRfc822Date, TryParseRfc822DateUtf8);
}

// Two-digit years pivot between 79 and 80: 79 becomes 2079 and 80 becomes 1980, and the four-digit
// 0079 also reads as 2079. Day and month names match without regard to case, and a full weekday
// name is accepted but a full month name is not. With no year at all the year is 1900, and a day
// that is not a number becomes 1.
INSTANTIATE_TEST_SUITE_P(
    Dates, Rfc822DateTest,
    testing::Values(
        DateCase{"Sat, 07 Sep 2002 00:00:01 GMT", date(2002, 9, 7, 0, 0, 1)},
        DateCase{"07 Sep 2002 00:00:01 +0100", date(2002, 9, 7, 0, 0, 1)},
        DateCase{"  Sat, 07 Sep 2002 00:00:01 EST  ", date(2002, 9, 7, 0, 0, 1)},
        DateCase{"saturday, 07 sep 2002 00:00:01 GMT", date(2002, 9, 7, 0, 0, 1)},
        DateCase{"Sat,07 Sep 2002 10:11:12 GMT", date(2002, 9, 7, 10, 11, 12)},
        DateCase{"Sat, 07 Sep 02 10:00:00 GMT", date(2002, 9, 7, 10, 0, 0)},
        DateCase{"Sat, 07 Sep 99 10:00:00 GMT", date(1999, 9, 7, 10, 0, 0)},
        DateCase{"07 Sep 79", date(2079, 9, 7)},
        DateCase{"07 Sep 80", date(1980, 9, 7)},
        DateCase{"Sep 07 2002 10:00:00", date(2002, 9, 7, 10, 0, 0)},
        DateCase{"Sep 07 10:00:00 2002", date(2002, 9, 7, 10, 0, 0)},
        DateCase{"07-Sep-2002 10:00", date(2002, 9, 7, 10, 0, 0)},
        DateCase{"07 Sep 2002", date(2002, 9, 7)},
        DateCase{"Tue, 7 Jan 2020 9:05:01 +0000", date(2020, 1, 7, 9, 5, 1)},
        DateCase{"07 Sep 2002 10:00:00PM", date(2002, 9, 7, 22, 0, 0)},
        DateCase{"07 Sep 2002 12:30 AM", date(2002, 9, 7, 0, 30, 0)},
        DateCase{"07 Sep 2002 12:30 pm", date(2002, 9, 7, 12, 30, 0)},
        DateCase{"07 Sep 10:00:00", date(1900, 9, 7, 10, 0, 0)},  // no year anywhere
        DateCase{"xx Sep 2002", date(2002, 9, 1)},  // a day that is not a number is 1
        // The common form at its edges: two-digit-style years, a meridiem, a glued zone.
        DateCase{"Sat, 07 Sep 0079 10:00:00 GMT", date(2079, 9, 7, 10, 0, 0)},
        DateCase{"Sat, 07 Sep 2002 10:00:00 PM", date(2002, 9, 7, 22, 0, 0)},
        DateCase{"Sat, 07 Sep 2002 12:00:00 am GMT", date(2002, 9, 7, 0, 0, 0)},
        DateCase{"Sat, 07 Sep 2002 10:00:00GMT", date(2002, 9, 7, 10, 0, 0)},
        DateCase{"Xyz, 07 Sep 2002 10:00:00 GMT", std::nullopt},
        DateCase{"Sat, 07 Sep 2002 10:00:60 GMT", std::nullopt},
        DateCase{"07 September 2002", std::nullopt},
        DateCase{"2008-05-01T12:30:00Z", std::nullopt},
        DateCase{"", std::nullopt},
        DateCase{"   ", std::nullopt},
        DateCase{"Sat,", std::nullopt},
        DateCase{"31 Feb 2002", std::nullopt},
        DateCase{"07 Sep 2002 25:00:00 GMT", std::nullopt},
        DateCase{"07 Sep 2002 10:61:00 GMT", std::nullopt},
        DateCase{"Τρι, 29 Ιούν 2004 12:53:00 GMT", std::nullopt}));
