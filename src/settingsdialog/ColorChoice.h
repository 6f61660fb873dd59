#pragma once
// The colour choice of the page "Design": the colour dialog "Farbe" that the colour lists and the
// font rows open, and the swatch in which both show a colour.

#include "colors/Color.h"

#include <QIcon>
#include <QSize>

#include <optional>

class QWidget;

// Asks for a colour in the colour dialog, starting at `current`; none when the user cancels or
// `parent` goes away meanwhile.
std::optional<TColor> ChooseColor(QWidget *parent, TColor current);

// A framed patch of the colour as the screen shows it now; "no colour" is a white patch struck
// through in red, and `blank` an empty space of the same size. Drawn at the screen's density.
QIcon ColorSwatch(TColor color, QSize size, qreal devicePixelRatio, bool blank = false);
