// The bar's rules of place and size as tables, without a window: dock rectangles, auto-hide
// places, the slide, the edge under the cursor, sizing steps and limits, hit-test codes, the
// frame's size hints, the task-bar button and the stacking order.

#include "appbar/AppBarGeometry.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

// Checks the bar's place and size rules as tables of expected results, without a window. Each
// parameterised fixture builds a TAppBarSettings or rectangles from its case struct, calls one
// function and compares with EXPECT_EQ, while INSTANTIATE_TEST_SUITE_P supplies the rows. PrintTo
// lets GoogleTest print a failing TRect as its four coordinates. Some tests chain the functions:
// the auto-hide table places the rectangle DockRect returns, and the hit-test table passes
// FrameHitCode's result into AppBarHitCode. Rows using IntMax or IntMin check that extreme
// settings values give results inside the int range.
inline void PrintTo(const TRect &r, std::ostream *os)
{
    *os << "TRect(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

namespace {

using ::testing::TestWithParam;
using ::testing::Values;

// The primary screen for picking an edge, for the docked size limits and for the rectangle that
// AutoHidePlace leaves alone.
constexpr TRect Screen{0, 0, 1920, 1080};
// The ends of the int range, used as settings values that were read unchecked.
constexpr int IntMax = std::numeric_limits<int>::max();
constexpr int IntMin = std::numeric_limits<int>::min();

// --- Dock rectangles ----------------------------------------------------------------------

struct DockCase {
    TAppBarEdge Edge;
    int HorzDockSize;
    int VertDockSize;
    TRect Expected;
};

// Every row docks into the same work area, (10, 20, 1910, 1060).
class DockRectTable : public TestWithParam<DockCase> {};

TEST_P(DockRectTable, CutsTheAreaToTheBarsThickness)
{
    const DockCase &c = GetParam();
    TAppBarSettings settings;
    settings.HorzDockSize = c.HorzDockSize;
    settings.VertDockSize = c.VertDockSize;
    EXPECT_EQ(DockRect(c.Edge, TRect{10, 20, 1910, 1060}, settings), c.Expected);
}

// HorzDockSize is the height of a top or bottom bar and VertDockSize the width of a left or right
// one. With 40 and 60, a left bar runs from 10 to 10 + 60 = 70, a top bar from 20 to 20 + 40 = 60,
// and a right bar from 1910 - 60 = 1850. Floating and unknown edges give the whole area back. In
// the extreme rows the far edge is clamped: 20 + IntMax gives IntMax, and 1060 - IntMin gives
// IntMax too.
INSTANTIATE_TEST_SUITE_P(
    Table, DockRectTable,
    Values(DockCase{abeLeft, 40, 60, {10, 20, 70, 1060}}, DockCase{abeTop, 40, 60, {10, 20, 1910, 60}},
           DockCase{abeRight, 40, 60, {1850, 20, 1910, 1060}}, DockCase{abeBottom, 40, 60, {10, 1020, 1910, 1060}},
           DockCase{abeFloat, 40, 60, {10, 20, 1910, 1060}}, DockCase{abeUnknown, 40, 60, {10, 20, 1910, 1060}},
           // Sizes from the settings file at the ends of the range stay within it.
           DockCase{abeTop, IntMax, 0, {10, 20, 1910, IntMax}},
           DockCase{abeBottom, IntMin, 0, {10, IntMax, 1910, 1060}},
           DockCase{abeLeft, 0, IntMax, {10, 20, IntMax, 1060}}));

// --- Auto-hide places on a monitor whose top edge is at y = 1080 ---------------------------

struct AutoHideCase {
    TAppBarEdge Edge;
    bool Show;
    QPoint TopLeft;
};

// The monitor is 1280 by 1024 and starts at y = 1080, so a test that placed the bar against the
// screen origin would fail. The border size passed in is (2, 2).
class AutoHidePlaceTable : public TestWithParam<AutoHideCase> {};

TEST_P(AutoHidePlaceTable, KeepsTheSizeAndLeavesTwoBorderWidthsOnTheMonitor)
{
    const AutoHideCase &c = GetParam();
    const TRect monitor{0, 1080, 1280, 2104};
    TAppBarSettings settings;
    settings.HorzDockSize = 30;
    settings.VertDockSize = 50;
    const TRect docked = DockRect(c.Edge, monitor, settings);
    const TRect placed = AutoHidePlace(c.Edge, c.Show, docked, monitor, QSize(2, 2));
    // The expected rectangle is the docked one moved so its top-left corner lands on TopLeft, so
    // each row checks both the place and that the size is kept.
    EXPECT_EQ(placed, docked.Offset(c.TopLeft.x() - docked.Left, c.TopLeft.y() - docked.Top));
}

// A hidden top bar 30 tall gets its top at 1080 + 2 - 30 = 1052, so it spans 1052 to 1082 and 2
// pixels stay on the monitor. A hidden bottom bar starts 2 pixels above the bottom, at 2104 - 2.
// Left and right bars do the same with their width of 50.
INSTANTIATE_TEST_SUITE_P(Table, AutoHidePlaceTable,
                         Values(AutoHideCase{abeTop, true, {0, 1080}}, AutoHideCase{abeTop, false, {0, 1080 + 2 - 30}},
                                AutoHideCase{abeBottom, true, {0, 2104 - 30}},
                                AutoHideCase{abeBottom, false, {0, 2104 - 2}},
                                AutoHideCase{abeLeft, true, {0, 1080}}, AutoHideCase{abeLeft, false, {2 - 50, 1080}},
                                AutoHideCase{abeRight, true, {1280 - 50, 1080}},
                                AutoHideCase{abeRight, false, {1280 - 2, 1080}}));

// For these edges Show makes no difference.
TEST(AutoHidePlace, OtherEdgesLeaveTheRectangle)
{
    const TRect rect{10, 20, 110, 50};
    EXPECT_EQ(AutoHidePlace(abeFloat, true, rect, Screen, QSize(2, 2)), rect);
    EXPECT_EQ(AutoHidePlace(abeUnknown, false, rect, Screen, QSize(2, 2)), rect);
}

// --- The slide ----------------------------------------------------------------------------

struct SlideCase {
    TRect From, To;
    qint64 Elapsed;
    int SlideTime;
    TRect Expected;
};

class SlideFrameTable : public TestWithParam<SlideCase> {};

TEST_P(SlideFrameTable, MovesInProportionToTheTime)
{
    const SlideCase &c = GetParam();
    EXPECT_EQ(SlideFrame(c.From, c.To, c.Elapsed, c.SlideTime), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SlideFrameTable,
    Values(SlideCase{{0, -30, 1920, 2}, {0, 0, 1920, 32}, 0, 400, {0, -30, 1920, 2}},
           SlideCase{{0, -30, 1920, 2}, {0, 0, 1920, 32}, 200, 400, {0, -15, 1920, 17}},
           // -30 + 30 * 1 / 400 = -30 + 0 (the product is divided, truncating toward zero)
           SlideCase{{0, -30, 1920, 2}, {0, 0, 1920, 32}, 1, 400, {0, -30, 1920, 2}},
           SlideCase{{0, 0, 1920, 32}, {0, -30, 1920, 2}, 399, 400, {0, -29, 1920, 3}},
           SlideCase{{0, 0, 100, 100}, {10, 20, 40, 60}, 100, 200, {5, 10, 70, 80}}));

// --- EdgeFromPoint on a 1920 x 1080 primary screen ----------------------------------------

struct EdgeCase {
    TAppBarFlags Flags;
    QPoint Point;
    TAppBarEdge Expected;
};

class EdgeFromPointTable : public TestWithParam<EdgeCase> {};

TEST_P(EdgeFromPointTable, DividesTheScreenByItsDiagonals)
{
    // The work area less a scroll bar's size (17) on every side; the bar's stored edge is the
    // bottom.
    const TRect floatArea{17, 17, 1903, 1063};
    const EdgeCase &c = GetParam();
    // The stored edge, bottom, is the fallback when the edge under the point is not allowed and
    // floating is not allowed either.
    EXPECT_EQ(EdgeFromPoint(c.Flags, c.Point, floatArea, Screen, abeBottom), c.Expected)
        << c.Point.x() << "," << c.Point.y();
}

// Flag sets for the rows, each allowing some of the four edges and floating.
constexpr TAppBarFlags AllFlags = TAppBarFlags::All();
constexpr TAppBarFlags TopBottomFloat{abfAllowTop, abfAllowBottom, abfAllowFloat};
constexpr TAppBarFlags TopOnly{abfAllowTop};
constexpr TAppBarFlags FloatOnly{abfAllowFloat};
constexpr TAppBarFlags NoFloat{abfAllowLeft, abfAllowTop, abfAllowRight, abfAllowBottom};

// The float area counts as inside from 17 up to but not including 1903, so (1902, 1062) floats and
// (1903, 540) does not. Outside it, the diagonals decide. (480, 270) lies on the diagonal from (0,
// 0) to (1920, 1080), because 480 * 1080 = 270 * 1920, and it counts as left. (481, 270) is
// already top. The centre (960, 540) is on both diagonals and counts as right. With TopOnly, a
// point near the left edge gives the stored bottom edge.
INSTANTIATE_TEST_SUITE_P(
    Table, EdgeFromPointTable,
    Values(
        // The floating area's edges count as inside on the left and top only.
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

// --- Sizing in steps ----------------------------------------------------------------------

struct SizingCase {
    TAppBarEdge StoredEdge;
    int HorzSizeInc;
    int VertSizeInc;
    int Side;
    TRect Proposed;
    TRect Expected;
};

// The minimums differ between floating (100 by 20) and docked (12 and 20), so each row shows which
// minimum the steps count from.
class SizedInStepsTable : public TestWithParam<SizingCase> {};

TEST_P(SizedInStepsTable, SnapsToTheNearestStepFromTheMinimum)
{
    const SizingCase &c = GetParam();
    TAppBarSettings settings;
    settings.Edge = c.StoredEdge;
    settings.HorzSizeInc = c.HorzSizeInc;
    settings.VertSizeInc = c.VertSizeInc;
    settings.MinWidth = 100;
    settings.MinHeight = 20;
    settings.MinVertDockSize = 12;
    settings.MinHorzDockSize = 20;
    EXPECT_EQ(SizedInSteps(c.Side, c.Proposed, settings), c.Expected);
}

// The width snaps to MinWidth plus a whole number of 10-pixel steps, and half a step rounds up:
// 124 gives 120, while 125 and 126 give 130. Below the minimum, 84 gives 90, not 80. Sizing from
// the left keeps the right edge and moves the left one, so 124 becomes 120 with left = 80. A
// vertical step of 0 leaves a bottom drag unchanged. Side 9 matches no WMSZ code and changes
// nothing. With a vertical step of 5, a height of 47 becomes 20 + 25 = 45, so the top moves from 3
// to 5.
INSTANTIATE_TEST_SUITE_P(
    Floating, SizedInStepsTable,
    Values(SizingCase{abeFloat, 10, 0, WMSZ_RIGHT, {0, 0, 124, 40}, {0, 0, 120, 40}},
           SizingCase{abeFloat, 10, 0, WMSZ_RIGHT, {0, 0, 126, 40}, {0, 0, 130, 40}},
           SizingCase{abeFloat, 10, 0, WMSZ_RIGHT, {0, 0, 125, 40}, {0, 0, 130, 40}},
           SizingCase{abeFloat, 10, 0, WMSZ_RIGHT, {0, 0, 100, 40}, {0, 0, 100, 40}},
           // Below the minimum the step division truncates toward zero.
           SizingCase{abeFloat, 10, 0, WMSZ_RIGHT, {0, 0, 94, 40}, {0, 0, 100, 40}},
           SizingCase{abeFloat, 10, 0, WMSZ_RIGHT, {0, 0, 84, 40}, {0, 0, 90, 40}},
           SizingCase{abeFloat, 10, 0, WMSZ_LEFT, {76, 0, 200, 40}, {80, 0, 200, 40}},
           SizingCase{abeFloat, 10, 0, WMSZ_TOPLEFT, {76, 3, 200, 40}, {80, 3, 200, 40}},
           SizingCase{abeFloat, 10, 0, WMSZ_BOTTOMRIGHT, {0, 0, 126, 47}, {0, 0, 130, 47}},
           SizingCase{abeFloat, 10, 0, WMSZ_BOTTOM, {0, 0, 126, 47}, {0, 0, 126, 47}},
           SizingCase{abeFloat, 10, 0, 9, {0, 0, 126, 47}, {0, 0, 126, 47}},
           SizingCase{abeFloat, 10, 5, WMSZ_TOPRIGHT, {0, 3, 126, 50}, {0, 5, 130, 50}}));

// A top bar steps its height by VertSizeInc from MinHorzDockSize: 41 becomes 20 + 3 * 8 = 44. A
// left bar steps its width by HorzSizeInc from MinVertDockSize: 30 becomes 12 + 4 * 5 = 32. With a
// step of IntMin the result is the minimum, 20.
INSTANTIATE_TEST_SUITE_P(
    Docked, SizedInStepsTable,
    Values(
        // Docked, the steps count from the minimum dock sizes.
        SizingCase{abeTop, 1, 8, WMSZ_BOTTOM, {0, 0, 1920, 41}, {0, 0, 1920, 44}},
        SizingCase{abeLeft, 5, 8, WMSZ_RIGHT, {0, 0, 30, 1080}, {0, 0, 32, 1080}},
        // A step from the settings file at the end of the range.
        SizingCase{abeTop, 1, IntMin, WMSZ_BOTTOM, {0, 0, 1920, 41}, {0, 0, 1920, 20}}));

// --- Size limits --------------------------------------------------------------------------

struct LimitsCase {
    TAppBarEdge Edge;
    QSize Min, Max;
};

// Floating uses MinWidth, MinHeight, MaxWidth and MaxHeight. Every docked edge has the minimum
// (MinVertDockSize, MinHorzDockSize). A top or bottom bar may be as wide as the screen, 1920, and
// as tall as MaxHorzDockSize. A left or right bar may be as wide as MaxVertDockSize and as tall as
// the screen, 1080.
class SizeLimitsTable : public TestWithParam<LimitsCase> {};

TEST_P(SizeLimitsTable, FloatingAndDocked)
{
    TAppBarSettings settings;
    settings.MinWidth = 50;
    settings.MinHeight = 10;
    settings.MaxWidth = 800;
    settings.MaxHeight = 90;
    settings.MinVertDockSize = 12;
    settings.MinHorzDockSize = 14;
    settings.MaxVertDockSize = 300;
    settings.MaxHorzDockSize = 200;
    const LimitsCase &c = GetParam();
    EXPECT_EQ(SizeLimits(c.Edge, settings, Screen), (TAppBarMinMaxInfo{c.Min, c.Max}));
}

INSTANTIATE_TEST_SUITE_P(Table, SizeLimitsTable,
                         Values(LimitsCase{abeFloat, {50, 10}, {800, 90}}, LimitsCase{abeTop, {12, 14}, {1920, 200}},
                                LimitsCase{abeBottom, {12, 14}, {1920, 200}},
                                LimitsCase{abeLeft, {12, 14}, {300, 1080}},
                                LimitsCase{abeRight, {12, 14}, {300, 1080}}));

// Only the edges on the dragged side move. From the right, a width of 490 is cut to 300, so right
// = 10 + 300 = 310. From the top-left, a width of 40 grows to 100, so left = 50 - 100 = -50, and a
// height of 10 grows to 20, so top = 0.
TEST(ClampToTrackSize, MovesTheEdgesOfTheSide)
{
    const TAppBarMinMaxInfo limits{QSize(100, 20), QSize(300, 60)};
    EXPECT_EQ(ClampToTrackSize(WMSZ_RIGHT, TRect{10, 10, 500, 40}, limits), (TRect{10, 10, 310, 40}));
    EXPECT_EQ(ClampToTrackSize(WMSZ_TOPLEFT, TRect{10, 10, 50, 20}, limits), (TRect{-50, 0, 50, 20}));
    EXPECT_EQ(ClampToTrackSize(WMSZ_BOTTOM, TRect{0, 0, 200, 90}, limits), (TRect{0, 0, 200, 60}));
    // A maximum below the minimum gives way to the minimum.
    EXPECT_EQ(ClampToTrackSize(WMSZ_RIGHT, TRect{0, 0, 10, 30}, {QSize(100, 20), QSize(50, 10)}),
              (TRect{0, 0, 100, 20}));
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

// Each row picks a point on a window of the given edge and checks the code the bar reports for it.
class HitTestTable : public TestWithParam<HitCase> {};

// A frameless window sized at a border band of 4 pixels: floating at (200, 200, 600, 300),
// docked 40 pixels thick.
TRect WindowAt(TAppBarEdge edge)
{
    // Docked windows lie flush against the 1920 by 1080 screen, and floating ones sit away from
    // every screen edge.
    switch (edge) {
    case abeLeft: return {0, 0, 40, 1080};
    case abeTop: return {0, 0, 1920, 40};
    case abeRight: return {1880, 0, 1920, 1080};
    case abeBottom: return {0, 1040, 1920, 1080};
    default: return {200, 200, 600, 300};
    }
}

TEST_P(HitTestTable, SizesOnlyWhereTheStepsAndTheEdgeAllow)
{
    const HitCase &c = GetParam();
    constexpr int band = 4;
    const TRect w = WindowAt(c.Edge);
    // A negative offset counts back from Right or Bottom, so -1 is the last pixel inside the
    // window.
    const QPoint p(c.Offset.x() >= 0 ? w.Left + c.Offset.x() : w.Right + c.Offset.x(),
                   c.Offset.y() >= 0 ? w.Top + c.Offset.y() : w.Bottom + c.Offset.y());
    const int code = FrameHitCode(p, w, band);
    // The client area passed in is the window shrunk by the band on every side, so a point within
    // 4 pixels of an edge is on the frame.
    EXPECT_EQ(AppBarHitCode(code, c.ButtonDown, c.Edge, c.HorzSizeInc, c.VertSizeInc, p, w.Inflated(-band, -band)),
              c.Expected);
}

// A side only sizes when its step is non-zero. With HorzSizeInc 0 the left and right borders give
// HTBORDER. A corner with only a vertical step gives HTTOP or HTBOTTOM. Pressing the button inside
// the client area gives HTCAPTION, so the bar can be dragged. Offset (100, 100) lands on Bottom =
// 300 and (400, 50) on Right = 600. Both are outside the window and give HTNOWHERE even with the
// button down.
INSTANTIATE_TEST_SUITE_P(
    Floating, HitTestTable,
    Values(HitCase{abeFloat, 1, 1, {100, 50}, false, HTCLIENT}, HitCase{abeFloat, 1, 1, {100, 50}, true, HTCAPTION},
           HitCase{abeFloat, 1, 1, {0, 50}, false, HTLEFT}, HitCase{abeFloat, 0, 1, {0, 50}, false, HTBORDER},
           HitCase{abeFloat, 0, 1, {-1, 50}, false, HTBORDER}, HitCase{abeFloat, 1, 0, {-1, 50}, false, HTRIGHT},
           HitCase{abeFloat, 1, 0, {100, 0}, false, HTBORDER}, HitCase{abeFloat, 0, 1, {100, -1}, false, HTBOTTOM},
           HitCase{abeFloat, 1, 1, {0, 0}, false, HTTOPLEFT}, HitCase{abeFloat, 0, 0, {0, 0}, false, HTBORDER},
           HitCase{abeFloat, 0, 1, {0, 0}, false, HTTOP}, HitCase{abeFloat, 1, 0, {0, 0}, false, HTLEFT},
           HitCase{abeFloat, 0, 1, {-1, -1}, false, HTBOTTOM}, HitCase{abeFloat, 1, 0, {-1, -1}, false, HTRIGHT},
           HitCase{abeFloat, 1, 0, {-1, 0}, false, HTRIGHT}, HitCase{abeFloat, 0, 1, {0, -1}, false, HTBOTTOM},
           HitCase{abeFloat, 1, 1, {100, 100}, false, HTNOWHERE}, HitCase{abeFloat, 1, 1, {400, 50}, true, HTNOWHERE}));

// Across a top or bottom bar the size steps by VertSizeInc, and across a left or right bar by
// HorzSizeInc. A zero step turns the inner edge into HTBORDER. The inner edge keeps its code even
// at the corner (0, -1).
INSTANTIATE_TEST_SUITE_P(
    Docked, HitTestTable,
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

// --- Size hints of the window manager's frame ----------------------------------------------

struct HintsCase {
    const char *Name;
    TAppBarWindowStyle Style;
    int MinWidth, MinHeight, MaxWidth, MaxHeight, HorzSizeInc, VertSizeInc;
    TAppBarSizeHints Expected;
};

// The expected hints hold four sizes in order: minimum, maximum, step and a base size. For a
// framed window the base is the settings minimum; otherwise it is the present size, (400, 40).
class FrameSizeHintsTable : public TestWithParam<HintsCase> {};

TEST_P(FrameSizeHintsTable, LimitAndStepOnlyAFramedWindow)
{
    const HintsCase &c = GetParam();
    TAppBarSettings settings;
    settings.MinWidth = c.MinWidth;
    settings.MinHeight = c.MinHeight;
    settings.MaxWidth = c.MaxWidth;
    settings.MaxHeight = c.MaxHeight;
    settings.HorzSizeInc = c.HorzSizeInc;
    settings.VertSizeInc = c.VertSizeInc;
    EXPECT_EQ(FrameSizeHints(c.Style, settings, QSize(400, 40)), c.Expected) << c.Name;
}

constexpr TAppBarWindowStyle Framed = TAppBarWindowStyle::FloatingFramed;
// The value the rows expect wherever a limit is unbounded or out of range.
constexpr int Unlimited = MaxWindowSize;

// A step of 0 pins that dimension to the present size, both as minimum and maximum. Limits that
// exclude the present size of 400 by 40 collapse to it. Out of range, negative minimums become 0
// and IntMax becomes Unlimited. A step of -10 becomes 10, and IntMin becomes Unlimited.
INSTANTIATE_TEST_SUITE_P(
    Table, FrameSizeHintsTable,
    Values(HintsCase{"limits and steps", Framed, 100, 20, 800, 90, 10, 5, {{100, 20}, {800, 90}, {10, 5}, {100, 20}}},
           HintsCase{"a step of 0 fixes the width", Framed, 100, 20, 800, 90, 0, 5,
                     {{400, 20}, {400, 90}, {0, 5}, {100, 20}}},
           HintsCase{"and the height", Framed, 100, 20, 800, 90, 10, 0, {{100, 40}, {800, 40}, {10, 0}, {100, 20}}},
           HintsCase{"the present size is always admitted", Framed, 500, 50, 300, 30, 1, 1,
                     {{400, 40}, {400, 40}, {1, 1}, {500, 50}}},
           HintsCase{"out of range", Framed, -5, IntMin, IntMax, 90, -10, IntMin,
                     {{0, 0}, {Unlimited, 90}, {10, Unlimited}, {0, 0}}},
           // Unlimited, and counted from the present size the steps Qt sets on a scaled screen admit it.
           HintsCase{"docked", TAppBarWindowStyle::Docked, 100, 20, 800, 90, 0, 0,
                     {{0, 0}, {Unlimited, Unlimited}, {0, 0}, {400, 40}}},
           HintsCase{"frameless", TAppBarWindowStyle::FloatingFrameless, 100, 20, 800, 90, 10, 5,
                     {{0, 0}, {Unlimited, Unlimited}, {0, 0}, {400, 40}}}));

// --- Task-bar button and stacking order ----------------------------------------------------

TEST(TaskbarEntryShown, FollowsTheEntryAndTheEdge)
{
    // abtShow and abtHide ignore the edge.
    for (TAppBarEdge edge : {abeLeft, abeTop, abeRight, abeBottom, abeUnknown, abeFloat}) {
        EXPECT_EQ(TaskbarEntryShown(abtShow, edge), true);
        EXPECT_EQ(TaskbarEntryShown(abtHide, edge), false);
    }
    EXPECT_EQ(TaskbarEntryShown(abtFloatDependent, abeTop), false);
    EXPECT_EQ(TaskbarEntryShown(abtFloatDependent, abeLeft), false);
    EXPECT_EQ(TaskbarEntryShown(abtFloatDependent, abeFloat), true);
    // The float-dependent entry gives no answer for an unknown edge, and neither does an entry
    // cast from a plain number.
    EXPECT_EQ(TaskbarEntryShown(abtFloatDependent, abeUnknown), std::nullopt);
    EXPECT_EQ(TaskbarEntryShown(TAppBarTaskEntry(7), abeFloat), std::nullopt);
}

struct StackingCase {
    TAppBarStackingFacts Facts; // presentation mode, RealPM, on top, full screen, foreground titled
    std::vector<TAppBarStacking> Expected;
};

class StackingTable : public TestWithParam<StackingCase> {};

TEST_P(StackingTable, ChoosesTheStackingOrder)
{
    EXPECT_EQ(StackingRequests(GetParam().Facts), GetParam().Expected);
}

using S = TAppBarStacking;
// Outside presentation mode, RealPM is ignored: a bar not on top gets NoTopmost, an on-top bar
// over a full-screen window goes to Bottom, and otherwise it gets Topmost. In presentation mode
// with RealPM the bar is always Topmost. Without RealPM, a bar not on top is first put behind the
// active window and then made topmost. An on-top bar over a full-screen window goes to Bottom only
// while the foreground window is titled; otherwise it gets Topmost.
INSTANTIATE_TEST_SUITE_P(
    Table, StackingTable,
    Values(StackingCase{{false, false, false, false, true}, {S::NoTopmost}},
           StackingCase{{false, true, false, true, true}, {S::NoTopmost}},
           StackingCase{{false, false, true, false, true}, {S::Topmost}},
           StackingCase{{false, false, true, true, true}, {S::Bottom}},
           StackingCase{{true, true, false, false, true}, {S::Topmost}},
           StackingCase{{true, true, true, true, true}, {S::Topmost}},
           StackingCase{{true, false, false, false, true}, {S::BehindActiveWindow, S::Topmost}},
           StackingCase{{true, false, true, true, true}, {S::Bottom}},
           StackingCase{{true, false, true, true, false}, {S::Topmost}}));

} // namespace
