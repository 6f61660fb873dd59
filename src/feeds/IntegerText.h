#pragma once
// Reading an integer the lenient way feed texts need: leading blanks, an optional sign, decimal
// digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X". The whole text must be used
// and the value must fit a signed 32-bit integer.

#include <QStringView>

#include <optional>
#include <string_view>

std::optional<int> ReadIntegerText(QStringView text);
std::optional<int> ReadIntegerText(std::string_view text);
