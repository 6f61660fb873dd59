#pragma once
// OPML catalogues: the outline format subscriptions are exported to and imported from. Only a
// feed's name and address travel through it.

#include "feeds/FeedRecords.h"

class XmlDocument;

// Replaces `feeds` by one entry per "outline" element anywhere in the document, in document
// order: Title from "text", Link from "xmlUrl", Ticker fbNone, LimitType ltAll, Limit 10. A null
// document leaves `feeds` unchanged.
void ReadOpml(const XmlDocument *document, TFeeds &feeds);

// A new OPML 1.0 document with one "outline" (text, xmlUrl) per feed, in order.
XmlDocument WriteOpml(const TFeeds &feeds);
