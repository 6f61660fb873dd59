#pragma once
// The colour identifiers ("clWhite", "clBtnFace", ...) and the colour texts of the settings
// store and the design files: an identifier where the value has one, otherwise "$" and eight
// upper-case hexadecimal digits of the 32-bit value.

#include "colors/Color.h"

#include <QString>

#include <optional>

constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clDefault = 0x20000000;

// The colour text of `color`; the first identifier with that value wins.
QString ColorToString(TColor color);
// An identifier (without regard to case), a decimal number or "$" followed by hexadecimal
// digits; no value for any other text.
std::optional<TColor> StringToColor(const QString &text);
