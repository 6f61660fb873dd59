// End to end: TAppBar (in appbar_harness) docking on a real X server under openbox. The checks
// look at the desktop from outside, as another client would: the bar's window and properties,
// and where openbox puts a maximised xterm. The test runs inside scripts/with-display.sh, which
// gives it a private Xvfb with openbox; the two-monitor cases split a wide screen into two RandR
// monitors.

#include "DesktopTools.h"
#include "HarnessProcess.h"
#include "TestSupport.h"

#include <QProcess>
#include <QRect>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace e2e;

const std::vector<long> NoStrut{};

class AppBarDocking : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "run inside scripts/with-display.sh";
        bar = std::make_unique<Harness>("strandline-bar");
        ASSERT_TRUE(bar->ShowManaged());
        ASSERT_FALSE(bar->Window().isEmpty());
    }
    void TearDown() override { bar.reset(); }

    std::unique_ptr<Harness> bar;
};

TEST_F(AppBarDocking, DockedAtTheTopMaximisedWindowsStartBelowTheBar)
{
    EXPECT_EQ(bar->Send("edge 1"), "ok 1 0 0 1920 32 0 0");
    const QString window = bar->Window();
    EXPECT_TRUE(WaitFor([&] { return ClientRect(window) == QRect(0, 0, 1920, 32); })) << Describe(ClientRect(window));
    EXPECT_EQ(Numbers(window, "_NET_WM_STRUT_PARTIAL"), (std::vector<long>{0, 0, 32, 0, 0, 0, 0, 0, 0, 1919, 0, 0}));
    EXPECT_EQ(Numbers(window, "_NET_WM_STRUT"), (std::vector<long>{0, 0, 32, 0}));
    EXPECT_TRUE(PropertyText(window, "_NET_WM_WINDOW_TYPE").contains("_NET_WM_WINDOW_TYPE_DOCK"));
    EXPECT_TRUE(WaitFor([&] { return PropertyText(window, "_NET_WM_STATE").contains("SKIP_TASKBAR"); }))
        << PropertyText(window, "_NET_WM_STATE").toStdString();

    MaximisedXterm xterm("strandline-xterm");
    const QRect frame = xterm.FrameBecomes(QRect(0, 32, 1920, 1048));
    EXPECT_EQ(frame, QRect(0, 32, 1920, 1048)) << Describe(frame);

    // A thicker bar pushes the maximised window down at once.
    EXPECT_EQ(bar->Send("height 50"), "ok 1 0 0 1920 50 0 0");
    EXPECT_EQ(xterm.FrameBecomes(QRect(0, 50, 1920, 1030)), QRect(0, 50, 1920, 1030));
}

TEST_F(AppBarDocking, MovingTheBarToTheBottomReplacesItAndTheMaximisedWindow)
{
    bar->Send("edge 1");
    MaximisedXterm xterm("strandline-xterm");
    ASSERT_EQ(xterm.FrameBecomes(QRect(0, 32, 1920, 1048)), QRect(0, 32, 1920, 1048));

    EXPECT_EQ(bar->Send("edge 3"), "ok 3 0 1048 1920 1080 0 0");
    EXPECT_TRUE(WaitFor([&] { return ClientRect(bar->Window()) == QRect(0, 1048, 1920, 32); }))
        << Describe(ClientRect(bar->Window()));
    EXPECT_EQ(Numbers(bar->Window(), "_NET_WM_STRUT_PARTIAL"),
              (std::vector<long>{0, 0, 0, 32, 0, 0, 0, 0, 0, 0, 0, 1919}));
    EXPECT_EQ(xterm.FrameBecomes(QRect(0, 0, 1920, 1048)), QRect(0, 0, 1920, 1048));
}

TEST_F(AppBarDocking, FloatingReleasesTheStrip)
{
    bar->Send("edge 1");
    MaximisedXterm xterm("strandline-xterm");
    ASSERT_EQ(xterm.FrameBecomes(QRect(0, 32, 1920, 1048)), QRect(0, 32, 1920, 1048));

    EXPECT_EQ(bar->Send("float 200 150 700 190"), "ok 5 200 150 700 190 0 0");
    const QString window = bar->Window();
    EXPECT_EQ(Numbers(window, "_NET_WM_STRUT_PARTIAL"), NoStrut);
    EXPECT_EQ(Numbers(window, "_NET_WM_STRUT"), NoStrut);
    EXPECT_EQ(xterm.FrameBecomes(QRect(0, 0, 1920, 1080)), QRect(0, 0, 1920, 1080));
    // A floating bar is an ordinary, framed window with a task-bar entry, where it was asked.
    EXPECT_TRUE(PropertyText(window, "_NET_WM_WINDOW_TYPE").contains("_NET_WM_WINDOW_TYPE_NORMAL"));
    EXPECT_TRUE(WaitFor([&] { return ClientRect(window) == QRect(200, 150, 500, 40); }))
        << Describe(ClientRect(window));
    EXPECT_TRUE(WaitFor([&] { return Numbers(window, "_NET_FRAME_EXTENTS") != std::vector<long>{0, 0, 0, 0}; }));
    EXPECT_TRUE(WaitFor([&] { return !PropertyText(window, "_NET_WM_STATE").contains("SKIP_TASKBAR"); }))
        << PropertyText(window, "_NET_WM_STATE").toStdString();

    // Docking again reserves the strip anew.
    EXPECT_EQ(bar->Send("edge 1"), "ok 1 0 0 1920 32 0 0");
    EXPECT_EQ(xterm.FrameBecomes(QRect(0, 32, 1920, 1048)), QRect(0, 32, 1920, 1048));

    // Floating again returns to the same place; a move by the window manager's frame is
    // remembered as the new floating place.
    EXPECT_EQ(bar->Send("edge 5"), "ok 5 200 150 700 190 0 0");
    ASSERT_TRUE(Managed(window));
    Tool("wmctrl", {"-i", "-r", window, "-e", "0,400,300,-1,-1"});
    QString moved;
    EXPECT_TRUE(WaitFor([&] { return (moved = bar->Send("state")) != "ok 5 200 150 700 190 0 0"; }));
    EXPECT_EQ(bar->Send("edge 1"), "ok 1 0 0 1920 32 0 0");
    EXPECT_EQ(bar->Send("edge 5"), moved);
    EXPECT_TRUE(WaitFor([&] { return bar->Send("state") == moved; })) << moved.toStdString();
    // And the window itself is there on the screen, not only in the bar's state.
    const QStringList place = moved.split(u' ');
    ASSERT_GE(place.size(), 6) << moved.toStdString();
    const QRect movedClient(QPoint(place[2].toInt(), place[3].toInt()), QPoint(place[4].toInt() - 1, place[5].toInt() - 1));
    EXPECT_TRUE(WaitFor([&] { return ClientRect(window) == movedClient; })) << Describe(ClientRect(window));
}

TEST_F(AppBarDocking, SecondBarDocksBesideTheFirstAndFollowsItsChanges)
{
    bar->Send("edge 1");
    ASSERT_TRUE(Managed(bar->Window()));
    Harness second("strandline-second-bar");
    ASSERT_TRUE(second.ShowManaged());
    EXPECT_EQ(second.Send("edge 1"), "ok 1 0 32 1920 64 0 0");
    EXPECT_EQ(Numbers(second.Window(), "_NET_WM_STRUT_PARTIAL"),
              (std::vector<long>{0, 0, 64, 0, 0, 0, 0, 0, 0, 1919, 0, 0}));
    MaximisedXterm xterm("strandline-xterm");
    EXPECT_EQ(xterm.FrameBecomes(QRect(0, 64, 1920, 1016)), QRect(0, 64, 1920, 1016));

    // The first bar leaves its edge: the second one is told and moves up.
    bar->Send("float 200 150 700 190");
    EXPECT_TRUE(WaitFor([&] { return second.Send("state") == "ok 1 0 0 1920 32 0 0"; }))
        << second.Send("state").toStdString();
    EXPECT_EQ(xterm.FrameBecomes(QRect(0, 32, 1920, 1048)), QRect(0, 32, 1920, 1048));
}

TEST_F(AppBarDocking, OnlyOneAutoHideBarPerEdgeAcrossProcesses)
{
    EXPECT_EQ(bar->Send("autohide 1"), "ok 5 0 0 1 1 1 0"); // floating: nothing to register yet
    EXPECT_EQ(bar->Send("edge 1"), "ok 1 0 -30 1920 2 1 0"); // hidden, two border widths left
    EXPECT_EQ(Numbers(bar->Window(), "_NET_WM_STRUT_PARTIAL"), NoStrut);
    const QString root = Tool("xprop", {"-root", "_STRANDLINE_APPBAR_AUTOHIDE"});
    EXPECT_TRUE(root.contains(QString::number(bar->Window().toLong(nullptr, 0), 16))) << root.toStdString();

    ASSERT_TRUE(Managed(bar->Window()));
    Harness second("strandline-second-bar");
    ASSERT_TRUE(second.ShowManaged());
    second.Send("autohide 1");
    // Refused: the second bar docks without auto-hide and reports the conflict.
    const QString docked = second.Send("edge 1");
    EXPECT_TRUE(docked.startsWith("ok 1 0 0 1920 32 0 ")) << docked.toStdString();
    EXPECT_TRUE(WaitFor([&] { return second.Send("state") == "ok 1 0 0 1920 32 0 1"; }))
        << second.Send("state").toStdString();
    EXPECT_EQ(Numbers(second.Window(), "_NET_WM_STRUT_PARTIAL"),
              (std::vector<long>{0, 0, 32, 0, 0, 0, 0, 0, 0, 1919, 0, 0}));
    EXPECT_EQ(second.Send("edge 3"), "ok 3 0 1048 1920 1080 0 1");
}

TEST_F(AppBarDocking, DraggingWithTheMouseMovesTheBarBetweenEdgesAndOff)
{
    bar->Send("float 200 150 700 190");
    bar->Send("edge 1");
    ASSERT_TRUE(Managed(bar->Window()));

    // The bar runs its own move loop: openbox does not move docks.
    Pointer({{"mousemove", "960", "16"}, {"mousedown", "1"}, {"mousemove", "960", "300"}, {"mousemove", "960", "700"},
             {"mousemove", "960", "1075"}, {"mouseup", "1"}});
    EXPECT_TRUE(WaitFor([&] { return bar->Send("state") == "ok 3 0 1048 1920 1080 0 0"; }))
        << bar->Send("state").toStdString();
    EXPECT_TRUE(WaitFor([&] { return ClientRect(bar->Window()) == QRect(0, 1048, 1920, 32); }))
        << Describe(ClientRect(bar->Window()));
    EXPECT_EQ(Numbers(bar->Window(), "_NET_WM_STRUT_PARTIAL"),
              (std::vector<long>{0, 0, 0, 32, 0, 0, 0, 0, 0, 0, 0, 1919}));

    // With Ctrl held the bar comes off its edge at its float size, centred on the cursor.
    ASSERT_TRUE(Managed(bar->Window()));
    Pointer({{"mousemove", "960", "1064"}, {"keydown", "ctrl"}, {"mousedown", "1"}, {"mousemove", "900", "1000"},
             {"mousemove", "850", "450"}, {"mousemove", "800", "400"}, {"mouseup", "1"}, {"keyup", "ctrl"}});
    EXPECT_TRUE(WaitFor([&] { return bar->Send("state") == "ok 5 550 400 1050 440 0 0"; }))
        << bar->Send("state").toStdString();
    EXPECT_EQ(Numbers(bar->Window(), "_NET_WM_STRUT_PARTIAL"), NoStrut);
}

TEST_F(AppBarDocking, AutoHiddenBarSlidesInUnderThePointerAndOutAfterIt)
{
    bar->Send("autohide 1");
    EXPECT_EQ(bar->Send("edge 1"), "ok 1 0 -30 1920 2 1 0");
    ASSERT_TRUE(Managed(bar->Window()));
    // An auto-hidden bar keeps no strip: maximised windows use the whole screen.
    MaximisedXterm xterm("strandline-xterm");
    EXPECT_EQ(xterm.FrameBecomes(QRect(0, 0, 1920, 1080)), QRect(0, 0, 1920, 1080));

    // The pointer on the strip that stays on screen brings the bar in ...
    Pointer({{"mousemove", "960", "600"}, {"mousemove", "960", "1"}, {"mousemove", "961", "1"}});
    EXPECT_TRUE(WaitFor([&] { return bar->Send("state") == "ok 1 0 0 1920 32 1 0"; }))
        << bar->Send("state").toStdString();
    EXPECT_TRUE(WaitFor([&] { return ClientRect(bar->Window()) == QRect(0, 0, 1920, 32); }))
        << Describe(ClientRect(bar->Window()));
    // ... and the auto-hide timer sends it out again once the pointer has gone.
    Pointer({{"mousemove", "960", "600"}});
    EXPECT_TRUE(WaitFor([&] { return bar->Send("state") == "ok 1 0 -30 1920 2 1 0"; }))
        << bar->Send("state").toStdString();
}

// Drags the window manager's frame around `window` from `from` by `delta`, half-way first.
void DragFrame(QPoint from, QPoint delta)
{
    const auto text = [](int value) { return QString::number(value); };
    const QPoint halfWay = from + delta / 2;
    const QPoint end = from + delta;
    Pointer({{"mousemove", text(from.x()), text(from.y())},
             {"mousedown", "1"},
             {"mousemove", text(halfWay.x()), text(halfWay.y())},
             {"mousemove", text(end.x()), text(end.y())},
             {"mouseup", "1"}});
}

// The frame's right border and its bottom handle, just outside the window.
QPoint RightFrameEdge(const QString &window)
{
    const QRect client = ClientRect(window);
    return {client.x() + client.width(), client.y() + client.height() / 2};
}
QPoint BottomFrameEdge(const QString &window)
{
    const QRect client = ClientRect(window);
    return {client.x() + client.width() / 2, client.y() + client.height() + 2};
}

TEST_F(AppBarDocking, FramedFloatingBarIsSizedByItsFrameWithinItsLimitsAndSteps)
{
    bar->Send("limits 300 20 600 100");
    bar->Send("steps 10 1");
    EXPECT_EQ(bar->Send("float 200 150 700 190"), "ok 5 200 150 700 190 0 0");
    const QString window = bar->Window();
    ASSERT_TRUE(Managed(window));
    ASSERT_TRUE(WaitFor([&] { return Numbers(window, "_NET_FRAME_EXTENTS") != std::vector<long>{0, 0, 0, 0}; }));
    ASSERT_TRUE(WaitFor([&] { return ClientRect(window) == QRect(200, 150, 500, 40); }))
        << Describe(ClientRect(window));
    const auto widthBecomes = [&](int width) {
        return WaitFor([&] { return ClientRect(window).width() == width; }, 3000);
    };

    // Pulled far out, the frame stops at the largest width; pushed far in, at the smallest.
    DragFrame(RightFrameEdge(window), {400, 0});
    EXPECT_TRUE(widthBecomes(600)) << Describe(ClientRect(window));
    DragFrame(RightFrameEdge(window), {-500, 0});
    EXPECT_TRUE(widthBecomes(300)) << Describe(ClientRect(window));
    // In between it sizes in steps of 10 counted from the smallest width.
    DragFrame(RightFrameEdge(window), {34, 0});
    EXPECT_TRUE(widthBecomes(330)) << Describe(ClientRect(window));
    // The float rectangle follows the window.
    EXPECT_TRUE(WaitFor([&] { return bar->Send("state") == "ok 5 200 150 530 190 0 0"; }))
        << bar->Send("state").toStdString();

    // A step of 0 forbids sizing in that direction: the right border does nothing, and once
    // the bottom handle, dragged after it, has made the window taller, its width is unchanged.
    bar->Send("steps 0 1");
    DragFrame(RightFrameEdge(window), {100, 0});
    DragFrame(BottomFrameEdge(window), {0, 30});
    EXPECT_TRUE(WaitFor([&] { return ClientRect(window).height() == 70; })) << Describe(ClientRect(window));
    EXPECT_EQ(ClientRect(window), QRect(200, 150, 330, 70));
    EXPECT_TRUE(WaitFor([&] { return bar->Send("state") == "ok 5 200 150 530 220 0 0"; }))
        << bar->Send("state").toStdString();
}

TEST_F(AppBarDocking, TickerInTheBarKeepsDrawingWhileTheBarSlides)
{
    bar->Send("ticker");
    EXPECT_EQ(bar->Send("edge 1"), "ok 1 0 0 1920 32 0 0");
    ASSERT_TRUE(Managed(bar->Window()));
    // The frames the ticker has drawn, while the bar is sliding.
    const auto frames = [&]() -> std::optional<int> {
        const QStringList answer = bar->Send("frames").split(' ');
        if (answer.value(2) != "1")
            return std::nullopt;
        return answer.value(1).toInt();
    };
    const auto drawsWhileSliding = [&] {
        const auto first = frames();
        return first && WaitFor([&] {
            const auto now = frames();
            return !now || *now >= *first + 5 || *now < *first;
        }, 20000) && frames().has_value();
    };

    // Slides that last far longer than the test: to the bottom, and back from half-way.
    bar->Send("slide 600000");
    bar->Send("edge 3");
    EXPECT_TRUE(drawsWhileSliding()) << bar->Send("frames").toStdString();
    EXPECT_TRUE(WaitFor([&] { return ClientRect(bar->Window()).y() > 0; })) << Describe(ClientRect(bar->Window()));
    bar->Send("edge 1");
    EXPECT_TRUE(drawsWhileSliding()) << bar->Send("frames").toStdString();
}

TEST_F(AppBarDocking, FullScreenWindowSendsTheBarBelowAndBack)
{
    bar->Send("edge 1");
    ASSERT_TRUE(Managed(bar->Window()));
    const auto state = [&] { return PropertyText(bar->Window(), "_NET_WM_STATE"); };
    EXPECT_TRUE(WaitFor([&] { return state().contains("_NET_WM_STATE_ABOVE"); })) << state().toStdString();

    QProcess xterm;
    xterm.start("xterm", {"-T", "strandline-fullscreen"});
    const QString window = FindWindow("strandline-fullscreen");
    ASSERT_TRUE(Managed(window));
    EXPECT_TRUE(WaitFor([&] {
        Tool("wmctrl", {"-i", "-a", window});
        Tool("wmctrl", {"-i", "-r", window, "-b", "add,fullscreen"});
        return WaitFor([&] { return PropertyText(window, "_NET_WM_STATE").contains("FULLSCREEN"); }, 300);
    }));
    EXPECT_TRUE(WaitFor([&] { return state().contains("_NET_WM_STATE_BELOW") && !state().contains("ABOVE"); }))
        << state().toStdString();

    Tool("wmctrl", {"-i", "-r", window, "-b", "remove,fullscreen"});
    EXPECT_TRUE(WaitFor([&] { return state().contains("_NET_WM_STATE_ABOVE") && !state().contains("BELOW"); }))
        << state().toStdString();
    xterm.kill();
    xterm.waitForFinished();
}

// --- Two monitors: a 3200 x 1080 screen split into 1920 x 1080 and 1280 x 1024 -------------

class TwoMonitors : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Tool("xrandr", {"--setmonitor", "LEFT", "1920/508x1080/286+0+0", "screen"});
        Tool("xrandr", {"--setmonitor", "RIGHT", "1280/338x1024/271+1920+0", "none"});
    }
};

TEST_F(TwoMonitors, BarDocksOnTheSecondMonitorsEdge)
{
    Harness bar("strandline-bar");
    // Qt follows the monitor layout as the X server announces it.
    EXPECT_TRUE(WaitFor([&] { return bar.Send("screens") == "ok 0,0,1920,1080 1920,0,1280,1024"; }))
        << bar.Send("screens").toStdString();
    ASSERT_TRUE(bar.ShowManaged());
    EXPECT_EQ(bar.Send("monitor 1"), "ok 5 0 0 1 1 0 0");
    EXPECT_EQ(bar.Send("edge 1"), "ok 1 1920 0 3200 32 0 0");
    EXPECT_TRUE(WaitFor([&] { return ClientRect(bar.Window()) == QRect(1920, 0, 1280, 32); }))
        << Describe(ClientRect(bar.Window()));
    EXPECT_EQ(Numbers(bar.Window(), "_NET_WM_STRUT_PARTIAL"),
              (std::vector<long>{0, 0, 32, 0, 0, 0, 0, 0, 1920, 3199, 0, 0}));

    MaximisedXterm right("strandline-right-xterm", "+2100+300");
    MaximisedXterm left("strandline-left-xterm", "+300+300");
    EXPECT_EQ(right.FrameBecomes(QRect(1920, 32, 1280, 992)), QRect(1920, 32, 1280, 992));
    EXPECT_EQ(left.FrameBecomes(QRect(0, 0, 1920, 1080)), QRect(0, 0, 1920, 1080));

    // At the bottom of the shorter monitor the strut is measured from the root window's bottom.
    EXPECT_EQ(bar.Send("edge 3"), "ok 3 1920 992 3200 1024 0 0");
    EXPECT_EQ(Numbers(bar.Window(), "_NET_WM_STRUT_PARTIAL"),
              (std::vector<long>{0, 0, 0, 88, 0, 0, 0, 0, 0, 0, 1920, 3199}));
    EXPECT_EQ(right.FrameBecomes(QRect(1920, 0, 1280, 992)), QRect(1920, 0, 1280, 992));
    EXPECT_EQ(left.FrameBecomes(QRect(0, 0, 1920, 1080)), QRect(0, 0, 1920, 1080));
}

// --- Scaled screens: Qt's logical pixels for the bar, device pixels for the window manager -----

const QStringList ScaledByTwoEnvironment{QStringLiteral("QT_SCALE_FACTOR=2")};

// One 1920 x 1080 monitor scaled by 2: 960 x 540 logical pixels.
TEST(ScaledByTwo, DockedBarReservesItsDeviceHeightAndMaximisedWindowsStartBelowIt)
{
    Harness bar("strandline-bar", ScaledByTwoEnvironment);
    EXPECT_EQ(bar.Send("screens"), "ok 0,0,960,540");
    ASSERT_TRUE(bar.ShowManaged());
    // The bar's 32 logical pixels are 64 device pixels: its window, its strut, the area it keeps.
    EXPECT_EQ(bar.Send("edge 1"), "ok 1 0 0 960 32 0 0");
    const QString window = bar.Window();
    EXPECT_TRUE(WaitFor([&] { return ClientRect(window) == QRect(0, 0, 1920, 64); })) << Describe(ClientRect(window));
    EXPECT_EQ(Numbers(window, "_NET_WM_STRUT_PARTIAL"), (std::vector<long>{0, 0, 64, 0, 0, 0, 0, 0, 0, 1919, 0, 0}));
    EXPECT_EQ(Numbers(window, "_NET_WM_STRUT"), (std::vector<long>{0, 0, 64, 0}));
    MaximisedXterm xterm("strandline-xterm");
    EXPECT_EQ(xterm.FrameBecomes(QRect(0, 64, 1920, 1016)), QRect(0, 64, 1920, 1016));

    // 25 logical pixels high: 50 device pixels.
    EXPECT_EQ(bar.Send("height 25"), "ok 1 0 0 960 25 0 0");
    EXPECT_EQ(xterm.FrameBecomes(QRect(0, 50, 1920, 1030)), QRect(0, 50, 1920, 1030));

    // At the bottom the strut is measured from the root window's bottom.
    EXPECT_EQ(bar.Send("edge 3"), "ok 3 0 515 960 540 0 0");
    EXPECT_TRUE(WaitFor([&] { return ClientRect(window) == QRect(0, 1030, 1920, 50); })) << Describe(ClientRect(window));
    EXPECT_EQ(Numbers(window, "_NET_WM_STRUT_PARTIAL"), (std::vector<long>{0, 0, 0, 50, 0, 0, 0, 0, 0, 0, 0, 1919}));
    EXPECT_EQ(xterm.FrameBecomes(QRect(0, 0, 1920, 1030)), QRect(0, 0, 1920, 1030));
}

TEST(ScaledByTwo, AutoHiddenBarKeepsItsStripAndSlidesInUnderThePointer)
{
    Harness bar("strandline-bar", ScaledByTwoEnvironment);
    ASSERT_TRUE(bar.ShowManaged());
    bar.Send("autohide 1");
    // Two logical pixels of the hidden bar stay on screen: four device pixels.
    EXPECT_EQ(bar.Send("edge 1"), "ok 1 0 -30 960 2 1 0");
    const QString window = bar.Window();
    EXPECT_TRUE(WaitFor([&] { return ClientRect(window) == QRect(0, -60, 1920, 64); })) << Describe(ClientRect(window));
    ASSERT_TRUE(Managed(window));

    Pointer({{"mousemove", "960", "600"}, {"mousemove", "960", "2"}, {"mousemove", "961", "2"}});
    EXPECT_TRUE(WaitFor([&] { return bar.Send("state") == "ok 1 0 0 960 32 1 0"; })) << bar.Send("state").toStdString();
    EXPECT_TRUE(WaitFor([&] { return ClientRect(window) == QRect(0, 0, 1920, 64); })) << Describe(ClientRect(window));
}

TEST(ScaledByTwo, DraggedWithTheMouseToTheBottomEdge)
{
    Harness bar("strandline-bar", ScaledByTwoEnvironment);
    ASSERT_TRUE(bar.ShowManaged());
    bar.Send("float 100 75 350 95");
    EXPECT_EQ(bar.Send("edge 1"), "ok 1 0 0 960 32 0 0");
    ASSERT_TRUE(Managed(bar.Window()));
    Pointer({{"mousemove", "960", "32"}, {"mousedown", "1"}, {"mousemove", "960", "300"}, {"mousemove", "960", "700"},
             {"mousemove", "960", "1075"}, {"mouseup", "1"}});
    EXPECT_TRUE(WaitFor([&] { return bar.Send("state") == "ok 3 0 508 960 540 0 0"; })) << bar.Send("state").toStdString();
    EXPECT_TRUE(WaitFor([&] { return ClientRect(bar.Window()) == QRect(0, 1016, 1920, 64); }))
        << Describe(ClientRect(bar.Window()));
    EXPECT_EQ(Numbers(bar.Window(), "_NET_WM_STRUT_PARTIAL"),
              (std::vector<long>{0, 0, 0, 64, 0, 0, 0, 0, 0, 0, 0, 1919}));
}

// One 1920 x 1080 monitor scaled by 1.5: 1280 x 720 logical pixels. A logical pixel is no whole
// number of device pixels, so Qt asks the window manager to size the window in steps of two:
// a bar of an odd device height must still keep it.
TEST(ScaledByOneAndAHalf, BarOfAnOddDeviceHeightKeepsItAndMaximisedWindowsTouchIt)
{
    Harness bar("strandline-bar", {QStringLiteral("QT_SCALE_FACTOR=1.5")});
    EXPECT_EQ(bar.Send("screens"), "ok 0,0,1280,720");
    ASSERT_TRUE(bar.ShowManaged());
    bar.Send("edge 1");
    // 50 logical pixels high: 75 device pixels.
    EXPECT_EQ(bar.Send("height 50"), "ok 1 0 0 1280 50 0 0");
    const QString window = bar.Window();
    EXPECT_TRUE(WaitFor([&] { return ClientRect(window) == QRect(0, 0, 1920, 75); })) << Describe(ClientRect(window));
    EXPECT_EQ(Numbers(window, "_NET_WM_STRUT_PARTIAL"), (std::vector<long>{0, 0, 75, 0, 0, 0, 0, 0, 0, 1919, 0, 0}));
    MaximisedXterm xterm("strandline-xterm");
    EXPECT_EQ(xterm.FrameBecomes(QRect(0, 75, 1920, 1005)), QRect(0, 75, 1920, 1005));

    EXPECT_EQ(bar.Send("edge 3"), "ok 3 0 670 1280 720 0 0");
    EXPECT_TRUE(WaitFor([&] { return ClientRect(window) == QRect(0, 1005, 1920, 75); })) << Describe(ClientRect(window));
    EXPECT_EQ(Numbers(window, "_NET_WM_STRUT_PARTIAL"), (std::vector<long>{0, 0, 0, 75, 0, 0, 0, 0, 0, 0, 0, 1919}));
    EXPECT_EQ(xterm.FrameBecomes(QRect(0, 0, 1920, 1005)), QRect(0, 0, 1920, 1005));

    // 51 logical pixels: Qt rounds the top (1003.5) and the height (76.5) each up, so the window
    // reaches one device pixel past the screen; the strip it reserves starts at its top.
    EXPECT_EQ(bar.Send("height 51"), "ok 3 0 669 1280 720 0 0");
    EXPECT_TRUE(WaitFor([&] { return ClientRect(window) == QRect(0, 1004, 1920, 77); })) << Describe(ClientRect(window));
    EXPECT_EQ(Numbers(window, "_NET_WM_STRUT_PARTIAL"), (std::vector<long>{0, 0, 0, 76, 0, 0, 0, 0, 0, 0, 0, 1919}));
    EXPECT_EQ(xterm.FrameBecomes(QRect(0, 0, 1920, 1004)), QRect(0, 0, 1920, 1004));
}

TEST(ScaledByOneAndAHalf, SecondBarDocksRightBelowTheFirst)
{
    const QStringList environment{QStringLiteral("QT_SCALE_FACTOR=1.5")};
    Harness first("strandline-bar", environment);
    ASSERT_TRUE(first.ShowManaged());
    first.Send("edge 1");
    // 27 logical pixels: 40.5, rounded to 41 device pixels.
    EXPECT_EQ(first.Send("height 27"), "ok 1 0 0 1280 27 0 0");
    EXPECT_TRUE(WaitFor([&] { return ClientRect(first.Window()) == QRect(0, 0, 1920, 41); }))
        << Describe(ClientRect(first.Window()));
    ASSERT_TRUE(Managed(first.Window()));

    // Logical row 27 starts at device row 41: the second bar touches the first, with no row of
    // desktop between them.
    Harness second("strandline-second-bar", environment);
    ASSERT_TRUE(second.ShowManaged());
    EXPECT_EQ(second.Send("edge 1"), "ok 1 0 27 1280 59 0 0");
    EXPECT_TRUE(WaitFor([&] { return ClientRect(second.Window()) == QRect(0, 41, 1920, 48); }))
        << Describe(ClientRect(second.Window()));
    EXPECT_EQ(Numbers(second.Window(), "_NET_WM_STRUT_PARTIAL"),
              (std::vector<long>{0, 0, 89, 0, 0, 0, 0, 0, 0, 1919, 0, 0}));
}

// The two monitors of TwoMonitors, the right one scaled by 2: 640 x 512 logical pixels, placed by
// Qt at its device corner (1920, 0).
class TwoMonitorsScaled : public TwoMonitors {};

TEST_F(TwoMonitorsScaled, BarDocksOnEachMonitorAtThatMonitorsScale)
{
    Harness bar("strandline-bar", {QStringLiteral("QT_SCREEN_SCALE_FACTORS=LEFT=1;RIGHT=2")});
    EXPECT_TRUE(WaitFor([&] { return bar.Send("screens") == "ok 0,0,1920,1080 1920,0,640,512"; }))
        << bar.Send("screens").toStdString();
    ASSERT_TRUE(bar.ShowManaged());
    bar.Send("monitor 1");
    EXPECT_EQ(bar.Send("edge 1"), "ok 1 1920 0 2560 32 0 0");
    EXPECT_TRUE(WaitFor([&] { return ClientRect(bar.Window()) == QRect(1920, 0, 1280, 64); }))
        << Describe(ClientRect(bar.Window()));
    EXPECT_EQ(Numbers(bar.Window(), "_NET_WM_STRUT_PARTIAL"),
              (std::vector<long>{0, 0, 64, 0, 0, 0, 0, 0, 1920, 3199, 0, 0}));
    MaximisedXterm right("strandline-right-xterm", "+2100+300");
    MaximisedXterm left("strandline-left-xterm", "+300+300");
    EXPECT_EQ(right.FrameBecomes(QRect(1920, 64, 1280, 960)), QRect(1920, 64, 1280, 960));
    EXPECT_EQ(left.FrameBecomes(QRect(0, 0, 1920, 1080)), QRect(0, 0, 1920, 1080));

    EXPECT_EQ(bar.Send("edge 3"), "ok 3 1920 480 2560 512 0 0");
    EXPECT_EQ(Numbers(bar.Window(), "_NET_WM_STRUT_PARTIAL"),
              (std::vector<long>{0, 0, 0, 120, 0, 0, 0, 0, 0, 0, 1920, 3199}));
    EXPECT_EQ(right.FrameBecomes(QRect(1920, 0, 1280, 960)), QRect(1920, 0, 1280, 960));

    // On the unscaled monitor the same bar's logical pixels are device pixels.
    bar.Send("monitor 0");
    EXPECT_EQ(bar.Send("edge 1"), "ok 1 0 0 1920 32 0 0");
    EXPECT_TRUE(WaitFor([&] { return ClientRect(bar.Window()) == QRect(0, 0, 1920, 32); }))
        << Describe(ClientRect(bar.Window()));
    EXPECT_EQ(Numbers(bar.Window(), "_NET_WM_STRUT_PARTIAL"),
              (std::vector<long>{0, 0, 32, 0, 0, 0, 0, 0, 0, 1919, 0, 0}));
    EXPECT_EQ(left.FrameBecomes(QRect(0, 32, 1920, 1048)), QRect(0, 32, 1920, 1048));
    EXPECT_EQ(right.FrameBecomes(QRect(1920, 0, 1280, 1024)), QRect(1920, 0, 1280, 1024));
}

} // namespace
