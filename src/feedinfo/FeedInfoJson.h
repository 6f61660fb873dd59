#pragma once
// The JSON texts feedinfo prints: records under their own field names, in record order, kinds
// by their names, dates as local "YYYY-MM-DDTHH:MM:SS".

#include <QString>

#include <string>

class XmlDocument;

// {"Kind": ..., "Channel": {Title, Language, Link, ImageUrl, Kind}, "Items": [{Title,
// Description, Author, Source, SourceUrl, Link, PubDate, Feed}, ...]} of a feed document whose
// relative links resolve against `address` (where it came from) as the ticker resolves them.
std::string FeedDocumentJson(const XmlDocument &document, const QString &address = QString());
// The subscriptions an OPML import reads: [{Title, Link, Ticker, LimitType, Limit}, ...].
std::string OpmlJson(const XmlDocument &document);
