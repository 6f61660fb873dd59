#include "settings/RegistryValues.h"

#include "colors/ColorNames.h"
#include "settings/ValueText.h"

std::optional<QString> RegistryValueReader::raw(const QString &name) const
{
    return m_key ? m_key->ReadString(name) : std::nullopt;
}

QString RegistryValueReader::Text(const QString &name, const QString &fallback) const
{
    return raw(name).value_or(fallback);
}

std::int32_t RegistryValueReader::Integer(const QString &name, std::int32_t fallback) const
{
    const std::optional<QString> text = raw(name);
    const std::optional<std::int32_t> value = text ? ParseDecimalInteger(*text) : std::nullopt;
    return value.value_or(fallback);
}

bool RegistryValueReader::Boolean(const QString &name, bool fallback) const
{
    return Integer(name, fallback ? 1 : 0) != 0;
}

TColor RegistryValueReader::Color(const QString &name, TColor fallback) const
{
    const std::optional<QString> text = raw(name);
    const std::optional<TColor> value = text ? StringToColor(*text) : std::nullopt;
    return value.value_or(fallback);
}

TFontDescription RegistryValueReader::Font(const QString &prefix, const TFontDescription &fallback) const
{
    TFontDescription font;
    font.Name = Text(prefix + QStringLiteral("Name"), fallback.Name);
    font.Size = Integer(prefix + QStringLiteral("Size"), fallback.Size);
    font.Color = Color(prefix + QStringLiteral("Color"), fallback.Color);
    font.Style = TFontStyles(Integer(prefix + QStringLiteral("Style"), fallback.Style) & 0x0F);
    return font;
}

TShortCut RegistryValueReader::ShortCut(const QString &name, TShortCut fallback) const
{
    return TextToShortCut(Text(name, ShortCutToText(fallback)));
}

void RegistryValueWriter::Text(const QString &name, const QString &value) const
{
    m_key.WriteString(name, value);
}

void RegistryValueWriter::Integer(const QString &name, std::int32_t value) const
{
    m_key.WriteString(name, IntegerText(value));
}

void RegistryValueWriter::Boolean(const QString &name, bool value) const
{
    m_key.WriteString(name, BooleanText(value));
}

void RegistryValueWriter::Color(const QString &name, TColor value) const
{
    m_key.WriteString(name, ColorToString(value));
}

void RegistryValueWriter::Font(const QString &prefix, const TFontDescription &value) const
{
    Text(prefix + QStringLiteral("Name"), value.Name);
    Integer(prefix + QStringLiteral("Size"), value.Size);
    Color(prefix + QStringLiteral("Color"), value.Color);
    Integer(prefix + QStringLiteral("Style"), value.Style);
}

void RegistryValueWriter::ShortCut(const QString &name, TShortCut value) const
{
    m_key.WriteString(name, ShortCutToText(value));
}
