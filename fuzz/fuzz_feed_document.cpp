// Any bytes as a feed document or OPML catalogue: loading, every reader, writing back.

#include "feeds/FeedParser.h"
#include "feeds/Opml.h"
#include "feeds/XmlDocument.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const XmlDocument document = XmlDocument::fromBytes(QByteArrayView(data, qsizetype(size)));
    const TFeedKind kind = GetFeedKind(&document);
    const TFeed channel = ReadChannelInfo(&document);
    TFeedItems items;
    ReadFeedItems(&document, items);
    for (const TFeedItem &item : items) {
        if (item.Feed != channel)
            std::abort();  // every item carries the document's channel
    }
    if (kind == TFeedKind::fkUnknown && !items.isEmpty())
        std::abort();
    TFeeds feeds;
    ReadOpml(&document, feeds);

    // What the cache writes must read back as the same kind of document.
    const XmlDocument reread = XmlDocument::fromBytes(document.toIndentedBytes());
    if (GetFeedKind(&reread) != kind)
        std::abort();
    return 0;
}
