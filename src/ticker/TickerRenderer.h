#pragma once
// Draws the frames of the ticker: backgrounds, the scrolling or fading texts of both bands, the
// hit areas of every text drawn, and the step of each band's animation state to the next frame.
// It works on any QImage, so frames can be drawn and checked without a window.
//
// A frame is drawn at the device pixel ratio of its image: an image of twice the control's size
// with ratio 2 gets text, gradients and scrolling at that density. The bands' positions are in
// the frame's device pixels; the hit areas stay in the control's logical pixels.
//
// Frames of scrolling bands are put together from slot images cached per band when that gives
// exactly the pixels of drawing every text anew (see TBandCache); otherwise, and for fading
// bands, every text is drawn directly. SetCaching(false) always draws directly.

#include "ticker/TickerBand.h"
#include "ticker/TickerBandCache.h"

#include <QImage>

#include <array>

class QPainter;

class TTickerRenderer {
public:
    // Draws one frame of state into buffer (already sized as the control, in device pixels of its
    // devicePixelRatio), replaces state.HitAreas with the texts drawn, and moves both bands on by
    // one frame.
    void DrawFrame(QImage &buffer, TTickerState &state, int frameCounter);

    // Fills both band rectangles (the top one alone when the bottom band is hidden).
    void DrawBackground(QImage &buffer, const TTickerState &state);

    // Width of the text as shown plus separator space, separator and separator space, in logical
    // pixels.
    static int TextSlotWidth(const QPaintDevice &surface, const QString &shown, TFontKind kind,
                             const TTickerBand &band);

    void SetCaching(bool enabled) { m_caching = enabled; }
    // Whether the last scrolling frame was put together from slot images.
    bool LastFrameAssembled() const { return m_lastFrameAssembled; }

private:
    void DrawFrameAtDevicePixels(QImage &buffer, TTickerState &state, int frameCounter, qreal ratio);
    void DrawScrollBand(QPainter &painter, TTickerState &state, int bandNumber, int width, bool copySlots,
                        qreal ratio);
    void DrawFadeBand(QPainter &painter, QImage &buffer, TTickerState &state, int bandNumber, qreal ratio);
    void DrawBackgrounds(QImage &buffer, const TTickerState &state, bool copyCached, bool slotsCopied);
    bool SlotsCoverBand(const TTickerState &state, int bandNumber) const;
    bool BandShown(const TTickerState &state, int bandNumber) const;

    std::array<TBandCache, 2> m_caches;
    bool m_caching = true;
    bool m_lastFrameAssembled = false;
};
