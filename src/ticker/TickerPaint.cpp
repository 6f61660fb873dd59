#include "ticker/TickerPaint.h"

#include "colors/DrawMultiGradient.h"

#include <QFontMetrics>
#include <QPainter>

void DrawBandBackground(QPainter &painter, const QRect &rect, TColor from, TColor to)
{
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
    painter.drawText(x, top + ascent, text);
}

int MeasureText(const QPaintDevice &surface, const QString &text, TMeasure measure, TFontKind kind,
                const TTickerBand &band)
{
    const QFontMetrics metrics(band.FontOf(kind).Font, &surface);
    return measure == TMeasure::Width ? metrics.horizontalAdvance(text) : metrics.height();
}
