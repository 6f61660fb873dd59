/*
 * Checks what TTickerRenderer draws and records, frame by frame, through DrawFrame: each band's
 * background, its scrolling or fading texts, the hit areas it writes to the state, and that frames
 * it assembles from cached slot images match frames drawn anew. The renderer works on the
 * TTickerState it is given. Each call takes a frame counter and may change a band's Position and
 * Index and replace HitAreas, so the tests call it with rising counters and read the state back
 * between frames. The size helpers measure on a one-pixel image, which needs no drawing surface.
 * The default frame is treated as 400 by 40.
 */
#include "TickerTestSupport.h"

#include "ticker/BandGeometry.h"
#include "ticker/TickerPaint.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>
#include <QPainter>

#include <gtest/gtest.h>

using namespace tickertest;

namespace {

// The third text has umlauts, so glyphs outside ASCII go through the same measuring and drawing.
const QStringList Headlines{QStringLiteral("Erste Meldung des Tages"), QStringLiteral("Zweite Meldung"),
                            QStringLiteral("Dritte Meldung mit Umlauten: \u00E4\u00F6\u00FC")};

// Distance from one text's left edge to the next one's in the scroll, as the renderer reports it.
// Later tests use it as the repeat step of a single text and as the left of the second text.
int SlotWidth(const TTickerState &state, int band, const QString &shown, TFontKind kind = fkNormal)
{
    // A QImage has a device pixel ratio of 1 by default, so the widths come out in logical pixels
    // of a plain screen.
    const QImage surface(1, 1, QImage::Format_RGB32);
    return TTickerRenderer::TextSlotWidth(surface, shown, kind, state.Bands[std::size_t(band)]);
}

// Width of `text` alone in the given font kind. This is the width a hit area covers, without
// separator or space.
int Width(const TTickerState &state, int band, const QString &text, TFontKind kind)
{
    const QImage surface(1, 1, QImage::Format_RGB32);
    return MeasureText(surface, text, TMeasure::Width, kind, state.Bands[std::size_t(band)]);
}

// Height of one line in the given font kind. Hit areas are this tall and are centred on their
// band's middle row with it.
int LineHeight(const TTickerState &state, int band, TFontKind kind)
{
    const QImage surface(1, 1, QImage::Format_RGB32);
    return MeasureText(surface, SampleText, TMeasure::Height, kind, state.Bands[std::size_t(band)]);
}

// ---- Backgrounds --------------------------------------------------------------------------

struct BackgroundCase {
    // Full frame height, split between the bands by BandGeometry.
    int height;
    bool showBottom;
    // clNone as a to-colour asks for a plain band.
    TColor topTo, bottomTo;
};

class TickerBackgrounds : public ::testing::TestWithParam<BackgroundCase> {};

// Each band's top row should start in its from-colour and its bottom row end in its to-colour,
// read at x 0 and x 29 of a 30-pixel-wide frame.
TEST_P(TickerBackgrounds, EachBandRunsFromItsFromColourToItsToColourOrIsPlain)
{
    const BackgroundCase c = GetParam();
    // No texts, so only backgrounds are painted.
    TTickerState state = MakeState({}, {}, c.showBottom);
    // The from-colours differ from each other and from every to-colour, so a band painted with the
    // wrong end shows up.
    state.Bands[0].ColorFrom = RGBToColor(250, 10, 0);
    state.Bands[0].ColorTo = c.topTo;
    state.Bands[1].ColorFrom = RGBToColor(0, 20, 240);
    state.Bands[1].ColorTo = c.bottomTo;
    TTickerRenderer renderer;
    const QImage frame = DrawFrame(renderer, state, 1, QSize(30, c.height));

    for (int b = 0; b < (c.showBottom ? 2 : 1); ++b) {
        const TTickerBand &band = state.Bands[std::size_t(b)];
        // Compute the band's rect the same way the layout does, from the frame size and whether
        // the bottom band shows.
        const QRect rect = BandGeometry(b, frame.size(), c.showBottom).Rect;
        // With a frame one row high and both bands shown, a band can get no rows; there is nothing
        // to check in it.
        if (rect.isEmpty())
            continue;
        // A band one line high shows its from-colour.
        const bool plain = band.ColorTo == clNone || rect.height() == 1;
        // The bottom row of a gradient band ends in ColorTo; a plain band or a one-row band shows
        // ColorFrom there.
        const TColor last = plain ? band.ColorFrom : band.ColorTo;
        EXPECT_EQ(frame.pixel(0, rect.top()), Rgb(band.ColorFrom)) << "band " << b;
        EXPECT_EQ(frame.pixel(29, rect.bottom()), Rgb(last)) << "band " << b;
        // A plain band must be one colour over every pixel, not just at its first and last rows.
        if (band.ColorTo == clNone)
            EXPECT_EQ(PixelsOf(frame, rect, Rgb(band.ColorFrom)), rect.width() * rect.height());
    }
    EXPECT_EQ(PixelsOf(frame, frame.rect(), qRgb(255, 0, 255)), 0) << "every pixel is drawn";
}

// The cases cover an even split, an odd height of 51, the top band alone over the whole frame, two
// plain bands, and a frame one row high.
INSTANTIATE_TEST_SUITE_P(Bands, TickerBackgrounds,
                         ::testing::Values(BackgroundCase{50, true, RGBToColor(0, 250, 10), RGBToColor(200, 200, 0)},
                                           BackgroundCase{51, true, clNone, RGBToColor(200, 200, 0)},
                                           BackgroundCase{50, false, RGBToColor(0, 250, 10), clNone},
                                           BackgroundCase{24, true, clNone, clNone},
                                           BackgroundCase{1, true, RGBToColor(0, 250, 10), RGBToColor(1, 2, 3)}));

// ---- Scrolling ----------------------------------------------------------------------------

TEST(ScrollBand, MovesOnePixelEveryThirdFrameAndTenWhileSpedUp)
{
    // Speed 3 makes the band move one pixel on every third frame.
    TTickerState state = MakeState(Headlines);
    state.Bands[0].Speed = 3;
    TTickerRenderer renderer;
    std::vector<QImage> frames;
    std::vector<int> lefts;
    for (int counter = 1; counter <= 4; ++counter) {
        frames.push_back(DrawFrame(renderer, state, counter));
        lefts.push_back(state.HitAreas.front().Left);
    }
    // The move follows the frame whose counter is a multiple of Speed: counters 1 to 3 draw at 0,
    // and counter 4 draws at -1.
    EXPECT_EQ(lefts, (std::vector<int>{0, 0, 0, -1}));
    // Nothing moved between counters 1 and 2, so the pictures must be identical.
    EXPECT_EQ(frames[0], frames[1]);
    // The frame after the move is the one before, shifted one pixel to the left.
    EXPECT_EQ(frames[3].copy(0, 0, 399, 40), frames[2].copy(1, 0, 399, 40));
    // Makes sure the shifted comparison above is between frames with text in them, not two blank
    // backgrounds.
    EXPECT_GT(InkPixels(frames[3], frames[3].rect(), Rgb(TopBackground)), 100);

    // Counter 5 is skipped; with the position at -1, counter 6 is the next multiple of 3.
    state.Bands[0].SpeedUp = true;
    DrawFrame(renderer, state, 6);  // drawn at -1, then moves 10
    const QImage fast = DrawFrame(renderer, state, 7);
    EXPECT_EQ(state.HitAreas.front().Left, -11);
    // At -11 the picture is the frame drawn at 0, shifted 11 pixels left: columns 11 to 399 of
    // that frame become columns 0 to 388.
    EXPECT_EQ(fast.copy(0, 0, 389, 40), frames[2].copy(11, 0, 389, 40));
}

// A single short text is repeated at slot steps until the copies reach past the right edge.
TEST(ScrollBand, SingleEntryRepeatsAcrossTheWidthWithOneHitAreaPerCopy)
{
    TTickerState state = MakeState({QStringLiteral("Kurz")});
    TTickerRenderer renderer;
    state.Bands[0].Position = -7;
    DrawFrame(renderer, state, 1);
    const int slot = SlotWidth(state, 0, QStringLiteral("Kurz"));
    ASSERT_GT(slot, 0);
    // Copies needed to cover from -7 to 400, rounded up. With a slot of 50 this gives (400 + 7 +
    // 49) / 50 = 9 copies, at lefts -7, 43, …, 393.
    const int copies = (400 + 7 + slot - 1) / slot;
    ASSERT_EQ(int(state.HitAreas.size()), copies);
    for (int n = 0; n < copies; ++n) {
        const TTickerHitArea &area = state.HitAreas[std::size_t(n)];
        EXPECT_EQ(area.Index, 0);
        EXPECT_EQ(area.Band, BandTop);
        EXPECT_EQ(area.Left, -7 + n * slot);
        // Each hit area spans only the text's own width, not its separator or space.
        EXPECT_EQ(area.Right, area.Left + Width(state, 0, QStringLiteral("Kurz"), fkNormal));
    }
}

// Run once with one text and once with three, so Index both wraps to 0 and moves on to 1.
TEST(ScrollBand, RestartWithTheNextTextLeavesThePictureUnchanged)
{
    for (const QStringList &texts : {QStringList{QStringLiteral("Nur eine Meldung")}, Headlines}) {
        TTickerState state = MakeState(texts);
        TTickerRenderer renderer;
        const int slot = SlotWidth(state, 0, texts.first());
        // At -slot the first text has scrolled fully out of the frame, which makes the renderer
        // restart.
        state.Bands[0].Position = -slot;
        const QImage last = DrawFrame(renderer, state, 1);
        // A restart puts the next text at position 0.
        EXPECT_EQ(state.Bands[0].Position, 0);
        EXPECT_EQ(state.Bands[0].Index, texts.size() > 1 ? 1 : 0);
        const QImage restarted = DrawFrame(renderer, state, 2);
        // The frame drawn just before the restart and the one after it must look the same, so the
        // restart never makes the picture jump.
        EXPECT_EQ(last, restarted) << texts.size() << " entries";
    }
}

// A 600 by 50 frame with both bands, so each band is 25 rows tall.
TEST(ScrollBand, HitAreasCoverTextsNotSeparators)
{
    TTickerState state = MakeState(Headlines, {QStringLiteral("Unten")}, true);
    TTickerRenderer renderer;
    const QImage frame = DrawFrame(renderer, state, 1, QSize(600, 50));
    ASSERT_FALSE(state.HitAreas.empty());
    const TTickerHitArea first = state.HitAreas.front();
    EXPECT_EQ(first.Index, 0);
    const int lineHeight = LineHeight(state, 0, fkNormal);
    // The top band's middle row is 50 / 4 = 12. With a line height of 15, for example, the area
    // runs from row 12 - 7 = 5 up to row 20.
    EXPECT_EQ(first.Top, 50 / 4 - lineHeight / 2);
    EXPECT_EQ(first.Bottom, first.Top + lineHeight);

    struct Probe {
        int x, y;
        TTickerItem expected;
    };
    // A row just inside the line, so the x probes test only the horizontal bounds.
    const int midTop = first.Top + 2;
    // The test expects the separator 4 pixels after the text's right edge. Two more pixels lands
    // inside it, which must hit nothing.
    const int separatorX = first.Right + 4 + 2;  // inside the separator
    const int secondLeft = first.Left + SlotWidth(state, 0, Headlines[0]);
    // Probes on both sides of every edge show that Left and Top are inside an area while Right and
    // Bottom are outside. The last probe is near the middle row of the bottom band, 50 / 4 * 3 =
    // 36.
    const Probe probes[] = {
        {first.Left, midTop, {BandTop, 0}},
        {first.Right - 1, midTop, {BandTop, 0}},
        {first.Right, midTop, {BandNone, -1}},
        {separatorX, midTop, {BandNone, -1}},
        {secondLeft, midTop, {BandTop, 1}},
        {first.Left, first.Top - 1, {BandNone, -1}},
        {first.Left, first.Bottom, {BandNone, -1}},
        {2, (50 / 4) * 3, {BandBottom, 0}},
    };
    for (const Probe &p : probes) {
        const TTickerItem item = HitTest(state.HitAreas, p.x, p.y);
        EXPECT_EQ(item.Band, p.expected.Band) << p.x << "," << p.y;
        EXPECT_EQ(item.Index, p.expected.Index) << p.x << "," << p.y;
    }
    // Top band from left to right first, then the bottom band, whose one text repeats.
    int bottomAreas = 0;
    // Once a bottom-band area appears, no top-band area may follow.
    bool bottomStarted = false;
    for (const TTickerHitArea &area : state.HitAreas) {
        bottomStarted = bottomStarted || area.Band == BandBottom;
        EXPECT_EQ(area.Band, bottomStarted ? BandBottom : BandTop);
        bottomAreas += area.Band == BandBottom ? 1 : 0;
    }
    // "Unten" is short, so across 600 pixels it repeats more than five times.
    EXPECT_GT(bottomAreas, 5);
    // The separator is drawn between the texts, in its grey.
    EXPECT_GT(InkPixels(frame, QRect(first.Right + 4, 0, Width(state, 0, QStringLiteral("+++"), fkSeparator), 25),
                        Rgb(TopBackground)),
              5);
}

// The highlighter token turns an entry into highlighter text only when the entry starts with it.
// The token is removed from what is drawn and measured.
TEST(ScrollBand, HighlighterTokenOnlyAtTheFirstPositionSelectsTheHighlighterFont)
{
    // The second entry holds "#" in its middle and must stay normal text.
    TTickerState state = MakeState({QStringLiteral("#Wichtig"), QStringLiteral("Nicht#wichtig")});
    state.Bands[0].HighlighterFont = TestFont(HighlightColour, 15);
    TTickerRenderer renderer;
    const QImage frame = DrawFrame(renderer, state, 1);
    ASSERT_GE(state.HitAreas.size(), 2u);
    const TTickerHitArea highlighted = state.HitAreas[0];
    const TTickerHitArea plain = state.HitAreas[1];
    EXPECT_EQ(highlighted.Index, 0);
    // The highlighted area is as wide as the text without its leading "#", measured in the
    // highlighter font.
    EXPECT_EQ(highlighted.Right - highlighted.Left, Width(state, 0, QStringLiteral("Wichtig"), fkHighlighter));
    EXPECT_EQ(highlighted.Bottom - highlighted.Top, LineHeight(state, 0, fkHighlighter));
    EXPECT_EQ(plain.Index, 1);
    EXPECT_EQ(plain.Right - plain.Left, Width(state, 0, QStringLiteral("Nicht#wichtig"), fkNormal));
    const QRect highlightedRect(highlighted.Left, 0, highlighted.Right - highlighted.Left, 40);
    const QRect plainRect(plain.Left, 0, plain.Right - plain.Left, 40);
    // The highlight colour appears only in the first entry's columns. The second entry still has
    // ink, so it was drawn, just not in that colour.
    EXPECT_GT(PixelsOf(frame, highlightedRect, Rgb(HighlightColour)), 10);
    EXPECT_EQ(PixelsOf(frame, plainRect, Rgb(HighlightColour)), 0);
    EXPECT_GT(InkPixels(frame, plainRect, Rgb(TopBackground)), 50);

    // An empty token highlights nothing: the entry is drawn with its "#".
    state.Bands[0].HighlighterToken.clear();
    // Reset the position so the first entry is again at the left when the token is empty.
    state.Bands[0].Position = 0;
    DrawFrame(renderer, state, 1);
    // Without a token the "#" stays part of the text and its width, and the normal font is used.
    EXPECT_EQ(state.HitAreas[0].Right - state.HitAreas[0].Left, Width(state, 0, QStringLiteral("#Wichtig"), fkNormal));
}

// Index 2 does not exist in the new two-entry list, so the band starts again at entry 0 and keeps
// its position of -5.
TEST(ScrollBand, ShortenedListRestartsAtTheFirstText)
{
    TTickerState state = MakeState(Headlines);
    state.Bands[0].Index = 2;
    state.Bands[0].Position = -5;
    state.Bands[0].Text = QStringList{QStringLiteral("Eins"), QStringLiteral("Zwei")};
    TTickerRenderer renderer;
    DrawFrame(renderer, state, 1);
    EXPECT_EQ(state.HitAreas.front().Index, 0);
    EXPECT_EQ(state.HitAreas.front().Left, -5);
    EXPECT_EQ(state.HitAreas[1].Index, 1);
}

// With no texts there are no hit areas, and each 100 by 20 band holds 2000 pixels of its own
// background.
TEST(ScrollBand, EmptyListShowsOnlyItsBackground)
{
    TTickerState state = MakeState({}, {}, true);
    TTickerRenderer renderer;
    const QImage frame = DrawFrame(renderer, state, 1, QSize(100, 40));
    EXPECT_TRUE(state.HitAreas.empty());
    EXPECT_EQ(PixelsOf(frame, QRect(0, 0, 100, 20), Rgb(TopBackground)), 2000);
    EXPECT_EQ(PixelsOf(frame, QRect(0, 20, 100, 20), Rgb(BottomBackground)), 2000);
}

// Empty texts, no separator and zero space make every slot zero wide. The layout must still
// finish, with one hit area per text rather than an endless run of repeats.
TEST(ScrollBand, TextsSeparatorAndSpacesThatMeasureNothingStillEndTheFrame)
{
    TTickerState state = MakeState({QString(), QString(), QString()});
    state.Bands[0].Separator.clear();
    state.Bands[0].SeparatorSpace = 0;
    TTickerRenderer renderer;
    DrawFrame(renderer, state, 1);
    EXPECT_EQ(state.HitAreas.size(), 3u);
    DrawFrame(renderer, state, 2);  // the zero-width slot restarts at once with the next text
    EXPECT_EQ(state.Bands[0].Index, 2);
}

// The bottom band has texts but is hidden.
TEST(ScrollBand, BottomBandHiddenLeavesItsTextsUndrawn)
{
    TTickerState state = MakeState(Headlines, Headlines, false);
    TTickerRenderer renderer;
    DrawFrame(renderer, state, 1, QSize(300, 40));
    for (const TTickerHitArea &area : state.HitAreas)
        EXPECT_EQ(area.Band, BandTop);
    // Without a bottom band the top band takes all 40 rows, so it centres on row 20.
    EXPECT_EQ(state.HitAreas.front().Top, 40 / 2 - LineHeight(state, 0, fkNormal) / 2);
    // A hidden band is not advanced; its position stays where it started.
    EXPECT_EQ(state.Bands[1].Position, 0) << "a hidden band does not move";
}

// ---- Centre line ----------------------------------------------------------------------------

TEST(TickerPlacement, TextsAndSeparatorsOfDifferentSizesShareTheCentreLine)
{
    // Frame 200 by 80: the top band centres on row 20 and the bottom band on row 60. Each band
    // uses a font larger than its normal one.
    TTickerState state = MakeState({QStringLiteral("HHHH")}, {QStringLiteral("#HHHH")}, true);
    state.Bands[0].SeparatorFont = TestFont(clBlack, 24);
    state.Bands[1].HighlighterFont = TestFont(HighlightColour, 20);
    TTickerRenderer renderer;
    const QImage frame = DrawFrame(renderer, state, 1, QSize(200, 80));
    const TTickerHitArea top = state.HitAreas.front();
    EXPECT_EQ(top.Top, 80 / 4 - LineHeight(state, 0, fkNormal) / 2);
    const TTickerHitArea bottom = state.HitAreas.back();
    EXPECT_EQ(bottom.Band, BandBottom);
    // The bottom band's highlighted entry centres on its own larger line height, not on the normal
    // font's.
    EXPECT_EQ(bottom.Top, (80 / 4) * 3 - LineHeight(state, 1, fkHighlighter) / 2);

    // The large separator sits on the same centre line: its pixels are those of "+++" drawn
    // with its top at centre - line height / 2.
    const int separatorLeft = top.Right + 4;
    // The reference draws "+++" alone on the top background, at the expected top, and is then
    // compared column for column with the rendered frame.
    const int separatorWidth = Width(state, 0, QStringLiteral("+++"), fkSeparator);
    QImage reference(frame.size(), QImage::Format_RGB32);
    reference.fill(Rgb(TopBackground));
    {
        QPainter painter(&reference);
        // The ascent comes from the separator font on the reference image, so the baseline sits
        // where DrawTickerText needs it.
        const QFontMetrics metrics(state.Bands[0].SeparatorFont.Font, &reference);
        DrawTickerText(painter, state.Bands[0].SeparatorFont, metrics.ascent(), separatorLeft,
                       80 / 4 - LineHeight(state, 0, fkSeparator) / 2, QStringLiteral("+++"));
    }
    const QRect separatorColumns(separatorLeft, 0, separatorWidth, 40);
    // Makes sure the reference has glyphs in those columns, so the equality below is not just two
    // empty backgrounds.
    EXPECT_GT(InkPixels(reference, separatorColumns, Rgb(TopBackground)), 20);
    EXPECT_EQ(frame.copy(separatorColumns), reference.copy(separatorColumns));
}

// ---- Fading ---------------------------------------------------------------------------------

TEST(FadeBand, OpacityFollowsTheFadeValueClampedTo255)
{
    TTickerState state = MakeState({QStringLiteral("Blende")});
    // In the blending style Position holds the fade value, the text's opacity, rather than a
    // scroll offset.
    state.DrawingStyle = dsBlending;
    // An interval of 0 makes each frame keep the opacity the test sets.
    state.Bands[0].FadeInterval = 0;  // keep the value where the test puts it
    TTickerRenderer renderer;
    auto frameAt = [&](int value) {
        state.Bands[0].Position = value;
        return DrawFrame(renderer, state, 1);
    };
    const QImage invisible = frameAt(0);
    // A negative value must draw like 0, and a value past 255 like 255.
    const QImage negative = frameAt(-40);
    const QImage half = frameAt(128);
    const QImage opaque = frameAt(255);
    const QImage beyond = frameAt(4000);
    const QRgb background = Rgb(TopBackground);
    EXPECT_EQ(InkPixels(invisible, invisible.rect(), background), 0);
    EXPECT_EQ(negative, invisible);
    EXPECT_EQ(opaque, beyond);
    EXPECT_GT(PixelsOf(opaque, opaque.rect(), Rgb(clWhite)), 5);
    // At opacity 128 every text pixel is mixed with the background, so none is pure white.
    EXPECT_EQ(PixelsOf(half, half.rect(), Rgb(clWhite)), 0) << "half opacity never reaches full white";
    // Half opacity still inks almost as many pixels as full opacity: the same glyphs are drawn,
    // only fainter.
    EXPECT_GT(InkPixels(half, half.rect(), background), InkPixels(opaque, opaque.rect(), background) * 9 / 10);
    // A fading band shows one copy of its text, never a repeated row.
    EXPECT_EQ(state.HitAreas.size(), 1u);
}

// Only the top band, 400 by 40, so the text centres on row 20.
TEST(FadeBand, AlignmentPlacesTheText)
{
    TTickerState state = MakeState({QStringLiteral("Mitte")}, {}, false);
    state.DrawingStyle = dsBlending;
    // For a width of 50 the cases expect lefts of 10, 400 - 50 - 10 = 340, and 200 - 25 = 175.
    const int w = Width(state, 0, QStringLiteral("Mitte"), fkNormal);
    const std::pair<TAlignment, int> cases[] = {
        {taLeftJustify, 10}, {taRightJustify, 400 - w - 10}, {taCenter, 400 / 2 - w / 2}};
    for (const auto &[alignment, left] : cases) {
        state.Bands[0].FadeAlignment = alignment;
        TTickerRenderer renderer;
        DrawFrame(renderer, state, 1);
        ASSERT_EQ(state.HitAreas.size(), 1u);
        EXPECT_EQ(state.HitAreas[0].Left, left) << alignment;
        EXPECT_EQ(state.HitAreas[0].Right, left + w);
        EXPECT_EQ(state.HitAreas[0].Top, 20 - LineHeight(state, 0, fkNormal) / 2);
    }
}

// The opacity starts at 0 and an interval of 0 never raises it, so the text stays unseen and Index
// never moves on.
TEST(FadeBand, IntervalZeroFromTheStartKeepsTheTextInvisible)
{
    TTickerState state = MakeState(Headlines);
    state.DrawingStyle = dsBlending;
    state.Bands[0].FadeInterval = 0;
    TTickerRenderer renderer;
    for (int counter = 1; counter <= 30; ++counter) {
        const QImage frame = DrawFrame(renderer, state, counter);
        ASSERT_EQ(InkPixels(frame, frame.rect(), Rgb(TopBackground)), 0) << counter;
    }
    EXPECT_EQ(state.Bands[0].Index, 0);
}

// Counts frames until Index leaves 0, and separately the frames with some pure white.
TEST(FadeBand, MainWindowTimingsShowTheNextTextAfterAboutFiveHundredFrames)
{
    TTickerState state = MakeState({QStringLiteral("Eins"), QStringLiteral("Zwei")}, {}, false);
    state.DrawingStyle = dsBlending;
    state.Bands[0].FadeInterval = 20;
    state.Bands[0].FadeTime = 5000;
    TTickerRenderer renderer;
    int opaqueFrames = 0, frames = 0;
    while (state.Bands[0].Index == 0) {
        const QImage frame = DrawFrame(renderer, state, ++frames);
        opaqueFrames += PixelsOf(frame, frame.rect(), Rgb(clWhite)) > 0 ? 1 : 0;
    }
    // The test expects 13 frames fading in, 475 fully shown and 13 fading out, 501 frames in all;
    // 13 is 255 / 20 rounded up.
    EXPECT_EQ(frames, 13 + 475 + 13);
    EXPECT_EQ(opaqueFrames, 475);
    // Index changes after the last frame has been drawn, so that frame's hit area still names
    // entry 0.
    EXPECT_EQ(state.HitAreas[0].Index, 0) << "the last frame still showed the first text";
}

// ---- Cached frames equal drawn frames ---------------------------------------------------------

struct LookCase {
    // Used as the test name after spaces are replaced.
    const char *name;
    int height;
    // Whether the bottom band is shown.
    bool showBottom;
    bool italic;
    // Normal font size; the highlighter font is 3 pixels larger.
    int pixelSize;
    // Gap before each separator; 0 puts overhanging glyphs right against it.
    int separatorSpace;
    // Gives each band a to-colour, so slot images must carry the gradient behind their text.
    bool gradient;
    int assembled;  // 1: frames must come from slot images, 0: must be drawn, -1: either
    bool overhanging;  // texts whose glyphs reach out of their advance ("j", italic "f")
};

class TickerCachedFrames : public ::testing::TestWithParam<LookCase> {};

// Two renderers get the same state: one always draws every text anew, the other may build frames
// from cached slot images. Each frame must be pixel-identical and give the same hit areas.
TEST_P(TickerCachedFrames, AreThePixelsOfDrawingEveryTextAnew)
{
    const LookCase c = GetParam();
    // The overhanging set uses "f", "j" and "Q" next to slot edges, so clipping at a slot edge
    // would show. Both sets start with a "#" entry, so the highlighter font is used.
    const QStringList top = c.overhanging
                                ? QStringList{QStringLiteral("#Eilmeldung: Staff"), QStringLiteral("Juli f\u00E4llt auf"),
                                              QStringLiteral("Wolf"), QStringLiteral("jQuery")}
                                : QStringList{QStringLiteral("#Eilmeldung: Bahn"), QStringLiteral("Juli \u00E4ndert"),
                                              QStringLiteral("Wetter"), QStringLiteral("Quellen")};
    const QStringList bottom{QStringLiteral("Unten eins"), QStringLiteral("#Unten zwei")};
    TTickerState direct = MakeState(top, bottom, c.showBottom);
    for (TTickerBand &band : direct.Bands) {
        band.Font = TestFont(band.Font.Color, c.pixelSize, c.italic);
        band.HighlighterFont = TestFont(HighlightColour, c.pixelSize + 3, c.italic);
        band.SeparatorSpace = c.separatorSpace;
        if (c.gradient)
            band.ColorTo = RGBToColor(240, 240, 250);
    }
    // The bottom band moves at its own rate, so the two bands' slots shift at different frames.
    direct.Bands[1].Speed = 2;
    // At the screen's density and at twice that, as on a screen scaled by 2. Glyphs of 64 pixels
    // and more Qt draws as outlines rather than from its glyph cache, and not always to the same
    // pixels: the same text drawn twice may differ in its antialiasing.
    for (const qreal ratio : {1.0, 2.0}) {
        // For example pixel size 30 has a highlighter of 33, which at ratio 2 is 66 pixels and is
        // skipped; at ratio 1 it is tested.
        if (ratio * (c.pixelSize + 3) >= 64)
            continue;
        TTickerState drawn = direct;
        TTickerState cached = direct;
        TTickerRenderer drawing, assembling;
        drawing.SetCaching(false);
        for (int counter = 1; counter <= 160; ++counter) {
            // Speeds up during counters 20 to 39, 60 to 79 and so on. This mixes one-pixel moves
            // with jumps of 10 inside the 160 frames.
            drawn.Bands[0].SpeedUp = cached.Bands[0].SpeedUp = (counter / 20) % 2 == 1;
            const QImage expected = DrawFrame(drawing, drawn, counter, QSize(240, c.height), ratio);
            const QImage actual = DrawFrame(assembling, cached, counter, QSize(240, c.height), ratio);
            // FirstDifference returns an empty string when the images match, otherwise a
            // description of the first mismatch.
            ASSERT_EQ(FirstDifference(actual, expected), "") << c.name << ", ratio " << ratio << ", frame " << counter;
            ASSERT_EQ(cached.HitAreas, drawn.HitAreas) << c.name << ", ratio " << ratio << ", frame " << counter;
            // Cases with a fixed value also check which path made the frame: texts taller than
            // their band and the 7-row band are expected to be drawn directly.
            if (c.assembled >= 0)
                ASSERT_EQ(assembling.LastFrameAssembled(), c.assembled == 1) << c.name << ", ratio " << ratio;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, TickerCachedFrames,
                         ::testing::Values(LookCase{"plain", 50, true, false, 12, 4, false, 1, false},
                                           LookCase{"gradient", 50, true, false, 11, 4, true, 1, false},
                                           LookCase{"one band", 30, false, false, 14, 4, true, 1, false},
                                           LookCase{"overhanging glyphs", 50, true, false, 13, 0, true, 1, true},
                                           LookCase{"italic overhang", 50, true, true, 16, 0, false, 1, true},
                                           LookCase{"text taller than its band", 40, true, false, 30, 2, true, 0, false},
                                           LookCase{"tiny band", 7, true, false, 12, 4, true, 0, false}),
                         [](const auto &info) {
                             // GoogleTest parameter names may hold only letters, digits and
                             // underscores.
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST(TickerCachedFrames, FollowChangesOfTextsFontsAndColours)
{
    TTickerState direct = MakeState(Headlines, Headlines, true);
    TTickerState cached = direct;
    TTickerRenderer drawing, assembling;
    drawing.SetCaching(false);
    // Each edit goes to both states, then three frames are compared. A cache that kept anything
    // from before the edit would differ from the direct drawing.
    auto change = [&](auto edit) {
        edit(direct);
        edit(cached);
        for (int counter = 1; counter <= 3; ++counter)
            ASSERT_EQ(FirstDifference(DrawFrame(assembling, cached, counter), DrawFrame(drawing, direct, counter)), "");
    };
    // A first run with no edit fills the cache, so the later runs check that it is updated.
    change([](TTickerState &) {});
    change([](TTickerState &s) { s.Bands[0].Text[1] = QStringLiteral("Neu geladen"); });
    change([](TTickerState &s) { s.Bands[0].Font.Color = RGBToColor(0, 255, 0); });
    change([](TTickerState &s) { s.Bands[1].Font.Font.setBold(true); });
    change([](TTickerState &s) { s.Bands[0].ColorFrom = RGBToColor(90, 0, 0); });
    change([](TTickerState &s) { s.Bands[1].Separator = QStringLiteral("|"); });
    change([](TTickerState &s) { s.Bands[0].HighlighterToken = QStringLiteral("Erste"); });
    // Hiding the bottom band changes both bands' geometry, so cached slot images made for the old
    // height must not be reused.
    change([](TTickerState &s) { s.ShowTickerBottom = false; });
}

// Texts, separators and backgrounds in system colours take the palette's colours of the frame
// they are drawn in, also while the band's texts stay the same.
TEST(TickerCachedFrames, FollowAPaletteChange)
{
    // Puts the application palette back when the test ends, including when an ASSERT leaves it
    // early.
    struct PaletteRestorer {
        QPalette original = QGuiApplication::palette();
        ~PaletteRestorer() { QGuiApplication::setPalette(original); }
    } restorer;
    // Colours named by these constants resolve through the application palette when drawn, not to
    // fixed RGB values.
    constexpr TColor clWindowText = SystemColorBase + 8;
    constexpr TColor clHighlightText = SystemColorBase + 14;
    constexpr TColor clBtnFace = SystemColorBase + 15;
    TTickerState direct = MakeState(Headlines, {QStringLiteral("#Hervorgehoben"), QStringLiteral("Unten")}, true);
    direct.Bands[0].Font.Color = clWindowText;
    direct.Bands[0].SeparatorFont.Color = clHighlightText;
    direct.Bands[1].HighlighterFont.Color = clWindowText;
    direct.Bands[1].ColorFrom = clBtnFace;
    TTickerState cached = direct;
    TTickerRenderer drawing, assembling;
    drawing.SetCaching(false);
    int counter = 0;
    // The first colour comes back after the second, so slot images cached during the first pass
    // must not come back unchanged once the palette has moved on.
    for (const QColor &text : {QColor(10, 200, 30), QColor(250, 20, 20), QColor(10, 200, 30)}) {
        QPalette palette = restorer.original;
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::HighlightedText, text.darker());
        palette.setColor(QPalette::Button, text.lighter());
        QGuiApplication::setPalette(palette);
        for (int frame = 0; frame < 3; ++frame) {
            ++counter;
            const QImage expected = DrawFrame(drawing, direct, counter);
            // Shows that the direct drawing really took the palette's colour, so the comparison
            // tests the palette and not a fixed colour.
            ASSERT_GT(PixelsOf(expected, expected.rect(), text.rgb()), 0) << "the text is drawn in the palette's colour";
            ASSERT_EQ(FirstDifference(DrawFrame(assembling, cached, counter), expected), "")
                << qPrintable(text.name()) << ", frame " << counter;
        }
    }
}

// Assembled frames lay slot images over the band instead of its background: where they leave a
// gap (a position right of 0, slots that all measure nothing) the background must still be there.
TEST(TickerCachedFrames, KeepTheBackgroundWhereNoSlotCovers)
{
    // The top band starts 25 pixels right of 0, leaving columns 0 to 24 without a slot. The bottom
    // band's empty texts, with no separator and no space, make slots that cover nothing.
    TTickerState direct = MakeState(Headlines, {QString(), QString()}, true);
    direct.Bands[0].Position = 25;
    direct.Bands[1].Separator.clear();
    direct.Bands[1].SeparatorSpace = 0;
    TTickerState cached = direct;
    TTickerRenderer drawing, assembling;
    drawing.SetCaching(false);
    for (int counter = 1; counter <= 6; ++counter) {
        const QImage expected = DrawFrame(drawing, direct, counter);
        ASSERT_EQ(FirstDifference(DrawFrame(assembling, cached, counter), expected), "") << counter;
        // The gaps must be handled by the assembling path itself, not by falling back to direct
        // drawing.
        ASSERT_TRUE(assembling.LastFrameAssembled());
    }
}

} // namespace
