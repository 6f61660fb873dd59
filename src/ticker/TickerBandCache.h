#pragma once
// What drawing one band needs again in every frame, worked out once per look of the band: the
// measurements of its texts and separator, its background, and (where this reproduces the
// drawing exactly) each slot - text, spaces and separator on the band's background - rendered
// into an image, so that a scrolling frame becomes a row of image copies. Everything here is in
// the device pixels of the frame: fonts and separator spaces are scaled by the frame's device
// pixel ratio.

#include "ticker/BandGeometry.h"
#include "ticker/TickerBand.h"

#include <QImage>

class QPainter;

#include <vector>

struct TSlotLayout {
    QString Shown;              // the text as drawn, highlighter token removed
    TFontKind Kind = fkNormal;  // fkNormal or fkHighlighter
    int TextWidth = 0;
    int SlotWidth = 0;          // text + separator space + separator + separator space
    QImage Image;               // the rendered slot, when the band's slots are rendered
    // Ink reaching out of the slot's columns on either side (a "J" hooking left, an italic "f").
    int InkLeft = 0;
    int InkRight = 0;
    // Where this slot's ink and the next entry's share columns: those pixels drawn from both
    // slots in their order, placed at the next slot's left edge + JunctionOffset.
    QImage Junction;
    int JunctionOffset = 0;
};

// Everything the cached values depend on; a change of any of it rebuilds the cache.
struct TBandLook {
    QStringList Text;
    TTickerFont Font, HighlighterFont, SeparatorFont;  // colours resolved, sized for the device
    QString HighlighterToken, Separator;
    int SeparatorSpace = 0;  // device pixels
    TColor ColorFrom = 0, ColorTo = 0;  // resolved (system colours follow the palette)
    TBandGeometry Geometry;
    int SurfaceHeight = 0;
    int DpiX = 0, DpiY = 0;
    qreal DevicePixelRatio = 1;
    bool RenderSlots = false;

    friend bool operator==(const TBandLook &, const TBandLook &) = default;
};

class TBandCache {
public:
    // Brings the cache up to date with band bandNumber of state, drawn on surface (the frame in
    // device pixels, devicePixelRatio of them to a logical pixel). Cheap when nothing changed.
    // renderSlots asks for the slot images.
    void Update(const QImage &surface, qreal devicePixelRatio, const TTickerState &state, int bandNumber,
                bool renderSlots);

    const TBandGeometry &Geometry() const { return m_look.Geometry; }
    // The band's font of `kind` as it is drawn (device size, colour resolved).
    const TTickerFont &Font(TFontKind kind) const;
    const TSlotLayout &Slot(int index) const { return m_slots[std::size_t(index)]; }
    int LineHeight(TFontKind kind) const { return m_lineHeight[kind]; }
    int Ascent(TFontKind kind) const { return m_ascent[kind]; }
    // True when copying the slot images, each followed by the junction with the slot before it,
    // gives exactly the pixels of drawing every text.
    bool SlotsRendered() const { return m_slotsRendered; }
    // The band's background, as wide as the surface.
    const QImage &Background() const { return m_background; }
    // Draws slot `index` (text and separator, no background) with its left edge at x, on a
    // surface whose row 0 is the control's row yOffset.
    void DrawSlot(QPainter &painter, int index, int x, int yOffset = 0) const;

private:
    void Measure(const QImage &surface);
    void RenderSlots(const TTickerBand &band);
    bool MeasureInk(int index, int &inkLeft, int &inkRight) const;
    void RenderJunction(int index, const TTickerBand &band);

    TBandLook m_look;
    bool m_valid = false;
    std::vector<TSlotLayout> m_slots;
    int m_separatorWidth = 0;
    int m_lineHeight[3] = {0, 0, 0};
    int m_ascent[3] = {0, 0, 0};
    bool m_slotsRendered = false;
    QImage m_background;
};
