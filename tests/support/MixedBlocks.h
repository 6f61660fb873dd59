#pragma once
// For pictures shown on a screen scaled by 2: a picture drawn at logical pixels and doubled is
// made of aligned 2 x 2 blocks of one colour each; one drawn at device pixels is not.

#include <QImage>

// Aligned 2 x 2 blocks of `image` that are not of one colour.
inline int MixedBlocks(const QImage &image)
{
    int mixed = 0;
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            mixed += (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p) ? 1 : 0;
        }
    return mixed;
}
