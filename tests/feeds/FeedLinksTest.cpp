// Where the links an item and its channel carry lead: relative links resolved (against xml:base,
// the channel's link, the document's address), the Atom link chosen among several, and the RSS
// guid standing in for a missing link.

#include "feeds/FeedParser.h"

#include "FeedTestSupport.h"

#include <gtest/gtest.h>

using feedtest::parse;

namespace {

struct Read {
    TFeed channel;
    TFeedItems items;
};

Read read(const char *xml, const char *address = "")
{
    const XmlDocument document = parse(xml);
    Read result;
    result.channel = ReadChannelInfo(&document, QString::fromUtf8(address));
    ReadFeedItems(&document, result.items, QString::fromUtf8(address));
    return result;
}

QString firstItemLink(const Read &read)
{
    EXPECT_FALSE(read.items.isEmpty());
    return read.items.value(0).Link;
}

} // namespace

// ---- relative links ----------------------------------------------------------------------------

struct RelativeCase {
    const char *name;
    const char *xml;
    const char *address;
    const char *itemLink;
    const char *channelLink;
    const char *imageUrl;
};

class RelativeLinkTest : public testing::TestWithParam<RelativeCase> {};

TEST_P(RelativeLinkTest, Resolves)
{
    const RelativeCase &c = GetParam();
    const Read result = read(c.xml, c.address);
    EXPECT_EQ(firstItemLink(result), QString::fromUtf8(c.itemLink));
    EXPECT_EQ(result.channel.Link, QString::fromUtf8(c.channelLink));
    EXPECT_EQ(result.channel.ImageUrl, QString::fromUtf8(c.imageUrl));
    // Every item carries the channel as ReadChannelInfo reads it, resolved links included.
    for (const TFeedItem &item : result.items)
        EXPECT_EQ(item.Feed, result.channel);
}

INSTANTIATE_TEST_SUITE_P(
    Links, RelativeLinkTest,
    testing::Values(
        // Against the channel's link, which comes before the document's address.
        RelativeCase{"RootRelativeAgainstChannelLink",
                     "<rss><channel><link>http://site.example/news/</link><image><url>logo.png</url></image>"
                     "<item><link>/2024/story.html</link></item></channel></rss>",
                     "http://feeds.example/rss.xml", "http://site.example/2024/story.html", "http://site.example/news/",
                     "http://site.example/news/logo.png"},
        RelativeCase{"DotSegments", "<rss><channel><link>http://site.example/news/</link><item><link>../up.html?x=1#top</link></item></channel></rss>",
                     "", "http://site.example/up.html?x=1#top", "http://site.example/news/", ""},
        // No channel link: the document's address.
        RelativeCase{"AgainstTheAddress", "<rss><channel><item><link>story.html</link></item></channel></rss>",
                     "http://feeds.example/a/rss.xml", "http://feeds.example/a/story.html", "", ""},
        // A channel link that is itself relative resolves against the address, and then serves
        // as the base of the items.
        RelativeCase{"RelativeChannelLink",
                     "<rss><channel><link>/news/</link><image><url>logo.png</url></image><item><link>story.html</link></item></channel></rss>",
                     "https://feeds.example/rss.xml", "https://feeds.example/news/story.html", "https://feeds.example/news/",
                     "https://feeds.example/news/logo.png"},
        // Nothing absolute to resolve against: links stay as written.
        RelativeCase{"NoBaseAtAll", "<rss><channel><link>/news/</link><item><link>story.html</link></item></channel></rss>", "",
                     "story.html", "/news/", ""},
        // A local feed: the file's folder.
        RelativeCase{"FileFeed",
                     "<rss><channel><image><url>../bilder/logo.png</url></image><item><link>story.html</link></item></channel></rss>",
                     "file:///home/leser/feeds/lokal.xml", "file:///home/leser/feeds/story.html", "",
                     "file:///home/leser/bilder/logo.png"},
        // Absolute links stay byte for byte, white space, case and dot segments included.
        RelativeCase{"AbsoluteStaysAsWritten",
                     "<rss><channel><link> HTTP://Site.Example/a/../b/ </link><image><url>mailto:x@y.example</url></image>"
                     "<item><link>\n http://Site.Example/a/./c?q=%41 \n</link></item></channel></rss>",
                     "http://feeds.example/rss.xml", "\n http://Site.Example/a/./c?q=%41 \n", " HTTP://Site.Example/a/../b/ ",
                     "mailto:x@y.example"},
        RelativeCase{"EmptyStaysEmpty", "<rss><channel><link>http://site.example/</link><item><link/></item></channel></rss>", "",
                     "", "http://site.example/", ""},
        RelativeCase{"QueryFragmentAndNetworkPath",
                     "<rss><channel><link>https://site.example/news/index.html?p=1</link><image><url>//cdn.example/l.png</url></image>"
                     "<item><link>?p=2</link></item></channel></rss>",
                     "", "https://site.example/news/index.html?p=2", "https://site.example/news/index.html?p=1",
                     "https://cdn.example/l.png"},
        // xml:base on the document element outweighs the channel's link (RSS too).
        RelativeCase{"XmlBaseOnTheFeed",
                     "<rss xml:base='http://base.example/root/'><channel><link>http://site.example/</link>"
                     "<item><link>story.html</link></item></channel></rss>",
                     "", "http://base.example/root/story.html", "http://site.example/", ""},
        // Atom: xml:base on the feed, the entry and the link itself, each relative to the one outside.
        RelativeCase{"NestedXmlBase",
                     "<feed xml:base='http://example.org/'><link href='http://example.org/'/><icon>/icon.png</icon>"
                     "<entry xml:base='2024/'><link xml:base='05/' href='story.html'/></entry></feed>",
                     "", "http://example.org/2024/05/story.html", "http://example.org/", "http://example.org/icon.png"},
        RelativeCase{"XmlBaseOnTheEntryIsAbsolute",
                     "<feed xml:base='http://example.org/'><entry xml:base='http://other.example/x/'><link href='../y'/></entry></feed>",
                     "", "http://other.example/y", "", ""},
        // A relative xml:base on the feed resolves against the address; so does the channel link.
        RelativeCase{"RelativeXmlBaseAgainstTheAddress",
                     "<feed xml:base='blog/'><link rel='alternate' href='index.html'/><entry><link href='story.html'/></entry></feed>",
                     "http://example.org/feeds/atom.xml", "http://example.org/feeds/blog/story.html",
                     "http://example.org/feeds/blog/index.html", ""},
        // An enclosure that is the entry's only link resolves like any other.
        RelativeCase{"Enclosure",
                     "<feed><link href='http://podcast.example/folgen/'/><entry><link rel='enclosure' href='12.mp3'/></entry></feed>", "",
                     "http://podcast.example/folgen/12.mp3", "http://podcast.example/folgen/", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- the link of an Atom entry -----------------------------------------------------------------

struct AtomLinkCase {
    const char *name;
    const char *links;
    const char *expected;
};

class AtomLinkTest : public testing::TestWithParam<AtomLinkCase> {};

TEST_P(AtomLinkTest, ChoosesTheLink)
{
    const std::string entry = std::string("<feed><entry><title>t</title>") + GetParam().links + "</entry></feed>";
    EXPECT_EQ(firstItemLink(read(entry.c_str())), QString::fromUtf8(GetParam().expected));
    // The feed's own link is chosen the same way.
    const std::string feed = std::string("<feed>") + GetParam().links + "</feed>";
    EXPECT_EQ(read(feed.c_str()).channel.Link, QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Links, AtomLinkTest,
    testing::Values(
        AtomLinkCase{"FirstWithoutHref", "<link rel='alternate'/><link rel='alternate' href='http://a.example/1'/>", "http://a.example/1"},
        AtomLinkCase{"EmptyAndBlankHrefs", "<link href=''/><link href='  '/><link href='http://a.example/2'/>", "http://a.example/2"},
        AtomLinkCase{"AlternateBeforeSelf", "<link rel='self' href='http://a.example/feed'/><link rel='alternate' href='http://a.example/'/>",
                     "http://a.example/"},
        AtomLinkCase{"NoRelCountsAsAlternate", "<link rel='enclosure' href='http://a.example/1.mp3'/><link href='http://a.example/1'/>",
                     "http://a.example/1"},
        AtomLinkCase{"FirstAlternateOfSeveral", "<link href='http://a.example/1'/><link rel='alternate' href='http://a.example/2'/>",
                     "http://a.example/1"},
        // Without an alternate, the first other relation with an href (an enclosure for podcasts).
        AtomLinkCase{"OnlyOtherRelations", "<link rel='related'/><link rel='enclosure' href='http://a.example/1.mp3'/>"
                                           "<link rel='related' href='http://a.example/r'/>",
                     "http://a.example/1.mp3"},
        AtomLinkCase{"NoHrefAnywhere", "<link rel='alternate'/><link/>", ""},
        AtomLinkCase{"NoLink", "", ""},
        AtomLinkCase{"OtherElementsBetween", "<link/><id>x</id><atom:link href='http://nein.example/'/><link href='http://a.example/3'/>",
                     "http://a.example/3"}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- the guid as the link of an RSS item -------------------------------------------------------

struct GuidCase {
    const char *name;
    const char *item;
    const char *expected;
};

class GuidLinkTest : public testing::TestWithParam<GuidCase> {};

TEST_P(GuidLinkTest, StandsInForAMissingLink)
{
    const std::string xml = std::string("<rss><channel><link>http://site.example/</link><item>") + GetParam().item + "</item></channel></rss>";
    EXPECT_EQ(firstItemLink(read(xml.c_str())), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Links, GuidLinkTest,
    testing::Values(
        GuidCase{"PermalinkByDefault", "<guid>http://site.example/1</guid>", "http://site.example/1"},
        GuidCase{"MarkedPermalink", "<guid isPermaLink='true'>https://site.example/2</guid>", "https://site.example/2"},
        GuidCase{"MarkedNotPermalink", "<guid isPermaLink='false'>http://site.example/3</guid>", ""},
        GuidCase{"EmptyLink", "<link></link><guid>http://site.example/4</guid>", "http://site.example/4"},
        GuidCase{"LinkWins", "<link>http://site.example/a</link><guid>http://site.example/5</guid>", "http://site.example/a"},
        // A relative link is a link: it is resolved, and the guid is not used.
        GuidCase{"RelativeLinkWins", "<guid>http://site.example/6</guid><link>b.html</link>", "http://site.example/b.html"},
        GuidCase{"NotAnAddress", "<guid>urn:uuid:1225c695-cfb8-4ebb-aaaa-80da344efa6a</guid>", ""},
        GuidCase{"OtherScheme", "<guid>ftp://site.example/7</guid>", ""},
        GuidCase{"RelativeGuid", "<guid>/artikel/8</guid>", ""},
        GuidCase{"SchemeOnly", "<guid>http://</guid>", ""}),
    [](const auto &info) { return std::string(info.param.name); });
