#include "ticker/TickerBand.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr TColor clGray = RGBToColor(128, 128, 128);
constexpr TColor clWindowText = SystemColorBase + 8;
constexpr int FrameCounterLimit = 10000;

TTickerFont DefaultFont(TColor color)
{
    return TTickerFont{QFont(), color};
}

// Both bands start alike but for speed, background and text colour; the highlighter keeps the
// default text colour.
TTickerBand DefaultBand(int speed, TColor colorFrom, TColor textColor)
{
    TTickerBand band;
    band.Speed = speed;
    band.ColorFrom = colorFrom;
    band.Font = DefaultFont(textColor);
    band.HighlighterFont = DefaultFont(clWindowText);
    band.SeparatorFont = DefaultFont(textColor);
    return band;
}

// Fade values and intervals may be any 32-bit numbers (they come from the settings file): the
// arithmetic on them stops at the ends of the range instead of overflowing.
int Saturated(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

const TTickerFont &TTickerBand::FontOf(TFontKind kind) const
{
    switch (kind) {
    case fkHighlighter: return HighlighterFont;
    case fkSeparator: return SeparatorFont;
    case fkNormal: break;
    }
    return Font;
}

TTickerBand DefaultTopBand()
{
    return DefaultBand(3, 12937777, clWhite);  // background red 49, green 106, blue 197
}

TTickerBand DefaultBottomBand()
{
    return DefaultBand(4, 3644415, clGray);  // background red 255, green 155, blue 55
}

QString StripHighlighterToken(const QString &text, const QString &token)
{
    if (token.isEmpty() || !text.startsWith(token, Qt::CaseSensitive))
        return text;
    return text.mid(token.size());
}

int NextFrameCounter(int frameCounter)
{
    const int next = frameCounter + 1;
    return next > FrameCounterLimit ? 0 : next;
}

void ResetIndexBeyondList(TTickerBand &band)
{
    // A negative index (only ever written from outside) would address no entry either.
    if (band.Index >= band.Text.size() || band.Index < 0)
        band.Index = 0;
}

int ScrollStep(int frameCounter, int speed, qreal devicePixelRatio)
{
    if (devicePixelRatio == 1)
        return frameCounter % speed == 0 ? 1 : 0;
    // The device pixels covered up to this frame less those covered up to the one before.
    const auto covered = [&](qint64 frame) { return qint64(std::floor(double(frame) * devicePixelRatio / speed)); };
    return int(covered(frameCounter) - covered(qint64(frameCounter) - 1));
}

void AdvanceScrollBand(TTickerBand &band, int slotWidth, int frameCounter, qreal devicePixelRatio)
{
    if (band.Position <= -slotWidth) {
        // A step of several device pixels may have passed the slot's end: the next text goes on
        // from where it stands rather than moving back right by the excess. At ratio 1 a step is
        // one pixel (ten sped up) and the chain restarts at 0.
        const qint64 excess = -qint64(slotWidth) - band.Position;
        const bool carry = devicePixelRatio != 1 && excess < 10 * std::ceil(devicePixelRatio);
        band.Position = carry ? int(-excess) : 0;
        band.Index = band.Text.isEmpty() ? 0 : int((band.Index + 1) % band.Text.size());
    } else {
        const int step = ScrollStep(frameCounter, band.Speed, devicePixelRatio);
        band.Position -= band.SpeedUp ? 10 * step : step;
    }
}

void AdvanceFadeBand(TTickerBand &band)
{
    const int value = band.Position;
    if (value > 0 && value >= band.FadeTime && band.FadeInterval > 0) {
        band.FadeInterval = -band.FadeInterval;
    } else if (value <= 0 && band.FadeInterval < 0) {
        band.FadeInterval = Saturated(-qint64(band.FadeInterval));
        band.Index = band.Text.isEmpty() ? 0 : int((band.Index + 1) % band.Text.size());
    }
    band.Position = Saturated(band.Position + qint64(band.FadeInterval) * (band.SpeedUp ? 3 : 1));
}
