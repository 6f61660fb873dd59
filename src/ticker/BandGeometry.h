#pragma once
// Where a band lies in the control and the centre line its texts are placed on.

#include <QRect>
#include <QSize>

struct TBandGeometry {
    QRect Rect;      // the band's rectangle in the control
    int Centre = 0;  // y of the line texts and separators are centred on

    friend bool operator==(const TBandGeometry &, const TBandGeometry &) = default;
};

// bandNumber 0 is the top band, 1 the bottom band. With the bottom band shown the height is split
// at H / 2 (rounded down); all divisions round down, and the bottom centre is (H / 4) * 3.
TBandGeometry BandGeometry(int bandNumber, const QSize &size, bool showBottom);

// The top of a text of the given line height on the band's centre line.
inline int TextTop(const TBandGeometry &geometry, int lineHeight)
{
    return geometry.Centre - lineHeight / 2;
}
