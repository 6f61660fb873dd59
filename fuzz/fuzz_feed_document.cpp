// Any bytes as a feed document or OPML catalogue: loading, every reader, writing back, and the
// cache form of what was read, read back.

#include "download/FeedCache.h"
#include "feeds/FeedParser.h"
#include "feeds/Opml.h"
#include "feeds/XmlDocument.h"

#include <cstdint>
#include <cstdlib>

namespace {

QStringList titlesOf(const TFeedItems &items)
{
    QStringList titles;
    for (const TFeedItem &item : items)
        titles.append(item.Title);
    return titles;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    XmlDocument document = XmlDocument::fromBytes(QByteArrayView(data, qsizetype(size)));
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

    const XmlDocument reread = XmlDocument::fromBytes(document.toIndentedBytes());
    if (GetFeedKind(&reread) != kind)
        std::abort();

    // The cache form: a small multiple of what was read (an escaped quote is six bytes, an
    // unclosed element gets its end tag), which reads back as the same feed (and, holding a
    // document element, as a well-formed document, as the cache reader asks).
    FixDeclaration(document);
    const QByteArray cached = CacheBytes(document);
    if (std::size_t(cached.size()) > 8 * size + 1024)
        std::abort();
    const XmlDocument fromCache = XmlDocument::fromBytes(cached);
    if ((document.hasDocumentElement() && !fromCache.isWellFormed()) || GetFeedKind(&fromCache) != kind || ReadChannelInfo(&fromCache).Title != channel.Title)
        std::abort();
    TFeedItems cachedItems;
    ReadFeedItems(&fromCache, cachedItems);
    if (titlesOf(cachedItems) != titlesOf(items))
        std::abort();
    return 0;
}
