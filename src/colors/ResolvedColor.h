#pragma once
// Colours as the screen shows them: system colours resolved through the application palette,
// QColor conversion and brightness. Needs Qt Gui (the palette of the running application).

#include "colors/Color.h"

#include <QColor>

// The plain RGB value of a colour (system colours looked up in the current palette).
// clNone resolves to black.
TColor ResolveColor(TColor color);
QColor ToQColor(TColor color);
TColor FromQColor(const QColor &color);

// Sum of the red, green and blue bytes after resolving system colours: 0..765.
int ColorBrightness(TColor color);
// White on dark backgrounds (brightness at most 255), black otherwise.
TColor ContrastFontColor(TColor background);
