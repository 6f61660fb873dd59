/*
 * Works out dock rectangles from the strips other bars keep. NarrowByReservedStrips pulls each
 * crossed edge of an area inwards. NarrowForBar first picks which strips count for one bar: the
 * strips of the bar itself are left out, and on its own edge only the strips lying further out
 * than its own are kept. It then hands those to NarrowByReservedStrips.
 */
#include "platform/AppBarShell.h"

#include <algorithm>
#include <optional>

TRect NarrowByReservedStrips(TRect area, const std::vector<TReservedStrip> &strips)
{
    // Whether a strip crosses is tested against the area as given, not as already narrowed, so the
    // order of the strips does not decide which of them count.
    const TRect original = area;
    for (const TReservedStrip &strip : strips) {
        if (!strip.Rect.Intersects(original))
            continue;
        switch (strip.Edge) {
        // max and min only ever move an edge inwards. Example: a top strip with Bottom 30 on an
        // area with Top 0 gives Top 30; a second top strip with Bottom 20 leaves it at 30.
        case ABE_LEFT: area.Left = std::max(area.Left, strip.Rect.Right); break;
        case ABE_TOP: area.Top = std::max(area.Top, strip.Rect.Bottom); break;
        case ABE_RIGHT: area.Right = std::min(area.Right, strip.Rect.Left); break;
        case ABE_BOTTOM: area.Bottom = std::min(area.Bottom, strip.Rect.Top); break;
        default: break;
        }
    }
    return area;
}

namespace {

// How far inwards a strip on its own edge reaches (larger is further in).
int InnerReach(const TReservedStrip &strip)
{
    switch (strip.Edge) {
    case ABE_LEFT: return strip.Rect.Right;
    case ABE_TOP: return strip.Rect.Bottom;
    // Right and bottom reaches are negated so that further in is larger. A right strip with Left
    // 1850 gives -1850, which is above -1890 for one with Left 1890.
    case ABE_RIGHT: return -strip.Rect.Left;
    case ABE_BOTTOM: return -strip.Rect.Top;
    default: return 0;
    }
}

bool IsFurtherOut(const TReservedStrip &other, const TReservedStrip &own)
{
    const int otherReach = InnerReach(other);
    const int ownReach = InnerReach(own);
    // Equal reaches fall back to the window id, so of two bars with the same boundary exactly one
    // counts the other.
    return otherReach < ownReach || (otherReach == ownReach && other.Owner < own.Owner);
}

} // namespace

TRect NarrowForBar(TRect area, unsigned edge, WId bar, const std::vector<TReservedStrip> &strips)
{
    // If the bar holds several strips on this edge, the last one listed is the one compared.
    std::optional<TReservedStrip> own;
    for (const TReservedStrip &strip : strips)
        if (strip.Owner == bar && strip.Edge == edge)
            own = strip;
    std::vector<TReservedStrip> counted;
    for (const TReservedStrip &strip : strips) {
        // The bar's own strips are skipped on every edge, not just on the edge it asks for.
        if (strip.Owner == bar)
            continue;
        if (strip.Edge == edge && own && !IsFurtherOut(strip, *own))
            continue;
        counted.push_back(strip);
    }
    return NarrowByReservedStrips(area, counted);
}
