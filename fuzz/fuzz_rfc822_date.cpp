// Any text through the RFC 822 date reader: a real date, or nothing (never a crash or an
// impossible date).

#include "feeds/DTParser.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const std::optional<TDateTime> fromBytes = TryParseRfc822DateUtf8(bytes);
    const std::optional<TDateTime> fromText = TryParseRfc822Date(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
    for (const std::optional<TDateTime> &date : {fromBytes, fromText}) {
        if (date && (date->year() < 1 || date->year() > 9999))
            std::abort();
    }
    // Valid UTF-8 reads the same whether it arrives as document bytes or as text.
    if (QString::fromUtf8(bytes.data(), qsizetype(bytes.size())).toUtf8() == QByteArray(bytes.data(), qsizetype(bytes.size()))
        && fromBytes != fromText)
        std::abort();
    return 0;
}
