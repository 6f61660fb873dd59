// Any text through the RFC 822 date reader.

#include "FuzzDateReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return FuzzDateReader(data, size, TryParseRfc822Date, TryParseRfc822DateUtf8);
}
