// Frames drawn at a device pixel ratio of 2, as on a screen scaled by 2: text, gradients and
// scrolling at the density of the device, hit areas in the control's logical pixels.

#include "TickerTestSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace tickertest;

namespace {

const QStringList Headlines{QStringLiteral("Wetter: Sturmb\u00F6en an der K\u00FCste"), QStringLiteral("Hafen erweitert"),
                            QStringLiteral("Glasfaser f\u00FCr alle D\u00F6rfer")};
const QSize Control(400, 40);

// Aligned 2 x 2 blocks of `image` that hold any pixel other than `background`, and how many of
// those are not of one colour. A frame drawn at logical size and doubled has no such block.
struct Blocks {
    int inked = 0;
    int mixed = 0;
};

Blocks CountBlocks(const QImage &image, QRgb background)
{
    Blocks blocks;
    for (int y = 0; y + 1 < image.height(); y += 2) {
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb p[] = {image.pixel(x, y), image.pixel(x + 1, y), image.pixel(x, y + 1), image.pixel(x + 1, y + 1)};
            if (p[0] == background && p[1] == background && p[2] == background && p[3] == background)
                continue;
            ++blocks.inked;
            blocks.mixed += (p[1] != p[0] || p[2] != p[0] || p[3] != p[0]) ? 1 : 0;
        }
    }
    return blocks;
}

// The rows of `image` that hold a pixel other than `background` (first, last).
std::pair<int, int> InkRows(const QImage &image, QRgb background)
{
    int first = image.height(), last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background) {
                first = std::min(first, y);
                last = std::max(last, y);
            }
    return {first, last};
}

TEST(FrameAtRatioTwo, GlyphEdgesAreSmoothAtDeviceResolutionAndTheTextKeepsItsSize)
{
    TTickerState state = MakeState(Headlines);
    TTickerRenderer renderer;
    const QImage frame = DrawFrame(renderer, state, 1, Control, 2);
    ASSERT_EQ(frame.size(), QSize(800, 80));
    EXPECT_EQ(frame.devicePixelRatio(), 2);

    const QRgb background = Rgb(TopBackground);
    const Blocks blocks = CountBlocks(frame, background);
    EXPECT_GT(blocks.inked, 300);
    EXPECT_GT(blocks.mixed, blocks.inked / 2) << "glyph edges are drawn at device pixels, not in 2 x 2 blocks";
    int blended = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb p = frame.pixel(x, y);
            blended += (p != background && p != qRgb(255, 255, 255) && p != qRgb(128, 128, 128)) ? 1 : 0;
        }
    EXPECT_GT(blended, 500) << "antialiased edges";

    // The same frame drawn at logical size, as the screen showed it doubled before: every block is
    // of one colour. And the text at ratio 2 is as tall on screen as at ratio 1.
    TTickerState logicalState = MakeState(Headlines);
    TTickerRenderer logicalRenderer;
    const QImage logical = DrawFrame(logicalRenderer, logicalState, 1, Control);
    EXPECT_EQ(CountBlocks(logical.scaled(800, 80), background).mixed, 0);
    const auto [top1, bottom1] = InkRows(logical, background);
    const auto [top2, bottom2] = InkRows(frame, background);
    EXPECT_NEAR(top2, 2 * top1, 2);
    EXPECT_NEAR(bottom2, 2 * bottom1 + 1, 2);
}

TEST(FrameAtRatioTwo, HitAreasAreLogicalAndHoldTheirTextsDevicePixels)
{
    TTickerState state = MakeState(Headlines, {QStringLiteral("Unten")}, true);
    state.Bands[0].Position = -30;  // device pixels: 15 logical
    TTickerState logicalState = state;
    logicalState.Bands[0].Position = -15;
    TTickerRenderer renderer, logicalRenderer;
    const QImage frame = DrawFrame(renderer, state, 1, QSize(600, 50), 2);
    DrawFrame(logicalRenderer, logicalState, 1, QSize(600, 50));

    ASSERT_GE(state.HitAreas.size(), 3u);
    for (std::size_t i = 0; i < 2; ++i) {
        const TTickerHitArea &area = state.HitAreas[i];
        const TTickerHitArea &expected = logicalState.HitAreas[i];
        EXPECT_EQ(area.Band, expected.Band);
        EXPECT_EQ(area.Index, expected.Index);
        EXPECT_NEAR(area.Left, expected.Left, 3) << i;
        EXPECT_NEAR(area.Right, expected.Right, 3) << i;
        EXPECT_NEAR(area.Top, expected.Top, 1) << i;
        EXPECT_NEAR(area.Bottom, expected.Bottom, 1) << i;
        const TTickerItem item = HitTest(state.HitAreas, (area.Left + area.Right) / 2, (area.Top + area.Bottom) / 2);
        EXPECT_EQ(item, (TTickerItem{area.Band, area.Index}));
    }
    EXPECT_EQ(state.HitAreas[0].Left, -15);

    // The top band's white text lies in the device pixels of its hit areas, and only there.
    const QRgb white = qRgb(255, 255, 255);
    QImage outside = frame.copy(0, 0, 1200, 50);
    outside.setDevicePixelRatio(1);
    int inside = 0;
    {
        QPainter painter(&outside);
        for (const TTickerHitArea &area : state.HitAreas) {
            if (area.Band != BandTop)
                continue;
            const QRect device(2 * area.Left, 2 * area.Top, 2 * (area.Right - area.Left), 2 * (area.Bottom - area.Top));
            inside += PixelsOf(frame, device, white);
            painter.fillRect(device, Qt::black);
        }
    }
    EXPECT_GT(inside, 400);
    EXPECT_EQ(PixelsOf(outside, outside.rect(), white), 0);
}

TEST(FrameAtRatioTwo, ScrollingMovesOneDevicePixelPerStep)
{
    TTickerState state = MakeState(Headlines);
    state.Bands[0].Speed = 2;  // one logical pixel per two frames
    TTickerRenderer renderer;
    std::vector<QImage> frames;
    for (int counter = 1; counter <= 4; ++counter)
        frames.push_back(DrawFrame(renderer, state, counter, Control, 2));
    EXPECT_EQ(state.Bands[0].Position, -4);
    EXPECT_EQ(state.HitAreas.front().Left, -2);
    for (std::size_t i = 1; i < frames.size(); ++i)
        EXPECT_EQ(frames[i].copy(0, 0, 799, 80), frames[i - 1].copy(1, 0, 799, 80)) << "frame " << i;
}

TEST(FrameAtRatioTwo, FadingTextKeepsItsLogicalPlace)
{
    TTickerState state = MakeState({QStringLiteral("Hafen erweitert")});
    state.DrawingStyle = dsBlending;
    TTickerBand &band = state.Bands[0];
    band.Position = 300;
    band.FadeEdgeSpace = 10;
    TTickerRenderer renderer;
    for (const auto &[alignment, left] : {std::pair{taLeftJustify, 10}, std::pair{taCenter, -1}}) {
        band.FadeAlignment = alignment;
        const QImage frame = DrawFrame(renderer, state, 1, Control, 2);
        const TTickerHitArea area = state.HitAreas.front();
        if (left >= 0)
            EXPECT_EQ(area.Left, left);
        else
            EXPECT_NEAR((area.Left + area.Right) / 2, 200, 1);
        EXPECT_GT(PixelsOf(frame, QRect(2 * area.Left, 0, 2 * (area.Right - area.Left), 80), qRgb(255, 255, 255)), 100);
    }
}

} // namespace
