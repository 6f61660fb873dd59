/*
 * Reads and writes typed settings as registry strings. The reader fetches text through raw, which
 * yields none when no key was given, and parses it with the shared text helpers, falling back to
 * the default. The writer formats each value as text and stores it.
 */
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
    return IntegerOr(raw(name), fallback);
}

bool RegistryValueReader::Boolean(const QString &name, bool fallback) const
{
    // The value is read as an integer, so any nonzero number means true; otherwise the fallback
    // goes in as 0 or 1.
    return Integer(name, fallback ? 1 : 0) != 0;
}

TColor RegistryValueReader::Color(const QString &name, TColor fallback) const
{
    return ColorOr(raw(name), fallback);
}

TFontDescription RegistryValueReader::Font(const QString &prefix, const TFontDescription &fallback) const
{
    return ReadFontValues([&](const QString &suffix) { return raw(prefix + suffix); }, fallback);
}

TShortCut RegistryValueReader::ShortCut(const QString &name, TShortCut fallback) const
{
    // The fallback is turned into text first, so a missing value goes through TextToShortCut just
    // like a stored one.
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
    WriteFontValues(value, [&](const QString &suffix, const QString &text) { Text(prefix + suffix, text); });
}

void RegistryValueWriter::ShortCut(const QString &name, TShortCut value) const
{
    m_key.WriteString(name, ShortCutToText(value));
}
