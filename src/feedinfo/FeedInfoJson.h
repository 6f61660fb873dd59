#pragma once
// The JSON forms feedinfo prints: records under their own field names, kinds by their names,
// dates as local "YYYY-MM-DDTHH:MM:SS".

#include "feeds/FeedRecords.h"

#include <QJsonArray>
#include <QJsonObject>

class XmlDocument;

// The channel fields of a TFeed: Title, Language, Link, ImageUrl, Kind.
QJsonObject ChannelToJson(const TFeed &channel);
QJsonObject ItemToJson(const TFeedItem &item);
// The same with the item's Feed already in JSON (items of one document share it).
QJsonObject ItemToJson(const TFeedItem &item, const QJsonObject &feed);
// {"Kind": ..., "Channel": {...}, "Items": [...]} of a feed document.
QJsonObject FeedDocumentToJson(const XmlDocument &document);
// The subscriptions an OPML import reads: Title, Link, Ticker, LimitType, Limit.
QJsonArray OpmlToJson(const XmlDocument &document);
