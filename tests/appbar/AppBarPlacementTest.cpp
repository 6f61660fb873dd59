// Docking, floating and the shell protocol: dock rectangles, strips, notifications, stacking,
// task-bar entry and the auto-hide conflict.

#include "AppBarFixture.h"

#include "platform/NullAppBarShell.h"

using ::testing::TestWithParam;
using ::testing::Values;

TEST_F(AppBarTest, DefaultsAfterConstruction)
{
    // A separate shell whose primary monitor is 1280 x 1024 shows that the defaults are read from
    // the primary screen; it is declared before the bar, so it outlives it.
    FakeAppBarShell other;
    other.SetMonitors({TRect{0, 0, 1280, 1024}, TRect{1280, 0, 3200, 1080}});
    TAppBar fresh(nullptr, &other);
    EXPECT_EQ(fresh.Edge(), abeFloat);
    EXPECT_EQ(fresh.Flags(), TAppBarFlags::All());
    EXPECT_FALSE(fresh.AutoHide());
    EXPECT_TRUE(fresh.AlwaysOnTop());
    EXPECT_TRUE(fresh.SlideEffect());
    EXPECT_EQ(fresh.SlideTime(), 400);
    EXPECT_EQ(fresh.HorzDockSize(), 32);
    EXPECT_EQ(fresh.VertDockSize(), 32);
    EXPECT_EQ(fresh.HorzSizeInc(), 1);
    EXPECT_EQ(fresh.VertSizeInc(), 1);
    EXPECT_EQ(fresh.FloatRect(), TRect{});
    // The limits come from the primary screen, halves truncated.
    EXPECT_EQ(fresh.MaxWidth(), 1280);
    EXPECT_EQ(fresh.MaxHeight(), 1024);
    // The dock maxima are half the primary screen: 1280 / 2 = 640 across a vertical bar, and 1024
    // / 2 = 512 across a horizontal one.
    EXPECT_EQ(fresh.MaxVertDockSize(), 640);
    EXPECT_EQ(fresh.MaxHorzDockSize(), 512);
    EXPECT_EQ(fresh.MinWidth(), 0);
    EXPECT_EQ(fresh.MinHorzDockSize(), 0);
    EXPECT_EQ(fresh.TaskEntry(), abtFloatDependent);
    EXPECT_FALSE(fresh.PresentationMode());
    EXPECT_FALSE(fresh.RealPM());
    EXPECT_TRUE(fresh.OnlyFloating());
    EXPECT_EQ(fresh.RootKey(), "HKEY_CURRENT_USER");
    EXPECT_TRUE(fresh.KeyName().startsWith("Software\\"));
    EXPECT_EQ(fresh.DragEdge(), abeUnknown);
    EXPECT_FALSE(fresh.AutoHideShown());
    EXPECT_EQ(fresh.AutoHideTimer(), nullptr); // made with the window
}

// The bar reaches the desktop only through the shell it was given; given none, it docks nowhere.
TEST_F(AppBarTest, ABarGivenNoShellHasANullShellOfItsOwn)
{
    // A bar constructed with no arguments gets a NullAppBarShell parented to itself, which Qt
    // deletes along with the bar.
    TAppBar fresh;
    ASSERT_NE(fresh.Shell(), nullptr);
    EXPECT_TRUE(qobject_cast<NullAppBarShell *>(fresh.Shell()));
    EXPECT_EQ(fresh.Shell()->parent(), &fresh);
}

TEST_F(AppBarTest, WindowCreationRegistersAndStartsTheAutoHideTimer)
{
    FakeAppBarShell other;
    TAppBar fresh(nullptr, &other);
    fresh.setGeometry(40, 50, 300, 30);
    fresh.SetSlideTime(250);
    // Showing the bar creates its window, and that step registers it with the shell (ABM_NEW) and
    // starts the auto-hide timer.
    fresh.show();
    ASSERT_EQ(other.CallsOf(ABM_NEW).size(), 1u);
    EXPECT_EQ(other.CallsOf(ABM_NEW)[0].Data.uCallbackMessage, 0x0464u);
    EXPECT_TRUE(other.State(fresh.winId()).Registered);
    ASSERT_NE(fresh.AutoHideTimer(), nullptr);
    EXPECT_TRUE(fresh.AutoHideTimer()->isActive());
    // The timer ticks at the slide time and follows later changes to it.
    EXPECT_EQ(fresh.AutoHideTimer()->interval(), 250);
    fresh.SetSlideTime(120);
    EXPECT_EQ(fresh.AutoHideTimer()->interval(), 120);
    EXPECT_EQ(fresh.MonitorRect(), (TRect{0, 0, 1920, 1080}));
    // The floating position is taken from the geometry the widget had when the window was created.
    EXPECT_EQ(fresh.FloatLeft(), 40);
    EXPECT_EQ(fresh.FloatTop(), 50);
}

TEST_F(AppBarTest, DestructionUnregisters)
{
    // The id is saved first, because Window() needs the bar, which is reset below.
    const WId window = Window();
    bar->SetAutoHide(true);
    bar->SetEdge(abeTop);
    ASSERT_EQ(shell.AutoHideBar(ABE_TOP), window);
    bar.reset();
    EXPECT_FALSE(shell.State(window).Registered);
    // Destroying the bar both unregisters it and clears its claim to the top edge's auto-hide
    // slot.
    EXPECT_EQ(shell.AutoHideBar(ABE_TOP), 0u);
}

struct DockCase {
    TAppBarEdge Edge;
    TRect Expected;
};

class DockRectTest : public AppBarTest, public ::testing::WithParamInterface<DockCase> {};

// The horizontal dock size (40) is the height of a top or bottom bar, and the vertical one (60) is
// the width of a left or right bar, so the right bar starts at 1920 - 60 = 1860 and the bottom bar
// at 1080 - 40 = 1040. The strip's edge is compared with the bar's edge value cast to unsigned.
TEST_P(DockRectTest, DocksAlongTheEdgeAndReservesTheStrip)
{
    bar->SetHorzDockSize(40);
    bar->SetVertDockSize(60);
    bar->SetEdge(GetParam().Edge);
    EXPECT_EQ(bar->WindowRect(), GetParam().Expected);
    ASSERT_TRUE(Strip().has_value());
    EXPECT_EQ(Strip()->Edge, unsigned(GetParam().Edge));
    EXPECT_EQ(Strip()->Rect, GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Edges, DockRectTest,
                         Values(DockCase{abeLeft, {0, 0, 60, 1080}}, DockCase{abeTop, {0, 0, 1920, 40}},
                                DockCase{abeRight, {1860, 0, 1920, 1080}},
                                DockCase{abeBottom, {0, 1040, 1920, 1080}}));

TEST_F(AppBarTest, FloatingReleasesTheStripAndDockingReservesItAgain)
{
    bar->SetEdge(abeTop);
    ASSERT_TRUE(Strip().has_value());

    shell.ClearCalls();
    bar->SetEdge(abeFloat);
    // Floating sends exactly one ABM_SETPOS, with the float edge and an empty rectangle, which
    // gives the strip back and restores the full work area.
    const auto setPos = shell.CallsOf(ABM_SETPOS);
    ASSERT_EQ(setPos.size(), 1u);
    EXPECT_EQ(setPos[0].Data.uEdge, unsigned(abeFloat));
    EXPECT_EQ(setPos[0].Data.rc, TRect{});
    EXPECT_FALSE(Strip().has_value());
    // The window returns to the float rectangle that SetUp stored.
    EXPECT_EQ(bar->WindowRect(), (TRect{100, 100, 500, 140}));
    EXPECT_EQ(shell.PrimaryWorkArea(), (TRect{0, 0, 1920, 1080}));

    bar->SetEdge(abeTop);
    ASSERT_TRUE(Strip().has_value());
    EXPECT_EQ(Strip()->Rect, (TRect{0, 0, 1920, 32}));
    // Docking again reserves 0..32, so the work area starts at 32.
    EXPECT_EQ(shell.PrimaryWorkArea(), (TRect{0, 32, 1920, 1080}));
}

TEST_F(AppBarTest, PlacementSendsTheProtocolInOrder)
{
    bar->SetEdge(abeBottom);
    std::vector<unsigned> messages;
    // Position-changed notices and auto-hide queries are left out so that the order of the
    // remaining calls can be compared directly.
    for (const auto &call : shell.Calls())
        if (call.Message != ABM_WINDOWPOSCHANGED && call.Message != ABM_GETAUTOHIDEBAR)
            messages.push_back(call.Message);
    EXPECT_EQ(messages, (std::vector<unsigned>{ABM_QUERYPOS, ABM_SETPOS, ABM_ACTIVATE}));
    // The auto-hide slot of every edge is queried, one call per edge.
    EXPECT_EQ(shell.CallsOf(ABM_GETAUTOHIDEBAR).size(), 4u); // edges 0..3 asked in turn
    EXPECT_EQ(shell.CallsOf(ABM_QUERYPOS)[0].Data.uEdge, unsigned(ABE_BOTTOM));

    shell.ClearCalls();
    // Setting the unknown edge removes the bar from the shell altogether.
    bar->SetEdge(abeUnknown);
    EXPECT_EQ(shell.CallsOf(ABM_REMOVE).size(), 1u);
    EXPECT_FALSE(shell.State(Window()).Registered);
}

TEST_F(AppBarTest, ShellNarrowsAroundOtherBarsOnTheSameMonitor)
{
    // The bar is put on the second monitor, x 1920..3200. On it, a 20 pixel top bar and a 50 pixel
    // left bar narrow the space, while the 50 pixel bar on the first monitor is ignored.
    shell.SetMonitors({TRect{0, 0, 1920, 1080}, TRect{1920, 0, 3200, 1024}});
    shell.AddForeignBar(ABE_TOP, TRect{1920, 0, 3200, 20});  // on the second monitor
    shell.AddForeignBar(ABE_TOP, TRect{0, 0, 1920, 50});     // on the first: no effect there
    shell.AddForeignBar(ABE_LEFT, TRect{1920, 20, 1970, 1024});
    bar->SetMonitorRect(TRect{1920, 0, 3200, 1024});

    bar->SetEdge(abeTop);
    // At the top the bar starts right of the left bar (1970) and below the top bar (20), and is 32
    // high, ending at 52; at the bottom it starts at 1024 - 32 = 992.
    EXPECT_EQ(bar->WindowRect(), (TRect{1970, 20, 3200, 52}));
    bar->SetEdge(abeBottom);
    EXPECT_EQ(bar->WindowRect(), (TRect{1970, 992, 3200, 1024}));
}

TEST_F(AppBarTest, PositionNotificationReplacesOnlyADockedBarThatDoesNotAutoHide)
{
    bar->SetEdge(abeTop);
    const WId other = shell.AddForeignBar(ABE_TOP, TRect{0, 0, 1920, 24});
    // The shell's notice of the new bar reaches the bar through the event loop, and the bar
    // re-places itself below the new bar at 24..56.
    Deliver();
    EXPECT_EQ(bar->WindowRect(), (TRect{0, 24, 1920, 56}));
    shell.RemoveForeignBar(other);
    Deliver();
    EXPECT_EQ(bar->WindowRect(), (TRect{0, 0, 1920, 32}));

    bar->SetEdge(abeFloat);
    // From here on a notification must place nothing, first for a floating bar and then for an
    // auto-hiding one.
    bar->Placements.clear();
    shell.AddForeignBar(ABE_TOP, TRect{0, 0, 1920, 24});
    Deliver();
    EXPECT_TRUE(bar->Placements.empty());
    EXPECT_EQ(bar->WindowRect(), (TRect{100, 100, 500, 140}));

    bar->SetAutoHide(true);
    bar->SetEdge(abeTop);
    bar->Placements.clear();
    shell.SetMonitors({TRect{0, 0, 1920, 1080}});
    Deliver();
    EXPECT_TRUE(bar->Placements.empty());
}

TEST_F(AppBarTest, AutoHideBarReservesNothingAndIsRegisteredForItsEdge)
{
    bar->SetAutoHide(true);
    bar->SetEdge(abeBottom);
    // An auto-hiding bar claims the edge's slot instead of a strip and never queries a position.
    EXPECT_EQ(shell.AutoHideBar(ABE_BOTTOM), Window());
    EXPECT_FALSE(Strip().has_value());
    EXPECT_EQ(shell.CallsOf(ABM_QUERYPOS).size(), 0u);
    EXPECT_EQ(bar->GetAutoHideEdge(), abeBottom);
    // Not shown yet: two border widths stay on screen.
    EXPECT_EQ(bar->WindowRect(), (TRect{0, 1078, 1920, 1110}));

    // Moving to another edge gives up the first registration.
    bar->SetEdge(abeTop);
    EXPECT_EQ(shell.AutoHideBar(ABE_BOTTOM), 0u);
    EXPECT_EQ(shell.AutoHideBar(ABE_TOP), Window());
    bar->SetEdge(abeFloat);
    EXPECT_EQ(shell.AutoHideBar(ABE_TOP), 0u);
    EXPECT_EQ(bar->GetAutoHideEdge(), abeUnknown);
}

TEST_F(AppBarTest, AutoHideConflictIsReportedOnceAndTheBarDocksNormally)
{
    shell.AddForeignAutoHideBar(ABE_TOP);
    // The watcher's 5 ms timer also fires inside the box's own modal loop, where it records the
    // box and then closes it.
    MessageBoxWatcher watcher;
    bar->SetAutoHide(true);
    bar->SetEdge(abeTop);
    // The conflict turns auto-hide off, and the bar takes a normal strip at the top.
    EXPECT_FALSE(bar->AutoHide());
    ASSERT_TRUE(Strip().has_value());
    EXPECT_EQ(bar->WindowRect(), (TRect{0, 0, 1920, 32}));
    Deliver(); // the message comes once the placement is done

    ASSERT_EQ(watcher.Boxes.size(), 1u);
    EXPECT_EQ(watcher.Boxes[0].Text, QString("There is already an auto hidden window on this edge.\n\r"
                                             "Only one auto hidden window is allowed on each edge."));
    EXPECT_EQ(watcher.Boxes[0].Title, QString("Informationen"));

    // Placing again without asking for auto-hide reports nothing new; asking again on the same
    // edge reports a second time.
    bar->UpdateBar();
    bar->SetEdge(abeTop);
    Deliver();
    EXPECT_EQ(watcher.Boxes.size(), 1u);

    bar->SetAutoHide(true);
    bar->UpdateBar();
    Deliver();
    EXPECT_EQ(watcher.Boxes.size(), 2u);
    // Another edge is free.
    bar->SetAutoHide(true);
    // The bottom edge has no auto-hide bar, so the request is granted there and no box opens.
    bar->SetEdge(abeBottom);
    Deliver();
    EXPECT_EQ(watcher.Boxes.size(), 2u);
    EXPECT_TRUE(bar->AutoHide());
}

// A bar whose conflict report runs the event loop, as a modal message box does, while another
// program's bar docks at the same edge.
class ConflictReportingBar : public RecordingBar {
public:
    // The bar keeps a reference to the shell, so the shell must outlive it; in the test below it
    // does, because the shell is a fixture member.
    ConflictReportingBar(FakeAppBarShell &shell) : RecordingBar(&shell), m_shell(shell) {}
    int Reports = 0;
    std::optional<TReservedStrip> StripAtReport;
    TRect RectAtReport;

    // The override records what the shell and window look like at the moment of the report. It
    // then docks a foreign bar and runs the event loop, so a notification arrives while the report
    // is still running.
    void ReportAutoHideConflict() override
    {
        ++Reports;
        StripAtReport = m_shell.State(winId()).Strip;
        RectAtReport = WindowRect();
        m_shell.AddForeignBar(ABE_TOP, TRect{0, 0, 1920, 24});
        QCoreApplication::processEvents();
    }

private:
    FakeAppBarShell &m_shell;
};

TEST_F(AppBarTest, AutoHideConflictIsReportedAfterThePlacementSoNoNotificationInterruptsIt)
{
    shell.AddForeignAutoHideBar(ABE_TOP);
    ConflictReportingBar reporting(shell);
    reporting.SetSlideEffect(false);
    reporting.SetAutoHide(true);
    reporting.SetEdge(abeTop);
    // The report is deferred to the event loop and not made while the placement is still running.
    EXPECT_EQ(reporting.Reports, 0) << "not from inside the placement";
    Deliver();
    ASSERT_EQ(reporting.Reports, 1);
    // The placement was complete when the report came: docked, strip reserved.
    ASSERT_TRUE(reporting.StripAtReport.has_value());
    EXPECT_EQ(reporting.StripAtReport->Rect, (TRect{0, 0, 1920, 32}));
    EXPECT_EQ(reporting.RectAtReport, (TRect{0, 0, 1920, 32}));
    // The notification that came during the report placed the bar on its own, below the new bar.
    EXPECT_EQ(reporting.WindowRect(), (TRect{0, 24, 1920, 56}));
    EXPECT_EQ(shell.State(reporting.winId()).Strip->Rect, (TRect{0, 24, 1920, 56}));
    Deliver();
    // The second delivery brings no second report, and the bar stays where it is.
    EXPECT_EQ(reporting.Reports, 1);
    EXPECT_EQ(reporting.WindowRect(), (TRect{0, 24, 1920, 56}));
}

TEST_F(AppBarTest, StackingFollowsTheBarsFlagsAndTheShell)
{
    using S = TAppBarStacking;
    // Each call docks at the top and returns only the stacking requests that this one placement
    // added.
    const auto requestsOfPlacement = [&] {
        const std::size_t before = shell.State(Window()).StackingRequests.size();
        bar->SetEdge(abeTop);
        const auto all = shell.State(Window()).StackingRequests;
        return std::vector<S>(all.begin() + std::ptrdiff_t(before), all.end());
    };
    EXPECT_EQ(requestsOfPlacement(), std::vector<S>{S::Topmost});
    bar->SetAlwaysOnTop(false);
    EXPECT_EQ(requestsOfPlacement(), std::vector<S>{S::NoTopmost});
    bar->SetPresentationMode(true);
    // Presentation mode first puts the bar behind the active window and then makes it topmost.
    EXPECT_EQ(requestsOfPlacement(), (std::vector<S>{S::BehindActiveWindow, S::Topmost}));
    shell.SetFullScreenApp(true);
    Deliver();
    ASSERT_TRUE(bar->FullScreenAppActive());
    // While a full-screen application is reported, the bar is sent to the bottom instead.
    EXPECT_EQ(requestsOfPlacement(), std::vector<S>{S::Bottom});
    shell.SetForegroundWindowHasTitle(false);
    // If the foreground window has no title, the full-screen state no longer keeps the bar down.
    EXPECT_EQ(requestsOfPlacement(), std::vector<S>{S::Topmost});
    shell.SetForegroundWindowHasTitle(true);
    bar->SetRealPM(true);
    // With RealPM set, the bar is topmost again, even with a titled foreground window and a
    // full-screen application present.
    EXPECT_EQ(requestsOfPlacement(), std::vector<S>{S::Topmost});
}

TEST_F(AppBarTest, FullScreenApplicationSendsAnOnTopBarDownAndBack)
{
    bar->SetEdge(abeTop);
    EXPECT_EQ(shell.State(Window()).Stacking, TAppBarStacking::Topmost);
    // The stacking changes follow the shell's notices, which arrive only when the event loop runs.
    shell.SetFullScreenApp(true);
    Deliver();
    EXPECT_EQ(shell.State(Window()).Stacking, TAppBarStacking::Bottom);
    shell.SetFullScreenApp(false);
    Deliver();
    EXPECT_EQ(shell.State(Window()).Stacking, TAppBarStacking::Topmost);
}

TEST_F(AppBarTest, TaskbarEntryFollowsTheRule)
{
    struct Step {
        TAppBarTaskEntry Entry;
        TAppBarEdge Edge;
        std::optional<bool> Expected;
    };
    // The step without an edge follows one that showed the entry: left alone, it stays shown.
    const Step steps[] = {
        {abtFloatDependent, abeTop, false},    {abtFloatDependent, abeFloat, true},
        {abtFloatDependent, abeUnknown, true}, {abtFloatDependent, abeBottom, false},
        {abtShow, abeTop, true},               {abtHide, abeFloat, false},
    };
    for (const Step &step : steps) {
        bar->SetTaskEntry(step.Entry);
        bar->SetEdge(step.Edge);
        // Expected false means hidden and true means shown; the printed entry and edge name the
        // failing step.
        EXPECT_EQ(shell.State(Window()).TaskbarEntry, step.Expected) << int(step.Entry) << " " << int(step.Edge);
    }
}

TEST_F(AppBarTest, WindowStyleForDockedAndFloating)
{
    bar->SetEdge(abeTop);
    EXPECT_EQ(bar->WindowStyle(), TAppBarWindowStyle::Docked);
    EXPECT_TRUE(bar->windowFlags().testFlag(Qt::FramelessWindowHint));
    // Besides the Qt flags, the shell is told which kind of window the bar is.
    EXPECT_EQ(shell.State(Window()).Kind, TAppBarWindowKind::Dock);

    bar->SetOnlyFloating(true);
    bar->SetEdge(abeFloat);
    EXPECT_EQ(bar->WindowStyle(), TAppBarWindowStyle::FloatingFramed);
    EXPECT_FALSE(bar->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(bar->windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(bar->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(shell.State(Window()).Kind, TAppBarWindowKind::Floating);

    bar->SetEdge(abeBottom);
    EXPECT_EQ(bar->WindowStyle(), TAppBarWindowStyle::Docked);
    EXPECT_TRUE(bar->windowFlags().testFlag(Qt::FramelessWindowHint));

    // Without OnlyFloating, a floating bar stays frameless and does its own sizing through hit
    // testing.
    bar->SetOnlyFloating(false);
    bar->SetEdge(abeFloat);
    EXPECT_EQ(bar->WindowStyle(), TAppBarWindowStyle::FloatingFrameless);
    EXPECT_TRUE(bar->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(shell.State(Window()).Kind, TAppBarWindowKind::Floating);
}

TEST_F(AppBarTest, FramedFloatingWindowGivesItsFrameTheSizeLimitsAndSteps)
{
    bar->SetMinWidth(200);
    bar->SetMinHeight(20);
    bar->SetMaxWidth(800);
    bar->SetMaxHeight(90);
    bar->SetHorzSizeInc(10);
    bar->SetVertSizeInc(5);
    bar->SetEdge(abeFloat);
    ASSERT_EQ(bar->WindowStyle(), TAppBarWindowStyle::FloatingFramed);
    // A framed floating bar passes its limits to Qt, and the base size is set to the minimum, so
    // the frame's steps count from there.
    EXPECT_EQ(bar->minimumSize(), QSize(200, 20));
    EXPECT_EQ(bar->maximumSize(), QSize(800, 90));
    EXPECT_EQ(bar->sizeIncrement(), QSize(10, 5));
    EXPECT_EQ(bar->baseSize(), QSize(200, 20));

    // A float rectangle outside the limits is still where the bar puts the window.
    bar->SetHorzSizeInc(0);
    // This rectangle is 1000 wide, above the maximum of 800, and 10 high, below the minimum of 20.
    bar->SetFloatRect(TRect{50, 60, 1050, 70});
    bar->SetEdge(abeFloat);
    EXPECT_EQ(bar->WindowRect(), (TRect{50, 60, 1050, 70}));
    EXPECT_EQ(bar->minimumSize(), QSize(1000, 10)); // no sizing across the steps of 0 ...
    EXPECT_EQ(bar->maximumSize(), QSize(1000, 90)); // ... and the present size admitted

    // Docked and frameless bars are sized by the bar itself.
    bar->SetEdge(abeTop);
    // Docking resets every constraint to Qt's defaults.
    EXPECT_EQ(bar->minimumSize(), QSize(0, 0));
    EXPECT_EQ(bar->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    EXPECT_EQ(bar->sizeIncrement(), QSize(0, 0));
    bar->SetOnlyFloating(false);
    bar->SetEdge(abeFloat);
    EXPECT_EQ(bar->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    EXPECT_EQ(bar->WindowRect(), (TRect{50, 60, 1050, 70}));
}

TEST_F(AppBarTest, StyleWhileMovingWaitsWhenWindowContentsAreNotDragged)
{
    bar->SetEdge(abeTop);
    TAppBarMetrics metrics;
    metrics.DragFullWindows = false;
    shell.SetMetrics(metrics);
    // While a move is in progress and window contents are not dragged, the style change is held
    // back; it is applied once the move ends.
    bar->UpdateWindowStyle(true, abeFloat);
    EXPECT_EQ(bar->WindowStyle(), TAppBarWindowStyle::Docked);
    bar->UpdateWindowStyle(false, abeFloat);
    EXPECT_EQ(bar->WindowStyle(), TAppBarWindowStyle::FloatingFramed);
}

TEST_F(AppBarTest, TwoBarsOnOneEdgeStackWithoutPushingEachOtherAway)
{
    RecordingBar second(&shell);
    second.SetSlideEffect(false);
    bar->SetEdge(abeTop);
    second.SetEdge(abeTop);
    // Each placement notifies the other bar, so several event-loop passes let both of them settle.
    for (int i = 0; i < 5; ++i)
        Deliver();
    EXPECT_EQ(bar->WindowRect(), (TRect{0, 0, 1920, 32}));
    EXPECT_EQ(second.WindowRect(), (TRect{0, 32, 1920, 64}));

    // The outer bar grows: the inner one makes room, the outer one stays.
    bar->SetHorzDockSize(50);
    bar->UpdateBar();
    for (int i = 0; i < 5; ++i)
        Deliver();
    EXPECT_EQ(bar->WindowRect(), (TRect{0, 0, 1920, 50}));
    // The inner bar moves down to 50 and keeps its 32 pixel height.
    EXPECT_EQ(second.WindowRect(), (TRect{0, 50, 1920, 82}));
    bar->Placements.clear();
    Deliver();
    EXPECT_TRUE(bar->Placements.empty()) << "no more notifications once both are placed";

    // The outer bar leaves: the inner one moves out to the edge.
    bar->SetEdge(abeFloat);
    Deliver();
    // Once the outer bar floats, its strip is gone and the inner bar moves out to the screen edge.
    EXPECT_EQ(second.WindowRect(), (TRect{0, 0, 1920, 32}));
}
