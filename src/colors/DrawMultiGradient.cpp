#include "colors/DrawMultiGradient.h"

#include "colors/ResolvedColor.h"

#include <QPainter>

#include <cmath>
#include <vector>

namespace {

// One channel between two bytes; the sum is truncated toward zero, so f == 1 gives `to` exactly.
int Blend(int from, int to, double f)
{
    return int(std::trunc(from + (to - from) * f));
}

QColor BlendColor(TColor from, TColor to, double f)
{
    return QColor(Blend(ColorRed(from), ColorRed(to), f), Blend(ColorGreen(from), ColorGreen(to), f),
                  Blend(ColorBlue(from), ColorBlue(to), f));
}

} // namespace

void DrawMultiGradient(QPainter &canvas, const QRect &rect, bool horizontal, std::span<const TColor> colors)
{
    const int segments = int(colors.size()) - 1;
    if (segments < 1)
        return;
    const int extent = horizontal ? rect.width() : rect.height();
    std::vector<TColor> rgb;
    rgb.reserve(colors.size());
    for (TColor color : colors)
        rgb.push_back(ResolveColor(color));

    // Segment length rounded to nearest, halves to the even neighbour (as std::nearbyint does in
    // the default rounding mode).
    const int segment = int(std::nearbyint(double(extent) / segments));
    for (int i = 0; i < segments; ++i) {
        const int length = (i == segments - 1) ? extent - i * segment - 1 : segment;
        for (int j = 0; j <= length; ++j) {
            const int p = i * segment + j;
            // With more colours than half the extent the rounded segments overshoot: such lines
            // would fall outside the rectangle, so they are left out.
            if (p >= extent)
                break;
            // A segment of length 0 (a one-pixel band) takes its start colour.
            const double f = length > 0 ? double(j) / length : 0.0;
            const QColor color = BlendColor(rgb[i], rgb[i + 1], f);
            if (horizontal)
                canvas.fillRect(QRect(rect.left() + p, rect.top(), 1, rect.height()), color);
            else
                canvas.fillRect(QRect(rect.left(), rect.top() + p, rect.width(), 1), color);
        }
    }
}

void DrawMultiGradient(QPainter &canvas, const QRect &rect, bool horizontal, std::initializer_list<TColor> colors)
{
    DrawMultiGradient(canvas, rect, horizontal, std::span<const TColor>(colors.begin(), colors.size()));
}

void DrawMultiGradientAtDevicePixels(QPainter &canvas, const QRect &rect, bool horizontal,
                                     std::initializer_list<TColor> colors)
{
    const qreal ratio = canvas.device() ? canvas.device()->devicePixelRatio() : 1;
    if (ratio == 1) {
        DrawMultiGradient(canvas, rect, horizontal, colors);
        return;
    }
    const auto device = [ratio](int logical) { return int(std::lround(logical * ratio)); };
    canvas.save();
    canvas.scale(1 / ratio, 1 / ratio);
    DrawMultiGradient(canvas, QRect(QPoint(device(rect.left()), device(rect.top())),
                                    QPoint(device(rect.left() + rect.width()) - 1, device(rect.top() + rect.height()) - 1)),
                      horizontal, colors);
    canvas.restore();
}
