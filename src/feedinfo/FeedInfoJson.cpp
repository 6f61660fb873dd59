#include "FeedInfoJson.h"

#include "JsonWriter.h"

#include "feeds/FeedParser.h"
#include "feeds/Opml.h"
#include "feeds/XmlDocument.h"

namespace {

void writeChannel(JsonWriter &json, const TFeed &channel)
{
    json.beginObject();
    json.key("Title");
    json.value(channel.Title);
    json.key("Language");
    json.value(channel.Language);
    json.key("Link");
    json.value(channel.Link);
    json.key("ImageUrl");
    json.value(channel.ImageUrl);
    json.key("Kind");
    json.value(FeedKindName(channel.Kind));
    json.endObject();
}

// The channel as it appears inside an item ("Feed", two levels deeper than the document's
// "Channel"): written once and pasted into every item that carries the document's channel.
std::string channelAtDepth(const TFeed &channel, int depth)
{
    JsonWriter json;
    json.beginFragmentAt(depth);
    writeChannel(json, channel);
    return json.takeText();
}

void writeItem(JsonWriter &json, const TFeedItem &item, const TFeed &channel, const std::string &channelJson)
{
    json.beginObject();
    json.key("Title");
    json.value(item.Title);
    json.key("Description");
    json.value(item.Description);
    json.key("Author");
    json.value(item.Author);
    json.key("Source");
    json.value(item.Source);
    json.key("SourceUrl");
    json.value(item.SourceUrl);
    json.key("Link");
    json.value(item.Link);
    json.key("PubDate");
    json.value(item.PubDate.toIsoString());
    json.key("Feed");
    if (item.Feed == channel)
        json.raw(channelJson);
    else
        writeChannel(json, item.Feed);
    json.endObject();
}

} // namespace

std::string FeedDocumentJson(const XmlDocument &document)
{
    TFeedItems items;
    ReadFeedItems(&document, items);
    const TFeed channel = ReadChannelInfo(&document);
    constexpr int ItemFeedDepth = 3;  // inside the document object, the "Items" array, the item
    const std::string channelJson = channelAtDepth(channel, ItemFeedDepth);

    JsonWriter json;
    json.beginObject();
    json.key("Kind");
    json.value(FeedKindName(GetFeedKind(&document)));
    json.key("Channel");
    writeChannel(json, channel);
    json.key("Items");
    json.beginArray();
    for (const TFeedItem &item : items)
        writeItem(json, item, channel, channelJson);
    json.endArray();
    json.endObject();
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
        json.key("Title");
        json.value(feed.Title);
        json.key("Link");
        json.value(feed.Link);
        json.key("Ticker");
        json.value(feed.Ticker);
        json.key("LimitType");
        json.value(feed.LimitType);
        json.key("Limit");
        json.value(feed.Limit);
        json.endObject();
    }
    json.endArray();
    return json.takeText() + '\n';
}
