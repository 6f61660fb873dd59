/*
 * Converts rectangles between a screen's logical and device coordinates, using 64-bit differences
 * and clamping back to int. It finds the screen a rectangle belongs to by its centre, falling back
 * to the primary screen. ToDevice and ToLogical scale the corner about the screen origin and the
 * size separately; ToLogicalCovering searches for edges that cover the device rectangle.
 */
#include "platform/ScreenScale.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// Clamps to the int range before converting, since converting an out-of-range double to int is
// undefined.
int Saturated(double value)
{
    return int(std::clamp<double>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Rounded as Qt rounds coordinates (qRound), within the int range.
int Rounded(double value)
{
    return qRound(std::clamp<double>(value, std::numeric_limits<int>::min() + 1, std::numeric_limits<int>::max() - 1));
}

TScreenScale ScaleOf(const QScreen &screen)
{
    return {screen.geometry().topLeft(), screen.devicePixelRatio()};
}

// Takes the midpoint of the exclusive bounds, summed in 64 bits so that large coordinates cannot
// overflow: (0, 0, 100, 50) gives (50, 25).
QPoint Centre(const TRect &r)
{
    return QPoint(int((qint64(r.Left) + r.Right) / 2), int((qint64(r.Top) + r.Bottom) / 2));
}

TScreenScale ScaleWhere(const std::function<bool(const QScreen &)> &holds)
{
    if (!qGuiApp)
        return {};
    for (const QScreen *screen : QGuiApplication::screens())
        if (holds(*screen))
            return ScaleOf(*screen);
    const QScreen *primary = QGuiApplication::primaryScreen();
    return primary ? ScaleOf(*primary) : TScreenScale{};
}

} // namespace

TRect TScreenScale::ToDevice(const TRect &logical) const
{
    if (Factor == 1)
        return logical;
    // The corner is scaled about the screen origin and the size on its own: with origin (1920, 0)
    // and factor 2, logical Left 2000 gives 1920 + 160 = 2080, and a width of 100 makes Right
    // 2280.
    const int left = Origin.x() + Rounded((qint64(logical.Left) - Origin.x()) * Factor);
    const int top = Origin.y() + Rounded((qint64(logical.Top) - Origin.y()) * Factor);
    return {left, top, Saturated(qint64(left) + Rounded((qint64(logical.Right) - logical.Left) * Factor)),
            Saturated(qint64(top) + Rounded((qint64(logical.Bottom) - logical.Top) * Factor))};
}

TRect TScreenScale::ToLogical(const TRect &device) const
{
    if (Factor == 1)
        return device;
    const int left = Origin.x() + Rounded((qint64(device.Left) - Origin.x()) / Factor);
    const int top = Origin.y() + Rounded((qint64(device.Top) - Origin.y()) / Factor);
    return {left, top, Saturated(qint64(left) + Rounded((qint64(device.Right) - device.Left) / Factor)),
            Saturated(qint64(top) + Rounded((qint64(device.Bottom) - device.Top) / Factor))};
}

TRect TScreenScale::ToLogicalCovering(const TRect &device) const
{
    if (Factor == 1)
        return device;
    // Where Qt puts a window edge at logical coordinate `logical` (relative to the origin).
    const auto edge = [&](double logical) { return logical * Factor >= 0 ? std::floor(logical * Factor + 0.5)
                                                                         : -std::floor(-logical * Factor + 0.5); };
    // The last logical coordinate whose edge lies at or before `value`, and the first whose edge
    // lies at or after it. Dividing gives them to within one; the edges decide.
    const auto down = [&](int value, int origin) {
        const double target = double(qint64(value) - origin);
        // Worked: with factor 1.5, origin 0 and device Left 10, floor(10 / 1.5) = 6; edge(7) = 11
        // lies past 10 and edge(6) = 9 does not, so Left is 6.
        double logical = std::floor(target / Factor);
        while (edge(logical + 1) <= target)
            ++logical;
        while (edge(logical) > target)
            --logical;
        return Saturated(origin + logical);
    };
    const auto up = [&](int value, int origin) {
        const double target = double(qint64(value) - origin);
        // In the same case, for device Right 20, ceil gives 14 and edge(13) = 20 still reaches 20,
        // so Right is 13; logical [6, 13) lands on device [9, 20), covering [10, 20).
        double logical = std::ceil(target / Factor);
        while (edge(logical - 1) >= target)
            --logical;
        while (edge(logical) < target)
            ++logical;
        return Saturated(origin + logical);
    };
    return {down(device.Left, Origin.x()), down(device.Top, Origin.y()), up(device.Right, Origin.x()),
            up(device.Bottom, Origin.y())};
}

TScreenScale ScreenScaleOfLogical(const TRect &logical)
{
    const QPoint centre = Centre(logical);
    return ScaleWhere([&](const QScreen &screen) { return screen.geometry().contains(centre); });
}

TScreenScale ScreenScaleOfDevice(const TRect &device)
{
    const QPoint centre = Centre(device);
    return ScaleWhere([&](const QScreen &screen) {
        const TScreenScale scale = ScaleOf(screen);
        // A screen's logical geometry shares its top-left corner with the device one, so ToDevice
        // of it gives the screen's device rectangle.
        return scale.ToDevice(TRect::FromQRect(screen.geometry())).Contains(centre);
    });
}
