/*
 * Turns a parsed feed or OPML document into the JSON that feedinfo prints, through JsonWriter. For
 * a feed, the items and the channel are read against the same address. The channel is serialised
 * once at the depth of an item's "Feed" member and pasted in with raw() wherever an item's channel
 * equals it, so writeChannel runs again only for items that carry a channel of their own. An OPML
 * document gives one flat array of subscriptions.
 */
#include "FeedInfoJson.h"

#include "JsonWriter.h"

#include "feeds/FeedParser.h"
#include "feeds/Opml.h"
#include "feeds/XmlDocument.h"

namespace {

void writeChannel(JsonWriter &json, const TFeed &channel)
{
    json.beginObject();
    json.member("Title", channel.Title);
    json.member("Language", channel.Language);
    json.member("Link", channel.Link);
    json.member("ImageUrl", channel.ImageUrl);
    json.member("Kind", FeedKindName(channel.Kind));
    json.endObject();
}

// The channel as it appears inside an item ("Feed", two levels deeper than the document's
// "Channel"): written once and pasted into every item that carries the document's channel.
std::string channelAtDepth(const TFeed &channel, int depth)
{
    JsonWriter json;
    // Depth 3 indents the fragment's members by four levels and its closing brace by three, the
    // same as a value written after "Feed": inside an item.
    json.beginFragmentAt(depth);
    writeChannel(json, channel);
    return json.takeText();
}

void writeItem(JsonWriter &json, const TFeedItem &item, const TFeed &channel, const std::string &channelJson)
{
    json.beginObject();
    json.member("Title", item.Title);
    json.member("Description", item.Description);
    json.member("Author", item.Author);
    json.member("Source", item.Source);
    json.member("SourceUrl", item.SourceUrl);
    json.member("Link", item.Link);
    json.member("PubDate", item.PubDate.toIsoString());
    json.key("Feed");
    // Relies on TFeed's equality: an item whose channel differs is written out in full instead of
    // the shared text.
    if (item.Feed == channel)
        json.raw(channelJson);
    else
        writeChannel(json, item.Feed);
    json.endObject();
}

} // namespace

std::string FeedDocumentJson(const XmlDocument &document, const QString &address)
{
    TFeedItems items;
    ReadFeedItems(&document, items, address);
    const TFeed channel = ReadChannelInfo(&document, address);
    constexpr int ItemFeedDepth = 3;  // inside the document object, the "Items" array, the item
    const std::string channelJson = channelAtDepth(channel, ItemFeedDepth);

    JsonWriter json;
    json.beginObject();
    json.member("Kind", FeedKindName(GetFeedKind(&document)));
    json.key("Channel");
    writeChannel(json, channel);
    json.key("Items");
    json.beginArray();
    for (const TFeedItem &item : items)
        writeItem(json, item, channel, channelJson);
    json.endArray();
    json.endObject();
    // The trailing newline ends the printed output, since JsonWriter adds none of its own.
    return json.takeText() + '\n';
}

std::string OpmlJson(const XmlDocument &document)
{
    TFeeds feeds;
    ReadOpml(&document, feeds);
    JsonWriter json;
    json.beginArray();
    for (const TFeed &feed : feeds) {
        json.beginObject();
        json.member("Title", feed.Title);
        json.member("Link", feed.Link);
        json.member("Ticker", feed.Ticker);
        json.member("LimitType", feed.LimitType);
        json.member("Limit", feed.Limit);
        json.endObject();
    }
    json.endArray();
    return json.takeText() + '\n';
}
