/*
 * Implements the ticker's drawing primitives: a band background as a flat fill or a two-colour
 * gradient, text placed by its baseline, and measuring against a given paint device, so that
 * widths and heights follow that device's resolution.
 */
#include "ticker/TickerPaint.h"

#include "colors/DrawMultiGradient.h"
#include "colors/ResolvedColor.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

void DrawBandBackground(QPainter &painter, const QRect &rect, TColor from, TColor to)
{
    // clNone as the second colour means no gradient at all.
    if (to == clNone)
        painter.fillRect(rect, ToQColor(from));
    else
        DrawMultiGradient(painter, rect, false, {from, to});
}

void DrawTickerText(QPainter &painter, const TTickerFont &font, int ascent, int x, int top, const QString &text)
{
    if (text.isEmpty())
        return;
    painter.setFont(font.Font);
    painter.setPen(ToQColor(font.Color));
    // drawText takes the baseline, so top 10 with ascent 12 draws at y 22.
    painter.drawText(x, top + ascent, text);
}

int MeasureText(const QPaintDevice &surface, const QString &text, TMeasure measure, const QFont &font)
{
    const QFontMetrics metrics(font, &surface);
    // Qt's measures of absurd texts and sizes (millions of characters, millions of points)
    // overflow into negative numbers; nothing measures less than nothing.
    return std::max(0, measure == TMeasure::Width ? metrics.horizontalAdvance(text) : metrics.height());
}

int MeasureText(const QPaintDevice &surface, const QString &text, TMeasure measure, TFontKind kind,
                const TTickerBand &band)
{
    return MeasureText(surface, text, measure, band.FontOf(kind).Font);
}
