#include "ticker/TickerBandCache.h"

#include "ticker/TickerPaint.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// Slot images are kept only while all of a band's slots fit in this many pixels (32 MiB).
constexpr qint64 SlotPixelBudget = 8 * 1024 * 1024;

TColor ResolvedOrNone(TColor color)
{
    return color == clNone ? clNone : ResolveColor(color);
}

// True when every pixel outside `inside` still has the fill colour.
bool UnchangedOutside(const QImage &image, const QRect &inside, QRgb fill)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        const bool rowInside = y >= inside.top() && y <= inside.bottom();
        for (int x = 0; x < image.width(); ++x) {
            if (rowInside && x >= inside.left() && x <= inside.right())
                continue;
            if (line[x] != fill)
                return false;
        }
    }
    return true;
}

} // namespace

void TBandCache::Update(const QImage &surface, const TTickerState &state, int bandNumber, bool renderSlots)
{
    const TTickerBand &band = state.Bands[std::size_t(bandNumber)];
    TBandLook look{band.Text,
                   band.Font,
                   band.HighlighterFont,
                   band.SeparatorFont,
                   band.HighlighterToken,
                   band.Separator,
                   band.SeparatorSpace,
                   ResolvedOrNone(band.ColorFrom),
                   ResolvedOrNone(band.ColorTo),
                   BandGeometry(bandNumber, surface.size(), state.ShowTickerBottom),
                   surface.height(),
                   surface.logicalDpiX(),
                   surface.logicalDpiY(),
                   renderSlots};
    if (m_valid && look == m_look)
        return;
    m_look = std::move(look);
    m_valid = true;

    Measure(surface, band);
    const QSize bandSize = m_look.Geometry.Rect.size();
    m_background = bandSize.isEmpty() ? QImage() : QImage(bandSize, QImage::Format_RGB32);
    if (!m_background.isNull()) {
        QPainter painter(&m_background);
        DrawBandBackground(painter, m_background.rect(), band.ColorFrom, band.ColorTo);
    }
    m_slotsRendered = false;
    if (renderSlots)
        RenderSlots(band);
}

void TBandCache::Measure(const QImage &surface, const TTickerBand &band)
{
    for (TFontKind kind : {fkNormal, fkHighlighter, fkSeparator}) {
        const QFontMetrics metrics(band.FontOf(kind).Font, &surface);
        m_lineHeight[kind] = MeasureText(surface, SampleText, TMeasure::Height, kind, band);
        m_ascent[kind] = metrics.ascent();
    }
    m_separatorWidth = MeasureText(surface, band.Separator, TMeasure::Width, fkSeparator, band);
    m_slots.clear();
    m_slots.reserve(std::size_t(band.Text.size()));
    for (const QString &raw : band.Text) {
        TSlotLayout slot;
        slot.Shown = StripHighlighterToken(raw, band.HighlighterToken);
        slot.Kind = slot.Shown != raw ? fkHighlighter : fkNormal;
        slot.TextWidth = MeasureText(surface, slot.Shown, TMeasure::Width, slot.Kind, band);
        slot.SlotWidth = slot.TextWidth + band.SeparatorSpace + m_separatorWidth + band.SeparatorSpace;
        m_slots.push_back(std::move(slot));
    }
}

void TBandCache::DrawSlot(QPainter &painter, int index, int x, int yOffset) const
{
    const TSlotLayout &slot = m_slots[std::size_t(index)];
    const TTickerFont &textFont = slot.Kind == fkHighlighter ? m_look.HighlighterFont : m_look.Font;
    DrawTickerText(painter, textFont, m_ascent[slot.Kind], x,
                   TextTop(m_look.Geometry, m_lineHeight[slot.Kind]) - yOffset, slot.Shown);
    DrawTickerText(painter, m_look.SeparatorFont, m_ascent[fkSeparator],
                   x + slot.TextWidth + m_look.SeparatorSpace,
                   TextTop(m_look.Geometry, m_lineHeight[fkSeparator]) - yOffset, m_look.Separator);
}

void TBandCache::RenderSlots(const TTickerBand &band)
{
    const QRect &rect = m_look.Geometry.Rect;
    if (rect.isEmpty())
        return;
    qint64 pixels = 0;
    for (const TSlotLayout &slot : m_slots)
        pixels += qint64(slot.SlotWidth) * rect.height();
    if (pixels > SlotPixelBudget)
        return;
    for (int i = 0; i < int(m_slots.size()); ++i) {
        if (!StaysInsideSlot(i)) {
            for (TSlotLayout &slot : m_slots)
                slot.Image = QImage();
            return;
        }
        TSlotLayout &slot = m_slots[std::size_t(i)];
        if (slot.SlotWidth <= 0)
            continue;
        slot.Image = QImage(slot.SlotWidth, rect.height(), QImage::Format_RGB32);
        QPainter painter(&slot.Image);
        DrawBandBackground(painter, slot.Image.rect(), band.ColorFrom, band.ColorTo);
        DrawSlot(painter, i, 0, rect.top());
    }
    m_slotsRendered = true;
}

// A copied slot reproduces the direct drawing only if nothing of its text or separator lands
// outside the slot's own columns and the band's rows (an italic overhang, a font taller than the
// band): there it would mix with a neighbour or the other band. Drawn on black and on white, any
// such pixel shows on at least one of them.
bool TBandCache::StaysInsideSlot(int index) const
{
    const TSlotLayout &slot = m_slots[std::size_t(index)];
    const int margin = *std::max_element(std::begin(m_lineHeight), std::end(m_lineHeight)) + 8;
    const QRect &band = m_look.Geometry.Rect;
    const QRect inside(margin, band.top(), slot.SlotWidth, band.height());
    for (QRgb fill : {qRgb(0, 0, 0), qRgb(255, 255, 255)}) {
        QImage check(slot.SlotWidth + 2 * margin, m_look.SurfaceHeight, QImage::Format_RGB32);
        check.fill(fill);
        {
            QPainter painter(&check);
            DrawSlot(painter, index, margin, 0);
        }
        if (!UnchangedOutside(check, inside, fill))
            return false;
    }
    return true;
}
