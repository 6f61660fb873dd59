/*
 * Converts between logical and device pixels. At ratio 1 every function returns its input
 * unchanged. Otherwise lengths round to nearest, sizes round up, and span bounds round down or up.
 * Every computed result passes through Saturated, so large products stop at the ends of the int
 * range instead of overflowing.
 */
#include "ticker/DevicePixels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Clamping happens in double before the conversion, because converting an out-of-range double to
// int is undefined.
int Saturated(double value)
{
    return int(std::clamp<double>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

int ToDevicePixels(int logical, qreal ratio)
{
    return ratio == 1 ? logical : Saturated(std::round(logical * ratio));
}

QSize ToDeviceSize(const QSize &logical, qreal ratio)
{
    if (ratio == 1)
        return logical;
    return QSize(Saturated(std::ceil(logical.width() * ratio)), Saturated(std::ceil(logical.height() * ratio)));
}

QFont ToDeviceFont(const QFont &font, qreal ratio)
{
    if (ratio == 1)
        return font;
    QFont scaled(font);
    // A pixel size of 11 at ratio 1.25 gives 13.75, rounded to 14 and never below 1; a font with
    // neither size positive is returned unscaled.
    if (font.pixelSize() > 0)
        scaled.setPixelSize(std::max(1, Saturated(std::round(font.pixelSize() * ratio))));
    else if (font.pointSizeF() > 0)
        scaled.setPointSizeF(font.pointSizeF() * ratio);
    return scaled;
}

int LogicalFloor(int device, qreal ratio)
{
    return ratio == 1 ? device : Saturated(std::floor(device / ratio));
}

int LogicalCeil(int device, qreal ratio)
{
    return ratio == 1 ? device : Saturated(std::ceil(device / ratio));
}
