/*
 * Converts between the twelve _NET_WM_STRUT_PARTIAL values and reserved strips. StripsOfStrut
 * turns another window's values into up to four rectangles held inside the root window, and
 * StrutForStrip turns a strip of this program back into values. Strut ends are inclusive while the
 * rectangles' right and bottom are exclusive, so one is added or subtracted at each crossing.
 */
#include "platform/x11/X11Strut.h"

#include <algorithm>
#include <limits>

namespace {

// In the order of the property's values, so that each name indexes its own value.
enum StrutIndex {
    LeftWidth, RightWidth, TopWidth, BottomWidth,
    LeftStartY, LeftEndY, RightStartY, RightEndY,
    TopStartX, TopEndX, BottomStartX, BottomEndX,
};

// Once cut to the root window, this end reaches the far edge.
constexpr quint32 WholeEdge = std::numeric_limits<quint32>::max();

// `value` as a coordinate within [low, high].
int Cut(qint64 value, int low, int high)
{
    // std::max keeps the upper bound from falling below the lower one for an empty root, where
    // std::clamp would be undefined.
    return int(std::clamp<qint64>(value, low, std::max(low, high)));
}

// The strut value `value` as a non-negative CARDINAL.
quint32 Cardinal(qint64 value)
{
    return quint32(std::clamp<qint64>(value, 0, std::numeric_limits<quint32>::max()));
}

} // namespace

std::vector<TReservedStrip> StripsOfStrut(const TStrut &strut, const TRect &root, WId owner)
{
    std::array<quint32, StrutPartialLength> v = strut.Values;
    // A legacy strut reserves whole edges: each start and end pair (indices 4 and 5, 6 and 7, 8
    // and 9, 10 and 11) becomes 0 to WholeEdge.
    if (strut.Legacy) {
        for (int start = LeftStartY; start < StrutPartialLength; start += 2) {
            v[start] = 0;
            v[start + 1] = WholeEdge;
        }
    }
    // Starts and ends along an edge: a start cut to the root window, an inclusive end made
    // exclusive and cut the same way.
    const auto startY = [&](int i) { return Cut(v[i], root.Top, root.Bottom); };
    // Widened to 64 bits before adding, so WholeEdge plus one cannot wrap to 0. Example: an end of
    // 1079 on a 1080-high root gives 1080.
    const auto endY = [&](int i) { return Cut(qint64(v[i]) + 1, root.Top, root.Bottom); };
    const auto startX = [&](int i) { return Cut(v[i], root.Left, root.Right); };
    const auto endX = [&](int i) { return Cut(qint64(v[i]) + 1, root.Left, root.Right); };
    // A width beyond the root's size reserves all of it.
    const auto width = [&](int i, int size) { return Cut(v[i], 0, size); };

    std::vector<TReservedStrip> strips;
    // An edge of width 0 gives no strip. Example: root 0,0,1920,1080 and a left width of 40
    // running from 0 to 1079 give the strip 0,0,40,1080.
    if (const int w = width(LeftWidth, root.Width()); w > 0)
        strips.push_back({ABE_LEFT, TRect{root.Left, startY(LeftStartY), root.Left + w, endY(LeftEndY)}, owner});
    if (const int w = width(RightWidth, root.Width()); w > 0)
        strips.push_back({ABE_RIGHT, TRect{root.Right - w, startY(RightStartY), root.Right, endY(RightEndY)}, owner});
    if (const int w = width(TopWidth, root.Height()); w > 0)
        strips.push_back({ABE_TOP, TRect{startX(TopStartX), root.Top, endX(TopEndX), root.Top + w}, owner});
    if (const int w = width(BottomWidth, root.Height()); w > 0)
        strips.push_back(
            {ABE_BOTTOM, TRect{startX(BottomStartX), root.Bottom - w, endX(BottomEndX), root.Bottom}, owner});
    return strips;
}

std::array<quint32, StrutPartialLength> StrutForStrip(unsigned edge, const TRect &rect, const TRect &root)
{
    // Zero so that the other three edges reserve nothing.
    std::array<quint32, StrutPartialLength> strut{};
    // Turns an exclusive end into the inclusive end of the strut; an end of 0 gives 0, not a
    // wrapped -1.
    const auto last = [](int end) { return Cardinal(qint64(end) - 1); };
    switch (edge) {
    case ABE_LEFT:
        // The width runs from the root's edge to the strip's far side, so a strip set off from the
        // edge reserves the gap too. Example: strip 0,0,40,1080 on root 0,0,1920,1080 gives width
        // 40, start 0, end 1079.
        strut[LeftWidth] = Cardinal(qint64(rect.Right) - root.Left);
        strut[LeftStartY] = Cardinal(rect.Top);
        strut[LeftEndY] = last(rect.Bottom);
        break;
    case ABE_RIGHT:
        // Example: a strip whose left is 1880 on a root whose right is 1920 gives width 40.
        strut[RightWidth] = Cardinal(qint64(root.Right) - rect.Left);
        strut[RightStartY] = Cardinal(rect.Top);
        strut[RightEndY] = last(rect.Bottom);
        break;
    case ABE_TOP:
        strut[TopWidth] = Cardinal(qint64(rect.Bottom) - root.Top);
        strut[TopStartX] = Cardinal(rect.Left);
        strut[TopEndX] = last(rect.Right);
        break;
    case ABE_BOTTOM:
        strut[BottomWidth] = Cardinal(qint64(root.Bottom) - rect.Top);
        strut[BottomStartX] = Cardinal(rect.Left);
        strut[BottomEndX] = last(rect.Right);
        break;
    default: break;
    }
    return strut;
}
