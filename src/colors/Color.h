#pragma once
// TColor: a 32-bit colour with red in the lowest byte, then green, then blue. Values with the
// high byte 0xFF name system colours (0xFF000000 + index), which the screen side resolves
// through the application palette before any arithmetic (ResolvedColor.h). clNone means "no
// colour". A plain value: the settings and design files keep colours without Qt Gui.

#include <cstdint>

using TColor = std::int32_t;

constexpr TColor clNone = 0x1FFFFFFF;  // 536870911
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor SystemColorBase = TColor(0xFF000000u);

constexpr TColor RGBToColor(int red, int green, int blue)
{
    return TColor((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int ColorRed(TColor c) { return c & 0xFF; }
constexpr int ColorGreen(TColor c) { return (c >> 8) & 0xFF; }
constexpr int ColorBlue(TColor c) { return (c >> 16) & 0xFF; }
constexpr bool IsSystemColor(TColor c) { return (std::uint32_t(c) & 0xFF000000u) == 0xFF000000u; }
