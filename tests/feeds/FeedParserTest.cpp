/*
 * Tests how feed documents are classified by GetFeedKind and how ReadChannelInfo and ReadFeedItems
 * read channel fields and items from them. Each test builds an XmlDocument from literal text with
 * parse or from a file with fixtureDocument. It then compares the result with expected TFeed and
 * TFeedItem values, built field by field with the channel and item helpers. Tests whose
 * expectations depend on the current time create a FixedClock first, so that unreadable or missing
 * dates fall back to fixedNow(); the clock must stay alive until the read is done. The last test
 * runs the same document through many encoding declarations and byte forms.
 */
#include "feeds/FeedParser.h"

#include "FeedTestSupport.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

using feedtest::at;
using feedtest::FixedClock;
using feedtest::fixedNow;
using feedtest::fixtureDocument;
using feedtest::parse;

namespace {

// Turns ReadFeedItems, which fills a list passed by reference, into a function that returns the
// list. The list starts empty, so the result holds only what this one call produced.
TFeedItems readItems(const XmlDocument &document)
{
    TFeedItems items;
    ReadFeedItems(&document, items);
    return items;
}

} // namespace

// ---- kind detection --------------------------------------------------------------------------

struct KindCase {
    // Suffix of the gtest test name, returned by the name generator of the instantiation, so it
    // must be unique and contain only letters, digits or underscores.
    const char *name;
    // Raw document text for parse; it may be empty or not XML at all, and such text must still
    // classify as unknown.
    const char *xml;
    TFeedKind kind;
};

class FeedKindTest : public testing::TestWithParam<KindCase> {};

// The kind is decided from the document element alone; the cases pin down how exactly its name and
// the podcast attribute must be written.
TEST_P(FeedKindTest, DetectsKindFromTheDocumentElement)
{
    const XmlDocument document = parse(GetParam().xml);
    EXPECT_EQ(GetFeedKind(&document), GetParam().kind);
}

// Matching is by the qualified name as written and is case-sensitive. Unprefixed lower-case rss
// and feed are recognised, while RDF is recognised only with the rdf: prefix. Empty, comment-only
// and non-XML text give fkUnknown, not a failure.
INSTANTIATE_TEST_SUITE_P(
    Documents, FeedKindTest,
    testing::Values(
        KindCase{"Rss", "<rss version='2.0'><channel/></rss>", TFeedKind::fkRSS},
        KindCase{"RssWithOtherNamespaces", "<rss xmlns:media='m' xmlns:dc='d'/>", TFeedKind::fkRSS},
        KindCase{"Podcast", "<rss xmlns:itunes='http://www.itunes.com/dtds/podcast-1.0.dtd'/>", TFeedKind::fkPodcast},
        // The attribute is looked up by its name as written, not by namespace.
        KindCase{"ItunesUriUnderOtherPrefix", "<rss xmlns:it='http://www.itunes.com/dtds/podcast-1.0.dtd'/>", TFeedKind::fkRSS},
        KindCase{"Atom", "<feed xmlns='http://www.w3.org/2005/Atom'/>", TFeedKind::fkAtom},
        KindCase{"AtomWithPrefix", "<atom:feed xmlns:atom='http://www.w3.org/2005/Atom'/>", TFeedKind::fkUnknown},
        KindCase{"RssInCapitals", "<RSS version='2.0'/>", TFeedKind::fkUnknown},
        KindCase{"Rdf", "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'/>", TFeedKind::fkRDF},
        KindCase{"RdfWithoutPrefix", "<RDF/>", TFeedKind::fkUnknown},
        KindCase{"RdfOtherPrefix", "<r:RDF xmlns:r='x'/>", TFeedKind::fkUnknown},
        KindCase{"Html", "<html><body/></html>", TFeedKind::fkUnknown},
        KindCase{"CommentOnly", "<!-- nichts -->", TFeedKind::fkUnknown},
        KindCase{"Empty", "", TFeedKind::fkUnknown},
        KindCase{"NotXml", "this is not xml at all", TFeedKind::fkUnknown}),
    [](const auto &info) { return std::string(info.param.name); });

// All three entry points accept a null document instead of requiring a parsed one.
TEST(FeedParser, NullDocumentIsAnEmptyUnknownDocument)
{
    EXPECT_EQ(GetFeedKind(nullptr), TFeedKind::fkUnknown);
    EXPECT_EQ(ReadChannelInfo(nullptr), TFeed());
    // Filled with one default item beforehand, so the check shows that a null document clears the
    // list rather than leaving it untouched.
    TFeedItems items{TFeedItem()};
    ReadFeedItems(nullptr, items);
    EXPECT_TRUE(items.isEmpty());
}

// ---- channel information ---------------------------------------------------------------------

struct ChannelCase {
    const char *name;
    // File name below the feeds/ fixture directory, which fixtureDocument prefixes.
    const char *fixture;
    // Compared as a whole TFeed, so fields that the channel helper leaves unset must also match.
    TFeed expected;
};

// Builds an expected TFeed from UTF-8 literals, which is needed for non-ASCII titles such as the
// podcast one. Fields not set here keep TFeed's defaults.
TFeed channel(const char *title, const char *language, const char *link, const char *imageUrl, TFeedKind kind)
{
    TFeed feed;
    feed.Title = QString::fromUtf8(title);
    feed.Language = QString::fromUtf8(language);
    feed.Link = QString::fromUtf8(link);
    feed.ImageUrl = QString::fromUtf8(imageUrl);
    feed.Kind = kind;
    return feed;
}

class ChannelInfoTest : public testing::TestWithParam<ChannelCase> {};

TEST_P(ChannelInfoTest, ReadsTheChannelFieldsOfEachKind)
{
    // The fixture name is kept as a C string in the case and converted here.
    const XmlDocument document = fixtureDocument(QString::fromUtf8(GetParam().fixture));
    EXPECT_EQ(ReadChannelInfo(&document), GetParam().expected);
}

// One fixture per kind. The expected values are the texts after clean-up, not the raw file
// content.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, ChannelInfoTest,
    testing::Values(
        // Title cleaned (reference decoded, line break removed); image/url from the second image.
        ChannelCase{"Rss", "rss.xml",
                    channel("Stadtanzeiger – Lokales", "de-de", "http://stadtanzeiger.example/",
                            "http://stadtanzeiger.example/logo.png", TFeedKind::fkRSS)},
        ChannelCase{"Podcast", "podcast.xml",
                    channel("Hörzeit", "de", "http://hoerzeit.example/", "", TFeedKind::fkPodcast)},
        // dc:language and dc:link stand in for missing language and link.
        ChannelCase{"Rdf", "rdf.xml", channel("Wetterdienst", "de", "http://wetter.example/", "", TFeedKind::fkRDF)},
        // Markup in the title is removed; the alternate link counts, not the first (rel="self").
        ChannelCase{"Atom", "atom.xml",
                    channel("Bahnticker", "de", "http://bahn.example/", "http://bahn.example/icon.png",
                            TFeedKind::fkAtom)}),
    [](const auto &info) { return std::string(info.param.name); });

// Small literal documents for fallbacks and matching rules that the fixtures don't reach.
TEST(FeedParser, ChannelFieldDetails)
{
    struct Case {
        const char *xml;
        TFeed expected;
    };
    // The last case shows that an unknown kind gives a default TFeed even though a title element
    // is present.
    const Case cases[] = {
        // No channel element: nothing at all is read, not even the kind.
        {"<rss xmlns:itunes='x'><item><title>T</title></item></rss>", TFeed()},
        // The first channel anywhere in the document; language wins over dc:language.
        {"<rss><wrapper><channel><title>Eins</title><language>de</language><dc:language>en</dc:language></channel></wrapper>"
         "<channel><title>Zwei</title></channel></rss>",
         channel("Eins", "de", "", "", TFeedKind::fkRSS)},
        // Names match as written: another prefix for Dublin Core is not dc:.
        {"<rss><channel><dcterms:language>de</dcterms:language><link>l</link></channel></rss>",
         channel("", "", "l", "", TFeedKind::fkRSS)},
        // Texts are not trimmed; an empty element gives an empty text.
        {"<rss><channel><title>  Titel  </title><link> http://a.example/ </link><language/></channel></rss>",
         channel("  Titel  ", "", " http://a.example/ ", "", TFeedKind::fkRSS)},
        // Atom without any link, and a first link without href.
        {"<feed><title>A</title></feed>", channel("A", "", "", "", TFeedKind::fkAtom)},
        // A first link without href does not hide a later one.
        {"<feed><link rel='self'/><link href='http://b.example/'/></feed>", channel("", "", "http://b.example/", "", TFeedKind::fkAtom)},
        {"<html><title>Keine Feed</title></html>", TFeed()},
    };
    for (const Case &c : cases) {
        const XmlDocument document = parse(c.xml);
        // Streaming the document text into the message shows which table entry failed.
        EXPECT_EQ(ReadChannelInfo(&document), c.expected) << c.xml;
    }
}

// ---- items -----------------------------------------------------------------------------------

TEST(FeedParser, RssItemsReadEveryFieldAndFallback)
{
    // The third item has an unreadable date, so the clock is fixed before reading to make its
    // fallback date comparable exactly.
    const FixedClock clock(fixedNow());
    const XmlDocument document = fixtureDocument(QStringLiteral("rss.xml"));
    const TFeedItems items = readItems(document);
    // ASSERT stops the test here, so the indexing below can't run past the end of a shorter list.
    ASSERT_EQ(items.size(), 3);

    const TFeedItem &first = items[0];
    // "&amp;#38;" reaches the clean-up as "&#38;", which it then decodes.
    EXPECT_EQ(first.Title, QStringLiteral("Brücke gesperrt & Umleitung"));
    // The description keeps its markup as text.
    EXPECT_EQ(first.Description, QStringLiteral("<p>Die Brücke bleibt <em>bis Freitag</em> zu.</p>"));
    // Links are not trimmed: the blanks on both sides survive.
    EXPECT_EQ(first.Link, QStringLiteral(" http://stadtanzeiger.example/bruecke "));
    // Source text and its URL are both filled for an RSS item that has a source.
    EXPECT_EQ(first.Source, QStringLiteral("Agentur"));
    EXPECT_EQ(first.SourceUrl, QStringLiteral("http://agentur.example/rss"));
    EXPECT_EQ(first.PubDate, at(2002, 9, 7, 0, 0, 1));
    EXPECT_TRUE(first.Author.isEmpty());  // RSS author is not read

    // dc:title is taken as it is: markup and references stay.
    const TFeedItem &second = items[1];
    EXPECT_EQ(second.Title, QStringLiteral("Markt &amp; Messe"));
    EXPECT_EQ(second.Description, QStringLiteral("Am Samstag"));
    EXPECT_EQ(second.PubDate, at(2002, 9, 8, 10, 15, 0));
    // An item without link or source leaves these fields empty rather than inheriting anything
    // from the channel.
    EXPECT_TRUE(second.Link.isEmpty());
    EXPECT_TRUE(second.Source.isEmpty());

    // Present but empty title; unreadable date: now.
    EXPECT_TRUE(items[2].Title.isEmpty());
    EXPECT_EQ(items[2].PubDate, fixedNow());

    // Each item carries the same channel values that ReadChannelInfo returns for the document,
    // kind included.
    const TFeed expectedChannel = ReadChannelInfo(&document);
    for (const TFeedItem &item : items)
        EXPECT_EQ(item.Feed, expectedChannel);
}

TEST(FeedParser, DcTitleKeepsMarkupWhenThereIsNoTitle)
{
    // The numeric references are resolved by the XML reader, so the result contains literal angle
    // brackets while the i element contributes only its text.
    const XmlDocument document = parse("<rss><channel><item><dc:title>a &#60;b&#62; <i>c</i></dc:title></item></channel></rss>");
    // The XML reader resolves the references; no clean-up follows, and the element's text is all
    // character data inside it.
    EXPECT_EQ(readItems(document).value(0).Title, QStringLiteral("a <b> c"));
}

// An element's text joins all character data below it. White space that stands alone between child
// elements must therefore be kept, or the words of a title would run together.
TEST(FeedParser, WhiteSpaceBetweenElementsKeepsTheWordsOfATitleApart)
{
    const XmlDocument atom = parse("<feed><title type='xhtml'><div><b>Merkel</b> <i>trifft</i> <b>Macron</b></div></title>"
                                   "<entry><title type='xhtml'><div><p>Eins</p> <p>Zwei</p></div></title></entry></feed>");
    EXPECT_EQ(ReadChannelInfo(&atom).Title, QStringLiteral("Merkel trifft Macron"));
    // value(0) returns a default item when the list is empty, so a missing item fails the
    // comparison instead of indexing out of range.
    EXPECT_EQ(readItems(atom).value(0).Title, QStringLiteral("Eins Zwei"));

    // The clean-up removes the line breaks and keeps the blanks.
    const XmlDocument rss = parse("<rss><channel><item><title>\n  <![CDATA[Eins]]>\n  <![CDATA[Zwei]]>\n</title>"
                                  "<description><![CDATA[a]]> <![CDATA[b]]></description></item></channel></rss>");
    // Trace: the raw text is newline, two blanks, Eins, newline, two blanks, Zwei, newline.
    // Dropping the three newlines leaves two leading blanks and two blanks between the words.
    EXPECT_EQ(readItems(rss).value(0).Title, QStringLiteral("  Eins  Zwei"));
    // The single blank between the two CDATA sections is kept, so the sections don't fuse into one
    // word.
    EXPECT_EQ(readItems(rss).value(0).Description, QStringLiteral("a b"));
}

// Builds an expected item. Source, SourceUrl and Author keep their defaults, so the fixture items
// compared with it must leave them empty.
TFeedItem item(const char *title, const char *description, const char *link, TDateTime pubDate, const TFeed &feed)
{
    TFeedItem result;
    result.Title = QString::fromUtf8(title);
    result.Description = QString::fromUtf8(description);
    result.Link = QString::fromUtf8(link);
    result.PubDate = pubDate;
    result.Feed = feed;
    return result;
}

struct ItemsCase {
    const char *name;
    const char *fixture;
    // Expected items in document order; the test compares them index by index.
    TFeedItems expected;
};

class FeedItemsTest : public testing::TestWithParam<ItemsCase> {};

TEST_P(FeedItemsTest, ReadsTheItemsOfEachKind)
{
    const FixedClock clock(fixedNow());
    const XmlDocument document = fixtureDocument(QString::fromUtf8(GetParam().fixture));
    const TFeedItems items = readItems(document);
    // ASSERT on the count first, so the loop below can index both lists.
    ASSERT_EQ(items.size(), GetParam().expected.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i], GetParam().expected[i]) << "item " << i << ": " << qPrintable(items[i].Title);
}

// Channel values shared by every item of a fixture. They equal the ChannelInfoTest expectations
// for the same files, because each item carries its channel.
const TFeed Podcast = channel("Hörzeit", "de", "http://hoerzeit.example/", "", TFeedKind::fkPodcast);
const TFeed Rdf = channel("Wetterdienst", "de", "http://wetter.example/", "", TFeedKind::fkRDF);
const TFeed Atom = channel("Bahnticker", "de", "http://bahn.example/", "http://bahn.example/icon.png", TFeedKind::fkAtom);

// Each list is in document order. The third Atom item gets fixedNow() because its date can't be
// read.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, FeedItemsTest,
    testing::Values(
        // Podcast items read exactly like RSS items.
        ItemsCase{"Podcast", "podcast.xml",
                  {item("Folge 12: Über Brücken", "Eine Folge über Brücken.", "http://hoerzeit.example/12",
                        at(2020, 2, 3, 6, 30, 0), Podcast)}},
        // RDF items stand outside the channel element. dc:date reads in ISO 8601 form as well as
        // in RFC 822 form.
        ItemsCase{"Rdf", "rdf.xml",
                  {item("Sturmwarnung für die Küste", "", "http://wetter.example/1", at(2008, 5, 1, 12, 30, 0), Rdf),
                   item("Sonnig im Süden", "", "http://wetter.example/2", at(2008, 5, 1, 14, 0, 0), Rdf)}},
        // The alternate link before an enclosure that comes first; "updated" with its offset
        // ignored, else "created"; a link without href; a small "t" makes the date unreadable.
        // Content is not read.
        ItemsCase{"Atom", "atom.xml",
                  {item("Zug fällt aus", "Der RE 5 fällt heute aus.", "http://bahn.example/1",
                        at(2008, 5, 1, 12, 30, 45), Atom),
                   item("Gleiswechsel", "", "", at(2008, 4, 30, 8, 5, 0), Atom),
                   item("Ohne Adresse", "", "", fixedNow(), Atom)}}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- item dates ------------------------------------------------------------------------------

struct DateCase {
    const char *name;
    const char *xml;
    // The clock is fixed for every case, so fixedNow() is the exact value a failed date read
    // produces.
    TDateTime expected;  // fixedNow() where the date can't be read
};

class ItemDateTest : public testing::TestWithParam<DateCase> {};

TEST_P(ItemDateTest, ReadsTheDate)
{
    // Without a fixed clock, the cases that expect the fallback would depend on when the test
    // runs.
    const FixedClock clock(fixedNow());
    const XmlDocument document = parse(GetParam().xml);
    const TFeedItems items = readItems(document);
    // Each case document holds exactly one item.
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].PubDate, GetParam().expected);
}

// The cases fix which element is consulted first and which formats each accepts. For example,
// ModifiedRfc822 has no updated or created element, so modified is read: RFC 822 with +0200 gives
// 11:00 with the offset dropped, and issued is never consulted. In CreatedUnreadableInBoth, month
// 13 fails both formats, and the readable modified after it is not used, so the item gets
// fixedNow().
INSTANTIATE_TEST_SUITE_P(
    Dates, ItemDateTest,
    testing::Values(
        // dc:date: RFC 822 first, ISO 8601 when that fails (zone offsets and fractions ignored).
        DateCase{"DcDateIso", "<rdf:RDF><item><dc:date>2002-09-07T10:00:00Z</dc:date></item></rdf:RDF>", at(2002, 9, 7, 10, 0, 0)},
        DateCase{"DcDateIsoWithOffset", "<rss><channel><item><dc:date>2002-09-07T10:00:00+02:00</dc:date></item></channel></rss>",
                 at(2002, 9, 7, 10, 0, 0)},
        DateCase{"DcDateIsoWithFraction", "<rdf:RDF><item><dc:date>2002-09-07T10:00:00.123-05:00</dc:date></item></rdf:RDF>",
                 at(2002, 9, 7, 10, 0, 0)},
        DateCase{"DcDateIsoDayOnly", "<rdf:RDF><item><dc:date>2002-09-07</dc:date></item></rdf:RDF>", at(2002, 9, 7)},
        DateCase{"DcDateRfc822", "<rdf:RDF><item><dc:date>Sat, 07 Sep 2002 10:00:00 GMT</dc:date></item></rdf:RDF>",
                 at(2002, 9, 7, 10, 0, 0)},
        DateCase{"DcDateUnreadableInBoth", "<rdf:RDF><item><dc:date>gestern, 10 Uhr</dc:date></item></rdf:RDF>", fixedNow()},
        DateCase{"DcDateIsoSmallT", "<rdf:RDF><item><dc:date>2002-09-07t10:00:00</dc:date></item></rdf:RDF>", fixedNow()},
        // pubDate keeps to RFC 822, and when present it is the item's date even if unreadable.
        DateCase{"PubDateIsoStaysUnreadable", "<rss><channel><item><pubDate>2002-09-07T10:00:00Z</pubDate></item></channel></rss>",
                 fixedNow()},
        DateCase{"UnreadablePubDateBeforeDcDate",
                 "<rss><channel><item><dc:date>2002-09-07T10:00:00Z</dc:date><pubDate>bald</pubDate></item></channel></rss>", fixedNow()},
        // Atom 1.0 "updated" keeps to ISO 8601.
        DateCase{"UpdatedRfc822StaysUnreadable", "<feed><entry><updated>Sat, 07 Sep 2002 10:00:00 GMT</updated></entry></feed>",
                 fixedNow()},
        // Atom 0.3: created, then modified, then issued; ISO 8601 first, RFC 822 when that fails.
        DateCase{"CreatedRfc822", "<feed><entry><created>Sat, 07 Sep 2002 10:00:00 GMT</created></entry></feed>",
                 at(2002, 9, 7, 10, 0, 0)},
        DateCase{"CreatedIso", "<feed><entry><created>2002-09-07T10:00:00Z</created></entry></feed>", at(2002, 9, 7, 10, 0, 0)},
        DateCase{"ModifiedRfc822", "<feed version='0.3'><entry><modified>07 Sep 2002 11:00:00 +0200</modified>"
                                   "<issued>2001-01-01T00:00:00Z</issued></entry></feed>",
                 at(2002, 9, 7, 11, 0, 0)},
        DateCase{"IssuedIso", "<feed version='0.3'><entry><issued>2002-09-07T12:00:00</issued></entry></feed>", at(2002, 9, 7, 12, 0, 0)},
        DateCase{"CreatedBeforeModified", "<feed><entry><modified>2003-01-01T00:00:00Z</modified>"
                                          "<created>Sat, 07 Sep 2002 10:00:00 GMT</created></entry></feed>",
                 at(2002, 9, 7, 10, 0, 0)},
        DateCase{"UpdatedBeforeAtom03", "<feed><entry><created>2003-01-01T00:00:00Z</created>"
                                        "<updated>2002-09-07T10:00:00Z</updated></entry></feed>",
                 at(2002, 9, 7, 10, 0, 0)},
        DateCase{"CreatedUnreadableInBoth", "<feed><entry><created>2002-13-45</created><modified>2002-09-07T10:00:00Z</modified>"
                                            "</entry></feed>",
                 fixedNow()}),
    [](const auto &info) { return std::string(info.param.name); });

// A title escaped twice arrives from the XML reader escaped once, and the clean-up decodes one
// more level. For example, &amp;amp; becomes &amp; in the reader and & after clean-up.
// &amp;amp;amp; ends as &amp;, and &#38;#233; becomes &#233; and then é.
TEST(FeedParser, DoublyEscapedTitlesAreDecodedOnce)
{
    const XmlDocument rss = parse("<rss><channel><title>Tom &amp;amp; Jerry</title><item><title>AT&amp;amp;T &amp;amp;amp; &amp;lt;b&amp;gt;"
                                  "&#38;#233;</title></item><item><dc:title>AT&amp;amp;T</dc:title></item></channel></rss>");
    const TFeedItems items = readItems(rss);
    ASSERT_EQ(items.size(), 2);
    // The channel title below gets the same single extra decoding step as the item titles.
    EXPECT_EQ(items[0].Title, QStringLiteral("AT&T &amp; <b>é"));
    EXPECT_EQ(items[0].Feed.Title, QStringLiteral("Tom & Jerry"));
    // dc:title is taken as it is.
    EXPECT_EQ(items[1].Title, QStringLiteral("AT&amp;T"));
    // Atom titles get the same clean-up; named references are decoded, and an unknown name is left
    // as written.
    const XmlDocument atom = parse("<feed><entry><title type='html'>Caf&amp;eacute; &amp;unbekannt;</title></entry></feed>");
    EXPECT_EQ(readItems(atom).value(0).Title, QStringLiteral("Café &unbekannt;"));
}

// Items are found at any depth, including outside the channel and nested inside another item. They
// come in document order, with the outer item before the inner one. Item and rss:item are skipped,
// because only the unprefixed lower-case name matches.
TEST(FeedParser, ItemsAreSelectedAnywhereInDocumentOrder)
{
    const XmlDocument document = parse(
        "<rss><item><title>1</title><item><title>2</title></item></item>"
        "<channel><title>K</title><item><title>3</title></item><x><y><item><title>4</title></item></y></x></channel>"
        "<item><title>5</title></item><Item><title>nein</title></Item><rss:item><title>nein</title></rss:item></rss>");
    QStringList titles;
    for (const TFeedItem &item : readItems(document))
        titles << item.Title;
    // Item 2 lies inside item 1 and comes right after it; items 4 and 5 show that depth and
    // position after the channel don't matter.
    EXPECT_EQ(titles, QStringList({"1", "2", "3", "4", "5"}));
}

// Even with no channel title, the Feed copied into each item still holds the detected kind.
TEST(FeedParser, ItemsOfADocumentWithoutChannelTitleCarryTheKind)
{
    const XmlDocument document = parse("<feed><entry><title>E</title></entry></feed>");
    const TFeedItems items = readItems(document);
    ASSERT_EQ(items.size(), 1);
    EXPECT_TRUE(items[0].Feed.Title.isEmpty());
    EXPECT_EQ(items[0].Feed.Kind, TFeedKind::fkAtom);
}

// No FixedClock is installed here, so the fallback must be the real time, between two clock
// readings taken around the call.
TEST(FeedParser, ItemsWithoutDatesGetTheTimeOfParsing)
{
    const XmlDocument document = parse("<rss><channel><item/><item/></channel></rss>");
    const TDateTime before = TDateTime::now();
    const TFeedItems items = readItems(document);
    const TDateTime after = TDateTime::now();
    ASSERT_EQ(items.size(), 2);
    for (const TFeedItem &item : items) {
        // before and after bracket the read; equal values are allowed, since readings may
        // coincide.
        EXPECT_GE(item.PubDate, before);
        EXPECT_LE(item.PubDate, after);
    }
}

// ReadFeedItems replaces the list's content on each call instead of appending to it.
TEST(FeedParser, ReadingReplacesThePreviousItems)
{
    TFeedItems items;
    const XmlDocument rss = fixtureDocument(QStringLiteral("rss.xml"));
    ReadFeedItems(&rss, items);
    ASSERT_EQ(items.size(), 3);
    const XmlDocument atom = parse("<feed><entry/></feed>");
    ReadFeedItems(&atom, items);
    // Three RSS items are replaced by one Atom entry, not added to it.
    EXPECT_EQ(items.size(), 1);
    const XmlDocument unknown = parse("<opml><body><outline/></body></opml>");
    ReadFeedItems(&unknown, items);
    // An unknown kind also clears the list.
    EXPECT_TRUE(items.isEmpty());
}

// The item element name depends on the kind: RSS reads only item and Atom only entry, so a
// document using the other kind's word yields no items.
TEST(FeedParser, EntryWordsInRssAndItemWordsInAtomAreIgnored)
{
    const XmlDocument rss = parse("<rss><channel><entry><title>x</title></entry></channel></rss>");
    EXPECT_TRUE(readItems(rss).isEmpty());
    const XmlDocument atom = parse("<feed><item><title>x</title></item></feed>");
    EXPECT_TRUE(readItems(atom).isEmpty());
}

// ---- encoding names ----------------------------------------------------------------------------

// Names that iconv takes for UTF-16 or UTF-32, with a wide form each: a document in that form
// is read by its bytes; a document that names it but came in single bytes was mislabelled and is
// read as UTF-8. Either way its items are there.
TEST(FeedParser, EveryNameOfAWideEncodingReadsTheItems)
{
    const struct {
        // The name written into the XML declaration.
        const char *name;
        // The encoding used to produce the wide byte form of the same text.
        QStringConverter::Encoding wide;
        // Whether the wide bytes start with a byte order mark, so that both marked and unmarked
        // input is covered.
        bool byteOrderMark;
    } cases[] = {
        {"UTF-16", QStringConverter::Utf16LE, true}, {"UTF16", QStringConverter::Utf16BE, true},
        {"utf16", QStringConverter::Utf16LE, false}, {"UTF-16LE", QStringConverter::Utf16LE, false},
        {"UTF-16BE", QStringConverter::Utf16BE, false}, {"UCS-2", QStringConverter::Utf16LE, false},
        {"UCS2", QStringConverter::Utf16LE, true}, {"UCS-2LE", QStringConverter::Utf16LE, false},
        {"UCS-2BE", QStringConverter::Utf16BE, false}, {"csUnicode", QStringConverter::Utf16BE, true},
        {"ISO-10646-UCS-2", QStringConverter::Utf16LE, true}, {"UNICODE", QStringConverter::Utf16LE, true},
        {"UNICODELITTLE", QStringConverter::Utf16LE, false}, {"UNICODEBIG", QStringConverter::Utf16BE, false},
        {"UTF-32", QStringConverter::Utf32LE, true}, {"UTF32", QStringConverter::Utf32BE, true},
        {"UTF-32LE", QStringConverter::Utf32LE, false}, {"UCS-4", QStringConverter::Utf32BE, false},
        {"UCS-4LE", QStringConverter::Utf32LE, false}, {"ISO-10646-UCS-4", QStringConverter::Utf32BE, true},
        {"WCHAR_T", QStringConverter::Utf32LE, false},
    };
    // Created once for all cases. The items here carry no date, so their date falls back to this
    // fixed now.
    const FixedClock clock(fixedNow());
    for (const auto &c : cases) {
        // The declaration names the encoding in both forms; only the bytes differ.
        const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?><rss><channel><title>Kanal</title>"
                                            "<item><title>Grüße €</title><link>http://x.example/1</link></item></channel></rss>")
                                 .arg(QLatin1String(c.name));
        QStringEncoder encoder(c.wide, c.byteOrderMark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        const QByteArray wideBytes = encoder.encode(text);
        const struct {
            const char *form;
            QByteArray bytes;
        } forms[] = {{"single bytes", text.toUtf8()}, {"wide", wideBytes}};
        for (const auto &form : forms) {
            // Tags any failure with the encoding name and the byte form being tested.
            SCOPED_TRACE(std::string(c.name) + ", " + form.form);
            const XmlDocument document = XmlDocument::fromBytes(form.bytes);
            EXPECT_EQ(GetFeedKind(&document), TFeedKind::fkRSS);
            const TFeedItems items = readItems(document);
            // EXPECT rather than ASSERT, so every name and form is checked; value(0) keeps an
            // empty list from being indexed out of range.
            EXPECT_EQ(items.size(), 1);
            // Non-ASCII letters and the euro sign show whether decoding used the right encoding
            // and byte order.
            EXPECT_EQ(items.value(0).Title, QStringLiteral("Grüße €"));
            EXPECT_EQ(items.value(0).Link, QStringLiteral("http://x.example/1"));
            EXPECT_EQ(items.value(0).Feed.Title, QStringLiteral("Kanal"));
        }
    }
}
