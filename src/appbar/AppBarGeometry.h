#pragma once
// The desktop bar's rules of place and size, as functions of rectangles and plain values: where
// a docked bar lies, where an auto-hidden one hides, the frames of a slide, the edge under the
// cursor while dragging, sizing in steps within the size limits, the hit-test codes and the
// stacking order. The bar gathers the facts from its settings and the shell and applies the
// answers to its window.

#include "appbar/AppBarSettings.h"
#include "appbar/AppBarTypes.h"
#include "platform/AppBarShell.h"
#include "platform/TRect.h"

#include <QPoint>
#include <QSize>

#include <optional>
#include <vector>

// The size limits of WM_GETMINMAXINFO.
struct TAppBarMinMaxInfo {
    QSize MinTrackSize;
    QSize MaxTrackSize;

    friend bool operator==(const TAppBarMinMaxInfo &, const TAppBarMinMaxInfo &) = default;
};

// `area` (the monitor, narrowed by the shell) cut to the bar's thickness at a docking `edge`:
// VertDockSize wide at the left or right, HorzDockSize high at the top or bottom. Any other edge
// leaves `area` as it is.
TRect DockRect(TAppBarEdge edge, TRect area, const TAppBarSettings &settings);

// `rect` moved, keeping its size, to where an auto-hide bar at the docking `edge` of `monitor`
// is shown or hidden. A hidden bar leaves a strip of `strip` pixels (its width at the left or
// right, its height at the top or bottom) on the monitor. Any other edge leaves `rect` as it is.
TRect AutoHidePlace(TAppBarEdge edge, bool show, TRect rect, const TRect &monitor, QSize strip);

// Where the window is `elapsed` milliseconds into a slide of `slideTime` from `from` to `to`:
// left, top, width and height each move in proportion to the time, multiplied first and divided
// truncating toward zero. `slideTime` must be positive.
TRect SlideFrame(const TRect &from, const TRect &to, qint64 elapsed, int slideTime);

// The edge a dragged bar takes with the cursor at `p`. Inside `floatArea` (the primary work
// area less a scroll bar's size on every side) it floats when `flags` allow floating; elsewhere
// the diagonals of `screen` (the primary screen) divide it into the four edges, a point on a
// diagonal counting as left or right. An edge that `flags` do not allow gives floating when that
// is allowed, else `storedEdge`.
TAppBarEdge EdgeFromPoint(TAppBarFlags flags, QPoint p, const TRect &floatArea, const TRect &screen,
                          TAppBarEdge storedEdge);

// The window rectangle of a bar pulled off its edge: the float size, its top at the cursor and
// centred on it horizontally.
TRect PulledOffRect(QPoint cursor, const TRect &floatRect);

// The float rectangle of a bar dropped floating at `dropped` after it was docked: its own size,
// or the size of `floatRect` when it is at least as wide or as high as `workArea`.
TRect DroppedFloatRect(const TRect &dropped, const TRect &floatRect, const TRect &workArea);

// `rect` with the edges that sizing at `side` (a WMSZ_* value) moves shifted by `delta`.
TRect ResizedAtSide(TRect rect, int side, QPoint delta);

// `rect` with the size limits enforced, moving the edges that sizing at `side` moves.
TRect ClampToTrackSize(int side, TRect rect, const TAppBarMinMaxInfo &limits);

// WM_SIZING: `rect` with the size snapped to the nearest step counted from the minimum size
// (floating or docked, after settings.Edge), moving the edges of `side`. A step of 0 keeps that
// direction's size; a side that is no WMSZ_* value changes nothing.
TRect SizedInSteps(int side, TRect rect, const TAppBarSettings &settings);

// WM_GETMINMAXINFO for a bar at `edge` (the edge it has or, while dragged, would take).
TAppBarMinMaxInfo SizeLimits(TAppBarEdge edge, const TAppBarSettings &settings, const TRect &primaryScreen);

// The platform's own hit test of a window without frame: the sizing codes in a band of `band`
// pixels along its border, HTCLIENT inside, HTNOWHERE outside.
int FrameHitCode(QPoint p, const TRect &window, int band);

// WM_NCHITTEST: the bar's answer at `p` for the platform's answer `code`. `pressOnFreeClient`
// says that the primary button is down and no child control lies under `p`: the client area then
// drags the window. Floating, the sizing codes of directions whose step is 0 give way; docked, only
// the inner edge (beyond `client`, towards the screen centre) sizes, and only when the step
// across the bar allows it.
int AppBarHitCode(int code, bool pressOnFreeClient, TAppBarEdge edge, int horzSizeInc, int vertSizeInc, QPoint p,
                  const TRect &client);

// The largest window size Qt handles (QWIDGETSIZE_MAX).
constexpr int MaxWindowSize = (1 << 24) - 1;

// The size hints the window manager's frame sizes a window by (WM_NORMAL_HINTS).
struct TAppBarSizeHints {
    QSize Minimum{0, 0};
    QSize Maximum{MaxWindowSize, MaxWindowSize};
    QSize Increment{0, 0};
    QSize Base{0, 0};

    friend bool operator==(const TAppBarSizeHints &, const TAppBarSizeHints &) = default;
};

// The size hints of a window of `style` and present size `size`. Only a framed floating window
// is sized by its frame: it gets the floating size limits and the sizing steps counted from the
// minimum size, and a step of 0 fixes that direction at its present size. The hints always
// admit the present size, so that they never undo a placement of the bar's own. Every other
// style is left unrestricted, its base size the present size.
TAppBarSizeHints FrameSizeHints(TAppBarWindowStyle style, const TAppBarSettings &settings, QSize size);

// Whether the program's task-bar button is shown for a bar placed at `edge`; no value leaves it
// as it is.
std::optional<bool> TaskbarEntryShown(TAppBarTaskEntry entry, TAppBarEdge edge);

struct TAppBarStackingFacts {
    bool PresentationMode = false;
    bool RealPM = false;
    bool AlwaysOnTop = false;
    bool FullScreenAppActive = false;
    bool ForegroundHasTitle = false;
};

// The stacking requests after a placement, in the order they are made.
std::vector<TAppBarStacking> StackingRequests(const TAppBarStackingFacts &facts);
