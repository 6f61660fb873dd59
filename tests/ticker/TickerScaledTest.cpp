// The ticker control on a display scaled by 2 (QT_SCALE_FACTOR, see
// tests/support/ScaleFactorTwo.cpp): its frames have the device pixels of the screen, what the X
// server shows is the frame itself, and clicks, in logical pixels, find the texts they are on.

#include "TickerTestSupport.h"

#include "ticker/Ticker.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace tickertest;

namespace {

// A shown ticker, 500 x 40 logical pixels, that has scrolled a little and is then stopped.
class ScaledTicker : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(qApp->devicePixelRatio(), 2) << "QT_SCALE_FACTOR=2 is set before the application starts";
        ticker.setWindowFlags(Qt::FramelessWindowHint);
        ticker.setGeometry(40, 40, 500, 40);
        ticker.SetTopFont(TestFont(clWhite));
        ticker.SetTopSpeed(1);
        ticker.SetTopText({QStringLiteral("Erste Meldung"), QStringLiteral("Zweite Meldung")});
        ticker.SetBottomText({QStringLiteral("Unten")});
        ticker.SetBottomSpeed(3);
        ticker.SetShowTickerBottom(true);
        ticker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ticker));
        ticker.Start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ticker.TopPosition() <= -9; }, 5000));
        ticker.Stop();
        QTest::qWait(40);  // the frame on its way, if any, is drawn
        ASSERT_FALSE(ticker.HitAreas().empty());
    }

    QImage Screen() const
    {
        return ticker.screen()->grabWindow(ticker.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    TTicker ticker;
};

TEST_F(ScaledTicker, TheScreenShowsTheFrameAtDevicePixels)
{
    const QImage frame = ticker.Buffer();
    EXPECT_EQ(frame.size(), QSize(1000, 80));
    EXPECT_EQ(frame.devicePixelRatio(), 2);
    // Only the rows that changed were sent to the X server after the first frame.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Screen() == frame; }, 5000));
    const QImage shown = Screen();
    EXPECT_EQ(shown.size(), QSize(1000, 80));

    // Glyph edges at device resolution: some 2 x 2 blocks of the text are not of one colour.
    int mixed = 0;
    for (int y = 0; y + 1 < 40; y += 2)
        for (int x = 0; x + 1 < 1000; x += 2)
            mixed += (shown.pixel(x, y) != shown.pixel(x + 1, y) || shown.pixel(x, y) != shown.pixel(x, y + 1)) ? 1 : 0;
    EXPECT_GT(mixed, 100);
}

TEST_F(ScaledTicker, ClickFindsTheTextUnderTheCursor)
{
    const TTickerHitArea second = ticker.HitAreas()[1];
    EXPECT_EQ(second.Band, BandTop);
    const QPoint inside((second.Left + second.Right) / 2, (second.Top + second.Bottom) / 2);
    // The text is drawn where the hit area says, at twice its logical coordinates.
    EXPECT_GT(PixelsOf(ticker.Buffer(), QRect(2 * second.Left, 2 * second.Top, 2 * (second.Right - second.Left),
                                              2 * (second.Bottom - second.Top)),
                       qRgb(255, 255, 255)),
              50);

    QSignalSpy clicks(&ticker, &TTicker::OnTickerTextClick);
    const QPoint global = ticker.mapToGlobal(inside);
    QCursor::setPos(global);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QCursor::pos() == global; }, 3000));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(inside), QPointF(global), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&ticker, &release);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].value<TTickerItem>(), (TTickerItem{BandTop, second.Index}));
}

TEST_F(ScaledTicker, AResizeWhileStoppedKeepsTheFrameAtItsDensity)
{
    const QImage picture = ticker.Buffer();
    ticker.resize(300, 60);
    QTest::qWait(60);
    ticker.Redraw();
    EXPECT_EQ(ticker.Buffer().size(), QSize(600, 120));
    EXPECT_EQ(ticker.Buffer().devicePixelRatio(), 2);
    EXPECT_EQ(ticker.Buffer().copy(0, 0, 600, 80), picture.copy(0, 0, 600, 80));
}

} // namespace
