#pragma once
// The text forms of stored values, shared by the settings store and the design files.

#include <QString>

#include <cstdint>
#include <optional>

// Decimal digits with an optional minus sign, within 32 bits; nothing else.
std::optional<std::int32_t> ParseDecimalInteger(const QString &text);
QString IntegerText(std::int32_t value);
QString BooleanText(bool value);  // "1" or "0"
