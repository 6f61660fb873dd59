// Any text through the ISO 8601 date reader.

#include "FuzzDateReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return FuzzDateReader(data, size, TryParseIsoDate, TryParseIsoDateUtf8);
}
