/*
 * Parses an integer from UTF-16 or 8-bit text through one template, so both overloads accept
 * exactly the same forms. Every failure, including trailing blanks or a lone prefix, gives no
 * value.
 */
#include "feeds/IntegerText.h"

#include <cstdint>
#include <limits>

namespace {

int digitValue(char32_t c, int base)
{
    // 99 marks a character that is no digit at all; any value not below the base, such as 'a' in
    // base 10, also gives -1.
    int value = 99;
    if (c >= '0' && c <= '9')
        value = int(c - '0');
    else if (c >= 'a' && c <= 'f')
        value = int(c - 'a') + 10;
    else if (c >= 'A' && c <= 'F')
        value = int(c - 'A') + 10;
    return value < base ? value : -1;
}

char32_t codeOf(QChar c) { return c.unicode(); }
char32_t codeOf(char c) { return static_cast<unsigned char>(c); }

template <typename View>
std::optional<int> readInteger(View text)
{
    // Reads past the end as U'\0', so the look-ahead tests below need no bounds checks of their
    // own.
    const auto at = [&](std::size_t i) { return i < std::size_t(text.size()) ? codeOf(text[i]) : U'\0'; };
    const std::size_t size = std::size_t(text.size());
    std::size_t pos = 0;
    while (at(pos) == ' ' || at(pos) == '\t')
        ++pos;
    bool negative = false;
    if (at(pos) == '-' || at(pos) == '+')
        negative = at(pos++) == '-';

    int base = 10;
    if (at(pos) == '$' || at(pos) == 'x' || at(pos) == 'X') {
        base = 16;
        pos += 1;
    } else if (at(pos) == '0' && (at(pos + 1) == 'x' || at(pos + 1) == 'X')) {
        base = 16;
        pos += 2;
    }
    if (pos >= size)
        return std::nullopt;

    // A negative value may reach one more than INT_MAX: "-$80000000" builds 2147483648, which
    // passes the test and negates to INT_MIN.
    const std::int64_t limit = std::int64_t(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    std::int64_t value = 0;
    for (; pos < size; ++pos) {
        const int digit = digitValue(at(pos), base);
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

} // namespace

std::optional<int> ReadIntegerText(QStringView text)
{
    return readInteger(text);
}

std::optional<int> ReadIntegerText(std::string_view text)
{
    return readInteger(text);
}
