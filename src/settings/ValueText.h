#pragma once
// The text forms of stored values, shared by the settings store and the design files.

#include "colors/Color.h"
#include "settings/FontDescription.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// Decimal digits with an optional minus sign, within 32 bits; nothing else.
std::optional<std::int32_t> ParseDecimalInteger(const QString &text);
QString IntegerText(std::int32_t value);
QString BooleanText(bool value);  // "1" or "0"

// The stored `text` as an integer or a colour; `fallback` when it is missing or of another form.
std::int32_t IntegerOr(const std::optional<QString> &text, std::int32_t fallback);
TColor ColorOr(const std::optional<QString> &text, TColor fallback);

// A font is kept as four values, "Name", "Size", "Color" and "Style" (in that order), each
// under a name the store makes from that suffix.
using TFontValueReader = std::function<std::optional<QString>(const QString &suffix)>;
using TFontValueWriter = std::function<void(const QString &suffix, const QString &text)>;
// Each missing or unreadable value from `fallback`; a size above 1638 points counts as unreadable.
TFontDescription ReadFontValues(const TFontValueReader &read, const TFontDescription &fallback);
void WriteFontValues(const TFontDescription &font, const TFontValueWriter &write);
