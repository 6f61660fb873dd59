// Finding a web page's feeds in its head, and telling a page from a feed as it arrives.

#include "feeds/FeedDiscovery.h"

#include <gtest/gtest.h>

namespace {

using Found = QList<TFoundFeed>;

const char PageUrl[] = "https://news.example/politik/index.html";

// Wraps head and body markup in a whole HTML document with a doctype and a title, so each case
// writes only the tags it tests. The body defaults to one paragraph, so the head is always
// followed by content.
QByteArray Page(const char *head, const char *body = "<p>Text</p>")
{
    return QByteArray("<!DOCTYPE html>\n<html><head><title>Seite</title>") + head + "</head><body>" + body
        + "</body></html>";
}

} // namespace

// Each case pairs a page with the exact list of title and link pairs FindFeedLinks must return, in
// order. Pages that are broken, cut off or not HTML are expected to give back what their head
// names so far, or nothing.
TEST(FeedDiscovery, FindsTheFeedLinksOfTheHead)
{
    // Each case holds a label for the failure trace, the raw bytes of the page and the feeds
    // expected from it.
    const struct {
        const char *what;
        QByteArray page;
        Found expected;
    } cases[] = {
        {"one feed, relative",
         Page(R"(<link rel="alternate" type="application/rss+xml" title="Politik" href="feed.xml">)"),
         {{"Politik", "https://news.example/politik/feed.xml"}}},
        {"absolute, atom and rdf, in document order, JSON feeds and style sheets skipped",
         Page(R"(<link rel="stylesheet" type="text/css" href="a.css">
                 <link rel="alternate" type="application/atom+xml" title="Alles" href="https://feeds.example/all.atom">
                 <link rel="alternate" type="application/feed+json" title="JSON" href="/feed.json">
                 <link rel="alternate" type="application/rdf+xml" href="/rdf">)"),
         {{"Alles", "https://feeds.example/all.atom"}, {"", "https://news.example/rdf"}}},
        {"the base element sets the base, network-path and root-relative addresses",
         Page(R"(<base href="http://static.example/feeds/">
                 <link rel="alternate" type="application/rss+xml" href="top.rss">
                 <link rel="alternate" type="application/rss+xml" href="/root.rss">
                 <link rel="alternate" type="application/rss+xml" href="//other.example/x.rss">)"),
         {{"", "http://static.example/feeds/top.rss"}, {"", "http://static.example/root.rss"},
          {"", "http://other.example/x.rss"}}},
        {"upper-case names and values, a parameter, several rel words, unquoted, a character reference",
         Page(R"(<LINK REL="Alternate Home" TYPE="APPLICATION/RSS+XML; charset=utf-8" TITLE="  Groß
                 und klein " HREF=feed.php?a=1&amp;b=2>)"),
         {{"Groß und klein", "https://news.example/politik/feed.php?a=1&b=2"}}},
        {"a link in the body, in a comment or in a script is not the page's",
         Page(R"(<!-- <link rel="alternate" type="application/rss+xml" href="comment.xml"> -->
                 <script>document.write('<link rel="alternate" type="application/rss+xml" href="script.xml">')</script>)",
              R"(<link rel="alternate" type="application/rss+xml" href="body.xml">)"),
         {}},
        {"no feed, and rel without alternate",
         Page(R"(<link rel="feed" type="application/rss+xml" href="x.xml"><link rel="icon" href="i.png">)"), {}},
        {"the same feed twice, no address, other schemes",
         Page(R"h(<link rel="alternate" type="application/rss+xml" href="a.xml">
                 <link rel="alternate" type="application/rss+xml" title="Nochmal" href="a.xml">
                 <link rel="alternate" type="application/rss+xml" href="">
                 <link rel="alternate" type="application/rss+xml" href="javascript:alert(1)">
                 <link rel="alternate" type="application/rss+xml" href="file:///etc/passwd">)h"),
         {{"", "https://news.example/politik/a.xml"}}},
        {"a head without tags around it, as HTML allows",
         R"(<title>Kurz</title><link rel=alternate type=application/rss+xml href=/k.xml><p>Text)",
         {{"", "https://news.example/k.xml"}}},
        {"a broken page",
         QByteArrayLiteral("<html><head><link rel=\"alternate\" type=\"application/rss+xml\" href=\"a.xml\"\0<<<\xff\xfe"),
         {}},
        {"a cut-off page: what came of the head counts",
         R"h(<html><head><link rel="alternate" type="application/atom+xml" href="a.atom"><link rel="alter)h",
         {{"", "https://news.example/politik/a.atom"}}},
        {"not HTML at all", QByteArrayLiteral("\x89PNG\r\n\x1a\n\0\0"), {}},
    };
    for (const auto &c : cases) {
        // SCOPED_TRACE adds the case's label to every failure raised inside this iteration, so a
        // mismatch names its case and not only a line.
        SCOPED_TRACE(c.what);
        const Found found = FindFeedLinks(c.page, QString::fromLatin1(PageUrl));
        // ASSERT_EQ returns from the whole test on a count mismatch, so later cases do not run.
        // This also keeps the index loop below from reading past the shorter list.
        ASSERT_EQ(found.size(), c.expected.size());
        // Entries are compared position by position, so order counts: the second case expects the
        // Atom link before the RDF link because that is their order in the page.
        for (qsizetype i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].Title, c.expected[i].Title);
            EXPECT_EQ(found[i].Link, c.expected[i].Link);
        }
    }
}

// The title byte 0xfc must become ü in both runs: once with a Content-Type that names ISO-8859-1,
// and once with no Content-Type at all.
TEST(FeedDiscovery, ReadsTitlesInThePagesCharset)
{
    const QByteArray latin1 =
        Page("<link rel=\"alternate\" type=\"application/rss+xml\" title=\"B\xfchne\" href=\"b.xml\">");
    for (const char *contentType : {"text/html; charset=ISO-8859-1", ""}) {
        const Found found = FindFeedLinks(latin1, QString::fromLatin1(PageUrl), contentType);
        // The content type goes into each failure message to tell the two runs apart.
        ASSERT_EQ(found.size(), 1) << contentType;
        EXPECT_EQ(found[0].Title, QStringLiteral("Bühne")) << contentType;
    }
}

// Here the declared content type does not settle it. A page sent as application/octet-stream is
// still HTML, and RSS sent as text/xml is not. A byte order mark, leading blanks, an XML
// declaration or a comment before the html element do not hide a page. "<htmlish>" shows that a
// tag name merely starting with "html" does not count.
TEST(FeedDiscovery, TellsAPageFromAFeedByHowItBegins)
{
    const struct {
        const char *body;
        const char *contentType;
        bool page;
    } cases[] = {
        {"<!DOCTYPE html><html>", "", true},
        {"\xEF\xBB\xBF  <!doctype HTML>", "application/octet-stream", true},
        {"<?xml version=\"1.0\"?>\n<!-- x --><html xmlns=\"http://www.w3.org/1999/xhtml\">", "", true},
        {"<HEAD><title>x</title>", "", true},
        {"<p>nur Text</p>", "text/html; charset=utf-8", true},
        {"<?xml version=\"1.0\"?><rss version=\"2.0\"><channel>", "text/xml", false},
        {"<!DOCTYPE rss PUBLIC \"-//Netscape Communications//DTD RSS 0.91//EN\"><rss>", "", false},
        {"<htmlish>", "", false},
        {"<feed xmlns=\"http://www.w3.org/2005/Atom\">", "application/atom+xml", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsHtmlPage(c.body, c.contentType), c.page) << c.body;
}

// The lambda calls the watch with the whole body received so far after each piece. It collects the
// answers, which are true once reception may stop.
TEST(FeedDiscovery, TheHeadWatchStopsAPageAfterItsHeadButNeverAFeed)
{
    // The page arrives in pieces; the watch answers after each.
    const auto watch = [](const QList<QByteArray> &pieces) {
        // One watch serves all pieces of a sequence, so it may keep state between calls. A new
        // watch for each sequence keeps the sequences apart.
        THtmlHeadWatch watch;
        QByteArray body;
        QList<bool> answers;
        for (const QByteArray &piece : pieces) {
            body += piece;
            answers << watch(body);
        }
        return answers;
    };
    // "</head>" arrives split as "</he" and "ad>", so the third prefix ends inside the tag and
    // still gets false. Only the fourth prefix, where the head has closed and "<body>" follows,
    // gets true.
    EXPECT_EQ(watch({"<!DOC", "TYPE html><html><head><link>", "</he", "ad><body>"}),
              (QList<bool>{false, false, false, true}));
    // An upper-case BODY start tag ends the head on its own, with no "</head>" before it.
    EXPECT_EQ(watch({"<html><head><title>x</title><BODY>"}), QList<bool>{true});
    // This RSS text holds an escaped body tag and later a literal "<body></head>", yet every
    // prefix gets false, because a feed is never stopped.
    EXPECT_EQ(watch({"<?xml version=\"1.0\"?><rss><channel><description>&lt;body&gt;", "<body></head>"}),
              (QList<bool>{false, false}));
    // A head that never ends is cut at the most a head may take.
    const QByteArray start = "<html><head><script>";
    // The second piece alone is MaxPageHeadBytes long, so the prefix passes the limit while still
    // inside an unclosed script. The watch answers true anyway.
    EXPECT_EQ(watch({start, QByteArray(MaxPageHeadBytes, 'x')}), (QList<bool>{false, true}));
}

// PageHead returns the prefix of the page up to where its head ends: a head end tag, a body tag,
// non-blank text, or a template, as the table shows. The text of title, script and style, comments
// and processing instructions are not read as tags. A page cut off inside the head is returned
// whole.
TEST(FeedDiscovery, OnlyTheHeadOfAPageIsParsed)
{
    const struct {
        QByteArray page;
        QByteArray head;
    } cases[] = {
        {"<!DOCTYPE html><html><head><title>a</title></head><body>", "<!DOCTYPE html><html><head><title>a</title>"},
        {"<HTML><HEAD><LINK REL=alternate></HEAD>", "<HTML><HEAD><LINK REL=alternate>"},
        {"<html><head><link><b>fett", "<html><head><link>"},
        {"<head><template><link></template>", "<head>"},
        {"<head>\n<meta charset=utf-8>\nText", "<head>\n<meta charset=utf-8>\n"},
        // The text of these elements is no markup, whatever it looks like.
        {"<head><title></head><body></title><link>", "<head><title></head><body></title><link>"},
        {"<head><script>if (a<b) x='</head>'</SCRIPT><style>p>b{}</style><x>",
         "<head><script>if (a<b) x='</head>'</SCRIPT><style>p>b{}</style>"},
        {"<head><!-- <body> --><?php x ?><link title='a>b'><p>", "<head><!-- <body> --><?php x ?><link title='a>b'>"},
        // Cut off within the head: all of it.
        {"<head><link rel=alternate href=", "<head><link rel=alternate href="},
        {"<head><script>endlos", "<head><script>endlos"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PageHead(c.page), c.head) << c.page.constData();

    // The link tag gets MaxHeadTagAttributes + 1 attributes, a0 through a{MaxHeadTagAttributes},
    // one more than the limit.
    QByteArray crowded = "<head><link";
    for (int i = 0; i <= MaxHeadTagAttributes; ++i)
        crowded += " a" + QByteArray::number(i);
    // The overcrowded tag is left out and the head ends before it, whether the tag is closed by
    // ">" or the page stops inside it.
    EXPECT_EQ(PageHead(crowded + ">"), "<head>");
    EXPECT_EQ(PageHead(crowded), "<head>");
}

// Pages made to keep the parser busy or to fill memory: answered at once, with the feeds their
// head names before the trap.
TEST(FeedDiscovery, HostilePagesCostNoMoreThanTheirHead)
{
    // The one feed each trap case names before its trap. Its root-relative href resolves to the
    // root of PageUrl.
    const QByteArray feed = R"(<link rel="alternate" type="application/rss+xml" href="/f.xml">)";
    const Found one{{"", "https://news.example/f.xml"}};
    // 200000 attributes on one tag, far more than MaxHeadTagAttributes.
    QByteArray attributes = "<link";
    for (int i = 0; i < 200'000; ++i)
        attributes += " a" + QByteArray::number(i);
    // A head with 10000 distinct feed links, all of which must come back. This shows that
    // legitimate feeds are not cut short.
    QByteArray manyFeeds = "<head>";
    for (int i = 0; i < 10'000; ++i)
        manyFeeds += R"(<link rel="alternate" type="application/rss+xml" href="/)" + QByteArray::number(i) + R"(.xml">)";
    const struct {
        const char *what;
        QByteArray page;
        qsizetype count;
    } cases[] = {
        {"nested formatting elements", "<head>" + feed + QByteArray("<b>x").repeated(200'000), 1},
        {"nested tables", "<head>" + feed + QByteArray("<table><tr><td>").repeated(100'000), 1},
        {"a template full of them", "<head>" + feed + "<template>" + QByteArray("<b>x").repeated(200'000), 1},
        {"endless attributes", "<head>" + feed + attributes + ">", 1},
        {"thousands of feeds", manyFeeds, 10'000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Found found = FindFeedLinks(c.page, QString::fromLatin1(PageUrl));
        ASSERT_EQ(found.size(), c.count);
        // In the one-feed cases the first entry must be the feed before the trap. In the
        // many-feeds case it is /0.xml, which shows that document order is kept.
        const TFoundFeed first = c.count == 1 ? one.first() : TFoundFeed{"", "https://news.example/0.xml"};
        EXPECT_EQ(found.first(), first);
    }
}
