#pragma once
// How Qt maps the logical coordinates of a screen to the device pixels of the window system.
// Scaled (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS, or a screen's density), each screen keeps its
// top-left corner where the window system has it and divides everything else by its factor: a
// point lies at Origin + (device - Origin) / Factor in logical coordinates. The window manager
// speaks device pixels only (struts, other windows' frames, moves): whoever hands it a rectangle
// converts it with the scale of the screen the rectangle is on.

#include "platform/TRect.h"

#include <QPoint>

struct TScreenScale {
    QPoint Origin;   // the screen's top-left corner, the same in both coordinates
    qreal Factor = 1; // device pixels per logical pixel

    // A logical rectangle in device pixels, rounded as Qt rounds a window's geometry: the
    // top-left corner and the size each to the nearest pixel.
    TRect ToDevice(const TRect &logical) const;
    // A device rectangle in logical coordinates, rounded as Qt rounds a window's geometry.
    TRect ToLogical(const TRect &device) const;
    // The smallest logical rectangle whose edges, placed as Qt places a window's, hold every
    // device pixel of `device`: a window docked beside it touches its device edge.
    TRect ToLogicalCovering(const TRect &device) const;

    friend bool operator==(const TScreenScale &, const TScreenScale &) = default;
};

// The scale of the screen whose logical geometry holds the centre of `logical` (the screen Qt puts
// a window of that geometry on), else that of the primary screen; factor 1 without screens.
TScreenScale ScreenScaleOfLogical(const TRect &logical);
// The same for a rectangle in device pixels.
TScreenScale ScreenScaleOfDevice(const TRect &device);
