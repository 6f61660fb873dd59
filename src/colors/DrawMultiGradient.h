#pragma once
// Gradient fill shared by the ticker bands, the main window's panels and the message window.

#include "colors/Color.h"

#include <QRect>

#include <initializer_list>
#include <span>

class QPainter;

// Fills rect with a gradient through the given colours, spread over equal segments. Vertical
// (horizontal == false): lines run across the rectangle and the colour changes from top to
// bottom. With two colours the first line has exactly the first colour and the last line exactly
// the second. One colour (or none) draws nothing. Lines never leave rect.
void DrawMultiGradient(QPainter &canvas, const QRect &rect, bool horizontal, std::span<const TColor> colors);
void DrawMultiGradient(QPainter &canvas, const QRect &rect, bool horizontal, std::initializer_list<TColor> colors);

// The same at the density of the painter's device: on a screen scaled by a device pixel ratio
// above 1 (a widget's painter there works in logical pixels) the lines are device pixels, so that
// the colour changes from one device line to the next rather than in steps of several.
void DrawMultiGradientAtDevicePixels(QPainter &canvas, const QRect &rect, bool horizontal,
                                     std::initializer_list<TColor> colors);
