#include "colors/DrawMultiGradient.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

constexpr QRgb Untouched = 0xFF123456;

QImage Canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Untouched);
    return image;
}

QImage Gradient(const QSize &canvas, const QRect &rect, bool horizontal, std::initializer_list<TColor> colors)
{
    QImage image = Canvas(canvas.width(), canvas.height());
    QPainter painter(&image);
    DrawMultiGradient(painter, rect, horizontal, colors);
    return image;
}

QRgb Rgb(TColor color) { return qRgb(ColorRed(color), ColorGreen(color), ColorBlue(color)); }

struct TwoColourCase {
    int height;
    TColor from;
    TColor to;
};

class TwoColourGradient : public ::testing::TestWithParam<TwoColourCase> {};

TEST_P(TwoColourGradient, FirstLineIsFromColourLastLineIsToColourEveryLineUniform)
{
    const auto [height, from, to] = GetParam();
    const QImage image = Gradient({7, height + 4}, QRect(0, 2, 7, height), false, {from, to});
    EXPECT_EQ(image.pixel(0, 2), Rgb(from));
    EXPECT_EQ(image.pixel(6, 2 + height - 1), Rgb(to));
    for (int y = 2; y < 2 + height; ++y)
        for (int x = 1; x < 7; ++x)
            ASSERT_EQ(image.pixel(x, y), image.pixel(0, y)) << "line " << y << " is not one colour";
    for (int x = 0; x < 7; ++x) {
        EXPECT_EQ(image.pixel(x, 1), Untouched);
        EXPECT_EQ(image.pixel(x, 2 + height), Untouched);
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, TwoColourGradient,
                         ::testing::Values(TwoColourCase{2, RGBToColor(0, 0, 0), RGBToColor(255, 255, 255)},
                                           TwoColourCase{25, 15845017, 14718295},
                                           TwoColourCase{25, 13663545, 9716517},
                                           TwoColourCase{50, RGBToColor(255, 0, 10), RGBToColor(0, 255, 9)},
                                           TwoColourCase{3, RGBToColor(10, 20, 30), RGBToColor(10, 20, 30)}));

TEST(DrawMultiGradient, ChannelsAreTruncatedLinearSteps)
{
    // 0 -> 255 over 4 lines: t = 0, 1/3, 2/3, 1 gives 0, 85, 170, 255; 255 -> 0 gives 255, 170, 85, 0.
    const QImage up = Gradient({1, 4}, QRect(0, 0, 1, 4), false, {RGBToColor(0, 0, 0), RGBToColor(255, 255, 255)});
    const QImage down = Gradient({1, 4}, QRect(0, 0, 1, 4), false, {RGBToColor(255, 0, 0), RGBToColor(0, 0, 0)});
    const int expectedUp[] = {0, 85, 170, 255};
    const int expectedDown[] = {255, 170, 85, 0};
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(qRed(up.pixel(0, y)), expectedUp[y]);
        EXPECT_EQ(qRed(down.pixel(0, y)), expectedDown[y]);
    }
    // 10 -> 0 over 3 lines: 10 + (0 - 10) * 0.5 = 5; 0 -> 9 over 3 lines: 4.5 truncated to 4.
    const QImage halfDown = Gradient({1, 3}, QRect(0, 0, 1, 3), false, {RGBToColor(10, 0, 0), RGBToColor(0, 9, 0)});
    EXPECT_EQ(qRed(halfDown.pixel(0, 1)), 5);
    EXPECT_EQ(qGreen(halfDown.pixel(0, 1)), 4);
}

TEST(DrawMultiGradient, DegenerateRectanglesAndColourCounts)
{
    // Zero height: nothing; one colour: nothing; one line: the from-colour.
    EXPECT_EQ(Gradient({4, 4}, QRect(0, 1, 4, 0), false, {clWhite, clBlack}), Canvas(4, 4));
    EXPECT_EQ(Gradient({4, 4}, QRect(0, 0, 4, 4), false, {clWhite}), Canvas(4, 4));
    const QImage oneLine = Gradient({4, 3}, QRect(0, 1, 4, 1), false, {RGBToColor(1, 2, 3), clWhite});
    EXPECT_EQ(oneLine.pixel(2, 1), qRgb(1, 2, 3));
    EXPECT_EQ(oneLine.pixel(2, 0), Untouched);
    EXPECT_EQ(oneLine.pixel(2, 2), Untouched);
}

TEST(DrawMultiGradient, HorizontalRunsLeftToRight)
{
    const QImage image = Gradient({10, 3}, QRect(0, 0, 10, 3), true, {RGBToColor(0, 0, 0), RGBToColor(0, 0, 180)});
    EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(9, 2), qRgb(0, 0, 180));
    EXPECT_EQ(image.pixel(3, 0), image.pixel(3, 2));
    EXPECT_EQ(qBlue(image.pixel(3, 0)), 60);
}

TEST(DrawMultiGradient, ThreeColoursShareTheSegmentBoundaryLine)
{
    // Extent 11, two segments of 6 (5.5 rounds to the even 6): lines 0..6 run C0 -> C1, line 6 is
    // drawn again as the start of the last segment (length 11 - 6 - 1 = 4), lines 6..10 C1 -> C2.
    const QImage image = Gradient({1, 11}, QRect(0, 0, 1, 11), false,
                                  {RGBToColor(0, 0, 0), RGBToColor(120, 0, 0), RGBToColor(120, 200, 0)});
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(0, 3), qRgb(60, 0, 0));
    EXPECT_EQ(image.pixel(0, 6), qRgb(120, 0, 0));
    EXPECT_EQ(image.pixel(0, 8), qRgb(120, 100, 0));
    EXPECT_EQ(image.pixel(0, 10), qRgb(120, 200, 0));
}

TEST(DrawMultiGradient, ManyColoursOnAShortRectangleStayInside)
{
    // Four colours over 2 lines: segments of 1 line each would reach a third line below it.
    const QImage image = Gradient({2, 4}, QRect(0, 1, 2, 2), false, {clBlack, clWhite, clBlack, clWhite});
    EXPECT_EQ(image.pixel(0, 0), Untouched);
    EXPECT_NE(image.pixel(0, 1), Untouched);
    EXPECT_NE(image.pixel(0, 2), Untouched);
    EXPECT_EQ(image.pixel(0, 3), Untouched);
}

// On a device twice as dense as its logical pixels (a widget on a screen scaled by 2) every
// device line takes its own colour, from the first line of the rectangle to its last, and the
// rectangle's device pixels are all that is painted.
TEST(DrawMultiGradient, AtDevicePixelsEachDeviceLineHasItsOwnColour)
{
    QImage image = Canvas(40, 60);
    image.setDevicePixelRatio(2);
    {
        QPainter painter(&image);
        DrawMultiGradientAtDevicePixels(painter, QRect(5, 5, 10, 20), false, {RGBToColor(0, 0, 0), RGBToColor(0, 0, 200)});
    }
    EXPECT_EQ(image.pixel(10, 10), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(29, 49), qRgb(0, 0, 200));
    for (int y = 11; y < 50; ++y)
        EXPECT_GT(qBlue(image.pixel(20, y)), qBlue(image.pixel(20, y - 1))) << y;
    EXPECT_EQ(image.pixel(9, 10), Untouched);
    EXPECT_EQ(image.pixel(30, 49), Untouched);
    EXPECT_EQ(image.pixel(10, 50), Untouched);
    EXPECT_EQ(image.pixel(10, 9), Untouched);

    // At ratio 1 it is the plain gradient.
    QImage plain = Canvas(20, 30);
    {
        QPainter painter(&plain);
        DrawMultiGradientAtDevicePixels(painter, QRect(2, 2, 10, 20), false, {RGBToColor(0, 0, 0), RGBToColor(0, 0, 200)});
    }
    EXPECT_EQ(plain, Gradient({20, 30}, QRect(2, 2, 10, 20), false, {RGBToColor(0, 0, 0), RGBToColor(0, 0, 200)}));
}

} // namespace
