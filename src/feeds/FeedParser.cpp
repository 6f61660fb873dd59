#include "feeds/FeedParser.h"

#include "feeds/DTParser.h"
#include "feeds/FeedLinks.h"
#include "feeds/UrlResolution.h"
#include "feeds/XmlDocument.h"
#include "feeds/XmlPath.h"

#include <algorithm>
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

bool isBlankCharacter(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool isBlank(const char *text)
{
    for (; *text; ++text) {
        if (!isBlankCharacter(char16_t(*text)))
            return false;
    }
    return true;
}

bool isBlank(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return isBlankCharacter(c.unicode()); });
}

struct ChosenLink {
    pugi::xml_node element;
    const char *href = nullptr;

    explicit operator bool() const { return href != nullptr; }
};

// The link of an Atom feed or entry, from its first "link" child on: the first "link" with an
// "href" that is not blank, one of relation "alternate" (or none given) before any other.
ChosenLink atomLink(pugi::xml_node first)
{
    ChosenLink otherRelation;
    for (pugi::xml_node link = first; link; link = link.next_sibling("link")) {
        const char *href = link.attribute("href").value();
        if (isBlank(href))
            continue;
        const char *rel = link.attribute("rel").value();
        if (*rel == 0 || xmlpath::sameName(rel, "alternate"))
            return {link, href};
        if (!otherRelation)
            otherRelation = {link, href};
    }
    return otherRelation;
}

// The first child element `name`, else `fallback`.
pugi::xml_node childOr(pugi::xml_node node, const char *name, const char *fallback)
{
    const pugi::xml_node child = node.child(name);
    return child ? child : node.child(fallback);
}

bool isRssKind(TFeedKind kind)
{
    return kind == TFeedKind::fkRSS || kind == TFeedKind::fkPodcast || kind == TFeedKind::fkRDF;
}

// The channel's own link: where no xml:base applies, it resolves against the document's address.
FeedLinkResolver channelLinks(const QString &documentAddress)
{
    return FeedLinkResolver(documentAddress, documentAddress);
}

// The links of a channel's image and items: where no xml:base applies, they resolve against the
// channel's own link, else the document's address.
FeedLinkResolver linksBelow(const TFeed &channel, const QString &documentAddress)
{
    return FeedLinkResolver(documentAddress, FirstAbsoluteBase(channel.Link, documentAddress));
}

TFeed readRssChannel(pugi::xml_node root, TFeedKind kind, const QString &documentAddress)
{
    TFeed channel;
    const pugi::xml_node node = xmlpath::firstAnywhere(root, "channel");
    if (!node)
        return channel;
    channel.Kind = kind;
    if (std::optional<QString> title = childText(node, "title"))
        channel.Title = CleanTitle(*title);
    readInto(channel.Language, node, "language", "dc:language");
    if (const pugi::xml_node link = childOr(node, "link", "dc:link"))
        channel.Link = channelLinks(documentAddress).resolve(link, NodeText(link));
    if (const pugi::xml_node url = xmlpath::firstGrandchild(node, "image", "url"))
        channel.ImageUrl = linksBelow(channel, documentAddress).resolve(url, NodeText(url));
    return channel;
}

TFeed readAtomChannel(pugi::xml_node feed, const QString &documentAddress)
{
    TFeed channel;
    channel.Kind = TFeedKind::fkAtom;
    if (std::optional<QString> title = childText(feed, "title"))
        channel.Title = CleanTitle(*title);
    readInto(channel.Language, feed, "language");
    if (const ChosenLink link = atomLink(feed.child("link")))
        channel.Link = channelLinks(documentAddress).resolve(link.element, QString::fromUtf8(link.href));
    if (const pugi::xml_node icon = feed.child("icon"))
        channel.ImageUrl = linksBelow(channel, documentAddress).resolve(icon, NodeText(icon));
    return channel;
}

using xmlpath::FoundElement;

using DateReader = std::optional<TDateTime> (*)(std::string_view);

// The date element's text read with `reader`, else (when given) with `secondReader`; nothing when
// there is no element or neither reader can read it.
inline std::optional<TDateTime> readDate(FoundElement element, DateReader reader, DateReader secondReader = nullptr)
{
    if (!element)
        return std::nullopt;
    const QByteArray bytes = NodeUtf8(element.node);
    const std::string_view text(bytes.constData(), std::size_t(bytes.size()));
    if (const std::optional<TDateTime> date = reader(text))
        return date;
    return secondReader ? secondReader(text) : std::nullopt;
}

// A permanent address given as the guid: not marked otherwise, and an absolute http(s) URL.
std::optional<QString> permalinkGuid(pugi::xml_node guid)
{
    const pugi::xml_attribute isPermaLink = guid.attribute("isPermaLink");
    if (isPermaLink && QString::fromUtf8(isPermaLink.value()).trimmed().compare(u"true", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QString text = NodeText(guid);
    const QStringView address = TrimmedUrl(text);
    for (const QStringView scheme : {QStringView(u"http://"), QStringView(u"https://")}) {
        if (address.size() > scheme.size() && address.startsWith(scheme, Qt::CaseInsensitive))
            return text;
    }
    return std::nullopt;
}

enum RssField { RssTitle, RssDcTitle, RssDescription, RssDcDescription, RssLink, RssSource, RssPubDate, RssDcDate };
constexpr xmlpath::ElementNames<8> RssFieldNames({"title", "dc:title", "description", "dc:description", "link",
                                                  "source", "pubDate", "dc:date"});

void readRssItem(pugi::xml_node node, TFeedItem &item, TDateTime parseTime, const FeedLinkResolver &links)
{
    const auto fields = xmlpath::firstChildren(node, RssFieldNames);
    if (fields[RssTitle])
        item.Title = CleanTitle(NodeText(fields[RssTitle].node));
    else if (fields[RssDcTitle])
        item.Title = NodeText(fields[RssDcTitle].node);
    if (const FoundElement description = fields[RssDescription] ? fields[RssDescription] : fields[RssDcDescription])
        item.Description = NodeText(description.node);
    if (fields[RssLink])
        item.Link = links.resolve(fields[RssLink].node, NodeText(fields[RssLink].node));
    // The guid is looked for only when it is needed (most items have a link).
    if (isBlank(item.Link)) {
        if (const pugi::xml_node guid = node.child("guid"))
            item.Link = permalinkGuid(guid).value_or(item.Link);
    }
    if (const FoundElement source = fields[RssSource]) {
        item.Source = NodeText(source.node);
        item.SourceUrl = QString::fromUtf8(source.node.attribute("url").value());
    }
    // dc:date is ISO 8601 by its definition, RFC 822 in many feeds.
    const std::optional<TDateTime> date = fields[RssPubDate]
        ? readDate(fields[RssPubDate], TryParseRfc822DateUtf8)
        : readDate(fields[RssDcDate], TryParseRfc822DateUtf8, TryParseIsoDateUtf8);
    item.PubDate = date.value_or(parseTime);
}

enum AtomField { AtomTitle, AtomSummary, AtomLink, AtomUpdated, AtomCreated };
constexpr xmlpath::ElementNames<5> AtomFieldNames({"title", "summary", "link", "updated", "created"});

// The first date element there is: "updated" read as ISO 8601; the dates of Atom 0.3 (created,
// then modified, then issued) also in RFC 822 form, which some feeds use.
std::optional<TDateTime> atomDate(pugi::xml_node entry, const std::array<FoundElement, 5> &fields)
{
    if (fields[AtomUpdated])
        return readDate(fields[AtomUpdated], TryParseIsoDateUtf8);
    if (fields[AtomCreated])
        return readDate(fields[AtomCreated], TryParseIsoDateUtf8, TryParseRfc822DateUtf8);
    // Only entries without either look further (Atom 1.0 entries all have "updated").
    for (const char *name : {"modified", "issued"}) {
        if (const pugi::xml_node element = entry.child(name))
            return readDate({element, true}, TryParseIsoDateUtf8, TryParseRfc822DateUtf8);
    }
    return std::nullopt;
}

void readAtomEntry(pugi::xml_node node, TFeedItem &item, TDateTime parseTime, const FeedLinkResolver &links)
{
    const auto fields = xmlpath::firstChildren(node, AtomFieldNames);
    if (fields[AtomTitle])
        item.Title = CleanTitle(NodeText(fields[AtomTitle].node));
    if (fields[AtomSummary])
        item.Description = NodeText(fields[AtomSummary].node);
    if (const ChosenLink link = atomLink(fields[AtomLink].node))
        item.Link = links.resolve(link.element, QString::fromUtf8(link.href));
    item.PubDate = atomDate(node, fields).value_or(parseTime);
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

TFeed ReadChannelInfo(const XmlDocument *document, const QString &documentAddress)
{
    const TFeedKind kind = GetFeedKind(document);
    if (isRssKind(kind))
        return readRssChannel(document->document(), kind, documentAddress);
    if (kind == TFeedKind::fkAtom)
        return readAtomChannel(documentElement(document), documentAddress);
    return TFeed();
}

void ReadFeedItems(const XmlDocument *document, TFeedItems &items, const QString &documentAddress)
{
    items.clear();
    const TFeedKind kind = GetFeedKind(document);
    if (kind == TFeedKind::fkUnknown)
        return;

    // The channel is the same for every item: read it once and copy it. Items without a readable
    // date get the moment of parsing.
    const TFeed channel = ReadChannelInfo(document, documentAddress);
    const FeedLinkResolver links = linksBelow(channel, documentAddress);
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
            readAtomEntry(node, item, parseTime, links);
        else
            readRssItem(node, item, parseTime, links);
    }
}
