#include "ticker/TickerRenderer.h"

#include "ticker/DevicePixels.h"
#include "ticker/TickerPaint.h"

#include <QPainter>

#include <algorithm>

namespace {

// Lets the painters of a frame work in its device pixels: a QPainter on an image with a device
// pixel ratio would scale everything drawn by that ratio. The image gets its ratio back when the
// drawing is done.
class TDevicePixelsWhileDrawing {
public:
    explicit TDevicePixelsWhileDrawing(QImage &image) : m_image(image), m_ratio(image.devicePixelRatio())
    {
        m_image.setDevicePixelRatio(1);
    }
    ~TDevicePixelsWhileDrawing() { m_image.setDevicePixelRatio(m_ratio); }
    TDevicePixelsWhileDrawing(const TDevicePixelsWhileDrawing &) = delete;
    TDevicePixelsWhileDrawing &operator=(const TDevicePixelsWhileDrawing &) = delete;

    qreal Ratio() const { return m_ratio; }

private:
    QImage &m_image;
    qreal m_ratio;
};

// The hit area of a text drawn at device rectangle [left, right) x [top, bottom): the logical
// pixels that hold any of it.
TTickerHitArea LogicalHitArea(int left, int top, int right, int bottom, int band, int index, qreal ratio)
{
    return {LogicalFloor(left, ratio), LogicalFloor(top, ratio), LogicalCeil(right, ratio),
            LogicalCeil(bottom, ratio), std::uint8_t(band), index};
}

} // namespace

bool TTickerRenderer::BandShown(const TTickerState &state, int bandNumber) const
{
    return bandNumber == 0 || state.ShowTickerBottom;
}

void TTickerRenderer::DrawFrame(QImage &buffer, TTickerState &state, int frameCounter)
{
    const TDevicePixelsWhileDrawing devicePixels(buffer);
    DrawFrameAtDevicePixels(buffer, state, frameCounter, devicePixels.Ratio());
}

void TTickerRenderer::DrawFrameAtDevicePixels(QImage &buffer, TTickerState &state, int frameCounter, qreal ratio)
{
    const bool scrolling = state.DrawingStyle == dsScrollHorizontal;
    bool copySlots = m_caching && scrolling;
    for (int b = 0; b < 2; ++b) {
        if (!BandShown(state, b))
            continue;
        m_caches[b].Update(buffer, ratio, state, b, copySlots);
        // One band drawn directly (a text reaching beyond its slot) and the other copied could
        // cover what the first drew across the band border: then draw both directly.
        if (!state.Bands[b].Text.isEmpty() && !m_caches[b].SlotsRendered())
            copySlots = false;
    }

    m_lastFrameAssembled = copySlots;
    DrawBackgrounds(buffer, state, m_caching, copySlots);
    state.HitAreas.clear();
    QPainter painter(&buffer);
    painter.setBackgroundMode(Qt::TransparentMode);
    for (int b = 0; b < 2; ++b) {
        TTickerBand &band = state.Bands[b];
        if (!BandShown(state, b) || band.Text.isEmpty())
            continue;
        ResetIndexBeyondList(band);
        if (scrolling) {
            DrawScrollBand(painter, state, b, buffer.width(), copySlots, ratio);
            AdvanceScrollBand(band, m_caches[b].Slot(band.Index).SlotWidth, frameCounter, ratio);
        } else {
            DrawFadeBand(painter, buffer, state, b, ratio);
            AdvanceFadeBand(band);
        }
    }
}

void TTickerRenderer::DrawBackground(QImage &buffer, const TTickerState &state)
{
    const TDevicePixelsWhileDrawing devicePixels(buffer);
    DrawBackgrounds(buffer, state, false, false);
}

// With copyCached the band caches must be up to date (DrawFrame updates them first). With
// slotsCopied the scrolling bands are about to be assembled from slot images, which carry their
// own background: a band they cover completely needs none underneath.
void TTickerRenderer::DrawBackgrounds(QImage &buffer, const TTickerState &state, bool copyCached, bool slotsCopied)
{
    QPainter painter(&buffer);
    for (int b = 0; b < 2; ++b) {
        if (!BandShown(state, b) || (slotsCopied && SlotsCoverBand(state, b)))
            continue;
        const TTickerBand &band = state.Bands[b];
        const TBandCache &cache = m_caches[b];
        const QRect rect = BandGeometry(b, buffer.size(), state.ShowTickerBottom).Rect;
        if (copyCached && !cache.Background().isNull())
            painter.drawImage(rect.topLeft(), cache.Background());
        else
            DrawBandBackground(painter, rect, band.ColorFrom, band.ColorTo);
    }
}

// Slot images laid from the band's position on fill the band up to its right edge, unless the
// position lies right of 0 or every slot is empty (nothing to lay).
bool TTickerRenderer::SlotsCoverBand(const TTickerState &state, int bandNumber) const
{
    const TTickerBand &band = state.Bands[std::size_t(bandNumber)];
    if (band.Text.isEmpty() || band.Position > 0)
        return false;
    const TBandCache &cache = m_caches[std::size_t(bandNumber)];
    for (int i = 0; i < int(band.Text.size()); ++i)
        if (cache.Slot(i).SlotWidth > 0)
            return true;
    return false;
}

int TTickerRenderer::TextSlotWidth(const QPaintDevice &surface, const QString &shown, TFontKind kind,
                                   const TTickerBand &band)
{
    return MeasureText(surface, shown, TMeasure::Width, kind, band) + band.SeparatorSpace +
           MeasureText(surface, band.Separator, TMeasure::Width, fkSeparator, band) + band.SeparatorSpace;
}

// The texts follow one another from the band's index on, wrap around to entry 0 and repeat until
// the width is filled; the leftmost may start left of 0 and be cut off.
void TTickerRenderer::DrawScrollBand(QPainter &painter, TTickerState &state, int bandNumber, int width,
                                     bool copySlots, qreal ratio)
{
    const TTickerBand &band = state.Bands[bandNumber];
    const TBandCache &cache = m_caches[bandNumber];
    const int count = int(band.Text.size());
    const int top = cache.Geometry().Rect.top();
    int x = band.Position;
    int previous = -1;  // the slot drawn just before, whose junction with this one follows it
    while (x < width) {
        const int passStart = x;
        for (int n = 0; n < count && x < width; ++n) {
            const int i = (n + band.Index) % count;
            const TSlotLayout &slot = cache.Slot(i);
            const int textTop = TextTop(cache.Geometry(), cache.LineHeight(slot.Kind));
            state.HitAreas.push_back(LogicalHitArea(x, textTop, x + slot.TextWidth,
                                                    textTop + cache.LineHeight(slot.Kind), bandNumber, i, ratio));
            if (!copySlots) {
                cache.DrawSlot(painter, i, x);
            } else {
                if (!slot.Image.isNull())
                    painter.drawImage(x, top, slot.Image);
                if (previous >= 0 && !cache.Slot(previous).Junction.isNull())
                    painter.drawImage(x + cache.Slot(previous).JunctionOffset, top, cache.Slot(previous).Junction);
                previous = i;
            }
            x += slot.SlotWidth;
        }
        // Texts, separator and spaces that all measure nothing would never fill the band.
        if (x == passStart)
            break;
    }
}

void TTickerRenderer::DrawFadeBand(QPainter &painter, QImage &buffer, TTickerState &state, int bandNumber,
                                   qreal ratio)
{
    const TTickerBand &band = state.Bands[bandNumber];
    const TBandCache &cache = m_caches[bandNumber];
    const TSlotLayout &slot = cache.Slot(band.Index);
    const int width = buffer.width();
    const int w = slot.TextWidth;
    const int h = cache.LineHeight(slot.Kind);
    const int y = TextTop(cache.Geometry(), h);
    const int edgeSpace = ToDevicePixels(band.FadeEdgeSpace, ratio);
    int x = width / 2 - w / 2;
    if (band.FadeAlignment == taLeftJustify)
        x = edgeSpace;
    else if (band.FadeAlignment == taRightJustify)
        x = width - w - edgeSpace;

    const int opacity = std::clamp(band.Position, 0, 255);
    if (opacity > 0 && w > 0 && h > 0) {
        // The text is drawn onto a copy of the background under it, and that copy is laid over
        // the band with one constant opacity for all its pixels.
        QImage text = buffer.copy(x, y, w, h);
        {
            QPainter textPainter(&text);
            textPainter.setBackgroundMode(Qt::TransparentMode);
            DrawTickerText(textPainter, cache.Font(slot.Kind), cache.Ascent(slot.Kind), 0, 0, slot.Shown);
        }
        painter.setOpacity(opacity / 255.0);
        painter.drawImage(x, y, text);
        painter.setOpacity(1.0);
    }
    state.HitAreas.push_back(LogicalHitArea(x, y, x + w, y + h, bandNumber, band.Index, ratio));
}
