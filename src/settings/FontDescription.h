#pragma once
// A font as the settings and design files keep it: face name, size in points, colour and a
// style set. A plain value type; where text is drawn, a QFont is made from it
// (FontDescriptionQFont.h).

#include "colors/Color.h"

#include <QString>

#include <cstdint>

using TFontStyles = std::uint8_t;
constexpr TFontStyles fsBold = 1;
constexpr TFontStyles fsItalic = 2;
constexpr TFontStyles fsUnderline = 4;
constexpr TFontStyles fsStrikeOut = 8;

struct TFontDescription {
    QString Name;
    std::int32_t Size = 0;  // points
    TColor Color = clBlack;
    TFontStyles Style = 0;  // sum of fsBold, fsItalic, fsUnderline, fsStrikeOut

    bool operator==(const TFontDescription &) const = default;
};
