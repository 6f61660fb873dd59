// A refresh of 50 feeds, each on its own loopback host (127.0.0.2 ... 127.0.0.51) answering
// every request after 200 ms, done by the refresh engine as configured for the program and,
// as the baseline of the same run, one request at a time. Reports the speed-up and the longest
// stall of the event loop during the concurrent refresh (the worst lateness of a 10 ms timer).
//
// bench_refresh [--benchmark_repetitions=N]

#include "shell/FeedRefresh.h"

#include "http/HttpTestServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int FeedCount = 50;
// 50 feeds of 30 items each, so a complete refresh gives 1,500 lines.
constexpr int ItemsPerFeed = 30;

testsupport::HttpTestServer &server()
{
    // One server for the whole program, started on first use with the host range and latency
    // arguments.
    static testsupport::HttpTestServer instance({QStringLiteral("--hosts"), QStringLiteral("127.0.0.2-51"),
                                                 QStringLiteral("--latency"), QStringLiteral("0.2")});
    // Routes are registered once, and only when the server is running; if it is not, a later call
    // tries again.
    static bool routed = false;
    if (!routed && instance.isRunning()) {
        for (int feed = 0; feed < FeedCount; ++feed) {
            QString items;
            for (int item = 0; item < ItemsPerFeed; ++item)
                items += QStringLiteral("<item><title>Feed %1, Meldung %2</title><link>http://example.org/%1/%2</link>"
                                        "<description>Ein Absatz Text zur Meldung, etwas länger als die Überschrift."
                                        "</description><pubDate>Mon, 01 Jan 2024 10:%3:00 GMT</pubDate></item>")
                             .arg(feed).arg(item).arg(item % 60, 2, 10, QLatin1Char('0'));
            instance.route(QStringLiteral("/feed%1.xml").arg(feed),
                           {{"body", QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><rss version=\"2.0\">"
                                                    "<channel><title>Feed %1</title>%2</channel></rss>").arg(feed).arg(items)},
                            {"last_modified", "Mon, 01 Jan 2024 10:00:00 GMT"}});
        }
        routed = true;
    }
    return instance;
}

TFeeds subscriptions()
{
    TFeeds feeds;
    for (int feed = 0; feed < FeedCount; ++feed) {
        TFeed subscription;
        subscription.Title = QStringLiteral("Feed %1").arg(feed);
        // Feed n goes to host 127.0.0.(n + 2), so feed 0 is on .2 and feed 49 on .51.
        subscription.Link = server().url(QStringLiteral("/feed%1.xml").arg(feed), QStringLiteral("127.0.0.%1").arg(feed + 2));
        feeds.append(subscription);
    }
    return feeds;
}

struct RefreshRun {
    double seconds = 0;
    double worstStallMs = 0;
    int lines = 0;
};

// One first refresh (empty cache: every feed costs a HEAD and a GET).
RefreshRun runRefresh(const TRefreshOptions &options)
{
    // A new temporary folder for each run, so both refreshes start with an empty cache; the folder
    // is deleted when the run returns.
    QTemporaryDir cache;
    TFeeds top = subscriptions();
    TFeeds bottom;
    TFeedRefresh engine(top, bottom);
    engine.setCacheFolder(cache.path() + QLatin1Char('/'));
    engine.setOptions(options);

    RefreshRun run;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(10);
    // Each tick records how much later than 10 ms it arrived and keeps the largest value; a tick
    // 35 ms after the previous one records a 25 ms stall.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        run.worstStallMs = std::max(run.worstStallMs, double(sinceTick.nsecsElapsed()) / 1e6 - 10.0);
        sinceTick.restart();
    });

    // The spy is set up before LoadAllFeeds, so the finish signal cannot fire unseen.
    QSignalSpy finished(&engine, &TFeedRefresh::refreshFinished);
    QElapsedTimer clock;
    clock.start();
    sinceTick.start();
    ticker.start();
    engine.LoadAllFeeds();
    // Waiting runs the event loop, which drives both the engine and the ticker, for at most 120 s.
    // After a timeout the run goes on with whatever arrived, and the line count check reports the
    // loss.
    finished.wait(120'000);
    run.seconds = double(clock.nsecsElapsed()) / 1e9;
    // The number of lines in the top text, which should be 1,500 after a complete refresh.
    run.lines = int(engine.TopText().size());
    return run;
}

void BM_RefreshOf50FeedsOnTheirOwnHosts(benchmark::State &state)
{
    if (!server().isRunning()) {
        state.SkipWithError("feed_server.py did not start");
        return;
    }
    TRefreshOptions oneAtATime;
    // The baseline limits the engine to one feed at a time; the concurrent run uses the default
    // options.
    oneAtATime.MaxConcurrentFeeds = 1;
    for (auto _ : state) {
        const RefreshRun baseline = runRefresh(oneAtATime);
        const RefreshRun concurrent = runRefresh(TRefreshOptions{});
        // The counters below are still recorded when either refresh fell short of 1,500 lines.
        if (baseline.lines != FeedCount * ItemsPerFeed || concurrent.lines != FeedCount * ItemsPerFeed)
            state.SkipWithError("a refresh lost items");
        // With manual time, the reported time is that of the concurrent refresh only; the baseline
        // appears only in the counters.
        state.SetIterationTime(concurrent.seconds);
        state.counters["baseline_s"] = baseline.seconds;
        state.counters["concurrent_s"] = concurrent.seconds;
        state.counters["speedup_x"] = baseline.seconds / concurrent.seconds;
        state.counters["worst_stall_ms"] = concurrent.worstStallMs;
        state.counters["baseline_worst_stall_ms"] = baseline.worstStallMs;
    }
}
// One iteration, that is one baseline refresh and one concurrent refresh, per repetition.
BENCHMARK(BM_RefreshOf50FeedsOnTheirOwnHosts)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Needed for the event loop that the timers, the signal spy and the engine run on.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Exits with status 1 if there are arguments the benchmark framework does not recognize.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
