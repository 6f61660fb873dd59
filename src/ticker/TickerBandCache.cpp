#include "ticker/TickerBandCache.h"

#include "colors/ResolvedColor.h"
#include "ticker/DevicePixels.h"
#include "ticker/TickerPaint.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <optional>

namespace {

// Slot images are kept only while all of a band's slots fit in this many pixels (32 MiB).
constexpr qint64 SlotPixelBudget = 8 * 1024 * 1024;

TColor ResolvedOrNone(TColor color)
{
    return color == clNone ? clNone : ResolveColor(color);
}

TTickerFont ResolvedForDevice(const TTickerFont &font, qreal devicePixelRatio)
{
    return TTickerFont{ToDeviceFont(font.Font, devicePixelRatio), ResolvedOrNone(font.Color)};
}

// The columns of pixels that differ from the fill colour (first, last; first > last when none),
// or nothing when such a pixel lies outside the rows [top, bottom].
std::optional<std::pair<int, int>> InkColumns(const QImage &image, int top, int bottom, QRgb fill)
{
    int first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == fill)
                continue;
            if (y < top || y > bottom)
                return std::nullopt;
            first = std::min(first, x);
            last = std::max(last, x);
        }
    }
    return std::make_pair(first, last);
}

} // namespace

void TBandCache::Update(const QImage &surface, qreal devicePixelRatio, const TTickerState &state, int bandNumber,
                        bool renderSlots)
{
    const TTickerBand &band = state.Bands[std::size_t(bandNumber)];
    TBandLook look{band.Text,
                   ResolvedForDevice(band.Font, devicePixelRatio),
                   ResolvedForDevice(band.HighlighterFont, devicePixelRatio),
                   ResolvedForDevice(band.SeparatorFont, devicePixelRatio),
                   band.HighlighterToken,
                   band.Separator,
                   ToDevicePixels(band.SeparatorSpace, devicePixelRatio),
                   ResolvedOrNone(band.ColorFrom),
                   ResolvedOrNone(band.ColorTo),
                   BandGeometry(bandNumber, surface.size(), state.ShowTickerBottom),
                   surface.height(),
                   surface.logicalDpiX(),
                   surface.logicalDpiY(),
                   devicePixelRatio,
                   renderSlots};
    if (m_valid && look == m_look)
        return;
    m_look = std::move(look);
    m_valid = true;

    Measure(surface);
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

const TTickerFont &TBandCache::Font(TFontKind kind) const
{
    switch (kind) {
    case fkHighlighter: return m_look.HighlighterFont;
    case fkSeparator: return m_look.SeparatorFont;
    case fkNormal: break;
    }
    return m_look.Font;
}

void TBandCache::Measure(const QImage &surface)
{
    for (TFontKind kind : {fkNormal, fkHighlighter, fkSeparator}) {
        const QFont &font = Font(kind).Font;
        m_lineHeight[kind] = MeasureText(surface, SampleText, TMeasure::Height, font);
        m_ascent[kind] = QFontMetrics(font, &surface).ascent();
    }
    m_separatorWidth = MeasureText(surface, m_look.Separator, TMeasure::Width, m_look.SeparatorFont.Font);
    const int space = m_look.SeparatorSpace;
    m_slots.clear();
    m_slots.reserve(std::size_t(m_look.Text.size()));
    for (const QString &raw : m_look.Text) {
        TSlotLayout slot;
        slot.Shown = StripHighlighterToken(raw, m_look.HighlighterToken);
        slot.Kind = slot.Shown != raw ? fkHighlighter : fkNormal;
        slot.TextWidth = MeasureText(surface, slot.Shown, TMeasure::Width, Font(slot.Kind).Font);
        slot.SlotWidth = slot.TextWidth + space + m_separatorWidth + space;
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

    // A junction must concern two slots only: every slot at least twice as wide as the widest
    // overhang, so that no ink reaches past a neighbour.
    int overhang = 0;
    for (int i = 0; i < int(m_slots.size()); ++i) {
        TSlotLayout &slot = m_slots[std::size_t(i)];
        if (!MeasureInk(i, slot.InkLeft, slot.InkRight))
            return;
        overhang = std::max({overhang, slot.InkLeft, slot.InkRight});
    }
    for (const TSlotLayout &slot : m_slots)
        if (overhang > 0 && slot.SlotWidth < 2 * overhang)
            return;

    for (int i = 0; i < int(m_slots.size()); ++i) {
        TSlotLayout &slot = m_slots[std::size_t(i)];
        if (slot.SlotWidth > 0) {
            slot.Image = QImage(slot.SlotWidth, rect.height(), QImage::Format_RGB32);
            QPainter painter(&slot.Image);
            DrawBandBackground(painter, slot.Image.rect(), band.ColorFrom, band.ColorTo);
            DrawSlot(painter, i, 0, rect.top());
        }
        RenderJunction(i, band);
    }
    m_slotsRendered = true;
}

void TBandCache::RenderJunction(int index, const TTickerBand &band)
{
    const int next = (index + 1) % int(m_slots.size());
    TSlotLayout &slot = m_slots[std::size_t(index)];
    const TSlotLayout &following = m_slots[std::size_t(next)];
    const int width = slot.InkRight + following.InkLeft;
    if (width == 0)
        return;
    const QRect &rect = m_look.Geometry.Rect;
    QImage pair(slot.SlotWidth + following.SlotWidth, rect.height(), QImage::Format_RGB32);
    {
        QPainter painter(&pair);
        DrawBandBackground(painter, pair.rect(), band.ColorFrom, band.ColorTo);
        DrawSlot(painter, index, 0, rect.top());
        DrawSlot(painter, next, slot.SlotWidth, rect.top());
    }
    // The next slot's ink reaches left over its edge, this slot's ink right over it.
    slot.JunctionOffset = -following.InkLeft;
    slot.Junction = pair.copy(slot.SlotWidth - following.InkLeft, 0, width, rect.height());
}

// How far the slot's text and separator reach out of its columns, found by drawing it on black
// and on white (any glyph pixel shows on at least one of them). False when ink leaves the band's
// rows (a font taller than the band): that would mix with the other band.
bool TBandCache::MeasureInk(int index, int &inkLeft, int &inkRight) const
{
    const TSlotLayout &slot = m_slots[std::size_t(index)];
    const int margin = *std::max_element(std::begin(m_lineHeight), std::end(m_lineHeight)) + 8;
    const QRect &band = m_look.Geometry.Rect;
    inkLeft = inkRight = 0;
    for (QRgb fill : {qRgb(0, 0, 0), qRgb(255, 255, 255)}) {
        QImage check(slot.SlotWidth + 2 * margin, m_look.SurfaceHeight, QImage::Format_RGB32);
        check.fill(fill);
        {
            QPainter painter(&check);
            DrawSlot(painter, index, margin, 0);
        }
        const auto columns = InkColumns(check, band.top(), band.bottom(), fill);
        if (!columns)
            return false;
        const auto [first, last] = *columns;
        if (first > last)
            continue;
        // Ink at the very edge of the check image may have been cut off: its reach is unknown.
        if (first == 0 || last == check.width() - 1)
            return false;
        inkLeft = std::max(inkLeft, margin - first);
        inkRight = std::max(inkRight, last - (margin + slot.SlotWidth - 1));
    }
    return true;
}
