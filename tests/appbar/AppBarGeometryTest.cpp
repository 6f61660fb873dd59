// The bar's rules as tables: edge from a point, auto-hide positions, sizing steps, size limits,
// hit-test conversions and the slide.

#include "AppBarFixture.h"

#include <QLabel>

using ::testing::Values;

// --- EdgeFromPoint on a 1920 x 1080 primary screen ----------------------------------------

struct EdgeCase {
    // Flags is the set of edges EdgeFromPoint may choose from, Point is in screen coordinates on
    // the fake 1920 x 1080 primary screen, and Expected is the edge it must return.
    TAppBarFlags Flags;
    QPoint Point;
    TAppBarEdge Expected;
};

// Each row runs on the fixture's bar, a RecordingBar on the in-memory shell that SetUp leaves
// floating at 100,100..500,140.
class EdgeFromPointTest : public AppBarTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeFromPointTest, Table)
{
    // The edge kept when nothing else is allowed; auto-hiding, so that it keeps no strip.
    bar->SetAutoHide(true);
    // Bottom becomes the stored edge, which is the answer when the point's edge is not allowed and
    // floating is not allowed either, as the TopOnly row at 5,540 shows.
    bar->SetEdge(abeBottom);
    const EdgeCase &c = GetParam();
    // The streamed point names the failing row, since the parameter itself prints as bytes.
    EXPECT_EQ(bar->EdgeFromPoint(c.Flags, c.Point), c.Expected) << c.Point.x() << "," << c.Point.y();
}

// Every edge and floating allowed, so only the point decides.
constexpr TAppBarFlags AllFlags = TAppBarFlags::All();
constexpr TAppBarFlags TopBottomFloat{abfAllowTop, abfAllowBottom, abfAllowFloat};
constexpr TAppBarFlags TopOnly{abfAllowTop};
constexpr TAppBarFlags FloatOnly{abfAllowFloat};
// Without floating, a point anywhere, even off screen at -500, falls to one of the four edges by
// the diagonals alone.
constexpr TAppBarFlags NoFloat{abfAllowLeft, abfAllowTop, abfAllowRight, abfAllowBottom};

// The rows put the floating area at x 17..1902 and y 17..1062: 17 pixels in from each side, where
// 16 is already left or top and 1903 or 1063 already right or bottom. On the diagonal from 0,0 to
// 1920,1080 the point 480,270 lies exactly on it and counts as left, while 481,270 is just above
// it and counts as top.
INSTANTIATE_TEST_SUITE_P(
    Table, EdgeFromPointTest,
    Values(
        // The work area shrunk by a scroll bar's size on every side is the floating area;
        // its edges count as inside on the left and top only.
        EdgeCase{AllFlags, {960, 540}, abeFloat}, EdgeCase{AllFlags, {17, 17}, abeFloat},
        EdgeCase{AllFlags, {1902, 1062}, abeFloat}, EdgeCase{AllFlags, {1903, 540}, abeRight},
        EdgeCase{AllFlags, {960, 16}, abeTop}, EdgeCase{AllFlags, {960, 1063}, abeBottom},
        EdgeCase{AllFlags, {16, 540}, abeLeft},
        // The diagonals divide the screen; points on them count as left or right.
        EdgeCase{NoFloat, {0, 0}, abeLeft}, EdgeCase{NoFloat, {1920, 0}, abeRight},
        EdgeCase{NoFloat, {0, 1080}, abeLeft}, EdgeCase{NoFloat, {1920, 1080}, abeRight},
        EdgeCase{NoFloat, {480, 270}, abeLeft}, EdgeCase{NoFloat, {481, 270}, abeTop},
        EdgeCase{NoFloat, {960, 540}, abeRight}, EdgeCase{NoFloat, {960, 539}, abeTop},
        EdgeCase{NoFloat, {960, 541}, abeBottom}, EdgeCase{NoFloat, {-500, 540}, abeLeft},
        // An edge that is not allowed gives floating when that is allowed, else the stored edge.
        EdgeCase{TopBottomFloat, {5, 540}, abeFloat}, EdgeCase{TopBottomFloat, {960, 5}, abeTop},
        EdgeCase{TopOnly, {5, 540}, abeBottom}, EdgeCase{TopOnly, {960, 5}, abeTop},
        EdgeCase{FloatOnly, {5, 540}, abeFloat}, EdgeCase{FloatOnly, {960, 1079}, abeFloat}));

// A strip held by the bar shrinks the work area before the floating area is cut from it, so the
// floating area starts 17 below the strip.
TEST_F(AppBarTest, FloatingAreaIsTheWorkAreaWithoutTheBarStrips)
{
    bar->SetEdge(abeTop); // keeps 0..32
    // 48 is the strip's bottom 32 plus 16, which is still the top band; 49 (32 + 17) is the first
    // floating row.
    EXPECT_EQ(bar->EdgeFromPoint(AllFlags, {960, 48}), abeTop);
    EXPECT_EQ(bar->EdgeFromPoint(AllFlags, {960, 49}), abeFloat);
}

// While the shell reports Ctrl held, a point deep in the top band still proposes floating, as long
// as the flags allow it.
TEST_F(AppBarTest, CtrlProposesFloatingOnlyWhenAllowed)
{
    shell.SetCtrlDown(true);
    EXPECT_EQ(bar->ProposedEdge({960, 5}), abeFloat);
    bar->SetFlags(TopBottomFloat);
    EXPECT_EQ(bar->ProposedEdge({960, 1075}), abeFloat);
    bar->SetFlags({abfAllowTop, abfAllowBottom});
    // With floating removed from the flags, Ctrl no longer matters and the point's own edge,
    // bottom, is proposed.
    EXPECT_EQ(bar->ProposedEdge({960, 1075}), abeBottom);
    shell.SetCtrlDown(false);
    bar->SetFlags(AllFlags);
    // With Ctrl released and every flag allowed again, the same top-band point proposes top.
    EXPECT_EQ(bar->ProposedEdge({960, 5}), abeTop);
}

// --- Auto-hide positions on a monitor whose top edge is at y = 1080 -----------------------

struct AutoHideCase {
    // Edge to dock at, whether the bar is slid in (Show), and the expected top-left corner of its
    // window.
    TAppBarEdge Edge;
    bool Show;
    QPoint TopLeft;
};

class AutoHidePositionTest : public AppBarTest, public ::testing::WithParamInterface<AutoHideCase> {};

TEST_P(AutoHidePositionTest, Table)
{
    const AutoHideCase &c = GetParam();
    // A second monitor of 1280 x 1024 lies below the primary; giving the bar its rectangle makes
    // docking use that monitor instead of the primary.
    shell.SetMonitors({TRect{0, 0, 1920, 1080}, TRect{0, 1080, 1280, 2104}});
    bar->SetMonitorRect(TRect{0, 1080, 1280, 2104});
    // Horizontal bars are 30 high and vertical bars 50 wide, so the hidden offsets below come out
    // different per orientation.
    bar->SetHorzDockSize(30);
    bar->SetVertDockSize(50);
    bar->SetAutoHide(true);
    bar->SetEdge(c.Edge);
    bar->SetAutoHideVisible(c.Show);
    EXPECT_EQ(bar->AutoHideShown(), c.Show);
    const TRect rect = bar->WindowRect();
    EXPECT_EQ(QPoint(rect.Left, rect.Top), c.TopLeft);
    const bool horizontal = c.Edge == abeTop || c.Edge == abeBottom;
    // Along the edge the bar spans the whole monitor, 1280 wide or 1024 high; across it takes the
    // dock size.
    EXPECT_EQ(rect.Width(), horizontal ? 1280 : 50);
    EXPECT_EQ(rect.Height(), horizontal ? 30 : 1024);
}

// A hidden bar keeps two pixels on the monitor: at the top it starts at 1080 + 2 - 30 = 1052, so
// rows 1080..1081 remain, and at the bottom it starts at 2104 - 2 = 2102. A shown bar sits flush
// inside, e.g. on the right at 1280 - 50 = 1230.
INSTANTIATE_TEST_SUITE_P(Table, AutoHidePositionTest,
                         Values(AutoHideCase{abeTop, true, {0, 1080}}, AutoHideCase{abeTop, false, {0, 1080 + 2 - 30}},
                                AutoHideCase{abeBottom, true, {0, 2104 - 30}},
                                AutoHideCase{abeBottom, false, {0, 2104 - 2}},
                                AutoHideCase{abeLeft, true, {0, 1080}}, AutoHideCase{abeLeft, false, {2 - 50, 1080}},
                                AutoHideCase{abeRight, true, {1280 - 50, 1080}},
                                AutoHideCase{abeRight, false, {1280 - 2, 1080}}));

// PlaceForAutoHide answers false and leaves the rectangle untouched both for a floating bar and
// for a docked bar without auto-hide.
TEST_F(AppBarTest, AutoHideVisibilityHasNoEffectUnlessDockedAndAutoHiding)
{
    TRect rect{10, 20, 110, 50};
    EXPECT_FALSE(bar->PlaceForAutoHide(true, rect)); // floating
    EXPECT_EQ(rect, (TRect{10, 20, 110, 50}));
    bar->SetEdge(abeTop);
    EXPECT_FALSE(bar->PlaceForAutoHide(false, rect)); // docked without auto-hide
    // Cleared so that only a placement made by SetAutoHideVisible would be counted.
    bar->Placements.clear();
    bar->SetAutoHideVisible(false);
    EXPECT_TRUE(bar->Placements.empty());
    // A bar that does not auto-hide still counts as shown after being asked to hide.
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
    bar->AutoHideTimerTick();
    EXPECT_TRUE(bar->AutoHideShown());

    // At 32 + 8 the cursor is outside that band, but the bar is the active window, which also
    // keeps it shown.
    shell.SetCursorPos({500, 32 + 8});
    shell.SetActiveWindow(Window());
    bar->AutoHideTimerTick();
    EXPECT_TRUE(bar->AutoHideShown());

    // Neither near nor active, so this tick slides it out to two visible rows: top 2 - 32 = -30,
    // bottom 2.
    shell.SetActiveWindow(0);
    bar->AutoHideTimerTick();
    EXPECT_FALSE(bar->AutoHideShown());
    EXPECT_EQ(bar->WindowRect(), (TRect{0, 2 - 32, 1920, 2}));
}

TEST_F(AppBarTest, DeactivationSlidesOutAndActivationIsReported)
{
    bar->SetAutoHide(true);
    bar->SetEdge(abeBottom);
    bar->SetAutoHideVisible(true);
    shell.ClearCalls();
    // Losing activation hides the bar at once and passes exactly one ABM_ACTIVATE to the shell.
    bar->WMActivate(false);
    EXPECT_FALSE(bar->AutoHideShown());
    EXPECT_EQ(shell.CallsOf(ABM_ACTIVATE).size(), 1u);
    // Mouse movement over the non-client area brings the bar back.
    bar->WMNCMouseMove();
    EXPECT_TRUE(bar->AutoHideShown());
}

// --- Sizing in steps ----------------------------------------------------------------------

struct SizingCase {
    // Side is the WMSZ_ code of the dragged edge; Proposed is the rectangle passed in, and
    // Expected is the rectangle after WMSizing has adjusted it in place.
    int Side;
    TRect Proposed;
    TRect Expected;
};

class SizingStepTest : public AppBarTest, public ::testing::WithParamInterface<SizingCase> {};

// Widths snap to the nearest 100 + n * 10, with half a step rounding up; a vertical step of 0
// leaves heights as proposed.
TEST_P(SizingStepTest, FloatingWindowSnapsToStepsFromTheMinimum)
{
    bar->SetHorzSizeInc(10);
    bar->SetVertSizeInc(0);
    bar->SetMinWidth(100);
    bar->SetMinHeight(20);
    TRect rect = GetParam().Proposed;
    bar->WMSizing(GetParam().Side, rect);
    EXPECT_EQ(rect, GetParam().Expected);
}

// 124 becomes 120, while 126 and 125 become 130. Of the widths below the minimum, 94 becomes 100
// but 84 becomes 90, one step under the minimum rather than clamped to it. Dragging the left side
// moves Left, so 76..200 (width 124) becomes 80..200, while a bottom drag and the unused side code
// 9 change nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, SizingStepTest,
    Values(SizingCase{WMSZ_RIGHT, {0, 0, 124, 40}, {0, 0, 120, 40}},
           SizingCase{WMSZ_RIGHT, {0, 0, 126, 40}, {0, 0, 130, 40}},
           SizingCase{WMSZ_RIGHT, {0, 0, 125, 40}, {0, 0, 130, 40}},
           SizingCase{WMSZ_RIGHT, {0, 0, 100, 40}, {0, 0, 100, 40}},
           // Below the minimum the step division truncates toward zero.
           SizingCase{WMSZ_RIGHT, {0, 0, 94, 40}, {0, 0, 100, 40}},
           SizingCase{WMSZ_RIGHT, {0, 0, 84, 40}, {0, 0, 90, 40}},
           SizingCase{WMSZ_LEFT, {76, 0, 200, 40}, {80, 0, 200, 40}},
           SizingCase{WMSZ_TOPLEFT, {76, 3, 200, 40}, {80, 3, 200, 40}},
           SizingCase{WMSZ_BOTTOMRIGHT, {0, 0, 126, 47}, {0, 0, 130, 47}},
           SizingCase{WMSZ_BOTTOM, {0, 0, 126, 47}, {0, 0, 126, 47}},
           SizingCase{9, {0, 0, 126, 47}, {0, 0, 126, 47}}));

// Docked at the top, the height counts in steps of 8 from the dock minimum of 20: 41 is 21 above
// it, so it rounds to 3 steps, giving 20 + 24 = 44.
TEST_F(AppBarTest, DockedBarSizesInStepsFromTheDockMinimum)
{
    bar->SetEdge(abeTop);
    bar->SetVertSizeInc(8);
    bar->SetMinHorzDockSize(20);
    bar->SetMinHeight(0);
    TRect rect{0, 0, 1920, 41};
    bar->WMSizing(WMSZ_BOTTOM, rect);
    EXPECT_EQ(rect, (TRect{0, 0, 1920, 44}));
}

// Floating bars take MinWidth, MinHeight, MaxWidth and MaxHeight directly. Docked bars take a
// minimum of (MinVertDockSize, MinHorzDockSize) = (12, 14), and their maximum is the monitor's
// length along the edge with the dock maximum across it.
TEST_F(AppBarTest, SizeLimitsForFloatingAndDocked)
{
    bar->SetMinWidth(50);
    bar->SetMinHeight(10);
    bar->SetMaxWidth(800);
    bar->SetMaxHeight(90);
    bar->SetMinVertDockSize(12);
    bar->SetMinHorzDockSize(14);
    bar->SetMaxVertDockSize(300);
    bar->SetMaxHorzDockSize(200);
    struct Case {
        TAppBarEdge Edge;
        QSize Min, Max;
    };
    const Case cases[] = {
        {abeFloat, {50, 10}, {800, 90}},
        {abeTop, {12, 14}, {1920, 200}},
        {abeBottom, {12, 14}, {1920, 200}},
        {abeLeft, {12, 14}, {300, 1080}},
        {abeRight, {12, 14}, {300, 1080}},
    };
    // One bar is moved through every edge, so each row also checks that nothing left over from the
    // previous edge leaks into the limits.
    for (const Case &c : cases) {
        bar->SetEdge(c.Edge);
        const TAppBarMinMaxInfo info = bar->WMGetMinMaxInfo();
        EXPECT_EQ(info.MinTrackSize, c.Min) << int(c.Edge);
        EXPECT_EQ(info.MaxTrackSize, c.Max) << int(c.Edge);
    }
}

// --- Hit testing --------------------------------------------------------------------------

struct HitCase {
    TAppBarEdge Edge;
    int HorzSizeInc;
    int VertSizeInc;
    QPoint Offset; // from the window's top-left corner; negative counts from the far side
    bool ButtonDown;
    int Expected;
};

class HitTestTest : public AppBarTest, public ::testing::WithParamInterface<HitCase> {};

// The window's rectangle depends on the edge: 200,200..600,300 when floating, or a 40 pixel band
// along the screen edge when docked.
TEST_P(HitTestTest, Table)
{
    const HitCase &c = GetParam();
    bar->SetOnlyFloating(false); // frameless when floating: sized at its own border band
    bar->SetFloatRect(TRect{200, 200, 600, 300});
    bar->SetHorzDockSize(40);
    bar->SetVertDockSize(40);
    bar->SetEdge(c.Edge);
    bar->SetHorzSizeInc(c.HorzSizeInc);
    bar->SetVertSizeInc(c.VertSizeInc);
    const TRect w = bar->WindowRect();
    // Negative offsets count back from Right or Bottom, which lie one past the window, so -1 hits
    // its last column or row.
    const QPoint p(c.Offset.x() >= 0 ? w.Left + c.Offset.x() : w.Right + c.Offset.x(),
                   c.Offset.y() >= 0 ? w.Top + c.Offset.y() : w.Bottom + c.Offset.y());
    EXPECT_EQ(bar->WMNCHitTest(p, c.ButtonDown), c.Expected);
}

// In the client area a pressed button makes the point a caption, so the bar can be dragged. A
// border side sizes only when the step along that axis is nonzero, otherwise it is HTBORDER. At a
// corner, both steps give the diagonal code, one step gives just that side, and none gives
// HTBORDER.
INSTANTIATE_TEST_SUITE_P(
    Floating, HitTestTest,
    Values(HitCase{abeFloat, 1, 1, {100, 50}, false, HTCLIENT}, HitCase{abeFloat, 1, 1, {100, 50}, true, HTCAPTION},
           HitCase{abeFloat, 1, 1, {0, 50}, false, HTLEFT}, HitCase{abeFloat, 0, 1, {0, 50}, false, HTBORDER},
           HitCase{abeFloat, 0, 1, {-1, 50}, false, HTBORDER}, HitCase{abeFloat, 1, 0, {-1, 50}, false, HTRIGHT},
           HitCase{abeFloat, 1, 0, {100, 0}, false, HTBORDER}, HitCase{abeFloat, 0, 1, {100, -1}, false, HTBOTTOM},
           HitCase{abeFloat, 1, 1, {0, 0}, false, HTTOPLEFT}, HitCase{abeFloat, 0, 0, {0, 0}, false, HTBORDER},
           HitCase{abeFloat, 0, 1, {0, 0}, false, HTTOP}, HitCase{abeFloat, 1, 0, {0, 0}, false, HTLEFT},
           HitCase{abeFloat, 0, 1, {-1, -1}, false, HTBOTTOM}, HitCase{abeFloat, 1, 0, {-1, -1}, false, HTRIGHT},
           HitCase{abeFloat, 1, 0, {-1, 0}, false, HTRIGHT}, HitCase{abeFloat, 0, 1, {0, -1}, false, HTBOTTOM}));

// A top bar sizes only at its bottom row, and only with a nonzero vertical step; its top row and
// any point inside stay HTBORDER unless a button is down.
INSTANTIATE_TEST_SUITE_P(
    Docked, HitTestTest,
    Values(
        // Only the inner edge sizes, and only when sizing across the bar is allowed.
        HitCase{abeTop, 1, 1, {500, -1}, false, HTBOTTOM}, HitCase{abeTop, 1, 1, {0, -1}, false, HTBOTTOM},
        HitCase{abeTop, 1, 0, {500, -1}, false, HTBORDER}, HitCase{abeTop, 1, 1, {500, 0}, false, HTBORDER},
        HitCase{abeTop, 1, 1, {0, 20}, false, HTBORDER}, HitCase{abeTop, 1, 1, {500, 20}, true, HTCAPTION},
        HitCase{abeBottom, 1, 1, {500, 0}, false, HTTOP}, HitCase{abeBottom, 1, 0, {500, 0}, false, HTBORDER},
        HitCase{abeBottom, 1, 1, {500, -1}, false, HTBORDER}, HitCase{abeLeft, 1, 1, {-1, 500}, false, HTRIGHT},
        HitCase{abeLeft, 0, 1, {-1, 500}, false, HTBORDER}, HitCase{abeLeft, 1, 1, {0, 500}, false, HTBORDER},
        HitCase{abeRight, 1, 1, {0, 500}, false, HTLEFT}, HitCase{abeRight, 0, 1, {0, 500}, false, HTBORDER},
        HitCase{abeRight, 1, 1, {-1, 500}, false, HTBORDER}));

TEST_F(AppBarTest, PressOnAChildDoesNotDragAndFramedWindowsLeaveSizingToTheWindowManager)
{
    bar->SetOnlyFloating(false);
    bar->SetEdge(abeFloat);
    // The label is parented to the bar, so Qt deletes it with the bar; it covers x 50..90 and y
    // 10..30 of the window.
    auto *label = new QLabel("x", bar.get());
    label->setGeometry(50, 10, 40, 20);
    const TRect w = bar->WindowRect();
    // The point at 60,15 falls on the label, so a press there stays with the child instead of
    // dragging the bar.
    EXPECT_EQ(bar->WMNCHitTest({w.Left + 60, w.Top + 15}, true), HTCLIENT);
    EXPECT_EQ(bar->WMNCHitTest({w.Left + 150, w.Top + 15}, true), HTCAPTION);
    // Five pixels left of the window is outside the bar altogether.
    EXPECT_EQ(bar->WMNCHitTest({w.Left - 5, w.Top + 15}, true), HTNOWHERE);

    bar->SetOnlyFloating(true);
    bar->SetEdge(abeFloat);
    // A framed floating bar reports its own corner as client area, so sizing is left to the window
    // frame.
    EXPECT_EQ(bar->DefaultHitTest({w.Left, w.Top}), HTCLIENT);
}

// --- Sliding ------------------------------------------------------------------------------

struct SlideCase {
    TRect From, To;
    qint64 Elapsed;
    int SlideTime;
    TRect Expected;
};

// SlideFrame is static, so these rows need no bar or shell.
class SlideFrameTest : public ::testing::TestWithParam<SlideCase> {};

TEST_P(SlideFrameTest, Table)
{
    const SlideCase &c = GetParam();
    EXPECT_EQ(TAppBar::SlideFrame(c.From, c.To, c.Elapsed, c.SlideTime), c.Expected);
}

// Each side moves linearly: From + (To - From) * Elapsed / SlideTime. At 200 of 400 the top is -30
// + 30 * 200 / 400 = -15 and the bottom 17. At 399 the top is 0 - 30 * 399 / 400 = -29.925, which
// truncates to -29, and the bottom comes out at 3. In the last row every side reaches its halfway
// value: 5, 10, 70 and 80.
INSTANTIATE_TEST_SUITE_P(
    Table, SlideFrameTest,
    Values(SlideCase{{0, -30, 1920, 2}, {0, 0, 1920, 32}, 0, 400, {0, -30, 1920, 2}},
           SlideCase{{0, -30, 1920, 2}, {0, 0, 1920, 32}, 200, 400, {0, -15, 1920, 17}},
           // -30 + 30 * 1 / 400 = -30 + 0 (the product is divided, truncating toward zero)
           SlideCase{{0, -30, 1920, 2}, {0, 0, 1920, 32}, 1, 400, {0, -30, 1920, 2}},
           SlideCase{{0, 0, 1920, 32}, {0, -30, 1920, 2}, 399, 400, {0, -29, 1920, 3}},
           SlideCase{{0, 0, 100, 100}, {10, 20, 40, 60}, 100, 200, {5, 10, 70, 80}}));

TEST_F(AppBarTest, SlideAnimatesOnlyWhenEnabledAndWindowContentsAreDragged)
{
    // A short slide time keeps the animated slide, which runs while the test waits, brief.
    bar->SetSlideTime(60);
    bar->show();
    const TRect target{300, 300, 700, 340};

    bar->Placements.clear();
    bar->SlideWindow(target);
    // The fixture turned the slide effect off, so the window goes to the target in a single
    // placement.
    ASSERT_EQ(bar->Placements.size(), 1u) << "SlideEffect off jumps";

    bar->SetSlideEffect(true);
    bar->Placements.clear();
    bar->SlideWindow(TRect{100, 100, 500, 140});
    // More than two placements means intermediate frames were set between the start and the
    // target.
    EXPECT_GT(bar->Placements.size(), 2u);
    EXPECT_EQ(bar->Placements.back(), (TRect{100, 100, 500, 140}));
    EXPECT_EQ(bar->WindowRect(), (TRect{100, 100, 500, 140}));

    TAppBarMetrics metrics;
    metrics.DragFullWindows = false;
    // With window contents not shown while dragging, the slide is skipped even though the effect
    // is on.
    shell.SetMetrics(metrics);
    bar->Placements.clear();
    bar->SlideWindow(target);
    EXPECT_EQ(bar->Placements.size(), 1u) << "without window contents while dragging it jumps";
    EXPECT_EQ(bar->WindowRect(), target);
}
