#pragma once
// The two drawing primitives of a ticker frame. Frames drawn directly and the slot images of
// TBandCache both go through these, so both give the same pixels.

#include "colors/Color.h"
#include "ticker/TickerBand.h"
#include "ticker/TickerFont.h"

#include <QRect>
#include <QString>

class QPainter;
class QPaintDevice;

// Plain fill with `from` when `to` is clNone, otherwise the vertical gradient from `from` on the
// first line to `to` on the last.
void DrawBandBackground(QPainter &painter, const QRect &rect, TColor from, TColor to);

// Draws text with its top-left corner at (x, top); ascent is the font's ascent on the surface.
// Glyphs go onto what is already there (no background box).
void DrawTickerText(QPainter &painter, const TTickerFont &font, int ascent, int x, int top, const QString &text);

// Width or line height of text in `font` on the given surface, in pixels. The height is the
// font's line height, whatever the text.
int MeasureText(const QPaintDevice &surface, const QString &text, TMeasure measure, const QFont &font);
// The same in one of the band's fonts.
int MeasureText(const QPaintDevice &surface, const QString &text, TMeasure measure, TFontKind kind,
                const TTickerBand &band);
