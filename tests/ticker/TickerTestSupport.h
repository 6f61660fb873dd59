#pragma once
// Shared by the ticker tests: fixed fonts and colours, and frames drawn off-screen.

#include "ticker/DevicePixels.h"
#include "ticker/TickerBand.h"
#include "ticker/TickerRenderer.h"

#include <QFont>
#include <QImage>

#include <string>

namespace tickertest {

constexpr TColor TopBackground = RGBToColor(20, 40, 160);
constexpr TColor BottomBackground = RGBToColor(230, 140, 40);
constexpr TColor HighlightColour = RGBToColor(255, 255, 0);

inline QFont TestQFont(int pixelSize = 12, bool italic = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setItalic(italic);
    return font;
}

inline TTickerFont TestFont(TColor color, int pixelSize = 12, bool italic = false)
{
    return TTickerFont{TestQFont(pixelSize, italic), color};
}

// Top band white on plain blue, bottom band black on plain orange, highlighter yellow, grey
// separators; both start at position 0, index 0.
inline TTickerState MakeState(const QStringList &top, const QStringList &bottom = {}, bool showBottom = false)
{
    TTickerState state;
    const TColor colours[2][2] = {{clWhite, TopBackground}, {clBlack, BottomBackground}};
    for (int b = 0; b < 2; ++b) {
        TTickerBand &band = state.Bands[std::size_t(b)];
        band.Font = TestFont(colours[b][0]);
        band.HighlighterFont = TestFont(HighlightColour);
        band.SeparatorFont = TestFont(RGBToColor(128, 128, 128));
        band.ColorFrom = colours[b][1];
        band.ColorTo = clNone;
        band.Speed = 1;
    }
    state.Bands[0].Text = top;
    state.Bands[1].Text = bottom;
    state.ShowTickerBottom = showBottom;
    return state;
}

// A frame of a control of `size` logical pixels, drawn at `ratio` device pixels to one of them.
inline QImage DrawFrame(TTickerRenderer &renderer, TTickerState &state, int frameCounter,
                        const QSize &size = QSize(400, 40), qreal ratio = 1)
{
    QImage buffer(ToDeviceSize(size, ratio), QImage::Format_RGB32);
    buffer.setDevicePixelRatio(ratio);
    buffer.fill(Qt::magenta);
    renderer.DrawFrame(buffer, state, frameCounter);
    return buffer;
}

inline QRgb Rgb(TColor color) { return qRgb(ColorRed(color), ColorGreen(color), ColorBlue(color)); }

// Number of pixels in rect whose colour is not `background`.
inline int InkPixels(const QImage &image, const QRect &rect, QRgb background)
{
    int count = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            count += image.pixel(x, y) != background ? 1 : 0;
    return count;
}

// Number of pixels in rect that have exactly the given colour.
inline int PixelsOf(const QImage &image, const QRect &rect, QRgb colour)
{
    int count = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            count += image.pixel(x, y) == colour ? 1 : 0;
    return count;
}

// Where two frames differ first ("" when they are equal), for readable failure messages.
inline std::string FirstDifference(const QImage &actual, const QImage &expected)
{
    if (actual.size() != expected.size())
        return "sizes differ";
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": " +
                       std::to_string(actual.pixel(x, y)) + " instead of " + std::to_string(expected.pixel(x, y));
    return {};
}

} // namespace tickertest
