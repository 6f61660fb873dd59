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

// The "href" of the first child "link", whatever its "rel".
QString firstLinkHref(pugi::xml_node node)
{
    return QString::fromUtf8(node.child("link").attribute("href").value());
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
    channel.Link = firstLinkHref(feed);
    readInto(channel.ImageUrl, feed, "icon");
    return channel;
}

std::optional<QString> textOf(pugi::xml_node node)
{
    if (!node)
        return std::nullopt;
    return NodeText(node);
}

// The element's text read with `reader`, else the fallback element's, else `fallbackDate`.
template <typename Reader>
TDateTime readDate(pugi::xml_node element, pugi::xml_node fallback, Reader reader, TDateTime fallbackDate)
{
    const pugi::xml_node chosen = element ? element : fallback;
    if (!chosen)
        return fallbackDate;
    const QByteArray text = NodeUtf8(chosen);
    return reader(std::string_view(text.constData(), std::size_t(text.size()))).value_or(fallbackDate);
}

enum RssField { RssTitle, RssDcTitle, RssDescription, RssDcDescription, RssLink, RssSource, RssPubDate, RssDcDate };
constexpr std::array<const char *, 8> RssFieldNames = {"title", "dc:title", "description", "dc:description",
                                                       "link", "source", "pubDate", "dc:date"};

void readRssItem(pugi::xml_node node, TFeedItem &item, TDateTime parseTime)
{
    const auto fields = xmlpath::firstChildren(node, RssFieldNames);
    if (fields[RssTitle])
        item.Title = CleanTitle(NodeText(fields[RssTitle]));
    else if (fields[RssDcTitle])
        item.Title = NodeText(fields[RssDcTitle]);
    if (std::optional<QString> description = textOf(fields[RssDescription] ? fields[RssDescription] : fields[RssDcDescription]))
        item.Description = *description;
    if (fields[RssLink])
        item.Link = NodeText(fields[RssLink]);
    if (const pugi::xml_node source = fields[RssSource]) {
        item.Source = NodeText(source);
        item.SourceUrl = QString::fromUtf8(source.attribute("url").value());
    }
    item.PubDate = readDate(fields[RssPubDate], fields[RssDcDate], TryParseRfc822DateUtf8, parseTime);
}

enum AtomField { AtomTitle, AtomSummary, AtomLink, AtomUpdated, AtomCreated };
constexpr std::array<const char *, 5> AtomFieldNames = {"title", "summary", "link", "updated", "created"};

void readAtomEntry(pugi::xml_node node, TFeedItem &item, TDateTime parseTime)
{
    const auto fields = xmlpath::firstChildren(node, AtomFieldNames);
    if (fields[AtomTitle])
        item.Title = CleanTitle(NodeText(fields[AtomTitle]));
    if (fields[AtomSummary])
        item.Description = NodeText(fields[AtomSummary]);
    // The "href" of the first "link", whatever its "rel".
    item.Link = QString::fromUtf8(fields[AtomLink].attribute("href").value());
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
    const std::vector<pugi::xml_node> nodes = xmlpath::selectAnywhere(document->document(), atom ? "entry" : "item");
    items.reserve(qsizetype(nodes.size()));
    // Each item starts as a copy of this one (copying shares the channel's strings).
    TFeedItem blank;
    blank.Feed = channel;
    blank.PubDate = parseTime;
    for (const pugi::xml_node &node : nodes) {
        TFeedItem &item = items.emplace_back(blank);
        if (atom)
            readAtomEntry(node, item, parseTime);
        else
            readRssItem(node, item, parseTime);
    }
}
