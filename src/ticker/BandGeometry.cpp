/*
 * Places the top and bottom bands and their centre lines using integer division of the control's
 * height.
 */
#include "ticker/BandGeometry.h"

TBandGeometry BandGeometry(int bandNumber, const QSize &size, bool showBottom)
{
    const int width = size.width();
    const int height = size.height();
    const int half = height / 2;
    if (bandNumber == 0) {
        if (showBottom)
            return {QRect(0, 0, width, half), height / 4};
        return {QRect(0, 0, width, height), height / 2};
    }
    // Any bandNumber other than 0 gives the bottom band; with H = 101 it starts at y 50, is 51
    // high, and has its centre at 75.
    return {QRect(0, half, width, height - half), (height / 4) * 3};
}
