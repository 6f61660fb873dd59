#include "TickerTestSupport.h"

#include "ticker/DrawThread.h"
#include "ticker/Ticker.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace tickertest;

namespace {

std::unique_ptr<TTicker> ShownTicker()
{
    auto ticker = std::make_unique<TTicker>();
    ticker->setWindowFlags(Qt::FramelessWindowHint);
    ticker->setGeometry(60, 200, 300, 30);
    ticker->SetTopSpeed(1);
    ticker->SetTopText({QStringLiteral("Eine Meldung"), QStringLiteral("Noch eine")});
    ticker->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(ticker.get()));
    return ticker;
}

// Ends the test process with a message when `action` does not return in time: a deadlock then
// fails the test at once instead of hanging it until ctest gives up.
template <typename Action>
void WithinBound(const char *what, Action action)
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!finished.wait_for(lock, std::chrono::seconds(20), [&] { return done; })) {
            std::fprintf(stderr, "%s did not return within 20 s\n", what);
            std::abort();
        }
    });
    action();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_all();
    watchdog.join();
}

// Waits, without taking any event, until the draw thread has counted the next frame: that frame
// is then posted to the ticker, and the thread waits for it to be drawn. On a busy machine the
// thread may count that frame before the counter is read here; then it never changes again, so
// the pending frame is taken and the wait starts over.
bool FrameOnItsWay(const TTicker &ticker)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10'000) {
        QCoreApplication::processEvents();
        const int counter = ticker.FrameCounter();
        QElapsedTimer round;
        round.start();
        while (round.elapsed() < 500) {
            if (ticker.FrameCounter() != counter)
                return true;
            QThread::msleep(1);
        }
    }
    return false;
}

// When each frame reaches the ticker, while the main thread waits in an event loop of its own
// (which takes a posted frame at once, where qWait looks only every 10 ms).
std::vector<qint64> FrameArrivals(TTicker &ticker, std::size_t frames)
{
    class Recorder : public QObject {
    public:
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == TDrawThread::FrameEventType()) {
                arrivals.push_back(clock.nsecsElapsed());
                if (arrivals.size() == wanted)
                    loop.quit();
            }
            return false;
        }
        QElapsedTimer clock;
        std::vector<qint64> arrivals;
        std::size_t wanted = 0;
        QEventLoop loop;
    } recorder;
    recorder.wanted = frames;
    recorder.clock.start();
    ticker.installEventFilter(&recorder);
    QTimer::singleShot(20'000, &recorder.loop, &QEventLoop::quit);
    recorder.loop.exec();
    ticker.removeEventFilter(&recorder);
    return recorder.arrivals;
}

TEST(DrawThread, TicksFromConstructionButNothingMovesBeforeStart)
{
    auto ticker = ShownTicker();
    const int before = ticker->FrameCounter();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticker->FrameCounter() >= before + 3; }, 5000))
        << "the thread counts frames from the start";
    EXPECT_EQ(ticker->TopPosition(), 0);
    EXPECT_TRUE(ticker->HitAreas().empty());
}

TEST(DrawThread, StopParksTheThreadAndStartWakesIt)
{
    auto ticker = ShownTicker();
    ticker->Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticker->TopPosition() <= -3; }, 5000));
    ticker->Stop();
    EXPECT_TRUE(ticker->PausedFlag());
    // Only a frame the thread had already begun is counted after Stop; none is drawn.
    const int counter = ticker->FrameCounter();
    const int position = ticker->TopPosition();
    QTest::qWait(200);
    EXPECT_LE(ticker->FrameCounter() - counter, 1) << "a parked thread counts no frames";
    EXPECT_EQ(ticker->TopPosition(), position);

    ticker->Start();
    EXPECT_FALSE(ticker->PausedFlag());
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticker->TopPosition() <= position - 3; }, 5000));
}

TEST(DrawThread, FramesStartAtLeastTenMillisecondsApart)
{
    auto ticker = ShownTicker();
    ticker->Start();
    const std::vector<qint64> arrivals = FrameArrivals(*ticker, 40);
    ASSERT_EQ(arrivals.size(), 40u);
    // The thread's pause follows the end of a frame, so no two frames arrive closer than that.
    // (The clock it measures with counts whole milliseconds: 10 can be a little over 9.)
    qint64 closest = std::numeric_limits<qint64>::max();
    for (std::size_t i = 1; i < arrivals.size(); ++i)
        closest = std::min(closest, arrivals[i] - arrivals[i - 1]);
    EXPECT_GE(closest, 9'000'000) << "closest frames " << closest << " ns apart";
}

TEST(DrawThread, WaitsForEachFrameToBeDrawn)
{
    auto ticker = ShownTicker();
    ticker->Start();
    ASSERT_TRUE(FrameOnItsWay(*ticker));
    const int before = ticker->FrameCounter();
    QThread::msleep(150);  // the main thread takes no frames meanwhile
    EXPECT_EQ(ticker->FrameCounter(), before) << "no frame is counted while one is pending";
}

TEST(DrawThread, FrameCounterWrapsAfter10000)
{
    auto ticker = ShownTicker();
    ticker->Stop();
    QTest::qWait(40);
    ticker->SetFrameCounter(9996);
    ticker->Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticker->FrameCounter() < 9996; }, 5000));
    EXPECT_LT(ticker->FrameCounter(), 10);
}

TEST(DrawThread, HiddenTickerCountsFramesButDrawsNone)
{
    auto ticker = ShownTicker();
    ticker->hide();
    ticker->Start();
    const int before = ticker->FrameCounter();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticker->FrameCounter() >= before + 5; }, 5000));
    EXPECT_TRUE(ticker->HitAreas().empty());
    EXPECT_EQ(ticker->TopPosition(), 0);
}

TEST(DrawThread, DestroyingTheTickerWithAFrameOnItsWayIsSafe)
{
    for (int round = 0; round < 3; ++round) {
        auto ticker = ShownTicker();
        ticker->Start();
        ASSERT_TRUE(FrameOnItsWay(*ticker));
        WithinBound("destroying a ticker whose frame is on its way", [&] { ticker.reset(); });
        QCoreApplication::processEvents();  // nothing left that points at the old ticker
    }
}

TEST(DrawThread, DestroyingAStoppedTickerEndsTheParkedThread)
{
    auto ticker = ShownTicker();
    ticker->Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticker->TopPosition() <= -3; }, 5000));
    ticker->Stop();
    QTest::qWait(100);  // a frame the thread had begun is taken (and not drawn); then it parks
    WithinBound("destroying a stopped ticker", [&] { ticker.reset(); });
}

} // namespace
