// The refresh cycle against a real server on 127.0.0.1 and local files: band order, limits,
// placeholders, the updated flag, error reports, bad feeds, and a refresh that must keep the
// event loop running and never interleave with another.

#include "download/FeedCache.h"
#include "shell/ConnectionErrorReporter.h"
#include "shell/FeedRefresh.h"

#include "ItemTitles.h"
#include "http/HttpTestServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace testsupport;

namespace {

// These are the Last-Modified values the routes send; serving the later one makes the next refresh
// treat a feed as changed.
const char Monday[] = "Mon, 01 Jan 2024 10:00:00 GMT";
const char Tuesday[] = "Tue, 02 Jan 2024 10:00:00 GMT";

// Builds an RSS 2.0 document with one item per title. Only the first `pubDates.size()` items get a
// pubDate, so titles {x, y} with dates {d} date x alone.
QString rss(const QStringList &titles, const QStringList &pubDates = {})
{
    QString items;
    for (int i = 0; i < titles.size(); ++i) {
        const QString date = i < pubDates.size() ? QStringLiteral("<pubDate>%1</pubDate>").arg(pubDates[i]) : QString();
        items += QStringLiteral("<item><title>%1</title>%2</item>").arg(titles[i], date);
    }
    return QStringLiteral("<rss version=\"2.0\"><channel><title>C</title>%1</channel></rss>").arg(items);
}

// The dates are read as local clock times, whatever zone they name.
QString rfc822(TDateTime local)
{
    // The C locale keeps the day and month names English whatever the machine's locale is.
    return QLocale::c().toString(local.toQDateTime(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")) + QStringLiteral(" GMT");
}

// A limit type and limit of 0 are the defaults; the age-window test shows what types 1 and 2 do.
TFeed subscription(const QString &title, const QString &link, int limitType = 0, int limit = 0)
{
    TFeed feed;
    feed.Title = title;
    feed.Link = link;
    feed.LimitType = limitType;
    feed.Limit = limit;
    return feed;
}

// Records each report in arrival order. It can run `whileShown` inside the report call to stand
// for a modal box whose nested event loop is running.
class RecordingReporter : public TConnectionErrorReporter {
public:
    void ReportConnectionError(const TConnectionError &error) override
    {
        urls << error.Url;
        messages << error.Message;
        if (whileShown)
            whileShown();
    }
    QStringList urls;
    QStringList messages;
    std::function<void()> whileShown;
};

class FeedRefreshTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isRunning());
        // Short enough for a hung server to cost little, long enough for a busy machine.
        http.TransferTimeout = std::chrono::milliseconds(3000);
        // The provider returns a copy of `http` at each call, so a test that changes `http` after
        // SetUp (Warnings, MaxDocumentBytes, TransferTimeout) affects the refreshes that follow.
        engine.setHttpSettingsProvider([this] { return http; });
        // The folder is passed with a trailing slash, the same form `CacheFileName` is later
        // given.
        engine.setCacheFolder(cacheFolder.path() + QLatin1Char('/'));
        engine.setErrorReporter(&reporter);
    }

    // Drops a fake clock so it cannot leak into the next test.
    void TearDown() override { TDateTime::setClockForTesting({}); }

    // `extra` carries route options such as `delay`. A null `lastModified` serves the feed without
    // that header.
    void serve(const QString &path, const QStringList &titles, const char *lastModified = Monday, QJsonObject extra = {})
    {
        extra.insert("body", rss(titles));
        if (lastModified)
            extra.insert("last_modified", lastModified);
        server.route(path, extra);
    }

    QString localFeed(const QString &name, const QStringList &titles)
    {
        // QFile closes the file when it goes out of scope on return, so the whole document is on
        // disk before a refresh reads it.
        QFile file(cacheFolder.filePath(name));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(rss(titles).toUtf8());
        return QStringLiteral("file://") + file.fileName();
    }

    // Runs one refresh to its end; returns its updated flag.
    bool refresh()
    {
        // The spy exists before `LoadAllFeeds`, so a refresh that finishes at once is still
        // caught.
        QSignalSpy finished(&engine, &TFeedRefresh::refreshFinished);
        engine.LoadAllFeeds();
        if (!finished.wait(120'000)) {
            ADD_FAILURE() << "refresh did not finish";
            return false;
        }
        // The first argument of the first emission is the updated flag.
        return finished.first().first().toBool();
    }

    HttpTestServer server;
    QTemporaryDir cacheFolder;
    THttpSettings http;
    TFeeds top, bottom;
    // Declared after `top` and `bottom`, so both exist when the engine is built from them. The
    // tests then assign to them directly.
    TFeedRefresh engine{top, bottom};
    RecordingReporter reporter;
};

TEST_F(FeedRefreshTest, WithoutSubscriptionsBothBandsSayNoFeedsAreSelected)
{
    EXPECT_FALSE(refresh());
    EXPECT_EQ(engine.TopText(), QStringList{TFeedRefresh::NoFeedsText()});
    EXPECT_EQ(engine.BottomText(), QStringList{TFeedRefresh::NoFeedsText()});
    EXPECT_EQ(TFeedRefresh::NoFeedsText(), QStringLiteral("Es sind zurzeit keine Feeds ausgewählt!"));
    EXPECT_TRUE(engine.TopItems().isEmpty());
    EXPECT_TRUE(engine.BottomItems().isEmpty());
}

TEST_F(FeedRefreshTest, ItemsFollowSubscriptionOrderWhicheverFeedArrivesFirst)
{
    // `/a` answers 0.4 s late, so it arrives last, yet its items still come first.
    serve("/a", {"a1", "a2"}, Monday, {{"delay", 0.4}});
    serve("/b", {"b1"});
    serve("/c", {"c1", "c2"});
    top = {subscription("A", server.url("/a")), subscription("B", server.url("/b")),
           subscription("L", localFeed("l.xml", {"l1"}))};
    bottom = {subscription("C", server.url("/c"))};

    QSignalSpy loaded(&engine, &TFeedRefresh::bandLoaded);
    QSignalSpy progress(&engine, &TFeedRefresh::progressChanged);
    refresh();

    const QStringList expectedTop{"a1", "a2", "b1", "l1"};
    EXPECT_EQ(engine.TopText(), expectedTop);
    EXPECT_EQ(titlesOf(engine.TopItems()), expectedTop);
    EXPECT_EQ(engine.BottomText(), (QStringList{"c1", "c2"}));
    EXPECT_EQ(titlesOf(engine.BottomItems()), (QStringList{"c1", "c2"}));
    // Each band announces itself once, top before bottom, with its final lines.
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded[0][0].value<TBand>(), TBand::Top);
    EXPECT_EQ(loaded[0][1].toStringList(), expectedTop);
    EXPECT_EQ(loaded[1][0].value<TBand>(), TBand::Bottom);
    // One progress step per feed: four feeds give four emissions, ending at 4 of 4.
    ASSERT_EQ(progress.size(), 4);
    EXPECT_EQ(progress.last(), (QVariantList{4, 4}));
}

TEST_F(FeedRefreshTest, LimitsAndAgeWindowsApplyPerSubscription)
{
    const TDateTime now = *TDateTime::fromFields(2024, 6, 15, 12, 0, 0);
    // A fixed clock makes the item ages exact: 1h59 is 119 minutes old and 2h01 is 121.
    TDateTime::setClockForTesting([now] { return now; });
    const QStringList titles{"1h59", "2h01", "60d", "61d"};
    const QStringList dates{rfc822(now.addSecs(-(3600 + 59 * 60))), rfc822(now.addSecs(-(2 * 3600 + 60))),
                            rfc822(now.addDays(-60)), rfc822(now.addDays(-61))};
    server.route("/dated", {{"body", rss(titles, dates)}, {"last_modified", Monday}});
    const QString link = server.url("/dated");
    // Type 2 is an age window taken from `limit`, and type 1 keeps the first `limit` items. The
    // same feed under four subscriptions is filtered four ways.
    top = {subscription("1 Stunde", link, 2, 0), subscription("1 Monat", link, 2, 6),
           subscription("Erste 10", link, 1, 10), subscription("Erste 2", link, 1, 2)};

    refresh();
    // Type 2 with 0 keeps only the 119-minute item; with 6 it keeps up to 60 days but not 61.
    // Asking for the first 10 of 4 items gives all four.
    EXPECT_EQ(engine.TopText(), (QStringList{"1h59",                          // 1 Stunde
                                             "1h59", "2h01", "60d",           // 1 Monat
                                             "1h59", "2h01", "60d", "61d",    // first 10 of 4
                                             "1h59", "2h01"}));               // first 2
}

TEST_F(FeedRefreshTest, BandWithFeedsButNoItemsSaysNoNewsAreAvailable)
{
    // An empty feed and a 404 both give a band with subscriptions but no items; the same failing
    // URL stands in both bands.
    serve("/empty", {});
    server.route("/gone", {{"status", 404}, {"head_status", 404}});
    top = {subscription("Leer", server.url("/empty")), subscription("Weg", server.url("/gone"))};
    bottom = {subscription("Auch weg", server.url("/gone"))};

    refresh();
    EXPECT_EQ(engine.TopText(), QStringList{TFeedRefresh::NoItemsText()});
    EXPECT_EQ(engine.BottomText(), QStringList{TFeedRefresh::NoItemsText()});
    EXPECT_EQ(TFeedRefresh::NoItemsText(), QStringLiteral("Es sind zurzeit keine Nachrichten verfügbar!"));
    EXPECT_TRUE(engine.TopItems().isEmpty());
    EXPECT_TRUE(engine.BottomItems().isEmpty());
}

TEST_F(FeedRefreshTest, UpdatedOncePerRefreshWhenAnyFeedChangedAndDatesStayInTheBands)
{
    serve("/a", {"a"});
    serve("/b", {"b"});
    serve("/c", {"c"});
    top = {subscription("A", server.url("/a")), subscription("B", server.url("/b"))};
    bottom = {subscription("C", server.url("/c"))};

    QSignalSpy finished(&engine, &TFeedRefresh::refreshFinished);
    // The first refresh has no stored Last-Modified, so everything downloads and the flag is true.
    EXPECT_TRUE(refresh()) << "first refresh downloads everything";
    EXPECT_FALSE(top[0].LastModified.isZero());
    // `/a` and `/c` both send the same Last-Modified value, and each is stored on its own
    // subscription.
    EXPECT_EQ(top[0].LastModified, bottom[0].LastModified);

    EXPECT_FALSE(refresh()) << "nothing changed";
    // The unchanged second refresh did not GET `/a` again.
    EXPECT_EQ(server.count("GET", "/a"), 1);

    serve("/a", {"a", "a-neu"}, Tuesday);
    serve("/c", {"c", "c-neu"}, Tuesday);
    EXPECT_TRUE(refresh());
    // The spy was made before the first refresh, so three emissions mean one per refresh, even
    // though two feeds changed in the third.
    EXPECT_EQ(finished.size(), 3) << "one notification per refresh, however many feeds changed";
    EXPECT_EQ(engine.TopText(), (QStringList{"a", "a-neu", "b"}));
    EXPECT_EQ(engine.BottomText(), (QStringList{"c", "c-neu"}));
}

TEST_F(FeedRefreshTest, ErrorsAreReportedInSubscriptionOrderOnlyWhileWarningsIsOn)
{
    // The late error fails after the early one, yet it comes first in the reports because it comes
    // first in subscription order.
    server.route("/late-error", {{"delay", 0.4}, {"status", 500}, {"head_status", 500}});
    server.route("/early-error", {{"status", 404}, {"head_status", 404}});
    serve("/fine", {"ok"});
    top = {subscription("Spät", server.url("/late-error")), subscription("Gut", server.url("/fine"))};
    bottom = {subscription("Früh", server.url("/early-error"))};

    http.Warnings = true;
    refresh();
    EXPECT_EQ(reporter.urls, (QStringList{server.url("/late-error"), server.url("/early-error")}));
    EXPECT_EQ(engine.TopText(), QStringList{"ok"});

    reporter.urls.clear();
    http.Warnings = false;
    refresh();
    EXPECT_TRUE(reporter.urls.isEmpty());
}

TEST_F(FeedRefreshTest, BadFeedsCostOnlyThemselves)
{
    // Each route fails in its own way: no headers at all, a body without end, a 40 MiB gzip
    // expansion, and a body that is not XML.
    server.route("/hangs", {{"hang_before_headers", true}});
    server.route("/endless", {{"endless", true}, {"last_modified", Monday}});
    server.route("/bomb", {{"gzip_bomb_mib", 40}, {"last_modified", Monday}});
    server.route("/garbage", {{"body", "\x01\x02 this is not xml <<<"}, {"last_modified", Monday}});
    serve("/good", {"good1", "good2"});
    serve("/other", {"other"});
    top = {subscription("Hängt", server.url("/hangs")),      subscription("Endlos", server.url("/endless")),
           subscription("Bombe", server.url("/bomb")),       subscription("Müll", server.url("/garbage")),
           subscription("Gut", server.url("/good")),         subscription("Leer", ""),
           subscription("Kaputt", "ht!tp://[::zz"),          subscription("Fehlt", "file:///no/such/feed.xml")};
    bottom = {subscription("Anderes", server.url("/other"))};
    http.Warnings = true;
    // The server streams the endless and the oversized feed while it answers the good ones: on a
    // busy machine it may then keep a good feed waiting for longer than the fixture's timeout.
    http.TransferTimeout = std::chrono::milliseconds(10000);

    refresh();
    EXPECT_EQ(engine.TopText(), (QStringList{"good1", "good2"}));
    EXPECT_EQ(engine.BottomText(), QStringList{"other"});
    // On failure the output lists the URLs and messages that were reported.
    EXPECT_EQ(reporter.urls.size(), 5) << (reporter.urls + reporter.messages).join("\n").toStdString();
}

TEST_F(FeedRefreshTest, ADeeplyNestedFeedIsCachedInBoundedSpaceAndCostsOnlyItself)
{
    // About 300 KB of elements that are never closed, after one good item: the partial tree
    // keeps every one of them, each a level deeper than the one before.
    const QByteArray deep = "<rss><channel><title>Tief</title><item><title>vorher</title></item>"
                            + QByteArray("<d>").repeated(100'000);
    server.route("/deep", {{"body", QString::fromLatin1(deep)}, {"last_modified", Monday}});
    serve("/good", {"good1", "good2"});
    top = {subscription("Tief", server.url("/deep")), subscription("Gut", server.url("/good"))};

    EXPECT_TRUE(refresh());
    const QStringList expected{"vorher", "good1", "good2"};
    EXPECT_EQ(engine.TopText(), expected);
    const QFileInfo cached(CacheFileName("Tief", cacheFolder.path() + QLatin1Char('/')));
    ASSERT_TRUE(cached.exists());
    // The cache file must stay below three times the size of the body that was served.
    EXPECT_LT(cached.size(), 3 * deep.size());

    // The second refresh is unchanged, so its items come from the cache, and `/deep` still counts
    // one GET.
    EXPECT_FALSE(refresh()) << "unchanged: read back from the cache";
    EXPECT_EQ(engine.TopText(), expected);
    EXPECT_EQ(server.count("GET", "/deep"), 1);
}

TEST_F(FeedRefreshTest, LocalFeedsAreReadOnlyFromRegularFilesWithinTheDocumentLimit)
{
    // A local file bigger than 64 KiB is refused.
    http.MaxDocumentBytes = 64 * 1024;
    const auto padded = [&](const QString &name, const QString &title, qint64 size) {
        QByteArray bytes = rss({title}).toUtf8();
        // Spaces before `</channel>` pad the document to exactly `size` bytes. For example, 65,537
        // is one byte over the limit and 65,536 is exactly at it.
        bytes.insert(bytes.indexOf("</channel>"), QByteArray(size - bytes.size(), ' '));
        QFile file(cacheFolder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == size);
        return QStringLiteral("file://") + file.fileName();
    };
    const QString fifo = cacheFolder.filePath("fifo.xml");
    // Reading a FIFO waits for a writer. `/dev/zero` never ends, and a folder is no document. None
    // of these may stall the refresh.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    serve("/good", {"http"});
    top = {subscription("FIFO", "file://" + fifo),
           subscription("Gerät", "file:///dev/zero"),
           subscription("Ordner", "file://" + cacheFolder.path()),
           subscription("Zu gross", padded("big.xml", "zu gross", http.MaxDocumentBytes + 1)),
           subscription("Genau", padded("limit.xml", "genau", http.MaxDocumentBytes)),
           subscription("Lokal", localFeed("local.xml", {"lokal"})),
           subscription("Netz", server.url("/good"))};
    http.Warnings = true;

    refresh();  // within the wait: nothing waits for a writer or reads on without end
    EXPECT_EQ(engine.TopText(), (QStringList{"genau", "lokal", "http"}));
    EXPECT_TRUE(reporter.urls.isEmpty()) << "a local file that can't be read is no connection error";
}

TEST_F(FeedRefreshTest, UnwritableCacheFolderStillShowsTheItems)
{
    QFile blocker(cacheFolder.filePath("plain-file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A plain file used as the folder makes any cache write fail.
    engine.setCacheFolder(blocker.fileName() + "/");
    serve("/a", {"a"});
    top = {subscription("A", server.url("/a"))};
    refresh();
    EXPECT_EQ(engine.TopText(), QStringList{"a"});
    refresh();
    // Nothing was cached, so the second refresh downloads the feed again and still shows it.
    EXPECT_EQ(engine.TopText(), QStringList{"a"}) << "no cache: downloaded again";
}

TEST_F(FeedRefreshTest, ARefreshAskedForDuringOneRunsOnceMoreRightAfterIt)
{
    serve("/feed", {"s"});
    top = {subscription("Eins", server.url("/feed"))};

    int running = 0, maxRunning = 0;
    QSignalSpy started(&engine, &TFeedRefresh::refreshStarted);
    QSignalSpy finished(&engine, &TFeedRefresh::refreshFinished);
    // `running` counts refreshes that overlap; `maxRunning` above 1 would mean two interleaved.
    QObject::connect(&engine, &TFeedRefresh::refreshStarted, [&] { maxRunning = std::max(maxRunning, ++running); });
    QObject::connect(&engine, &TFeedRefresh::refreshFinished, [&] { --running; });
    // Asked for again as the first refresh uses its feed ...
    QObject::connect(&engine, &TFeedRefresh::progressChanged, [&] {
        if (started.size() == 1)
            engine.LoadAllFeeds();
    });

    engine.LoadAllFeeds();
    ASSERT_TRUE(engine.isRunning());
    engine.LoadAllFeeds();  // ... and twice while its feed is still on its way
    engine.LoadAllFeeds();
    // Every request made during the first refresh folds into a single rerun.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 2; }, 20'000));
    // A third run would have started inside the second one's end, before the wait returned.
    EXPECT_EQ(started.size(), 2);
    EXPECT_EQ(maxRunning, 1);
    EXPECT_FALSE(engine.isRunning());
}

TEST_F(FeedRefreshTest, TheEventLoopKeepsRunningWhileFeedsLoad)
{
    serve("/slow", {"s"}, Monday, {{"delay", 0.5}});
    top = {subscription("Langsam", server.url("/slow"))};
    int ticksWhileRunning = 0;
    QTimer timer;
    timer.setInterval(10);
    // A 10 ms timer counts its ticks while the refresh is running. The 0.5 s delay leaves room for
    // at least three ticks, but only if the event loop is not blocked.
    QObject::connect(&timer, &QTimer::timeout, [&] { ticksWhileRunning += engine.isRunning() ? 1 : 0; });
    timer.start();
    QSignalSpy finished(&engine, &TFeedRefresh::refreshFinished);
    engine.LoadAllFeeds();
    EXPECT_TRUE(engine.isRunning()) << "LoadAllFeeds returns while the feed loads";
    ASSERT_TRUE(finished.wait(10'000));
    EXPECT_GE(ticksWhileRunning, 3);
}

TEST_F(FeedRefreshTest, AnErrorBoxsNestedEventLoopNeitherReordersNorReenters)
{
    server.route("/broken", {{"status", 500}, {"head_status", 500}});
    serve("/a", {"a"}, Monday, {{"delay", 0.2}});
    serve("/b", {"b"}, Monday, {{"delay", 0.2}});
    top = {subscription("Kaputt", server.url("/broken")), subscription("A", server.url("/a")),
           subscription("B", server.url("/b"))};
    http.Warnings = true;
    QSignalSpy started(&engine, &TFeedRefresh::refreshStarted);
    // The box stays open while the other feeds arrive; a timer asks for a refresh meanwhile.
    reporter.whileShown = [&] {
        QEventLoop box;
        QTimer::singleShot(100, [&] { engine.LoadAllFeeds(); });
        QTimer::singleShot(600, &box, &QEventLoop::quit);
        box.exec();
        // Cleared so that the second refresh's report of `/broken` does not open a box again.
        reporter.whileShown = nullptr;
    };
    QSignalSpy finished(&engine, &TFeedRefresh::refreshFinished);
    engine.LoadAllFeeds();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 2; }, 20'000));
    EXPECT_EQ(started.size(), 2);
    // The items delivered during the box still come out in subscription order.
    EXPECT_EQ(engine.TopText(), (QStringList{"a", "b"}));
}

TEST_F(FeedRefreshTest, BandArraysRebuiltDuringARefreshAreNeitherOverrunNorMisdated)
{
    serve("/a", {"a"});
    serve("/b", {"b"});
    top = {subscription("A", server.url("/a")), subscription("B", server.url("/b"))};
    QSignalSpy finished(&engine, &TFeedRefresh::refreshFinished);
    engine.LoadAllFeeds();
    ASSERT_TRUE(engine.isRunning());
    // The settings dialog rebuilds the arrays while the feeds are on their way: fewer and other
    // entries.
    top = {subscription("Neu", server.url("/b"))};
    bottom.clear();
    ASSERT_TRUE(finished.wait(20'000));
    // The finished refresh still shows what it started with, both `a` and `b`.
    EXPECT_EQ(engine.TopText(), (QStringList{"a", "b"})) << "the refresh finishes what it started";
    ASSERT_EQ(top.size(), 1);
    // The refresh writes no date into an index that another subscription now holds.
    EXPECT_TRUE(top[0].LastModified.isZero()) << "another subscription now stands at that index";
}

} // namespace
