#pragma once
// What every date reader must do with any text: give a real date or nothing (never a crash or an
// impossible date), and read valid UTF-8 the same whether it comes as document bytes or as text.

#include "feeds/DTParser.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

template <typename TryParse, typename TryParseUtf8>
int FuzzDateReader(const std::uint8_t *data, std::size_t size, TryParse tryParse, TryParseUtf8 tryParseUtf8)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    const std::optional<TDateTime> fromBytes = tryParseUtf8(bytes);
    const std::optional<TDateTime> fromText = tryParse(text);
    for (const std::optional<TDateTime> &date : {fromBytes, fromText}) {
        if (date && (date->year() < 1 || date->year() > 9999))
            std::abort();
    }
    if (text.toUtf8() == QByteArray(bytes.data(), qsizetype(bytes.size())) && fromBytes != fromText)
        std::abort();
    // A leading blank changes nothing; it also keeps the RFC 822 reader off its shortcut for the
    // common form, so the shortcut is compared with the general reading.
    if (tryParseUtf8(" " + std::string(bytes)) != fromBytes)
        std::abort();
    return 0;
}
