/*
 * Tests the OPML writer and reader through round trips, the exact written layout, a fixture
 * catalogue and small hand-written documents. subscription builds the input feeds. imported builds
 * what ReadOpml should produce from a title and an address. roundTrip runs WriteOpml, the indented
 * byte form, XmlDocument::fromBytes and ReadOpml in that order, so escaping on output is tested
 * together with parsing. The import tests start from a non-empty list, which shows whether
 * ReadOpml replaces earlier contents.
 */
#include "feeds/Opml.h"

#include "FeedTestSupport.h"

#include <gtest/gtest.h>

using feedtest::fixtureDocument;
using feedtest::parse;

namespace {

// Sets only title and link; every other field keeps TFeed's default, which the equality checks
// against imported depend on.
TFeed subscription(const QString &title, const QString &link)
{
    TFeed feed;
    feed.Title = title;
    feed.Link = link;
    return feed;
}

// What the importer makes of a title and an address.
TFeed imported(const QString &title, const QString &link)
{
    TFeed feed = subscription(title, link);
    // A read feed compares equal to this, so the reader leaves every field except title, link and
    // Limit at its default.
    feed.Limit = 10;
    return feed;
}

TFeeds roundTrip(const TFeeds &feeds)
{
    // Going through bytes rather than reading the written tree directly also tests that attribute
    // text is escaped and encoded on output.
    const XmlDocument reread = XmlDocument::fromBytes(WriteOpml(feeds).toIndentedBytes());
    TFeeds result;
    ReadOpml(&reread, result);
    return result;
}

} // namespace

TEST(Opml, ExportThenImportGivesTheFeedsBack)
{
    TFeed a = subscription(QStringLiteral("A"), QStringLiteral("a"));
    a.Category = QStringLiteral("Nachrichten");  // neither band, category nor limit travel
    a.Ticker = 2;
    a.LimitType = 1;
    a.Limit = 3;
    // A carries non-default values, B only defaults; both come back in order, with A's Limit of 3
    // replaced by 10.
    const TFeeds result = roundTrip({a, subscription(QStringLiteral("B"), QStringLiteral("b"))});
    EXPECT_EQ(result, TFeeds({imported(QStringLiteral("A"), QStringLiteral("a")), imported(QStringLiteral("B"), QStringLiteral("b"))}));
}

TEST(Opml, TextsNeedingEscapesOrBeyondAsciiSurvive)
{
    // Ampersands, quotes, angle brackets and non-ASCII text, one character beyond the 16-bit range
    // among it, must survive attribute escaping; the third feed has an empty title and link.
    const TFeeds feeds = {
        subscription(QStringLiteral("Grüße aus Köln – „Ärger“ & <mehr>"), QStringLiteral("http://k.example/?a=1&b=\"2\"")),
        subscription(QStringLiteral("日本語 \U0001F600"), QStringLiteral("file:///home/u/ä.xml")),
        subscription(QString(), QString()),
    };
    const TFeeds result = roundTrip(feeds);
    // ASSERT rather than EXPECT, because the loop indexes feeds by the result's positions.
    ASSERT_EQ(result.size(), 3);
    for (qsizetype i = 0; i < result.size(); ++i)
        EXPECT_EQ(result[i], imported(feeds[i].Title, feeds[i].Link));
}

TEST(Opml, WrittenDocumentHasTheExpectedShape)
{
    const XmlDocument document = WriteOpml({subscription(QStringLiteral("A"), QStringLiteral("a"))});
    const QByteArray bytes = document.toIndentedBytes();
    // Checked on its own so a failure names the declaration before the full comparison prints the
    // whole text.
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\"?>")) << bytes.constData();
    EXPECT_EQ(bytes,
              "<?xml version=\"1.0\"?>\n"
              "<opml version=\"1.0\">\n"
              "  <head>\n"
              "    <title>Strandline 2.0 - News-Feeds</title>\n"
              "  </head>\n"
              "  <body>\n"
              "    <outline text=\"A\" xmlUrl=\"a\" />\n"
              "  </body>\n"
              "</opml>\n");
}

TEST(Opml, EmptyExportHasAnEmptyBody)
{
    const XmlDocument document = WriteOpml({});
    // pugi nodes convert to false when empty: ASSERT_TRUE proves the body exists, and a false
    // first_child proves it has no children.
    const pugi::xml_node body = document.document().child("opml").child("body");
    ASSERT_TRUE(body);
    EXPECT_FALSE(body.first_child());
}

TEST(Opml, ImportReadsEveryOutlineInDocumentOrder)
{
    const XmlDocument document = fixtureDocument(QStringLiteral("catalogue.opml"));
    TFeeds feeds;
    ReadOpml(&document, feeds);
    // An outline without xmlUrl is still imported, with an empty link, and an outline with only a
    // title attribute gets an empty title.
    EXPECT_EQ(feeds, TFeeds({
                         imported(QStringLiteral("Nachrichten"), QString()),  // category outline
                         imported(QStringLiteral("Tagesblatt"), QStringLiteral("http://tagesblatt.example/rss")),
                         imported(QStringLiteral("Grüße aus Köln"), QStringLiteral("http://koeln.example/feed?a=1&b=2")),
                         imported(QString(), QStringLiteral("http://titel.example/rss")),  // "title" is not "text"
                     }));
}

TEST(Opml, ImportNeedsNoOpmlFrameAndKeepsWhatWasParsed)
{
    struct Case {
        const char *xml;
        QStringList titles;
    };
    // Every case starts from a list holding one feed titled alt; since no expected list contains
    // it, ReadOpml clears the list even when it finds nothing. Element names match
    // case-sensitively and in full, so Outline and opml:outline are skipped.
    const Case cases[] = {
        {"<outline text='allein' xmlUrl='u'/>", {"allein"}},
        {"<x><y><outline text='tief'><z><outline text='tiefer'/></z></outline></y></x>", {"tief", "tiefer"}},
        // Not well-formed: the outlines before the error are still there.
        {"<opml><body><outline text='eins'/><outline text='zwei'></body>", {"eins", "zwei"}},
        {"<opml><body><Outline text='gross'/><opml:outline text='präfix'/></body></opml>", {}},
        {"", {}},
    };
    for (const Case &c : cases) {
        const XmlDocument document = parse(c.xml);
        TFeeds feeds{subscription(QStringLiteral("alt"), QStringLiteral("alt"))};
        ReadOpml(&document, feeds);
        QStringList titles;
        for (const TFeed &feed : feeds)
            titles << feed.Title;
        EXPECT_EQ(titles, c.titles) << c.xml;
    }
}

TEST(Opml, NoDocumentLeavesTheFeedsAlone)
{
    TFeeds feeds{subscription(QStringLiteral("bleibt"), QStringLiteral("x"))};
    // A null document returns before the list is cleared or filled.
    ReadOpml(nullptr, feeds);
    EXPECT_EQ(feeds.size(), 1);
}
