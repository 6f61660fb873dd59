// How often the refresh asks a feed's server: a series of timed refreshes on an injected clock
// (one update interval apart) against documents and answers that ask it to wait, counted by the
// server; the explicit reload; the schedule kept across a restart.

#include "download/FeedCache.h"
#include "shell/ConnectionErrorReporter.h"
#include "shell/FeedRefresh.h"

#include "http/HttpTestServer.h"

#include <QFile>
#include <QJsonObject>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

using namespace testsupport;
using std::chrono::milliseconds;
using std::chrono::minutes;

namespace {

// Default Last-Modified for every served feed, so repeated fetches see an unchanged document
// unless a test passes its own last_modified (as the ttl test does).
const char Monday[] = "Mon, 01 Jan 2024 10:00:00 GMT";
// A Wednesday, 10:00 UTC.
const QDateTime Start(QDate(2024, 6, 12), QTime(10, 0), QTimeZone::utc());
// The update interval the engine gets through setUpdateIntervalProvider, and also the step between
// the ticks of the timed loops.
constexpr minutes Interval{15};
// Tick t runs at Start + t × 15 minutes, so ticks 0..11 cover 10:00..12:45 and no case can count
// more than 12 requests.
constexpr int Ticks = 12;  // 10:00 .. 12:45

// Builds a one-item RSS 2.0 document with the sy namespace declared, so the sy: update hints in
// channelExtra are namespaced; %1 puts channelExtra inside the channel before the item, and %2 is
// the item title.
QString rss(const QString &title, const QString &channelExtra = {})
{
    return QStringLiteral("<rss version=\"2.0\" xmlns:sy=\"http://purl.org/rss/1.0/modules/syndication/\">"
                          "<channel><title>C</title>%1<item><title>%2</title></item></channel></rss>")
        .arg(channelExtra, title);
}

// Uses the C locale so day and month names come out in English, e.g. Start + 90 minutes gives
// "Wed, 12 Jun 2024 11:30:00 GMT". It only appends " GMT" and does not convert, so callers pass a
// UTC time.
QString httpDate(const QDateTime &utc)
{
    return QLocale::c().toString(utc, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")) + QStringLiteral(" GMT");
}

// Keeps only each reported URL, in order, so a test can count how many reports a feed caused.
class RecordingReporter : public TConnectionErrorReporter {
public:
    void ReportConnectionError(const TConnectionError &error) override { urls << error.Url; }
    QStringList urls;
};

class FeedScheduleTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(server.isRunning());
        http.TransferTimeout = milliseconds(5000);
        http.Warnings = true;
        // Built after the HTTP settings are filled in; the provider lambdas read the fixture on
        // every call anyway.
        engine = makeEngine();
    }

    // Every provider captures this, so later changes to now, http or the feed lists reach the
    // engine without rebuilding it. Calling this again with the same cache folder stands for a
    // fresh start of the program.
    std::unique_ptr<TFeedRefresh> makeEngine()
    {
        auto refresh = std::make_unique<TFeedRefresh>(top, bottom);
        // Returns a copy of the fixture's settings each time it is asked.
        refresh->setHttpSettingsProvider([this] { return http; });
        refresh->setCacheFolder(cacheFolder.path() + QLatin1Char('/'));
        refresh->setErrorReporter(&reporter);
        // The engine's time is the fixture's now, so tests move time by assigning now before
        // calling refresh().
        refresh->setClock([this] { return now; });
        refresh->setUpdateIntervalProvider([] { return milliseconds(Interval); });
        return refresh;
    }

    void serve(const QString &path, const QString &channelExtra, QJsonObject extra = {})
    {
        // The item title is the path without its slash ("/ttl" gives "ttl"), which is what the
        // TopText checks compare against.
        extra.insert("body", rss(path.mid(1), channelExtra));
        if (!extra.contains("last_modified"))
            extra.insert("last_modified", Monday);
        server.route(path, extra);
    }

    void serveError(const QString &path, int status, const QString &retryAfter = {})
    {
        // GET and HEAD answer with the same status, so the HEAD that asked() counts fails as well.
        QJsonObject route{{"status", status}, {"head_status", status}, {"body", "busy"}};
        if (!retryAfter.isEmpty())
            route.insert("headers", QJsonObject{{"Retry-After", retryAfter}});
        server.route(path, route);
    }

    void subscribe(const QStringList &paths)
    {
        for (const QString &path : paths) {
            TFeed feed;
            // The title is the path without its slash; the cache and hint file names in the tests
            // are derived from this title.
            feed.Title = path.mid(1);
            feed.Link = server.url(path);
            top.append(feed);
        }
    }

    bool refresh(TRefreshKind kind = TRefreshKind::Timed)
    {
        // The spy is created before LoadAllFeeds so a finish signalled during the call itself is
        // still caught.
        QSignalSpy finished(engine.get(), &TFeedRefresh::refreshFinished);
        engine->LoadAllFeeds(kind);
        // Waits up to 60 seconds; on timeout it records a failure and returns false instead of
        // aborting the test.
        if (!finished.wait(60'000)) {
            ADD_FAILURE() << "refresh did not finish";
            return false;
        }
        // The result is the first argument of the first refreshFinished emission.
        return finished.first().first().toBool();
    }

    // Each refresh asks a feed with one HEAD (and a GET when it changed).
    int asked(const QString &path) { return server.count("HEAD", path); }

    HttpTestServer server;
    QTemporaryDir cacheFolder;
    THttpSettings http;
    TFeeds top, bottom;
    RecordingReporter reporter;
    // Every test starts at Start, a Wednesday at 10:00 UTC; the day matters for the skipDays
    // cases.
    QDateTime now = Start;
    // Held by unique_ptr so assigning a new engine destroys the old one first, as a restart would.
    std::unique_ptr<TFeedRefresh> engine;
};

struct ScheduleCase {
    const char *name;
    std::function<void(FeedScheduleTest &, const QString &path)> serve;
    // Counts HEAD requests to the feed, at most Ticks.
    int expectedRequests;  // in Ticks timed refreshes, Interval apart
};

class ScheduleTable : public FeedScheduleTest, public ::testing::WithParamInterface<ScheduleCase> {};

// Serves the case's document, subscribes one feed and runs all ticks as timed refreshes, then
// compares the number of HEAD requests.
TEST_P(ScheduleTable, TimedRefreshesAskAsOftenAsTheFeedAllows)
{
    const ScheduleCase &c = GetParam();
    const QString path = QStringLiteral("/feed");
    c.serve(*this, path);
    subscribe({path});
    for (int tick = 0; tick < Ticks; ++tick) {
        // seconds(Interval).count() is 900, so tick 11 sets now to 12:45.
        now = Start.addSecs(tick * std::chrono::seconds(Interval).count());
        refresh();
    }
    EXPECT_EQ(asked(path), c.expectedRequests);
}

// Plain has no hints and is asked on every tick; the Ttl15, SkipHoursNotNow,
// SkipHoursAllDayIsIgnored and SkipDaysNotToday cases expect the same full count of 12.
// SkipDaysToday gets 1 because every tick falls on the same Wednesday.
const ScheduleCase scheduleCases[] = {
    {"Plain", [](FeedScheduleTest &t, const QString &p) { t.serve(p, ""); }, Ticks},
    // Asked at 10:00, 11:00, 12:00.
    {"Ttl60", [](FeedScheduleTest &t, const QString &p) { t.serve(p, "<ttl>60</ttl>"); }, 3},
    {"Ttl15IsEveryTick", [](FeedScheduleTest &t, const QString &p) { t.serve(p, "<ttl>15</ttl>"); }, Ticks},
    // Asked at 10:00 (the hint is not known yet), then from 12:00 on: 12:00 .. 12:45.
    {"SkipHoursNow",
     [](FeedScheduleTest &t, const QString &p) { t.serve(p, "<skipHours><hour>10</hour><hour>11</hour></skipHours>"); },
     1 + 4},
    {"SkipHoursNotNow",
     [](FeedScheduleTest &t, const QString &p) { t.serve(p, "<skipHours><hour>3</hour><hour>4</hour></skipHours>"); },
     Ticks},
    {"SkipHoursAllDayIsIgnored",
     [](FeedScheduleTest &t, const QString &p) {
         // Lists hour 0 through hour 23, a skipHours that would block every tick; the case expects
         // all 12 requests.
         QString hours;
         for (int h = 0; h < 24; ++h)
             hours += QStringLiteral("<hour>%1</hour>").arg(h);
         t.serve(p, "<skipHours>" + hours + "</skipHours>");
     },
     Ticks},
    {"SkipDaysToday", [](FeedScheduleTest &t, const QString &p) { t.serve(p, "<skipDays><day>Wednesday</day></skipDays>"); }, 1},
    {"SkipDaysNotToday", [](FeedScheduleTest &t, const QString &p) { t.serve(p, "<skipDays><day>Sunday</day></skipDays>"); },
     Ticks},
    // Twice an hour: 10:00, 10:30, 11:00, ... 12:30.
    {"UpdatePeriod",
     [](FeedScheduleTest &t, const QString &p) {
         // An updateFrequency of 2 per hourly period means one request every 30 minutes, i.e.
         // every second tick: 6 in all.
         t.serve(p, "<sy:updatePeriod>hourly</sy:updatePeriod><sy:updateFrequency>2</sy:updateFrequency>");
     },
     6},
    // Updates at 20 past each hour: asked at 10:00, 10:30, 11:30, 12:30.
    {"UpdatePeriodWithBase",
     [](FeedScheduleTest &t, const QString &p) {
         t.serve(p, "<sy:updatePeriod>hourly</sy:updatePeriod><sy:updateBase>2000-01-01T00:20:00Z</sy:updateBase>");
     },
     4},
    // Asked at 10:00, 11:00 (the wait is over), 12:00.
    {"TooManyRequestsRetryAfterSeconds", [](FeedScheduleTest &t, const QString &p) { t.serveError(p, 429, "3600"); }, 3},
    // Not before 11:30; then the back-off of the second failure (30 minutes): 11:30, 12:00.
    {"UnavailableRetryAfterDate",
     [](FeedScheduleTest &t, const QString &p) { t.serveError(p, 503, httpDate(Start.addSecs(90 * 60))); }, 3},
    // Without Retry-After a 503 is a failure like any other: 10:00, 10:15, 10:45, 11:45.
    {"UnavailableWithoutRetryAfter", [](FeedScheduleTest &t, const QString &p) { t.serveError(p, 503); }, 4},
    // Every 30 minutes.
    {"MaxAge",
     [](FeedScheduleTest &t, const QString &p) {
         // max-age 1800 seconds is 30 minutes, so the feed is asked on every second tick.
         t.serve(p, "", {{"headers", QJsonObject{{"Cache-Control", "public, max-age=1800"}}}});
     },
     6},
    // Capped at one day: asked once in these three hours.
    {"MaxAgeOfAWeek",
     [](FeedScheduleTest &t, const QString &p) {
         // 604800 seconds is seven days; the expected count of 1 reflects the one-day cap named
         // above.
         t.serve(p, "", {{"headers", QJsonObject{{"Cache-Control", "max-age=604800"}}}});
     },
     1},
    // 10:00, 10:15, 10:45, 11:45: waits of 15, 30, 60 minutes.
    {"FailingFeedBacksOff", [](FeedScheduleTest &t, const QString &p) { t.serveError(p, 500); }, 4},
};

// The case name becomes the test name suffix, so each name in the table must be unique and a valid
// identifier.
INSTANTIATE_TEST_SUITE_P(Schedule, ScheduleTable, ::testing::ValuesIn(scheduleCases),
                         [](const ::testing::TestParamInfo<ScheduleCase> &info) { return std::string(info.param.name); });

TEST_F(FeedScheduleTest, AFailingFeedBacksOffIsReportedOnceAndRecoversAtItsNextAttempt)
{
    serveError("/flaky", 500);
    serve("/fine", "");
    subscribe({"/flaky", "/fine"});
    // Three failures, at 10:00, 10:15 and 10:45, then the 11:45 attempt succeeds after the
    // recovery, and from then on the feed is asked on every tick.
    const QStringList expectedAskedAt{"10:00", "10:15", "10:45", "11:45", "12:00", "12:15", "12:30", "12:45"};
    QStringList askedAt;
    for (int tick = 0; tick < Ticks; ++tick) {
        now = Start.addSecs(tick * std::chrono::seconds(Interval).count());
        const int before = asked("/flaky");
        refresh();
        // A tick is recorded only when it raised the HEAD count, so each time appears at most
        // once.
        if (asked("/flaky") > before)
            askedAt << now.toString("HH:mm");
        // The third request was the 10:45 failure; from then on /flaky serves a good document, so
        // its next scheduled attempt at 11:45 succeeds.
        if (asked("/flaky") == 3)
            serve("/flaky", "");  // recovered after its third failure
    }
    EXPECT_EQ(askedAt, expectedAskedAt);
    // Three failures in a row give a single report.
    EXPECT_EQ(reporter.urls, QStringList{server.url("/flaky")}) << "one report for the failure run";
    EXPECT_EQ(asked("/fine"), Ticks);
    // Both feeds' items are shown, in subscription order, once /flaky has recovered.
    EXPECT_EQ(engine->TopText(), (QStringList{"flaky", "fine"}));
}

TEST_F(FeedScheduleTest, ALeftAloneFeedKeepsItsCachedItemsQuietly)
{
    serve("/ttl", "<ttl>60</ttl>");
    subscribe({"/ttl"});
    EXPECT_TRUE(refresh());
    // A later Last-Modified makes any fresh request count as a change, so a false result at 10:15
    // shows the feed was not asked at all.
    serve("/ttl", "<ttl>60</ttl>", {{"last_modified", "Tue, 02 Jan 2024 10:00:00 GMT"}});
    now = Start.addSecs(15 * 60);
    EXPECT_FALSE(refresh()) << "not asked: not updated, no sound";
    EXPECT_EQ(engine->TopText(), QStringList{"ttl"});
    EXPECT_TRUE(reporter.urls.isEmpty());
    EXPECT_EQ(asked("/ttl"), 1);
    // At 11:00 the 60-minute ttl from 10:00 has run out.
    now = Start.addSecs(60 * 60);
    EXPECT_TRUE(refresh()) << "the ttl ran out: asked, and the new date counts";
    EXPECT_EQ(asked("/ttl"), 2);
}

TEST_F(FeedScheduleTest, ExplicitReloadAsksEveryFeedButOneUnderRetryAfter)
{
    serve("/ttl", "<ttl>60</ttl>");
    serve("/skip", "<skipHours><hour>10</hour></skipHours>");
    serveError("/broken", 500);
    serveError("/busy", 429, "3600");
    subscribe({"/ttl", "/skip", "/broken", "/busy"});
    // At 10:00 all four feeds are asked once.
    refresh();
    now = Start.addSecs(15 * 60);
    // At 10:15 only /broken is asked again: /ttl is within its ttl, /skip is inside hour 10 and
    // /busy is within its Retry-After.
    refresh();
    EXPECT_EQ(asked("/ttl"), 1);
    EXPECT_EQ(asked("/skip"), 1);
    EXPECT_EQ(asked("/broken"), 2);
    // Cleared so the check after the reload sees only the reload's reports.
    reporter.urls.clear();

    now = Start.addSecs(20 * 60);
    refresh(TRefreshKind::Explicit);
    EXPECT_EQ(asked("/ttl"), 2);
    EXPECT_EQ(asked("/skip"), 2);
    EXPECT_EQ(asked("/broken"), 3) << "the back-off does not hold an explicit reload";
    EXPECT_EQ(asked("/busy"), 1) << "Retry-After holds for every request";
    EXPECT_EQ(reporter.urls, QStringList{server.url("/broken")}) << "an explicit reload reports anew";

    // The reload started the back-off anew: the next timed refresh, one interval on, asks.
    now = Start.addSecs(35 * 60);
    refresh();
    EXPECT_EQ(asked("/broken"), 4);
}

TEST_F(FeedScheduleTest, AChangedAddressStartsAnew)
{
    serveError("/old", 500);
    serve("/new", "");
    subscribe({"/old"});
    refresh();
    now = Start.addSecs(15 * 60);
    refresh();  // second failure: waits 30 minutes
    // The feed now points at an address that has never been asked.
    top[0].Link = server.url("/new");
    // At 10:30 the old address would still be waiting until 10:45, yet the new address is asked.
    now = Start.addSecs(30 * 60);
    refresh();
    EXPECT_EQ(asked("/new"), 1);
    EXPECT_EQ(engine->TopText(), QStringList{"new"});
}

TEST_F(FeedScheduleTest, TheScheduleOutlivesTheProgramAndADamagedFileIsNone)
{
    serve("/ttl", "<ttl>60</ttl>");
    // Retry-After of 7200 seconds holds /busy until 12:00.
    serveError("/busy", 503, "7200");
    subscribe({"/ttl", "/busy"});
    refresh();
    // The ttl feed left a hint file, named after its title, in the cache folder.
    ASSERT_TRUE(QFile::exists(HintFileName("ttl", cacheFolder.path() + "/")));

    // A new program, within the ttl and the Retry-After.
    engine = makeEngine();
    // 10:30 is within the 60-minute ttl and the two-hour Retry-After, so a new engine that reads
    // the saved schedule asks neither feed.
    now = Start.addSecs(30 * 60);
    refresh();
    EXPECT_EQ(asked("/ttl"), 1);
    EXPECT_EQ(asked("/busy"), 1);
    EXPECT_EQ(engine->TopText(), QStringList{"ttl"}) << "the cached items, without asking";

    // Damaged: as if there were none.
    for (const char *title : {"ttl", "busy"}) {
        QFile file(HintFileName(title, cacheFolder.path() + "/"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("{\"link\": 42, garbage");
    }
    // Still 10:30, so both feeds are asked again even though a valid schedule would have held
    // them.
    engine = makeEngine();
    refresh();
    EXPECT_EQ(asked("/ttl"), 2);
    EXPECT_EQ(asked("/busy"), 2);
}

TEST_F(FeedScheduleTest, WithoutItsCachedDocumentAFeedIsAskedDespiteItsTtl)
{
    serve("/ttl", "<ttl>60</ttl>");
    subscribe({"/ttl"});
    refresh();
    // Removes the cached document but leaves the hint file with the ttl.
    ASSERT_TRUE(QFile::remove(CacheFileName("ttl", cacheFolder.path() + "/")));
    now = Start.addSecs(15 * 60);
    // At 10:15 the feed is within its ttl, yet it is asked because there are no cached items to
    // show.
    refresh();
    EXPECT_EQ(asked("/ttl"), 2);
    EXPECT_EQ(engine->TopText(), QStringList{"ttl"});
}

TEST_F(FeedScheduleTest, FeedsWithoutHintsLeaveNoFileBehind)
{
    serve("/plain", "");
    subscribe({"/plain"});
    // A feed with no ttl, skip, period, Retry-After or max-age hints writes no hint file.
    refresh();
    EXPECT_FALSE(QFile::exists(HintFileName("plain", cacheFolder.path() + "/")));
}

} // namespace
