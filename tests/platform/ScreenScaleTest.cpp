// Logical and device coordinates of a scaled screen. The expected device rectangles are those
// Qt 6.4's xcb platform gave windows of these logical geometries (read back with xwininfo).

#include "PlatformTestSupport.h"
#include "platform/ScreenScale.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenScale, WindowGeometriesAsQtMapsThem)
{
    struct Case {
        TScreenScale scale;
        TRect logical, device;
    };
    const Case cases[] = {
        {{QPoint(0, 0), 1}, {100, 10, 700, 27}, {100, 10, 700, 27}},
        {{QPoint(0, 0), 2}, {100, 10, 700, 27}, {200, 20, 1400, 54}},
        // A screen right of another keeps its corner: 1950 lies 30 logical pixels into it.
        {{QPoint(1920, 0), 2}, {1950, 0, 2550, 16}, {1980, 0, 3180, 32}},
        // Corner and size each rounded, halves up.
        {{QPoint(0, 0), 1.5}, {101, 11, 702, 28}, {152, 17, 1054, 43}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.scale.ToDevice(c.logical), c.device) << c.scale.Factor;
        if (c.scale.Factor != 1.5)
            EXPECT_EQ(c.scale.ToLogical(c.device), c.logical) << c.scale.Factor;
    }
}

TEST(ScreenScale, CoveringRectanglesHoldEveryDevicePixel)
{
    const TScreenScale left{QPoint(0, 0), 2};
    const TScreenScale right{QPoint(1920, 0), 2};
    EXPECT_EQ(left.ToLogicalCovering({0, 0, 1920, 41}), (TRect{0, 0, 960, 21}));
    EXPECT_EQ(left.ToLogicalCovering({0, 1039, 1920, 1080}), (TRect{0, 519, 960, 540}));
    EXPECT_EQ(right.ToLogicalCovering({1920, 0, 3200, 25}), (TRect{1920, 0, 2560, 13}));
    // A strip of the monitor left of the right one stays left of it in the right one's terms.
    EXPECT_LE(right.ToLogicalCovering({0, 0, 1920, 40}).Right, 1920);
    EXPECT_EQ((TScreenScale{QPoint(0, 0), 1}).ToLogicalCovering({3, 4, 5, 6}), (TRect{3, 4, 5, 6}));

    // At a fractional factor the edges are where Qt puts a window's edge of that logical
    // coordinate (rounded to nearest): a bar below a strip of 41 device pixels at 1.5 starts at
    // logical 27 (device 41), not 28 (device 42, a row of desktop between the two).
    struct Case {
        qreal factor;
        TRect device, logical;
    };
    const Case cases[] = {
        {1.5, {0, 0, 1920, 41}, {0, 0, 1280, 27}},
        {1.5, {0, 1039, 1920, 1080}, {0, 692, 1280, 720}},
        {1.5, {0, 1040, 1921, 1080}, {0, 693, 1281, 720}},
        {1.25, {0, 0, 1920, 41}, {0, 0, 1536, 33}},
        {1.75, {0, 0, 1920, 41}, {0, 0, 1097, 24}},
        {1.75, {0, 1039, 1920, 1080}, {0, 593, 1097, 617}},
    };
    for (const Case &c : cases) {
        const TScreenScale scale{QPoint(0, 0), c.factor};
        const TRect logical = scale.ToLogicalCovering(c.device);
        EXPECT_EQ(logical, c.logical) << c.factor << " " << c.device.Top << ".." << c.device.Bottom;
        // The window edges at these logical coordinates hold the strip and no more than it.
        EXPECT_LE(scale.ToDevice({logical.Left, logical.Top, logical.Left, logical.Top}).Top, c.device.Top);
        EXPECT_GE(scale.ToDevice({logical.Left, logical.Bottom, logical.Left, logical.Bottom}).Top, c.device.Bottom);
        EXPECT_LT(scale.ToDevice({logical.Left, logical.Bottom - 1, logical.Left, logical.Bottom - 1}).Top,
                  c.device.Bottom);
    }
}

TEST(ScreenScale, ValuesAtTheEndsOfTheRangeStayInIt)
{
    const TScreenScale scale{QPoint(0, 0), 2};
    const TRect huge{-2000000000, -2000000000, 2000000000, 2000000000};
    const TRect device = scale.ToDevice(huge);
    EXPECT_LE(device.Left, device.Right);
    EXPECT_LE(device.Top, device.Bottom);
    const TRect logical = scale.ToLogicalCovering(huge);
    EXPECT_EQ(logical, (TRect{-1000000000, -1000000000, 1000000000, 1000000000}));
}

} // namespace
