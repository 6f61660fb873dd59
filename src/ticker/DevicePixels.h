#pragma once
// Frames are drawn at the density of the screen they are shown on: `ratio` device pixels to one
// logical pixel, the unit in which the control's size, the settings and the hit areas are
// measured. These convert lengths, fonts and rectangles between the two.

#include <QFont>
#include <QRect>
#include <QSize>

// A length of the settings in device pixels, rounded to nearest; the product stops at the ends
// of the int range.
int ToDevicePixels(int logical, qreal ratio);

// The device size of an area of `logical` size, rounded up so that it covers the whole area.
QSize ToDeviceSize(const QSize &logical, qreal ratio);

// The font drawn `ratio` times as large, so that text on a device-sized frame has the size it has
// on screen. Point sizes scale exactly; pixel sizes round to whole pixels.
QFont ToDeviceFont(const QFont &font, qreal ratio);

// The logical pixel that holds device coordinate `device` (rounded down), and the first logical
// pixel wholly past it (rounded up): a device span [left, right) lies within
// [LogicalFloor(left), LogicalCeil(right)).
int LogicalFloor(int device, qreal ratio);
int LogicalCeil(int device, qreal ratio);
