// Auto-hide and sliding on a bar window: the places it slides to, the timer, and the slide that
// runs on the event loop while the rest of the program (a ticker in the bar) goes on.

#include "AppBarFixture.h"

#include "ticker/Ticker.h"

#include <QTest>

#include <limits>

TEST_F(AppBarTest, AutoHiddenBarOnASecondMonitorStaysOnIt)
{
    // The second monitor lies below the first, so its top edge is at y 1080, and the bar has to
    // hide against that edge rather than the screen's top.
    shell.SetMonitors({TRect{0, 0, 1920, 1080}, TRect{0, 1080, 1280, 2104}});
    bar->SetMonitorRect(TRect{0, 1080, 1280, 2104});
    bar->SetHorzDockSize(30);
    bar->SetAutoHide(true);
    bar->SetEdge(abeTop);
    EXPECT_FALSE(bar->AutoHideShown());
    // Hidden means pushed up until only 2 pixels stay on the monitor: top 1080 + 2 - 30 = 1052,
    // bottom 1082.
    EXPECT_EQ(bar->WindowRect(), (TRect{0, 1080 + 2 - 30, 1280, 1080 + 2}));
    bar->SetAutoHideVisible(true);
    EXPECT_TRUE(bar->AutoHideShown());
    // Shown, the bar takes its dock size of 30 down from the monitor's top.
    EXPECT_EQ(bar->WindowRect(), (TRect{0, 1080, 1280, 1110}));
}

TEST_F(AppBarTest, AutoHideVisibilityHasNoEffectUnlessDockedAndAutoHiding)
{
    TRect rect{10, 20, 110, 50};
    // Returns false and leaves rect as it was while the bar floats.
    EXPECT_FALSE(bar->PlaceForAutoHide(true, rect)); // floating
    EXPECT_EQ(rect, (TRect{10, 20, 110, 50}));
    bar->SetEdge(abeTop);
    EXPECT_FALSE(bar->PlaceForAutoHide(false, rect)); // docked without auto-hide
    // Placements is cleared so the next call can be shown to place nothing while the bar does not
    // auto-hide.
    bar->Placements.clear();
    bar->SetAutoHideVisible(false);
    EXPECT_TRUE(bar->Placements.empty());
    // A bar that does not auto-hide counts as shown.
    EXPECT_TRUE(bar->AutoHideShown());
}

TEST_F(AppBarTest, AutoHideTimerSlidesOutOnlyWhenTheMouseIsFarAndTheBarInactive)
{
    bar->SetAutoHide(true);
    bar->SetEdge(abeTop);
    bar->SetAutoHideVisible(true);
    ASSERT_EQ(bar->WindowRect(), (TRect{0, 0, 1920, 32}));

    // Twice the double-click distance (4) around the bar keeps it shown.
    shell.SetCursorPos({500, 32 + 7});
    // y 39 is inside the margin of 8 below the 32-pixel bar.
    bar->AutoHideTimerTick();
    EXPECT_TRUE(bar->AutoHideShown());

    shell.SetCursorPos({500, 32 + 8});
    // y 40 is outside the margin, but the bar's own window being active keeps it shown.
    shell.SetActiveWindow(Window());
    bar->AutoHideTimerTick();
    EXPECT_TRUE(bar->AutoHideShown());

    shell.SetActiveWindow(0);
    bar->AutoHideTimerTick();
    // With the mouse far away and no active window, the tick slides the bar out.
    EXPECT_FALSE(bar->AutoHideShown());
    // Hidden at the top leaves 2 pixels: 2 - 32 = -30.
    EXPECT_EQ(bar->WindowRect(), (TRect{0, 2 - 32, 1920, 2}));
}

TEST_F(AppBarTest, DeactivationSlidesOutAndActivationIsReported)
{
    bar->SetAutoHide(true);
    bar->SetEdge(abeBottom);
    bar->SetAutoHideVisible(true);
    // Clearing first counts only the calls that WMActivate makes.
    shell.ClearCalls();
    bar->WMActivate(false);
    EXPECT_FALSE(bar->AutoHideShown());
    EXPECT_EQ(shell.CallsOf(ABM_ACTIVATE).size(), 1u);
    bar->WMNCMouseMove();
    // A mouse move over the non-client area shows the bar again.
    EXPECT_TRUE(bar->AutoHideShown());
}

// --- The slide ----------------------------------------------------------------------------

class AppBarSlideTest : public AppBarTest {
protected:
    // A tall auto-hidden bar at the top, hidden, that slides from now on.
    void HiddenAtTheTop(int slideTime)
    {
        // A dock size equal to Shown's height makes Shown the docked place and Hidden its 2-pixel
        // remainder.
        bar->SetHorzDockSize(Shown.Height());
        bar->SetAutoHide(true);
        bar->SetEdge(abeTop);
        bar->show();
        // The slide effect is turned on only after this, so reaching Hidden needs no animation.
        ASSERT_EQ(bar->WindowRect(), Hidden);
        bar->SetSlideEffect(true);
        bar->SetSlideTime(slideTime);
        bar->Placements.clear();
    }
    // True when every placement so far lies on the vertical way from `from` to `to`, in order.
    bool PlacementsGoFromTo(const TRect &from, const TRect &to) const
    {
        // An empty list passes; otherwise each top must lie in the span between the two ends and
        // never step back, with left, width and height kept. From Hidden to Shown every top lies
        // in -318..0 and does not decrease.
        int last = from.Top;
        for (const TRect &p : bar->Placements) {
            const bool onTheWay = p.Left == from.Left && p.Width() == from.Width() && p.Height() == from.Height()
                                  && std::min(from.Top, to.Top) <= p.Top && p.Top <= std::max(from.Top, to.Top);
            const bool forward = from.Top <= to.Top ? p.Top >= last : p.Top <= last;
            if (!onTheWay || !forward)
                return false;
            last = p.Top;
        }
        return true;
    }
    static bool Between(const TRect &r, const TRect &a, const TRect &b)
    {
        // Strictly between: a bar at either end does not count.
        return std::min(a.Top, b.Top) < r.Top && r.Top < std::max(a.Top, b.Top);
    }

    static constexpr TRect Shown{0, 0, 1920, 320};
    static constexpr TRect Hidden{0, 2 - 320, 1920, 2};
    static constexpr int Long = 60000; // a slide that lasts the whole test
};

TEST_F(AppBarSlideTest, SlideAnimatesOnTheEventLoopOnlyWhenEnabledAndWindowContentsAreDragged)
{
    bar->SetSlideTime(300);
    bar->show();
    const TRect target{300, 300, 700, 340};
    bar->SlideWindow(target);
    ASSERT_EQ(bar->Placements, std::vector<TRect>{target}) << "SlideEffect off jumps";
    EXPECT_FALSE(bar->Sliding());

    bar->SetSlideEffect(true);
    bar->Placements.clear();
    const TRect back{100, 100, 500, 140};
    bar->SlideWindow(back);
    EXPECT_TRUE(bar->Sliding());
    EXPECT_TRUE(bar->Placements.empty()) << "the window moves on the event loop, not before SlideWindow returns";
    // Runs the event loop for up to 20 seconds until the slide has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bar->Sliding(); }, 20000));
    EXPECT_EQ(bar->Placements.back(), back);
    EXPECT_EQ(bar->WindowRect(), back);

    TAppBarMetrics metrics;
    metrics.DragFullWindows = false;
    shell.SetMetrics(metrics);
    bar->Placements.clear();
    bar->SlideWindow(target);
    EXPECT_EQ(bar->Placements, std::vector<TRect>{target}) << "without window contents while dragging it jumps";
    EXPECT_FALSE(bar->Sliding());
}

TEST_F(AppBarSlideTest, FramesFollowTheWayInAndEndExactlyThere)
{
    HiddenAtTheTop(400);
    bar->SetAutoHideVisible(true);
    EXPECT_TRUE(bar->AutoHideShown());
    // Meanwhile the slide is under way; more requests to show the bar do not restart it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->Placements.size() >= 2 || !bar->Sliding(); }, 20000));
    const std::size_t before = bar->Placements.size();
    bar->SetAutoHideVisible(true);
    bar->WMNCMouseMove();
    // No event loop runs between these calls, so any new placement here could only come from a
    // restarted slide.
    EXPECT_EQ(bar->Placements.size(), before);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bar->Sliding(); }, 20000));
    EXPECT_TRUE(PlacementsGoFromTo(Hidden, Shown)) << ::testing::PrintToString(bar->Placements);
    EXPECT_EQ(bar->Placements.back(), Shown);
    EXPECT_EQ(bar->WindowRect(), Shown);
}

TEST_F(AppBarSlideTest, ANewSlideStartsWhereTheBarIs)
{
    HiddenAtTheTop(Long);
    bar->SetAutoHideVisible(true);
    // With Long the slide cannot finish, so the bar is caught strictly between its two places.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Between(bar->WindowRect(), Hidden, Shown); }, 20000));

    // Hidden again half-way: the way back starts where the bar is, and it is quick now.
    bar->SetSlideTime(200);
    // Taken before Placements is cleared, because the way back has to begin from here.
    const TRect halfWay = bar->WindowRect();
    bar->Placements.clear();
    bar->SetAutoHideVisible(false);
    EXPECT_FALSE(bar->AutoHideShown());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bar->Sliding(); }, 20000));
    EXPECT_TRUE(PlacementsGoFromTo(halfWay, Hidden)) << ::testing::PrintToString(bar->Placements);
    EXPECT_EQ(bar->WindowRect(), Hidden);

    // A placement during a slide takes over from it as well.
    bar->SetSlideTime(Long);
    bar->SetAutoHideVisible(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Between(bar->WindowRect(), Hidden, Shown); }, 20000));
    // Turning the effect off and floating places the bar at its float rect and ends the running
    // slide.
    bar->SetSlideEffect(false);
    bar->SetEdge(abeFloat);
    EXPECT_FALSE(bar->Sliding());
    EXPECT_EQ(bar->WindowRect(), (TRect{100, 100, 500, 140}));
}

TEST_F(AppBarSlideTest, TheTickerInTheBarKeepsDrawingWhileTheBarSlidesInAndOut)
{
    // The ticker is a child of the bar, so it draws on the same event loop that runs the slide.
    auto *ticker = new TTicker(bar.get());
    ticker->setGeometry(0, 0, 1920, 32);
    ticker->SetTopText({QStringLiteral("Erste Meldung"), QStringLiteral("Zweite Meldung"),
                        QStringLiteral("Dritte Meldung")});
    ticker->Start();
    HiddenAtTheTop(Long);
    const auto drawsOn = [&] {
        // Needs five frames from here, or a counter that has wrapped to a smaller value, and also
        // a move of the top band's position.
        const int frame = ticker->FrameCounter();
        const int position = ticker->TopPosition();
        return QTest::qWaitFor([&] {
            return (ticker->FrameCounter() - frame >= 5 || ticker->FrameCounter() < frame)
                   && ticker->TopPosition() != position;
        }, 20000);
    };

    bar->SetAutoHideVisible(true);
    ASSERT_TRUE(bar->Sliding());
    EXPECT_TRUE(drawsOn());
    // With a slide time of Long, a slide that is still running proves the frames came during it.
    EXPECT_TRUE(bar->Sliding()) << "the frames came while the bar slid in";
    EXPECT_TRUE(QTest::qWaitFor([&] { return Between(bar->WindowRect(), Hidden, Shown); }, 20000));

    bar->SetAutoHideVisible(false);
    ASSERT_TRUE(bar->Sliding());
    EXPECT_TRUE(drawsOn());
    EXPECT_TRUE(bar->Sliding()) << "the frames came while the bar slid out";
}

// A SlideTime of 0 or less (from the settings file, say) neither animates nor gives the
// auto-hide timer an interval that would spin.
class NonPositiveSlideTime : public AppBarTest, public ::testing::WithParamInterface<int> {};

TEST_P(NonPositiveSlideTime, JumpsAndStopsTheAutoHideTimer)
{
    bar->SetSlideEffect(true);
    bar->show();
    ASSERT_TRUE(bar->AutoHideTimer()->isActive());
    bar->SetSlideTime(GetParam());
    // The value is stored as given; only its use is refused.
    EXPECT_EQ(bar->SlideTime(), GetParam());
    EXPECT_FALSE(bar->AutoHideTimer()->isActive());

    const TRect target{300, 300, 700, 340};
    bar->Placements.clear();
    bar->SlideWindow(target);
    // The slide becomes a jump with a single placement.
    EXPECT_EQ(bar->Placements, std::vector<TRect>{target});
    EXPECT_FALSE(bar->Sliding());

    bar->SetSlideTime(250);
    EXPECT_TRUE(bar->AutoHideTimer()->isActive());
    // The timer interval is the slide time again, 250.
    EXPECT_EQ(bar->AutoHideTimer()->interval(), 250);
}

// Zero, a small negative value and the lowest int.
INSTANTIATE_TEST_SUITE_P(Table, NonPositiveSlideTime, ::testing::Values(0, -1, std::numeric_limits<int>::min()));
