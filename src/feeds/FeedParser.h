#pragma once
// Reading feed documents (RSS 0.9x/2.0, podcast RSS, RSS 1.0 in RDF form, Atom) into feed
// records. The parser only queries an already loaded document; a null document counts as one
// without a document element. Nothing here fails: missing parts leave fields at their defaults.

#include "feeds/FeedRecords.h"

#include <QString>

class XmlDocument;

// The kind of a document, from its document element's name (compared exactly) and, for "rss",
// whether it declares the "xmlns:itunes" attribute.
TFeedKind GetFeedKind(const XmlDocument *document);

// The channel fields (Title, Language, Link, ImageUrl) and Kind of a document. Empty for an
// unknown document, and for an RSS/RDF document without a channel element.
TFeed ReadChannelInfo(const XmlDocument *document);

// Replaces `items` by the items of the document ("//item" for RSS kinds, "//entry" for Atom), in
// document order, each with a copy of the channel information.
void ReadFeedItems(const XmlDocument *document, TFeedItems &items);

// Makes a title fit one line: removes line breaks and markup tags, and decodes numeric character
// references ("&#233;", "&#x41;"). A reference to no valid character stays as written.
QString CleanTitle(QString title);
