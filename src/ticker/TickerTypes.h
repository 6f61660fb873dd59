#pragma once
// Small value types of the ticker control: what a click reports, what a frame records about the
// texts it drew, and the enumerations of its published properties.

#include <QMetaType>
#include <QString>

#include <cstdint>
#include <vector>

enum TDrawingStyle : int { dsScrollHorizontal = 0, dsBlending = 1 };

enum TAlignment : int { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

// Which of a band's three fonts a text is measured or drawn in.
enum TFontKind : int { fkNormal = 0, fkHighlighter = 1, fkSeparator = 2 };

enum class TMeasure { Width, Height };

// Band numbers as clicks report them.
constexpr std::uint8_t BandTop = 0;
constexpr std::uint8_t BandBottom = 1;
constexpr std::uint8_t BandNone = 2;

// Band and index of a ticker line; Band 2 with Index -1 means no text was under the mouse.
struct TTickerItem {
    std::uint8_t Band = BandNone;
    std::int32_t Index = -1;

    friend bool operator==(const TTickerItem &, const TTickerItem &) = default;
};

// Rectangle of one text drawn in the last frame, in client pixels (Right and Bottom exclusive).
struct TTickerHitArea {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    std::uint8_t Band = BandTop;
    std::int32_t Index = 0;

    friend bool operator==(const TTickerHitArea &, const TTickerHitArea &) = default;
};

using TTickerHitAreas = std::vector<TTickerHitArea>;

// The text whose height in a font is that font's line height for placement and hit areas.
inline const QString SampleText = QStringLiteral("Aq3\u00B0_");


// The first hit area containing point (Left <= x < Right, Top <= y < Bottom) names the item;
// no hit area gives Band 2 and Index -1.
inline TTickerItem HitTest(const TTickerHitAreas &hitAreas, int x, int y)
{
    for (const TTickerHitArea &area : hitAreas) {
        if (area.Left <= x && x < area.Right && area.Top <= y && y < area.Bottom)
            return TTickerItem{area.Band, area.Index};
    }
    return TTickerItem{};
}

Q_DECLARE_METATYPE(TTickerItem)
