#include "TickerTestSupport.h"

#include "ticker/Ticker.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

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

// Stops the ticker and lets a frame already on its way be drawn, so the thread is parked.
void StopAndSettle(TTicker &ticker)
{
    ticker.Stop();
    QTest::qWait(40);
}

TEST(DrawThread, TicksFromConstructionButNothingMovesBeforeStart)
{
    auto ticker = ShownTicker();
    const int before = ticker->FrameCounter();
    QTest::qWait(100);
    EXPECT_GT(ticker->FrameCounter(), before) << "the thread counts frames from the start";
    EXPECT_EQ(ticker->TopPosition(), 0);
    EXPECT_TRUE(ticker->HitAreas().empty());
}

TEST(DrawThread, StopParksTheThreadAndStartWakesIt)
{
    auto ticker = ShownTicker();
    ticker->Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticker->TopPosition() <= -3; }, 5000));
    StopAndSettle(*ticker);
    EXPECT_TRUE(ticker->PausedFlag());
    const int counter = ticker->FrameCounter();
    const int position = ticker->TopPosition();
    QTest::qWait(120);
    EXPECT_EQ(ticker->FrameCounter(), counter) << "a parked thread counts no frames";
    EXPECT_EQ(ticker->TopPosition(), position);

    ticker->Start();
    EXPECT_FALSE(ticker->PausedFlag());
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticker->TopPosition() <= position - 3; }, 5000));
}

TEST(DrawThread, FramesStartAtLeastTenMillisecondsApart)
{
    auto ticker = ShownTicker();
    ticker->Start();
    QTest::qWait(30);
    QElapsedTimer timer;
    timer.start();
    const int first = ticker->FrameCounter();
    QTest::qWait(300);
    const int frames = ticker->FrameCounter() - first;
    EXPECT_GT(frames, 0);
    EXPECT_LE(frames, timer.elapsed() / 10 + 1);
}

TEST(DrawThread, WaitsForEachFrameToBeDrawn)
{
    auto ticker = ShownTicker();
    ticker->Start();
    QTest::qWait(30);
    const int before = ticker->FrameCounter();
    QThread::msleep(150);  // the main thread takes no frames meanwhile
    EXPECT_LE(ticker->FrameCounter() - before, 1) << "at most one frame is pending";
}

TEST(DrawThread, FrameCounterWrapsAfter10000)
{
    auto ticker = ShownTicker();
    StopAndSettle(*ticker);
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
    QTest::qWait(100);
    EXPECT_GT(ticker->FrameCounter(), before);
    EXPECT_TRUE(ticker->HitAreas().empty());
    EXPECT_EQ(ticker->TopPosition(), 0);
}

TEST(DrawThread, DestroyingTheTickerWithAFrameOnItsWayIsSafe)
{
    for (int delay : {0, 1, 3, 12, 25, 40}) {
        auto ticker = ShownTicker();
        ticker->Start();
        QTest::qWait(20);
        QThread::msleep(std::uint32_t(delay));  // a frame is posted and waits for this thread
        ticker.reset();
        QCoreApplication::processEvents();  // nothing left that points at the old ticker
    }
}

TEST(DrawThread, DestroyingAStoppedTickerEndsTheParkedThread)
{
    auto ticker = ShownTicker();
    StopAndSettle(*ticker);
    ticker.reset();
    SUCCEED();
}

} // namespace
