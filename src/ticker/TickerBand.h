#pragma once
// One band of the ticker: its published properties, its animation state, and the rules by which
// that state moves from one frame to the next. TTickerState bundles both bands with the settings
// that concern the whole control; it is everything a frame is drawn from.

#include "colors/Color.h"
#include "ticker/TickerFont.h"
#include "ticker/TickerTypes.h"

#include <QStringList>

#include <array>

struct TTickerBand {
    QStringList Text;
    TTickerFont Font;
    TTickerFont HighlighterFont;
    TTickerFont SeparatorFont;
    QString HighlighterToken = QStringLiteral("#");
    QString Separator = QStringLiteral("+++");
    int SeparatorSpace = 4;      // logical pixels, never negative
    int Speed = 1;               // frames per step, at least 1
    TColor ColorFrom = clBlack;
    TColor ColorTo = clNone;     // clNone: plain fill with ColorFrom
    TAlignment FadeAlignment = taCenter;
    int FadeInterval = 5;        // fade step per frame; its sign is the fade direction
    int FadeTime = 1000;         // fade value at which the text turns to fade out
    int FadeEdgeSpace = 10;      // logical pixels from the edge for left or right fade alignment

    // Animation state: scroll offset (0 or negative, in the frame's device pixels) or fade value,
    // and the first or current text.
    int Position = 0;
    int Index = 0;
    bool SpeedUp = false;

    const TTickerFont &FontOf(TFontKind kind) const;
};

// The two bands with their factory defaults (top index 0, bottom index 1).
TTickerBand DefaultTopBand();
TTickerBand DefaultBottomBand();

struct TTickerState {
    std::array<TTickerBand, 2> Bands{DefaultTopBand(), DefaultBottomBand()};
    bool ShowTickerBottom = false;
    TDrawingStyle DrawingStyle = dsScrollHorizontal;
    TTickerHitAreas HitAreas;  // one entry per text drawn in the last frame
};

// The text without the highlighter token when it begins with it (exact, case-sensitive); an
// empty token highlights nothing.
QString StripHighlighterToken(const QString &text, const QString &token);

// The frame counter after one more tick: 0..10000, then 0 again.
int NextFrameCounter(int frameCounter);

// An index left beyond a list that was shortened starts the band again at its first text.
void ResetIndexBeyondList(TTickerBand &band);

// How many device pixels a band of the given speed moves at frame `frameCounter` in a frame drawn
// at `devicePixelRatio` device pixels per logical pixel: over any run of frames the band moves
// one logical pixel per `speed` frames, one device pixel at a time where the speed leaves time
// for that (a ratio of 2 and speed 3 gives 1, 0, 1, 1, 0, 1 ...). At ratio 1 that is 1 on every
// frame whose counter is a multiple of the speed, 0 on the others.
int ScrollStep(int frameCounter, int speed, qreal devicePixelRatio = 1);

// Scroll step after the band was drawn: once the first text with its separator (slotWidth) has
// left completely, the chain restarts with the next text, at offset 0 (at a ratio above 1 at
// the few device pixels the last step went past the slot's end); otherwise the band moves
// ScrollStep pixels (ten times as many while sped up). Position and slotWidth are in the device
// pixels of the frame.
void AdvanceScrollBand(TTickerBand &band, int slotWidth, int frameCounter, qreal devicePixelRatio = 1);

// Fade step after the band was drawn: the value rises by the interval, turns at the fade time,
// and once back at 0 or below the next text starts. Sped up, the step is three times as large.
void AdvanceFadeBand(TTickerBand &band);
