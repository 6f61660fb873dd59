/*
 * Converts stored settings text to and from integers, booleans, colours and fonts. Parsing is
 * strict: ParseDecimalInteger accepts only an optional leading minus and ASCII digits within 32
 * bits, and IntegerOr and ColorOr take the fallback when the text is absent or rejected.
 * ReadFontValues asks a caller-supplied reader for the four font suffixes and fills each gap from
 * the fallback font. WriteFontValues hands the same suffixes, in the same order, to a writer.
 */
#include "settings/ValueText.h"

#include "colors/ColorNames.h"

#include <limits>

namespace {

constexpr std::int32_t MaxFontSize = 1638;  // points

} // namespace

std::optional<std::int32_t> ParseDecimalInteger(const QString &text)
{
    // The minus is skipped by the digit scan, so an empty text or a lone "-" leaves nothing to
    // scan and is rejected; "-12" scans "12".
    const qsizetype digitsFrom = text.startsWith(u'-') ? 1 : 0;
    if (text.size() == digitsFrom)
        return std::nullopt;
    // Only ASCII digits pass, so a space, a '+' or a second '-' makes the whole text unreadable.
    for (qsizetype i = digitsFrom; i < text.size(); ++i) {
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return std::nullopt;
    }
    bool ok = false;
    // Parsed as 64 bits so that a value beyond 32 bits fails the range check instead of wrapping:
    // "2147483648" is rejected, "-2147483648" is kept.
    const qlonglong value = text.toLongLong(&ok, 10);
    if (!ok || value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(value);
}

QString IntegerText(std::int32_t value)
{
    return QString::number(value);
}

QString BooleanText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

std::int32_t IntegerOr(const std::optional<QString> &text, std::int32_t fallback)
{
    const std::optional<std::int32_t> value = text ? ParseDecimalInteger(*text) : std::nullopt;
    return value.value_or(fallback);
}

TColor ColorOr(const std::optional<QString> &text, TColor fallback)
{
    const std::optional<TColor> value = text ? StringToColor(*text) : std::nullopt;
    return value.value_or(fallback);
}

TFontDescription ReadFontValues(const TFontValueReader &read, const TFontDescription &fallback)
{
    TFontDescription font;
    // A stored but empty name is kept as it is; only a missing one takes the fallback's.
    font.Name = read(QStringLiteral("Name")).value_or(fallback.Name);
    font.Size = IntegerOr(read(QStringLiteral("Size")), fallback.Size);
    // Beyond the largest size a font dialog offers, text measures overflow; such a size is
    // unreadable like any other.
    if (font.Size > MaxFontSize)
        font.Size = fallback.Size;
    font.Color = ColorOr(read(QStringLiteral("Color")), fallback.Color);
    // Only the low four bits of the stored number are kept, and a missing or unreadable style
    // takes the fallback's bits.
    font.Style = TFontStyles(IntegerOr(read(QStringLiteral("Style")), fallback.Style) & 0x0F);
    return font;
}

void WriteFontValues(const TFontDescription &font, const TFontValueWriter &write)
{
    write(QStringLiteral("Name"), font.Name);
    write(QStringLiteral("Size"), IntegerText(font.Size));
    write(QStringLiteral("Color"), ColorToString(font.Color));
    write(QStringLiteral("Style"), IntegerText(font.Style));
}
