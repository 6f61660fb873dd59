/*
 * Checks the ticker's band arithmetic in isolation: the highlighter token, the frame counter and
 * its wrap, scrolling by frame, speed and device pixel ratio, fading, index reset and band
 * geometry. Each test builds a TTickerBand by hand and calls the free functions on it frame by
 * frame, with no window or painter. In scroll mode Position is the offset of the first drawn text,
 * and in fade mode it is the opacity value the frame draws with. Index names the text shown, and
 * both advancing functions move it on to the next text, wrapping to the first.
 */
#include "ticker/BandGeometry.h"
#include "ticker/TickerBand.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace {

TEST(StripHighlighterToken, OnlyAnExactTokenAtTheFirstPositionIsRemoved)
{
    struct Case {
        const char *text, *token, *shown;
    };
    // Only a prefix that matches the token exactly, case included, is removed, and only once:
    // "##Two" keeps one "#", an empty token removes nothing, and a token longer than the text
    // leaves the text whole.
    const Case cases[] = {
        {"#Headline", "#", "Headline"},   {"Head#line", "#", "Head#line"}, {"##Two", "#", "#Two"},
        {"#", "#", ""},                   {"Headline", "", "Headline"},    {"#Headline", "", "#Headline"},
        {"NEU: Text", "NEU:", " Text"},   {"neu: Text", "NEU:", "neu: Text"}, {"NE", "NEU:", "NE"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StripHighlighterToken(QString::fromUtf8(c.text), QString::fromUtf8(c.token)),
                  QString::fromUtf8(c.shown))
            << c.text << " / " << c.token;
}

TEST(NextFrameCounter, CountsUpTo10000ThenWrapsToZero)
{
    const std::pair<int, int> cases[] = {{0, 1}, {1, 2}, {9999, 10000}, {10000, 0}};
    for (const auto &[before, after] : cases)
        EXPECT_EQ(NextFrameCounter(before), after) << before;
    // 10001 distinct values before the sequence repeats.
    int counter = 0, steps = 0;
    do {
        counter = NextFrameCounter(counter);
        ++steps;
    } while (counter != 0);
    EXPECT_EQ(steps, 10001);
}

// A band with the given speed and texts "Entry 0" onward; every other field keeps its default.
TTickerBand ScrollBand(int speed, int entries = 3)
{
    TTickerBand band;
    band.Speed = speed;
    for (int i = 0; i < entries; ++i)
        band.Text << QStringLiteral("Entry %1").arg(i);
    return band;
}

TEST(AdvanceScrollBand, MovesOnFramesThatAreMultiplesOfTheSpeed)
{
    TTickerBand band = ScrollBand(3);
    std::vector<int> positions;
    for (int frame = 1; frame <= 9; ++frame) {
        AdvanceScrollBand(band, 1000, frame);
        positions.push_back(band.Position);
    }
    // At speed 3 the band moves one pixel on frames 3, 6 and 9 and stands still between them.
    EXPECT_EQ(positions, (std::vector<int>{0, 0, -1, -1, -1, -2, -2, -2, -3}));

    // Sped up, it still moves only on multiples of the speed: frame 10 leaves it at -3, and frame
    // 12 takes it ten pixels to -13.
    band.SpeedUp = true;
    AdvanceScrollBand(band, 1000, 10);
    EXPECT_EQ(band.Position, -3);
    AdvanceScrollBand(band, 1000, 12);
    EXPECT_EQ(band.Position, -13);
}

TEST(AdvanceScrollBand, WrapOfTheFrameCounterBringsTwoMovingFramesCloser)
{
    // With speed 3 the frames counted 9999 and 0 both move, one frame apart.
    TTickerBand band = ScrollBand(3);
    std::vector<int> moves;
    // 9999 and 0 are both multiples of 3 with only 10000 between them, because the counter's 10001
    // values are not a multiple of 3.
    for (int frame : {9998, 9999, 10000, 0, 1, 2, 3}) {
        const int before = band.Position;
        AdvanceScrollBand(band, 1000, frame);
        moves.push_back(before - band.Position);
    }
    EXPECT_EQ(moves, (std::vector<int>{0, 1, 0, 1, 0, 0, 1}));
}

TEST(AdvanceScrollBand, RestartsAtOffsetZeroWithTheNextTextOnceTheSlotHasLeft)
{
    TTickerBand band = ScrollBand(1);
    // With a 50-pixel slot, frame 1 reaches -50 without a restart and frame 2 restarts; these
    // cases fit a restart once Position is at or below minus the slot width when the frame begins.
    band.Position = -49;
    AdvanceScrollBand(band, 50, 1);
    EXPECT_EQ(band.Position, -50);
    EXPECT_EQ(band.Index, 0);
    AdvanceScrollBand(band, 50, 2);  // no move on the frame that restarts
    EXPECT_EQ(band.Position, 0);
    EXPECT_EQ(band.Index, 1);
    // The last of three texts, already past its slot, goes on to text 0.
    band.Index = 2;
    band.Position = -60;
    AdvanceScrollBand(band, 50, 3);
    EXPECT_EQ(band.Index, 0) << "wraps to the first text";
    // A slot that measures nothing restarts on every frame.
    AdvanceScrollBand(band, 0, 4);
    EXPECT_EQ(band.Position, 0);
    EXPECT_EQ(band.Index, 1);
}

// At a device pixel ratio above 1 a band moves in device pixels: one at a time wherever its speed
// leaves frames enough for that, and always one logical pixel per `speed` frames.
TEST(ScrollStep, DevicePixelsPerFrameAtEachRatio)
{
    // Each steps entry is the device pixels moved on one of frames 1 to 6.
    struct Case {
        qreal ratio;
        int speed;
        std::vector<int> steps;  // frames 1 to 6
    };
    // For example ratio 2 at speed 3 gives 0, 1, 1, 0, 1, 1: four device pixels in six frames,
    // which is two logical pixels, one per three frames.
    const Case cases[] = {
        {1, 3, {0, 0, 1, 0, 0, 1}}, {1, 1, {1, 1, 1, 1, 1, 1}},   {2, 1, {2, 2, 2, 2, 2, 2}},
        {2, 2, {1, 1, 1, 1, 1, 1}}, {2, 3, {0, 1, 1, 0, 1, 1}},   {2, 4, {0, 1, 0, 1, 0, 1}},
        {1.5, 1, {1, 2, 1, 2, 1, 2}}, {1.5, 3, {0, 1, 0, 1, 0, 1}},
    };
    for (const Case &c : cases) {
        std::vector<int> steps;
        for (int frame = 1; frame <= 6; ++frame)
            steps.push_back(ScrollStep(frame, c.speed, c.ratio));
        EXPECT_EQ(steps, c.steps) << "ratio " << c.ratio << ", speed " << c.speed;
        int covered = 0;
        for (int frame = 1; frame <= 120; ++frame)
            covered += ScrollStep(frame, c.speed, c.ratio);
        // 120 / c.speed is integer division before the ratio multiplies it: ratio 1.5 at speed 3
        // expects int(40 * 1.5) = 60 device pixels.
        EXPECT_EQ(covered, int(120 / c.speed * c.ratio)) << "ratio " << c.ratio << ", speed " << c.speed;
    }

    // At ratio 2 the single step on frame 3 moves the sped-up band 20 device pixels.
    TTickerBand band = ScrollBand(3);
    band.SpeedUp = true;
    for (int frame = 1; frame <= 3; ++frame)
        AdvanceScrollBand(band, 1000, frame, 2);
    EXPECT_EQ(band.Position, -20) << "sped up, ten logical pixels per step";
}

// Where a step covers several device pixels it can pass the end of the leaving slot; the text
// behind it then goes on from where it stands instead of moving back right by the excess.
TEST(AdvanceScrollBand, TheNextTextNeverMovesBackWhenTheFirstHasLeft)
{
    struct Case {
        qreal ratio;
        int speed;
        bool speedUp;
    };
    const Case cases[] = {{1, 1, false}, {1, 3, false}, {1.5, 1, false}, {2, 1, false},
                          {3, 2, false}, {2, 3, true},  {1.25, 1, true}};
    // The slot width of each of the three texts, passed in while that text leads.
    const int widths[] = {51, 37, 44};
    for (const Case &c : cases) {
        TTickerBand band = ScrollBand(c.speed);
        band.SpeedUp = c.speedUp;
        // Where each text stands while it is the first or the second one drawn.
        const auto standing = [&](int text) -> std::optional<int> {
            if (band.Index == text)
                return band.Position;
            // The second text stands right of the first, at Position plus the first one's width.
            if ((band.Index + 1) % 3 == text)
                return band.Position + widths[band.Index];
            return std::nullopt;
        };
        std::optional<int> before[3];
        int restarts = 0;
        for (int frame = 1; frame <= 400; ++frame) {
            for (int text = 0; text < 3; ++text) {
                const std::optional<int> now = standing(text);
                // A text's place may only fall or stay from one frame to the next while it is
                // drawn; any rise is the step back this test rules out.
                if (now && before[text])
                    ASSERT_LE(*now, *before[text]) << "ratio " << c.ratio << ", speed " << c.speed << ", sped up "
                                                   << c.speedUp << ", text " << text << ", frame " << frame;
                before[text] = now;
            }
            const int index = band.Index;
            AdvanceScrollBand(band, widths[band.Index], frame, c.ratio);
            restarts += band.Index != index ? 1 : 0;
        }
        // At least three restarts in 400 frames, so each case really crossed slot ends.
        EXPECT_GE(restarts, 3) << "ratio " << c.ratio << ", speed " << c.speed;
    }
}

TEST(ResetIndexBeyondList, OnlyAnIndexOutsideTheListGoesBackToZero)
{
    TTickerBand band = ScrollBand(1, 3);
    // -1 counts as outside, as do 3 and 7; 2, the last valid index of three texts, stays.
    const std::pair<int, int> cases[] = {{0, 0}, {2, 2}, {3, 0}, {7, 0}, {-1, 0}};
    for (const auto &[index, expected] : cases) {
        band.Index = index;
        ResetIndexBeyondList(band);
        EXPECT_EQ(band.Index, expected) << index;
    }
}

// Frames of one text's fade, split by the value they draw with: below 255 before the turn, 255 or
// more, and below 255 after the turn.
struct FadeCounts {
    int fadingIn = 0, opaque = 0, fadingOut = 0;
};

// Runs one text's fade from value 0 and counts the frames by the opacity they draw with.
FadeCounts CountFade(int interval, int fadeTime)
{
    TTickerBand band = ScrollBand(1);
    band.FadeInterval = interval;
    band.FadeTime = fadeTime;
    FadeCounts counts;
    bool turned = false;
    // Ends when the fade hands over to the next text.
    while (band.Index == 0) {
        const int value = band.Position;  // the value this frame draws with
        if (value >= 255)
            ++counts.opaque;
        else if (!turned)
            ++counts.fadingIn;
        else
            ++counts.fadingOut;
        AdvanceFadeBand(band);
        // The turn shows as a negative interval, and once seen it holds for every later frame.
        turned = turned || band.FadeInterval < 0;
    }
    EXPECT_EQ(band.Position, std::abs(interval)) << "the next text starts one interval up";
    return counts;
}

TEST(AdvanceFadeBand, TimingsOfTheMainWindowAndOfTheDefaults)
{
    // Interval 20: values 0 to 240 are the 13 frames fading in; 260 up to 5000, where it turns,
    // and 4980 back to 260 make 238 + 237 = 475 opaque; 240 down to 0 are the 13 fading out.
    const FadeCounts main = CountFade(20, 5000);
    EXPECT_EQ(main.fadingIn, 13);
    EXPECT_EQ(main.opaque, 475);
    EXPECT_EQ(main.fadingOut, 13);

    // Interval 5: 0 to 250 is 51 frames in and 250 to 0 is 51 out; 255 to 1000 and 995 back to 255
    // make 150 + 149 = 299 opaque.
    const FadeCounts defaults = CountFade(5, 1000);
    EXPECT_EQ(defaults.fadingIn, 51);
    EXPECT_NEAR(defaults.opaque, 300, 5);
    EXPECT_EQ(defaults.fadingOut, 51);
}

// With interval 0 the value neither rises to the fade time nor falls to 0, so it never turns and
// the text never changes.
TEST(AdvanceFadeBand, IntervalZeroFreezesTheValue)
{
    TTickerBand band = ScrollBand(1);
    band.FadeInterval = 0;
    band.Position = 140;
    for (int i = 0; i < 20; ++i)
        AdvanceFadeBand(band);
    EXPECT_EQ(band.Position, 140);
    EXPECT_EQ(band.Index, 0);
}

// At value 0 with a falling interval, the next text starts at once, rising, one interval up.
TEST(AdvanceFadeBand, NegativeIntervalAtZeroMovesStraightToTheNextText)
{
    TTickerBand band = ScrollBand(1);
    band.FadeInterval = -20;
    AdvanceFadeBand(band);
    EXPECT_EQ(band.Index, 1);
    EXPECT_EQ(band.FadeInterval, 20);
    EXPECT_EQ(band.Position, 20);
}

TEST(AdvanceFadeBand, SpeedUpTriplesTheStepAndTurnsAtTheFadeTime)
{
    TTickerBand band = ScrollBand(1);
    band.FadeInterval = 20;
    band.FadeTime = 100;
    band.SpeedUp = true;
    AdvanceFadeBand(band);
    EXPECT_EQ(band.Position, 60);
    AdvanceFadeBand(band);
    EXPECT_EQ(band.Position, 120);
    AdvanceFadeBand(band);  // 120 >= 100: turns
    EXPECT_EQ(band.FadeInterval, -20);
    EXPECT_EQ(band.Position, 60);
}

// The values stop at the int range's ends: negating INT_MIN gives INT_MAX, the tripled step down
// from INT_MAX lands on INT_MIN, and with two texts index 1 is followed by 0.
TEST(AdvanceFadeBand, IntervalsAtTheEndsOfTheRangeStopThere)
{
    TTickerBand band = ScrollBand(1, 2);
    band.FadeInterval = std::numeric_limits<int>::min();
    band.SpeedUp = true;
    AdvanceFadeBand(band);  // at 0 with a falling interval: the next text, rising
    EXPECT_EQ(band.Index, 1);
    EXPECT_EQ(band.FadeInterval, std::numeric_limits<int>::max());
    EXPECT_EQ(band.Position, std::numeric_limits<int>::max());
    AdvanceFadeBand(band);  // beyond the fade time: turns
    EXPECT_EQ(band.FadeInterval, -std::numeric_limits<int>::max());
    EXPECT_EQ(band.Position, std::numeric_limits<int>::min());
    AdvanceFadeBand(band);
    EXPECT_EQ(band.Index, 0);
    EXPECT_EQ(band.Position, std::numeric_limits<int>::max());
}

TEST(AdvanceFadeBand, ShrunkListMovesOnOnlyWhenTheFadeIsBackAtZero)
{
    // Five texts with the fifth fading out at 40, and then the list shrinks to two.
    TTickerBand band = ScrollBand(1, 5);
    band.Index = 4;
    band.Position = 40;
    band.FadeInterval = -20;
    band.Text = QStringList{QStringLiteral("A"), QStringLiteral("B")};
    ResetIndexBeyondList(band);  // as the next frame does before drawing
    EXPECT_EQ(band.Index, 0);
    // Index 0 now carries the old fade on, 40 to 20 and then 0, and only the frame after that
    // moves to index 1.
    AdvanceFadeBand(band);
    EXPECT_EQ(band.Index, 0);
    AdvanceFadeBand(band);
    AdvanceFadeBand(band);
    EXPECT_EQ(band.Index, 1);
}

TEST(BandGeometry, CentreLinesAndBandRectangles)
{
    struct Case {
        int height;
        bool showBottom;
        int band;
        QRect rect;
        int centre;
    };
    // Height 51 splits into 25 rows for the top band and 26 for the bottom; without the bottom
    // band the top band gets every row and its centre is half the height.
    const Case cases[] = {
        {50, true, 0, QRect(0, 0, 300, 25), 12},  {50, true, 1, QRect(0, 25, 300, 25), 36},
        {51, true, 0, QRect(0, 0, 300, 25), 12},  {51, true, 1, QRect(0, 25, 300, 26), 36},
        {50, false, 0, QRect(0, 0, 300, 50), 25}, {7, true, 1, QRect(0, 3, 300, 4), 3},
    };
    for (const Case &c : cases) {
        const TBandGeometry geometry = BandGeometry(c.band, QSize(300, c.height), c.showBottom);
        EXPECT_EQ(geometry.Rect, c.rect) << c.height << " " << c.band;
        EXPECT_EQ(geometry.Centre, c.centre) << c.height << " " << c.band;
    }
}

} // namespace
