/*
 * Holds the app bar's placement rules as plain functions: from settings, rectangles and points
 * they work out the docked strip, the shown and hidden auto-hide places, slide frames, the edge a
 * point asks for, floating rectangles after pulling off or dropping, step sizing and size limits,
 * hit-test codes, frame size hints, the taskbar entry and stacking requests. None of them touches
 * a window; TAppBar's handlers call them and apply what they return. Sums of settings are taken in
 * 64 bits and saturated, because settings read from a file may hold any 32-bit value.
 */
#include "appbar/AppBarGeometry.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// Sizes and offsets from the settings file may lie anywhere in the 32-bit range; sums of two of
// them are taken in 64 bits and brought back into range.
int Saturated(qint64 value)
{
    // For example, INT_MAX plus 10 comes back as INT_MAX rather than wrapping to a negative size.
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool MovesLeft(int side) { return side == WMSZ_LEFT || side == WMSZ_TOPLEFT || side == WMSZ_BOTTOMLEFT; }
bool MovesRight(int side) { return side == WMSZ_RIGHT || side == WMSZ_TOPRIGHT || side == WMSZ_BOTTOMRIGHT; }
bool MovesTop(int side) { return side == WMSZ_TOP || side == WMSZ_TOPLEFT || side == WMSZ_TOPRIGHT; }
bool MovesBottom(int side) { return side == WMSZ_BOTTOM || side == WMSZ_BOTTOMLEFT || side == WMSZ_BOTTOMRIGHT; }

// The size snapped to the nearest step counted from the minimum; a step of 0 keeps it.
int SnapToStep(int size, int minimum, int step)
{
    if (step == 0)
        return size;
    // Adding half a step before the truncating division rounds to the nearest step. With size 57,
    // minimum 20 and step 10, the offset is 37 + 5 = 42, and 42 / 10 = 4 gives 20 + 40 = 60.
    const qint64 offset = qint64(size) - minimum + step / 2;
    return Saturated(minimum + qint64(step) * (offset / step));
}

int FloatingHitCode(int code, bool noHorz, bool noVert)
{
    switch (code) {
    case HTLEFT:
    case HTRIGHT:
        // A side that has no sizing step becomes HTBORDER, so that part of the frame shows no
        // sizing cursor and does not size.
        return noHorz ? HTBORDER : code;
    case HTTOP:
    case HTBOTTOM:
        return noVert ? HTBORDER : code;
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT: {
        // A corner sizes only in the directions that allow it.
        const bool top = code == HTTOPLEFT || code == HTTOPRIGHT;
        const bool left = code == HTTOPLEFT || code == HTBOTTOMLEFT;
        if (noHorz && noVert)
            return HTBORDER;
        if (noHorz)
            return top ? HTTOP : HTBOTTOM;
        if (noVert)
            return left ? HTLEFT : HTRIGHT;
        return code;
    }
    default:
        return code;
    }
}

int DockedHitCode(TAppBarEdge edge, bool noHorz, bool noVert, QPoint p, const TRect &client)
{
    switch (edge) {
    // A docked bar sizes only at the side that faces into the screen, and only where the point
    // lies outside the client rectangle on that side. For example, a left bar gives HTRIGHT when x
    // >= client.Right.
    case abeLeft: return !noHorz && p.x() >= client.Right ? HTRIGHT : HTBORDER;
    case abeTop: return !noVert && p.y() >= client.Bottom ? HTBOTTOM : HTBORDER;
    case abeRight: return !noHorz && p.x() < client.Left ? HTLEFT : HTBORDER;
    case abeBottom: return !noVert && p.y() < client.Top ? HTTOP : HTBORDER;
    default: return HTBORDER;
    }
}

} // namespace

TRect DockRect(TAppBarEdge edge, TRect area, const TAppBarSettings &settings)
{
    switch (edge) {
    // The bar keeps the area's full length along the edge and cuts its thickness to the dock size.
    // VertDockSize is the width of a left or right bar; HorzDockSize is the height of a top or
    // bottom bar.
    case abeLeft: area.Right = Saturated(qint64(area.Left) + settings.VertDockSize); break;
    case abeTop: area.Bottom = Saturated(qint64(area.Top) + settings.HorzDockSize); break;
    case abeRight: area.Left = Saturated(qint64(area.Right) - settings.VertDockSize); break;
    case abeBottom: area.Top = Saturated(qint64(area.Bottom) - settings.HorzDockSize); break;
    default: break;
    }
    return area;
}

TRect AutoHidePlace(TAppBarEdge edge, bool show, TRect rect, const TRect &monitor, QSize strip)
{
    if (!IsDockingEdge(edge))
        return rect;
    // The size is kept; only the position changes. The hidden place leaves just the strip on the
    // monitor. For a left bar 100 wide with a strip 2 wide, x is Left - 98, so 2 pixels stay
    // visible.
    const int width = rect.Width();
    const int height = rect.Height();
    int x = monitor.Left;
    int y = monitor.Top;
    switch (edge) {
    case abeLeft: x = show ? monitor.Left : monitor.Left + strip.width() - width; break;
    case abeTop: y = show ? monitor.Top : monitor.Top + strip.height() - height; break;
    case abeRight: x = show ? monitor.Right - width : monitor.Right - strip.width(); break;
    case abeBottom: y = show ? monitor.Bottom - height : monitor.Bottom - strip.height(); break;
    default: break;
    }
    return TRect{x, y, x + width, y + height};
}

TRect SlideFrame(const TRect &from, const TRect &to, qint64 elapsed, int slideTime)
{
    // Position and size move linearly. Elapsed 0 gives `from` and elapsed slideTime gives `to`.
    // From Left 0 to Left 100, elapsed 50 of 200 gives 0 - (0 - 100) * 50 / 200 = 25. Elapsed
    // values past slideTime extrapolate beyond `to`, and slideTime is a divisor.
    const auto step = [&](qint64 start, qint64 end) { return int(start - (start - end) * elapsed / slideTime); };
    const int x = step(from.Left, to.Left);
    const int y = step(from.Top, to.Top);
    const int w = step(from.Width(), to.Width());
    const int h = step(from.Height(), to.Height());
    return TRect{x, y, x + w, y + h};
}

TAppBarEdge EdgeFromPoint(TAppBarFlags flags, QPoint p, const TRect &floatArea, const TRect &screen,
                          TAppBarEdge storedEdge)
{
    // The bar floats when the point lies in the float area, or when floating is allowed and no
    // edge is.
    if (flags.Has(abfAllowFloat) && (floatArea.Contains(p) || !flags.AllowsAnyEdge()))
        return abeFloat;
    const qint64 width = screen.Width();
    const qint64 height = screen.Height();
    const qint64 dx = p.x() - (screen.Left + width / 2);
    const qint64 dy = p.y() - (screen.Top + height / 2);
    TAppBarEdge edge;
    // This compares |dy|/height with |dx|/width without dividing, so the screen's diagonals split
    // it into four triangles. On a 1920x1080 screen, dx = -500 and dy = 200 give 384000 <= 540000,
    // so the result is abeLeft. Ties go to left or right.
    if (std::llabs(dy) * width <= std::llabs(dx) * height)
        edge = dx < 0 ? abeLeft : abeRight;
    else
        edge = dy < 0 ? abeTop : abeBottom;
    if (!flags.AllowsEdge(edge))
        edge = flags.Has(abfAllowFloat) ? abeFloat : storedEdge;
    return edge;
}

TRect PulledOffRect(QPoint cursor, const TRect &floatRect)
{
    const int width = floatRect.Width();
    const int height = floatRect.Height();
    // The float size hangs centred under the cursor, with its top at the cursor. A width of 300
    // and cursor x 500 give Left 350.
    const int left = cursor.x() - width / 2;
    return TRect{left, cursor.y(), left + width, cursor.y() + height};
}

TRect DroppedFloatRect(const TRect &dropped, const TRect &floatRect, const TRect &workArea)
{
    int width = dropped.Width();
    int height = dropped.Height();
    // A dropped rectangle that fills the work area in either direction (such as a docked strip)
    // falls back to the float size. Its top-left corner is kept.
    if (width >= workArea.Width() || height >= workArea.Height()) {
        width = floatRect.Width();
        height = floatRect.Height();
    }
    return TRect{dropped.Left, dropped.Top, dropped.Left + width, dropped.Top + height};
}

TRect ResizedAtSide(TRect rect, int side, QPoint delta)
{
    // A corner side moves two edges; an edge side moves only its own.
    if (MovesLeft(side))
        rect.Left += delta.x();
    if (MovesRight(side))
        rect.Right += delta.x();
    if (MovesTop(side))
        rect.Top += delta.y();
    if (MovesBottom(side))
        rect.Bottom += delta.y();
    return rect;
}

TRect ClampToTrackSize(int side, TRect rect, const TAppBarMinMaxInfo &limits)
{
    const QSize minimum = limits.MinTrackSize;
    // The maximum is widened to the minimum, so std::clamp always gets low <= high.
    const QSize maximum = limits.MaxTrackSize.expandedTo(minimum);
    const int width = std::clamp(rect.Width(), minimum.width(), maximum.width());
    const int height = std::clamp(rect.Height(), minimum.height(), maximum.height());
    // The edge being dragged gives way, and the opposite edge stays anchored.
    if (MovesLeft(side))
        rect.Left = rect.Right - width;
    else
        rect.Right = rect.Left + width;
    if (MovesTop(side))
        rect.Top = rect.Bottom - height;
    else
        rect.Bottom = rect.Top + height;
    return rect;
}

TRect SizedInSteps(int side, TRect rect, const TAppBarSettings &settings)
{
    // A side outside the WMSZ range leaves the rectangle unchanged.
    if (side < WMSZ_LEFT || side > WMSZ_BOTTOMRIGHT)
        return rect;
    const bool floating = settings.Edge == abeFloat;
    // A docked bar counts its steps from the dock minimums: MinVertDockSize for the width and
    // MinHorzDockSize for the height.
    const int minWidth = floating ? settings.MinWidth : settings.MinVertDockSize;
    const int minHeight = floating ? settings.MinHeight : settings.MinHorzDockSize;
    const int width = SnapToStep(rect.Width(), minWidth, settings.HorzSizeInc);
    const int height = SnapToStep(rect.Height(), minHeight, settings.VertSizeInc);
    if (MovesLeft(side))
        rect.Left = rect.Right - width;
    if (MovesRight(side))
        rect.Right = rect.Left + width;
    if (MovesTop(side))
        rect.Top = rect.Bottom - height;
    if (MovesBottom(side))
        rect.Bottom = rect.Top + height;
    return rect;
}

TAppBarMinMaxInfo SizeLimits(TAppBarEdge edge, const TAppBarSettings &settings, const TRect &primaryScreen)
{
    if (edge == abeFloat)
        return {QSize(settings.MinWidth, settings.MinHeight), QSize(settings.MaxWidth, settings.MaxHeight)};
    // A top or bottom bar may be as wide as the primary screen but only MaxHorzDockSize high. A
    // left or right bar is limited to MaxVertDockSize wide. Any other edge gets both limits.
    QSize maximum(primaryScreen.Width(), primaryScreen.Height());
    if (edge != abeTop && edge != abeBottom)
        maximum.setWidth(settings.MaxVertDockSize);
    if (edge != abeLeft && edge != abeRight)
        maximum.setHeight(settings.MaxHorzDockSize);
    return {QSize(settings.MinVertDockSize, settings.MinHorzDockSize), maximum};
}

int FrameHitCode(QPoint p, const TRect &window, int band)
{
    if (!window.Contains(p))
        return HTNOWHERE;
    // The band is measured inward from each side, and the top and bottom tests come first, so
    // corners win. For a window 0..100 with band 4, point (2,50) gives HTLEFT and point (2,2)
    // gives HTTOPLEFT.
    const bool left = p.x() < window.Left + band;
    const bool right = p.x() >= window.Right - band;
    const bool top = p.y() < window.Top + band;
    const bool bottom = p.y() >= window.Bottom - band;
    if (top)
        return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (bottom)
        return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (left)
        return HTLEFT;
    if (right)
        return HTRIGHT;
    return HTCLIENT;
}

int AppBarHitCode(int code, bool pressOnFreeClient, TAppBarEdge edge, int horzSizeInc, int vertSizeInc, QPoint p,
                  const TRect &client)
{
    // A press on free client area counts as caption, so dragging there moves the bar.
    if (code == HTCLIENT && pressOnFreeClient)
        code = HTCAPTION;
    const bool noHorz = horzSizeInc == 0;
    const bool noVert = vertSizeInc == 0;
    if (edge == abeFloat)
        return FloatingHitCode(code, noHorz, noVert);
    // A docked bar rewrites only the sizing codes; every other code passes through unchanged.
    if (IsDockingEdge(edge) && code >= HTLEFT && code <= HTBOTTOMRIGHT)
        return DockedHitCode(edge, noHorz, noVert, p, client);
    return code;
}

TAppBarSizeHints FrameSizeHints(TAppBarWindowStyle style, const TAppBarSettings &settings, QSize size)
{
    TAppBarSizeHints hints;
    if (style != TAppBarWindowStyle::FloatingFramed) {
        // On a screen scaled by a fraction Qt still announces sizing steps: one logical pixel,
        // rounded to device pixels (2 at 1.5). Counted from the present size they admit it.
        hints.Base = size;
        return hints;
    }
    // Each hint is clamped into 0..MaxWindowSize. llabs turns negative steps into positive
    // increments.
    const auto limit = [](qint64 value) { return int(std::clamp<qint64>(value, 0, MaxWindowSize)); };
    hints.Base = QSize(limit(settings.MinWidth), limit(settings.MinHeight));
    hints.Increment = QSize(limit(std::llabs(settings.HorzSizeInc)), limit(std::llabs(settings.VertSizeInc)));
    hints.Minimum = hints.Base;
    hints.Maximum = QSize(limit(settings.MaxWidth), limit(settings.MaxHeight));
    // A zero step fixes that dimension at the present size by setting its minimum and maximum to
    // it.
    if (hints.Increment.width() == 0) {
        hints.Minimum.setWidth(size.width());
        hints.Maximum.setWidth(size.width());
    }
    if (hints.Increment.height() == 0) {
        hints.Minimum.setHeight(size.height());
        hints.Maximum.setHeight(size.height());
    }
    // The limits are widened to include the present size, so the hints never reject it. MinWidth
    // 200 with a present width of 150 gives a minimum width of 150.
    hints.Minimum = hints.Minimum.boundedTo(size);
    hints.Maximum = hints.Maximum.expandedTo(size);
    return hints;
}

std::optional<bool> TaskbarEntryShown(TAppBarTaskEntry entry, TAppBarEdge edge)
{
    switch (entry) {
    case abtShow: return true;
    case abtHide: return false;
    case abtFloatDependent:
        // With abtFloatDependent, a docked bar has no taskbar entry and a floating one has. Any
        // other edge, and any value outside the enumeration, yields no decision.
        if (IsDockingEdge(edge))
            return false;
        if (edge == abeFloat)
            return true;
        return std::nullopt;
    }
    return std::nullopt;
}

std::vector<TAppBarStacking> StackingRequests(const TAppBarStackingFacts &facts)
{
    // Requests are returned in the order they are to be applied. Outside presentation mode, an
    // always-on-top bar asks for the bottom while a full-screen application is active.
    if (!facts.PresentationMode) {
        if (!facts.AlwaysOnTop)
            return {TAppBarStacking::NoTopmost};
        return {facts.FullScreenAppActive ? TAppBarStacking::Bottom : TAppBarStacking::Topmost};
    }
    if (facts.RealPM)
        return {TAppBarStacking::Topmost};
    if (!facts.FullScreenAppActive)
        return {TAppBarStacking::BehindActiveWindow, TAppBarStacking::Topmost};
    return {facts.ForegroundHasTitle ? TAppBarStacking::Bottom : TAppBarStacking::Topmost};
}
