// Any text through the title clean-up: it only ever shortens a title, and no line break survives.

#include "feeds/FeedParser.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The bytes as UTF-16 code units, so that lone surrogates and every BMP character occur.
    const QString title(reinterpret_cast<const QChar *>(data), qsizetype(size / 2));
    const QString cleaned = CleanTitle(title);
    if (cleaned.size() > title.size())
        std::abort();
    if (cleaned.contains(u'\r') || cleaned.contains(u'\n'))
        std::abort();
    if (cleaned.indexOf(u'<') >= 0 && cleaned.indexOf(u'>', cleaned.indexOf(u'<')) >= 0
        && !title.contains(u'&'))
        std::abort();  // without references, any complete tag is removed
    return 0;
}
