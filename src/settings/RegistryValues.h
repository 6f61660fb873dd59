#pragma once
// Typed reading and writing of the text values of a registry key: integers, booleans,
// colours, fonts (four values under one prefix) and shortcuts. A missing key, a missing value
// or a text of the wrong form reads as the default.

#include "colors/Color.h"
#include "platform/RegistryKey.h"
#include "settings/FontDescription.h"
#include "settings/ShortCut.h"

#include <QString>

#include <cstdint>
#include <optional>

class RegistryValueReader {
public:
    // `key` may be absent: every read then gives its default.
    explicit RegistryValueReader(std::optional<RegistryKey> key) : m_key(std::move(key)) {}

    QString Text(const QString &name, const QString &fallback) const;
    std::int32_t Integer(const QString &name, std::int32_t fallback) const;
    bool Boolean(const QString &name, bool fallback) const;
    TColor Color(const QString &name, TColor fallback) const;
    TFontDescription Font(const QString &prefix, const TFontDescription &fallback) const;
    TShortCut ShortCut(const QString &name, TShortCut fallback) const;

private:
    std::optional<QString> raw(const QString &name) const;

    std::optional<RegistryKey> m_key;
};

class RegistryValueWriter {
public:
    explicit RegistryValueWriter(RegistryKey key) : m_key(std::move(key)) {}

    void Text(const QString &name, const QString &value) const;
    void Integer(const QString &name, std::int32_t value) const;
    void Boolean(const QString &name, bool value) const;
    void Color(const QString &name, TColor value) const;
    void Font(const QString &prefix, const TFontDescription &value) const;
    void ShortCut(const QString &name, TShortCut value) const;

private:
    RegistryKey m_key;
};
