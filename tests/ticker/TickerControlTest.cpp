/*
 * Checks the TTicker widget: its property defaults, what its setters clamp or reset, and, on a
 * shown window, clicks, double clicks, freezing on Stop, drawing while stopped, the frame sink and
 * the screen matching the buffer. The ShownTicker fixture runs the ticker until the top text has
 * moved three pixels and then stops it, so each of its tests begins at a still frame with hit
 * areas. Those tests put the real mouse cursor over a text with PointAt before sending events,
 * since the ticker reports the text under QCursor::pos rather than under the event's position.
 */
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

// A fresh ticker, neither shown nor started, with no texts, no hit areas and both counters at 0.
TEST(TickerDefaults, PublishedPropertiesAndStateAfterConstruction)
{
    TTicker ticker;
    EXPECT_TRUE(ticker.TopText().isEmpty());
    EXPECT_TRUE(ticker.BottomText().isEmpty());
    EXPECT_FALSE(ticker.ShowTickerBottom());
    EXPECT_EQ(ticker.TopSpeed(), 3);
    EXPECT_EQ(ticker.BottomSpeed(), 4);
    EXPECT_EQ(ticker.TopColorFrom(), 12937777);
    EXPECT_EQ(ticker.TopColorTo(), clNone);
    EXPECT_EQ(ticker.BottomColorFrom(), 3644415);
    EXPECT_EQ(ticker.BottomColorTo(), clNone);
    EXPECT_EQ(ticker.TopFont().Color, clWhite);
    EXPECT_EQ(ticker.TopSeparatorFont().Color, clWhite);
    EXPECT_EQ(ticker.BottomFont().Color, RGBToColor(128, 128, 128));
    EXPECT_EQ(ticker.BottomSeparatorFont().Color, RGBToColor(128, 128, 128));
    EXPECT_EQ(ticker.TopHighlighterFont().Color, SystemColorBase + 8);  // the default text colour
    EXPECT_EQ(ticker.TopFont().Font, QFont());
    for (const QString &token : {ticker.TopHighlighterToken(), ticker.BottomHighlighterToken()})
        EXPECT_EQ(token, QStringLiteral("#"));
    EXPECT_EQ(ticker.TopSeparator(), QStringLiteral("+++"));
    EXPECT_EQ(ticker.BottomSeparator(), QStringLiteral("+++"));
    EXPECT_EQ(ticker.TopSeparatorSpace(), 4);
    EXPECT_EQ(ticker.BottomSeparatorSpace(), 4);
    EXPECT_EQ(ticker.TopFadeAlignment(), taCenter);
    EXPECT_EQ(ticker.BottomFadeAlignment(), taCenter);
    EXPECT_EQ(ticker.TopFadeInterval(), 5);
    EXPECT_EQ(ticker.BottomFadeTime(), 1000);
    EXPECT_EQ(ticker.TopFadeEdgeSpace(), 10);
    EXPECT_EQ(ticker.DrawingStyle(), dsScrollHorizontal);
    EXPECT_FALSE(ticker.Running());
    EXPECT_FALSE(ticker.PausedFlag());
    EXPECT_FALSE(ticker.TopSpeedUp());
    EXPECT_EQ(ticker.TopPosition(), 0);
    EXPECT_EQ(ticker.BottomIndex(), 0);
    EXPECT_TRUE(ticker.HitAreas().empty());
    EXPECT_EQ(ticker.cursor().shape(), Qt::PointingHandCursor);
}

TEST(TickerSetters, SpeedsBelowOneAndNegativeSeparatorSpacesAreClamped)
{
    TTicker ticker;
    // Speeds of 0 or less become 1; larger ones stay.
    const std::pair<int, int> speeds[] = {{0, 1}, {-3, 1}, {1, 1}, {7, 7}};
    for (const auto &[written, stored] : speeds) {
        ticker.SetTopSpeed(written);
        ticker.SetBottomSpeed(written);
        EXPECT_EQ(ticker.TopSpeed(), stored) << written;
        EXPECT_EQ(ticker.BottomSpeed(), stored) << written;
    }
    // Negative separator spaces become 0.
    const std::pair<int, int> spaces[] = {{-5, 0}, {0, 0}, {6, 6}};
    for (const auto &[written, stored] : spaces) {
        ticker.SetTopSeparatorSpace(written);
        ticker.SetBottomSeparatorSpace(written);
        EXPECT_EQ(ticker.TopSeparatorSpace(), stored) << written;
        EXPECT_EQ(ticker.BottomSeparatorSpace(), stored) << written;
    }
    // Fade values are stored as written, negative ones included.
    ticker.SetTopFadeInterval(-13);
    ticker.SetBottomFadeTime(-1);
    EXPECT_EQ(ticker.TopFadeInterval(), -13);
    EXPECT_EQ(ticker.BottomFadeTime(), -1);
}

TEST(TickerSetters, WritingTheDrawingStyleRestartsBothBandsEvenWithTheSameValue)
{
    TTicker ticker;
    // dsBlending comes twice, so the third round writes the value the ticker already has and still
    // expects both bands back at position and index 0.
    for (TDrawingStyle style : {dsScrollHorizontal, dsBlending, dsBlending}) {
        ticker.SetTopPosition(-17);
        ticker.SetTopIndex(3);
        ticker.SetBottomPosition(250);
        ticker.SetBottomIndex(2);
        ticker.SetDrawingStyle(style);
        EXPECT_EQ(ticker.DrawingStyle(), style);
        EXPECT_EQ(ticker.TopPosition(), 0);
        EXPECT_EQ(ticker.TopIndex(), 0);
        EXPECT_EQ(ticker.BottomPosition(), 0);
        EXPECT_EQ(ticker.BottomIndex(), 0);
    }
}

TEST(TickerSetters, TextListsAreCopiesOfTheCallersList)
{
    TTicker ticker;
    QStringList lines{QStringLiteral("a"), QStringLiteral("b")};
    ticker.SetTopText(lines);
    ticker.SetTopPosition(-4);
    // Appending after SetTopText leaves the ticker's list at two lines.
    lines << QStringLiteral("c");
    EXPECT_EQ(ticker.TopText().size(), 2);
    EXPECT_EQ(ticker.TopPosition(), -4) << "writing the text leaves position and index";
}

// A shown ticker that has drawn a few frames of the given lines and is then stopped.
class ShownTicker : public ::testing::Test {
protected:
    // Frameless, 500 by 40 at (40, 40), with top speed 1 so the text moves on every frame, and two
    // short texts.
    void SetUp() override
    {
        ticker.setWindowFlags(Qt::FramelessWindowHint);
        ticker.setGeometry(40, 40, 500, 40);
        ticker.SetTopFont(TestFont(clWhite));
        ticker.SetTopSpeed(1);
        ticker.SetTopText({QStringLiteral("Erste"), QStringLiteral("Zweite")});
        ticker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ticker));
        ticker.Start();
        // Waits up to five seconds for three pixels of scrolling, so frames have been drawn and
        // hit areas exist.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ticker.TopPosition() <= -3; }, 5000));
        ticker.Stop();
        QTest::qWait(40);  // the frame on its way, if any, is drawn
        ASSERT_FALSE(ticker.HitAreas().empty());
    }

    // Puts the mouse cursor over the given client point.
    void PointAt(const QPoint &client)
    {
        // The wait covers a pointer that moves only after setPos returns: up to three seconds
        // until QCursor::pos reports the target.
        const QPoint global = ticker.mapToGlobal(client);
        QCursor::setPos(global);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QCursor::pos() == global; }, 3000));
    }

    void Send(QEvent::Type type, const QPoint &reportedPosition)
    {
        // A release reports no button held; any other type reports the left one held.
        QMouseEvent event(type, QPointF(reportedPosition), QPointF(ticker.mapToGlobal(reportedPosition)),
                          Qt::LeftButton, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        // sendEvent delivers synchronously, so any signal has fired by the time Send returns.
        QApplication::sendEvent(&ticker, &event);
    }

    QPoint Inside(const TTickerHitArea &area) const
    {
        // The area's midpoint, with integer division.
        return QPoint((area.Left + area.Right) / 2, (area.Top + area.Bottom) / 2);
    }

    TTicker ticker;
};

TEST_F(ShownTicker, ClickReportsTheTextUnderTheCursorNotTheEventPosition)
{
    const TTickerHitArea first = ticker.HitAreas()[0];
    const TTickerHitArea second = ticker.HitAreas()[1];
    QSignalSpy clicks(&ticker, &TTicker::OnTickerTextClick);

    // Cursor over the second text and event position over the first: the signal names the second.
    PointAt(Inside(second));
    Send(QEvent::MouseButtonRelease, Inside(first));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].value<TTickerItem>(), (TTickerItem{BandTop, second.Index}));

    // Three pixels right of the first text's end lies the separator's space, which belongs to no
    // text, so the item reported is BandNone with index -1.
    PointAt(QPoint(first.Right + 3, Inside(first).y()));  // on the separator's space
    Send(QEvent::MouseButtonRelease, Inside(first));
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks[1][0].value<TTickerItem>(), (TTickerItem{BandNone, -1}));

    // The right button reports nothing.
    QMouseEvent right(QEvent::MouseButtonRelease, QPointF(Inside(first)), QPointF(ticker.mapToGlobal(Inside(first))),
                      Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&ticker, &right);
    EXPECT_EQ(clicks.size(), 2);
}

TEST_F(ShownTicker, DoubleClickFiresClickDoubleClickClickInThatOrder)
{
    std::vector<std::pair<char, TTickerItem>> fired;
    // Records each signal with a letter, c for a click and d for a double click, in the order
    // emitted.
    QObject::connect(&ticker, &TTicker::OnTickerTextClick, [&](TTickerItem item) { fired.push_back({'c', item}); });
    QObject::connect(&ticker, &TTicker::OnTickerTextDblClick, [&](TTickerItem item) { fired.push_back({'d', item}); });
    const TTickerHitArea first = ticker.HitAreas()[0];
    PointAt(Inside(first));
    // No presses are sent: each release gives a click and the double-click event gives the double
    // click between them.
    Send(QEvent::MouseButtonRelease, Inside(first));
    Send(QEvent::MouseButtonDblClick, Inside(first));
    Send(QEvent::MouseButtonRelease, Inside(first));
    ASSERT_EQ(fired.size(), 3u);
    const TTickerItem item{BandTop, first.Index};
    EXPECT_EQ(fired[0], std::make_pair('c', item));
    EXPECT_EQ(fired[1], std::make_pair('d', item));
    EXPECT_EQ(fired[2], std::make_pair('c', item));
}

TEST_F(ShownTicker, AfterStopTheFrameFreezesAndClicksStillFindItsTextsAlsoAfterAResize)
{
    // The frame, its hit areas and the top position as Stop left them.
    const TTickerHitAreas frozen = ticker.HitAreas();
    const QImage picture = ticker.Buffer();
    const int position = ticker.TopPosition();
    QTest::qWait(60);
    EXPECT_EQ(ticker.TopPosition(), position);
    EXPECT_EQ(ticker.Buffer(), picture);

    // Changes while stopped are stored but not drawn; a resize only resizes the frame.
    ticker.SetTopColorFrom(RGBToColor(0, 200, 0));
    ticker.resize(300, 60);
    QTest::qWait(60);
    // Redraw at the new size shows the stored frame, not a new one: its top 40 rows match the old
    // picture and the hit areas stay as they were.
    ticker.Redraw();
    EXPECT_EQ(ticker.Buffer().size(), QSize(300, 60));
    EXPECT_EQ(ticker.Buffer().copy(0, 0, 300, 40), picture.copy(0, 0, 300, 40));
    EXPECT_EQ(ticker.HitAreas(), frozen);

    QSignalSpy clicks(&ticker, &TTicker::OnTickerTextClick);
    PointAt(Inside(frozen[1]));
    // The event position (0, 0) plays no part; the cursor over frozen[1] decides.
    Send(QEvent::MouseButtonRelease, QPoint(0, 0));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].value<TTickerItem>(), (TTickerItem{BandTop, frozen[1].Index}));

    // Running again, the next frame shows the new colour at the new size.
    ticker.Start();
    // Two pixels past where it stopped means new frames have been drawn since Start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticker.TopPosition() < position - 2; }, 5000));
    // x 299 is the last column of the new width, and it shows the green written while stopped.
    EXPECT_EQ(ticker.Buffer().pixel(299, 0), qRgb(0, 200, 0));
}

TEST_F(ShownTicker, NewLinesWhileStoppedShowStandingStillAndClicksFindThem)
{
    const QImage before = ticker.Buffer();
    const QStringList lines{QStringLiteral("Neue Meldung eins"), QStringLiteral("Zwei"), QStringLiteral("Drei")};
    // Setting texts while stopped draws them at once, without Start.
    ticker.SetTopText(lines);

    // The new lines are on screen at once, and the hit areas are theirs.
    EXPECT_NE(ticker.Buffer(), before);
    const TTickerHitAreas shown = ticker.HitAreas();
    ASSERT_FALSE(shown.empty());
    for (const TTickerHitArea &area : shown) {
        ASSERT_EQ(area.Band, BandTop);
        ASSERT_GE(area.Index, 0);
        ASSERT_LT(area.Index, lines.size());
        // Each area is as wide as its line measured in the normal font of band 0, so the areas
        // belong to the new lines.
        EXPECT_EQ(area.Right - area.Left, ticker.MeasureText(lines[area.Index], TMeasure::Width, fkNormal, 0));
    }

    // Standing still: no frame follows while stopped.
    const QImage still = ticker.Buffer();
    const int position = ticker.TopPosition();
    QTest::qWait(60);
    EXPECT_EQ(ticker.Buffer(), still);
    EXPECT_EQ(ticker.TopPosition(), position);

    QSignalSpy clicks(&ticker, &TTicker::OnTickerTextClick);
    PointAt(Inside(shown[0]));
    Send(QEvent::MouseButtonRelease, QPoint(0, 0));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].value<TTickerItem>(), (TTickerItem{BandTop, shown[0].Index}));
}

TEST_F(ShownTicker, FramesGoToTheFrameSinkAsTheirChangedRowsInsteadOfAPaint)
{
    // Counts the paints the ticker gets.
    struct PaintCounter : QObject {
        int Paints = 0;
        // Counts every Paint event reaching the ticker; returning false passes each event on.
        bool eventFilter(QObject *, QEvent *event) override
        {
            Paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    QRegion shown;
    int frames = 0;
    // Collects the rows of each frame, and counts the frames, as the sink receives them.
    ticker.SetFrameSink([&](const QRegion &rows) {
        shown += rows;
        ++frames;
    });
    // The filter goes on only after this wait, so paints queued before it are not counted.
    QTest::qWait(40);
    ticker.installEventFilter(&counter);
    ticker.Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames >= 5; }, 5000));
    ticker.Stop();
    // Not a single Paint while at least five frames went to the sink.
    EXPECT_EQ(counter.Paints, 0);
    // Whole rows, within the control, and those of the text.
    EXPECT_EQ(shown.boundingRect().left(), 0);
    EXPECT_EQ(shown.boundingRect().width(), ticker.width());
    EXPECT_TRUE(ticker.rect().contains(shown.boundingRect()));
    const TTickerHitArea &text = ticker.HitAreas().front();
    // A point at x 10, in the middle of the first hit area's rows, lies in the reported rows.
    EXPECT_TRUE(shown.contains(QPoint(10, (text.Top + text.Bottom) / 2)));
}

TEST_F(ShownTicker, WhatIsOnScreenIsTheBuffer)
{
    // The bottom band is shown with its own text and speed, so the rows of both bands change.
    ticker.SetBottomText({QStringLiteral("Unten")});
    ticker.SetBottomSpeed(2);
    ticker.SetShowTickerBottom(true);
    ticker.Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticker.TopPosition() <= -8; }, 5000));
    ticker.Stop();
    // Read back from the X server once the last frame is painted: only the rows that changed were
    // sent to it.
    const auto screen = [&] {
        // The window as it appears on screen, converted to RGB32 for comparison with the buffer.
        return ticker.screen()->grabWindow(ticker.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    // Polls for up to five seconds, since the grabbed image can lag behind the last frame.
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen() == ticker.Buffer(); }, 5000));
}

} // namespace
