#pragma once
// A font description as the QFont that text is drawn with, and back (Qt Gui).

#include "settings/FontDescription.h"

#include <QFont>

// The QFont for drawing (the colour is not part of a QFont).
QFont ToQFont(const TFontDescription &font);
// Name, point size and style of `font`, with the colour given.
TFontDescription FromQFont(const QFont &font, TColor color);
