// Reading a channel's schedule hints: what each element gives, what bad values leave out, and the
// lists that would stop a feed for good.

#include "feeds/FeedHints.h"
#include "feeds/XmlDocument.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using std::chrono::seconds;

// Writes every field of a TFeedHints on one line for failure output. Absent optionals print as
// "none" and the base prints in ISO form.
void PrintTo(const TFeedHints &h, std::ostream *os)
{
    *os << "{Ttl " << (h.Ttl ? std::to_string(*h.Ttl) : "none") << ", SkipHours [";
    for (int hour : h.SkipHours)
        *os << hour << ' ';
    *os << "], SkipDays [";
    for (int day : h.SkipDays)
        *os << day << ' ';
    *os << "], UpdatePeriod \"" << h.UpdatePeriod.toStdString() << "\" x" << h.UpdateFrequency << ", UpdateBase "
        << (h.UpdateBase ? h.UpdateBase->toString(Qt::ISODate).toStdString() : "none") << "}";
}

// Parses raw XML into an XmlDocument and returns what ReadFeedHints finds in it.
TFeedHints hintsOf(const char *xml)
{
    const XmlDocument document = XmlDocument::fromBytes(QByteArray(xml));
    return ReadFeedHints(&document);
}

// Puts the channel elements into an RSS 2.0 document that binds the syndication module to the
// prefix sy. A title comes before them and an item after, so the hints are read among other
// channel children.
QString rss(const QString &channel)
{
    return QStringLiteral("<rss version=\"2.0\" xmlns:sy=\"http://purl.org/rss/1.0/modules/syndication/\">"
                          "<channel><title>T</title>%1<item><title>i</title></item></channel></rss>")
        .arg(channel);
}

// Builds an expected value. The defaults match a channel with no hints: nothing skipped, no
// period, frequency 1 and no base. The "None" row therefore requires UpdateFrequency to be 1 even
// when nothing was read.
TFeedHints make(std::optional<int> ttl, QList<int> hours = {}, QList<int> days = {}, QString period = {},
                int frequency = 1, std::optional<QDateTime> base = {})
{
    TFeedHints h;
    h.Ttl = ttl;
    h.SkipHours = hours;
    h.SkipDays = days;
    h.UpdatePeriod = period;
    h.UpdateFrequency = frequency;
    h.UpdateBase = base;
    return h;
}

// One <hour> element for each hour from 0 to 23.
QString allHours()
{
    QString hours;
    for (int h = 0; h < 24; ++h)
        hours += QStringLiteral("<hour>%1</hour>").arg(h);
    return hours;
}

struct HintCase {
    const char *name;
    QString channel;
    TFeedHints expected;
};

class FeedHintsTable : public ::testing::TestWithParam<HintCase> {};

TEST_P(FeedHintsTable, ReadsWhatTheChannelSays)
{
    const HintCase &c = GetParam();
    const QByteArray xml = rss(c.channel).toUtf8();
    EXPECT_EQ(hintsOf(xml.constData()), c.expected) << xml.constData();
}

// UTC midnight on 1 May 2002. The UpdateBase row writes 2002-05-01T02:00+02:00, the same instant.
const QDateTime base2002 = QDateTime(QDate(2002, 5, 1), QTime(0, 0), QTimeZone::utc());

// A ttl must be a positive decimal integer: 0, negative, fractional and hexadecimal values are
// dropped, and 99999999999 is capped to 1000000000. Skip hours come back sorted without duplicates
// and only from 0 to 23. A list that covers all 24 hours, or all seven days, is dropped. Day names
// match in any case and are numbered Monday 1 to Sunday 7. A frequency without a period means
// daily, a frequency of 0 means 1, and a base without a period is dropped.
const HintCase hintCases[] = {
        HintCase{"None", "", make({})},
        HintCase{"Ttl", "<ttl>60</ttl>", make(60)},
        HintCase{"TtlWithBlanks", "<ttl>\n 30 \n</ttl>", make(30)},
        HintCase{"TtlZeroIsNoHint", "<ttl>0</ttl>", make({})},
        HintCase{"TtlNegative", "<ttl>-5</ttl>", make({})},
        HintCase{"TtlNotANumber", "<ttl>soon</ttl>", make({})},
        HintCase{"TtlFraction", "<ttl>1.5</ttl>", make({})},
        HintCase{"TtlHexadecimal", "<ttl>0x10</ttl>", make({})},
        HintCase{"TtlHuge", "<ttl>99999999999</ttl>", make(1'000'000'000)},
        HintCase{"SkipHours", "<skipHours><hour>23</hour><hour>0</hour><hour>7</hour><hour>0</hour></skipHours>",
                 make({}, {0, 7, 23})},
        HintCase{"SkipHoursBadValuesLeftOut",
                 "<skipHours><hour>24</hour><hour>-1</hour><hour>noon</hour><hour></hour><hour> 5 </hour></skipHours>",
                 make({}, {5})},
        HintCase{"AllHoursIsNoHint", "<skipHours>" + allHours() + "</skipHours>", make({})},
        HintCase{"AllHoursAmongBadOnesIsNoHint", "<skipHours><hour>x</hour>" + allHours() + "<hour>25</hour></skipHours>",
                 make({})},
        HintCase{"TwentyThreeHoursStay",
                 QString(allHours()).remove(QStringLiteral("<hour>12</hour>")).prepend("<skipHours>") + "</skipHours>",
                 make({}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23})},
        HintCase{"SkipDays", "<skipDays><day>Sunday</day><day>saturday</day><day>Funday</day></skipDays>",
                 make({}, {}, {6, 7})},
        HintCase{"AllDaysIsNoHint",
                 "<skipDays><day>Monday</day><day>Tuesday</day><day>Wednesday</day><day>Thursday</day>"
                 "<day>Friday</day><day>Saturday</day><day>Sunday</day></skipDays>",
                 make({})},
        HintCase{"UpdatePeriod", "<sy:updatePeriod>hourly</sy:updatePeriod><sy:updateFrequency>2</sy:updateFrequency>",
                 make({}, {}, {}, "hourly", 2)},
        HintCase{"UpdatePeriodAlone", "<sy:updatePeriod> weekly </sy:updatePeriod>", make({}, {}, {}, "weekly")},
        HintCase{"FrequencyAloneMeansDaily", "<sy:updateFrequency>4</sy:updateFrequency>", make({}, {}, {}, "daily", 4)},
        HintCase{"UnknownPeriodIsNoHint", "<sy:updatePeriod>fortnightly</sy:updatePeriod>", make({})},
        HintCase{"BadFrequencyIsOnce", "<sy:updatePeriod>daily</sy:updatePeriod><sy:updateFrequency>0</sy:updateFrequency>",
                 make({}, {}, {}, "daily")},
        HintCase{"UpdateBase",
                 "<sy:updatePeriod>daily</sy:updatePeriod><sy:updateBase>2002-05-01T02:00+02:00</sy:updateBase>",
                 make({}, {}, {}, "daily", 1, base2002)},
        HintCase{"BadUpdateBaseLeftOut", "<sy:updatePeriod>daily</sy:updatePeriod><sy:updateBase>gestern</sy:updateBase>",
                 make({}, {}, {}, "daily")},
        HintCase{"BaseAloneIsNoHint", "<sy:updateBase>2002-05-01T00:00Z</sy:updateBase>", make({})},
        HintCase{"OtherPrefixIsNotTheModule", "<syn:updatePeriod>hourly</syn:updatePeriod>", make({})},
        HintCase{"Everything",
                 "<ttl>15</ttl><skipHours><hour>3</hour></skipHours><skipDays><day>Monday</day></skipDays>"
                 "<sy:updatePeriod>monthly</sy:updatePeriod>",
                 make(15, {3}, {1}, "monthly")},
};

// Each row's name becomes its test name, so names must be unique and usable as gtest names.
INSTANTIATE_TEST_SUITE_P(
    Hints, FeedHintsTable, ::testing::ValuesIn(hintCases),
    [](const ::testing::TestParamInfo<HintCase> &info) { return std::string(info.param.name); });

// In RSS 1.0 the channel sits under rdf:RDF, and its sy elements are read just as in RSS 2.0. An
// hourly period at frequency 1 gives 3600 seconds.
TEST(FeedHints, Rss10ChannelGivesTheSyndicationModule)
{
    const TFeedHints hints = hintsOf(
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" xmlns=\"http://purl.org/rss/1.0/\""
        " xmlns:sy=\"http://purl.org/rss/1.0/modules/syndication/\">"
        "<channel><title>R</title><sy:updatePeriod>hourly</sy:updatePeriod><sy:updateFrequency>1</sy:updateFrequency>"
        "</channel><item><title>i</title></item></rdf:RDF>");
    EXPECT_EQ(hints, make({}, {}, {}, "hourly"));
    EXPECT_EQ(hints.updateInterval(), seconds(3600));
}

// Hints come only from the direct children of an RSS channel. An Atom feed, a channel inside html,
// a ttl straight under rss and a null document all give empty hints.
TEST(FeedHints, AtomUnknownAndMissingDocumentsGiveNone)
{
    EXPECT_TRUE(hintsOf("<feed xmlns=\"http://www.w3.org/2005/Atom\"><ttl>60</ttl></feed>").isEmpty());
    EXPECT_TRUE(hintsOf("<html><channel><ttl>60</ttl></channel></html>").isEmpty());
    EXPECT_TRUE(hintsOf("<rss><ttl>60</ttl></rss>").isEmpty()) << "only the channel's own elements count";
    EXPECT_TRUE(ReadFeedHints(nullptr).isEmpty());
}

// updateInterval is the period divided by the frequency. Hourly at 4 gives 3600 / 4 = 900 seconds,
// and weekly at 7 gives 604800 / 7 = 86400. A month counts as 30 days and a year as 365. With only
// a ttl there is no interval.
TEST(FeedHints, UpdateIntervalIsThePeriodDividedByTheFrequency)
{
    EXPECT_EQ(make({}, {}, {}, "hourly", 4).updateInterval(), seconds(900));
    EXPECT_EQ(make({}, {}, {}, "daily").updateInterval(), seconds(86400));
    EXPECT_EQ(make({}, {}, {}, "weekly", 7).updateInterval(), seconds(86400));
    EXPECT_EQ(make({}, {}, {}, "monthly").updateInterval(), seconds(30 * 86400));
    EXPECT_EQ(make({}, {}, {}, "yearly").updateInterval(), seconds(365 * 86400));
    EXPECT_EQ(make(60).updateInterval(), std::nullopt);
}

} // namespace
