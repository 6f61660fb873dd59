#pragma once
// The JSON texts feedinfo prints: records under their own field names, in record order, kinds
// by their names, dates as local "YYYY-MM-DDTHH:MM:SS".

#include <string>

class XmlDocument;

// {"Kind": ..., "Channel": {Title, Language, Link, ImageUrl, Kind}, "Items": [{Title,
// Description, Author, Source, SourceUrl, Link, PubDate, Feed}, ...]} of a feed document.
std::string FeedDocumentJson(const XmlDocument &document);
// The subscriptions an OPML import reads: [{Title, Link, Ticker, LimitType, Limit}, ...].
std::string OpmlJson(const XmlDocument &document);
