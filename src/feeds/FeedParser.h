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
// `documentAddress` is where the document came from (an http(s) address or a "file:///" path):
// relative links resolve against it where no xml:base applies (see FeedLinks.h). Without it they
// resolve against the channel's link where it is absolute, else stay as written.
TFeed ReadChannelInfo(const XmlDocument *document, const QString &documentAddress = QString());

// Replaces `items` by the items of the document ("//item" for RSS kinds, "//entry" for Atom), in
// document order, each with a copy of the channel information. An item's relative links resolve
// against xml:base, else the channel's link, else `documentAddress`.
void ReadFeedItems(const XmlDocument *document, TFeedItems &items, const QString &documentAddress = QString());

// Makes a title fit one line: removes line breaks and markup tags, and decodes numeric character
// references ("&#233;", "&#x41;") and the named ones of HTML 4 ("&amp;", "&eacute;"). A reference
// to no valid character, or a name HTML 4 does not define, stays as written. A character from a
// numeric reference is examined again ("&#60;b>" is a tag); one from a named reference is text
// ("&lt;b>" stays "<b>").
QString CleanTitle(QString title);
