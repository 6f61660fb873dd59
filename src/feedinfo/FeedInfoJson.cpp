#include "FeedInfoJson.h"

#include "feeds/FeedParser.h"
#include "feeds/Opml.h"
#include "feeds/XmlDocument.h"

QJsonObject ChannelToJson(const TFeed &channel)
{
    return QJsonObject{
        {QStringLiteral("Title"), channel.Title},
        {QStringLiteral("Language"), channel.Language},
        {QStringLiteral("Link"), channel.Link},
        {QStringLiteral("ImageUrl"), channel.ImageUrl},
        {QStringLiteral("Kind"), FeedKindName(channel.Kind)},
    };
}

QJsonObject ItemToJson(const TFeedItem &item)
{
    return ItemToJson(item, ChannelToJson(item.Feed));
}

QJsonObject ItemToJson(const TFeedItem &item, const QJsonObject &feed)
{
    return QJsonObject{
        {QStringLiteral("Title"), item.Title},
        {QStringLiteral("Description"), item.Description},
        {QStringLiteral("Author"), item.Author},
        {QStringLiteral("Source"), item.Source},
        {QStringLiteral("SourceUrl"), item.SourceUrl},
        {QStringLiteral("Link"), item.Link},
        {QStringLiteral("PubDate"), item.PubDate.toIsoString()},
        {QStringLiteral("Feed"), feed},
    };
}

QJsonObject FeedDocumentToJson(const XmlDocument &document)
{
    TFeedItems items;
    ReadFeedItems(&document, items);
    const TFeed channel = ReadChannelInfo(&document);
    const QJsonObject channelJson = ChannelToJson(channel);
    QJsonArray itemArray;
    for (const TFeedItem &item : items)
        itemArray.append(item.Feed == channel ? ItemToJson(item, channelJson) : ItemToJson(item));
    return QJsonObject{
        {QStringLiteral("Kind"), FeedKindName(GetFeedKind(&document))},
        {QStringLiteral("Channel"), channelJson},
        {QStringLiteral("Items"), itemArray},
    };
}

QJsonArray OpmlToJson(const XmlDocument &document)
{
    TFeeds feeds;
    ReadOpml(&document, feeds);
    QJsonArray result;
    for (const TFeed &feed : feeds) {
        result.append(QJsonObject{
            {QStringLiteral("Title"), feed.Title},
            {QStringLiteral("Link"), feed.Link},
            {QStringLiteral("Ticker"), feed.Ticker},
            {QStringLiteral("LimitType"), feed.LimitType},
            {QStringLiteral("Limit"), feed.Limit},
        });
    }
    return result;
}
