#include "feeds/FeedParser.h"

#include "feeds/DTParser.h"
#include "feeds/XmlDocument.h"
#include "feeds/XmlPath.h"

#include <cstring>
#include <optional>
#include <string_view>

namespace {

pugi::xml_node documentElement(const XmlDocument *document)
{
    return document ? document->document().document_element() : pugi::xml_node();
}

// The text of the first child element `name`, or nothing when there is none.
std::optional<QString> childText(pugi::xml_node node, const char *name)
{
    const pugi::xml_node child = node.child(name);
    if (!child)
        return std::nullopt;
    return NodeText(child);
}

// The text of `name`, else of `fallback`, else the field's current value.
void readInto(QString &field, pugi::xml_node node, const char *name, const char *fallback = nullptr)
{
    if (std::optional<QString> text = childText(node, name))
        field = *text;
    else if (fallback)
        field = childText(node, fallback).value_or(field);
}

// The "href" of a "link" element, whatever its "rel" (an Atom feed or entry takes its first "link").
QString linkHref(pugi::xml_node link)
{
    return QString::fromUtf8(link.attribute("href").value());
}

bool isRssKind(TFeedKind kind)
{
    return kind == TFeedKind::fkRSS || kind == TFeedKind::fkPodcast || kind == TFeedKind::fkRDF;
}

TFeed readRssChannel(pugi::xml_node root, TFeedKind kind)
{
    TFeed channel;
    const pugi::xml_node node = xmlpath::firstAnywhere(root, "channel");
    if (!node)
        return channel;
    channel.Kind = kind;
    if (std::optional<QString> title = childText(node, "title"))
        channel.Title = CleanTitle(*title);
    readInto(channel.Language, node, "language", "dc:language");
    readInto(channel.Link, node, "link", "dc:link");
    if (const pugi::xml_node url = xmlpath::firstGrandchild(node, "image", "url"))
        channel.ImageUrl = NodeText(url);
    return channel;
}

TFeed readAtomChannel(pugi::xml_node feed)
{
    TFeed channel;
    channel.Kind = TFeedKind::fkAtom;
    if (std::optional<QString> title = childText(feed, "title"))
        channel.Title = CleanTitle(*title);
    readInto(channel.Language, feed, "language");
    channel.Link = linkHref(feed.child("link"));
    readInto(channel.ImageUrl, feed, "icon");
    return channel;
}

using xmlpath::FoundElement;

// The element's text read with `reader`, else the fallback element's, else `fallbackDate`.
template <typename Reader>
TDateTime readDate(FoundElement element, FoundElement fallback, Reader reader, TDateTime fallbackDate)
{
    const FoundElement chosen = element ? element : fallback;
    if (!chosen)
        return fallbackDate;
    const QByteArray text = NodeUtf8(chosen.node);
    return reader(std::string_view(text.constData(), std::size_t(text.size()))).value_or(fallbackDate);
}

enum RssField { RssTitle, RssDcTitle, RssDescription, RssDcDescription, RssLink, RssSource, RssPubDate, RssDcDate };
constexpr xmlpath::ElementNames<8> RssFieldNames({"title", "dc:title", "description", "dc:description", "link",
                                                  "source", "pubDate", "dc:date"});

void readRssItem(pugi::xml_node node, TFeedItem &item, TDateTime parseTime)
{
    const auto fields = xmlpath::firstChildren(node, RssFieldNames);
    if (fields[RssTitle])
        item.Title = CleanTitle(NodeText(fields[RssTitle].node));
    else if (fields[RssDcTitle])
        item.Title = NodeText(fields[RssDcTitle].node);
    if (const FoundElement description = fields[RssDescription] ? fields[RssDescription] : fields[RssDcDescription])
        item.Description = NodeText(description.node);
    if (fields[RssLink])
        item.Link = NodeText(fields[RssLink].node);
    if (const FoundElement source = fields[RssSource]) {
        item.Source = NodeText(source.node);
        item.SourceUrl = QString::fromUtf8(source.node.attribute("url").value());
    }
    item.PubDate = readDate(fields[RssPubDate], fields[RssDcDate], TryParseRfc822DateUtf8, parseTime);
}

enum AtomField { AtomTitle, AtomSummary, AtomLink, AtomUpdated, AtomCreated };
constexpr xmlpath::ElementNames<5> AtomFieldNames({"title", "summary", "link", "updated", "created"});

void readAtomEntry(pugi::xml_node node, TFeedItem &item, TDateTime parseTime)
{
    const auto fields = xmlpath::firstChildren(node, AtomFieldNames);
    if (fields[AtomTitle])
        item.Title = CleanTitle(NodeText(fields[AtomTitle].node));
    if (fields[AtomSummary])
        item.Description = NodeText(fields[AtomSummary].node);
    item.Link = linkHref(fields[AtomLink].node);
    item.PubDate = readDate(fields[AtomUpdated], fields[AtomCreated], TryParseIsoDateUtf8, parseTime);
}

} // namespace

TFeedKind GetFeedKind(const XmlDocument *document)
{
    const pugi::xml_node root = documentElement(document);
    if (!root)
        return TFeedKind::fkUnknown;
    const char *name = root.name();
    if (std::strcmp(name, "rss") == 0)
        return root.attribute("xmlns:itunes") ? TFeedKind::fkPodcast : TFeedKind::fkRSS;
    if (std::strcmp(name, "rdf:RDF") == 0)
        return TFeedKind::fkRDF;
    if (std::strcmp(name, "feed") == 0)
        return TFeedKind::fkAtom;
    return TFeedKind::fkUnknown;
}

TFeed ReadChannelInfo(const XmlDocument *document)
{
    const TFeedKind kind = GetFeedKind(document);
    if (isRssKind(kind))
        return readRssChannel(document->document(), kind);
    if (kind == TFeedKind::fkAtom)
        return readAtomChannel(documentElement(document));
    return TFeed();
}

void ReadFeedItems(const XmlDocument *document, TFeedItems &items)
{
    items.clear();
    const TFeedKind kind = GetFeedKind(document);
    if (kind == TFeedKind::fkUnknown)
        return;

    // The channel is the same for every item: read it once and copy it. Items without a readable
    // date get the moment of parsing.
    const TFeed channel = ReadChannelInfo(document);
    const TDateTime parseTime = TDateTime::now();
    const bool atom = kind == TFeedKind::fkAtom;
    // Each item starts as a copy of this one (copying shares the channel's strings).
    TFeedItem blank;
    blank.Feed = channel;
    blank.PubDate = parseTime;
    const std::vector<pugi::xml_node> nodes = xmlpath::selectAnywhere(document->document(), atom ? "entry" : "item");
    items.reserve(qsizetype(nodes.size()));
    for (const pugi::xml_node &node : nodes) {
        TFeedItem &item = items.emplace_back(blank);
        if (atom)
            readAtomEntry(node, item, parseTime);
        else
            readRssItem(node, item, parseTime);
    }
}
