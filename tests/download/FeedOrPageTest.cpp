// An address that may be a web page: pages and feeds from the real server, within the client's
// limits.

#include "DownloadFixture.h"

#include "download/FeedOrPage.h"
#include "feeds/FeedParser.h"

using namespace testsupport;

namespace {

// Wraps the asynchronous FetchFeedOrPage. If the callback never arrives, it records a failure and
// returns an empty result, so the calling test continues with its remaining checks.
class FeedOrPageTest : public DownloadTest {
protected:
    TFeedOrPage fetchFeedOrPage(const QString &link)
    {
        auto result = await<TFeedOrPage>([&](auto done) { FetchFeedOrPage(link, *client, done); });
        if (!result)
            ADD_FAILURE() << "FetchFeedOrPage did not finish";
        return result ? std::move(*result) : TFeedOrPage{};
    }
};

// Builds an HTML page with `head` placed after the title and `body` inside the body element.
QString Page(const QString &head, const QString &body = QStringLiteral("<p>Artikel</p>"))
{
    return QStringLiteral("<!DOCTYPE html><html><head><title>Nachrichten</title>%1</head><body>%2</body></html>")
        .arg(head, body);
}

// The title attribute is written only when one is given. Feeds found without one are expected with
// an empty name.
QString Alternate(const QString &type, const QString &href, const QString &title = QString())
{
    return QStringLiteral("<link rel=\"alternate\" type=\"%1\" href=\"%2\"%3>")
        .arg(type, href, title.isEmpty() ? QString() : QStringLiteral(" title=\"%1\"").arg(title));
}

const QString Rss = QStringLiteral("application/rss+xml");
const QString Atom = QStringLiteral("application/atom+xml");
// Response headers that declare the body as HTML, for routes that should look like pages.
const QJsonObject Html{{"Content-Type", "text/html; charset=utf-8"}};

} // namespace

// Each case expects a page and the feeds it names, resolved to full addresses. For example,
// "feed.xml" on "/one/" becomes base + "one/feed.xml", and "/politik.rss" becomes base +
// "politik.rss". Links found in the body, and links that are not alternates, yield nothing.
// Upper-case markup without a content type is still read.
TEST_F(FeedOrPageTest, APageNamesItsFeeds)
{
    const QString base = server.url("/");
    // 64 Ki characters of page body follow the head, so the server stalls only after the head has
    // been sent.
    const QString filler = QString(64 * 1024, u'x');
    const struct {
        const char *path;
        QJsonObject route;
        QList<TFoundFeed> expected;
    } cases[] = {
        {"/one/", {{"body", Page(Alternate(Rss, "feed.xml", "Alles"))}, {"headers", Html}},
         {{"Alles", base + "one/feed.xml"}}},
        {"/several", {{"body", Page(Alternate(Rss, "/politik.rss", "Politik") + Alternate(Atom, "http://elsewhere.example/s.atom", "Sport"))},
                      {"headers", Html}},
         {{"Politik", base + "politik.rss"}, {"Sport", "http://elsewhere.example/s.atom"}}},
        {"/based", {{"body", Page("<base href=\"/feeds/\">" + Alternate(Rss, "a.xml"))}, {"headers", Html}},
         {{"", base + "feeds/a.xml"}}},
        {"/upper", {{"body", QStringLiteral("<HTML><HEAD><LINK REL=ALTERNATE TYPE=\"APPLICATION/ATOM+XML\" HREF=\"Up.atom\"></HEAD></HTML>")}},
         {{"", base + "Up.atom"}}},
        // Addresses resolve against where the page came from after a redirect.
        {"/moved", {{"status", 301}, {"location", "/one/"}}, {{"Alles", base + "one/feed.xml"}}},
        {"/outside", {{"body", Page(QString(), Alternate(Rss, "body.xml"))}, {"headers", Html}}, {}},
        {"/none", {{"body", Page("<link rel=\"icon\" href=\"/i.png\">")}, {"headers", Html}}, {}},
        // The head is read, the rest of the page is not waited for.
        {"/stalls", {{"body", Page(Alternate(Rss, "s.xml"), filler)}, {"hang", true}, {"headers", Html}},
         {{"", base + "s.xml"}}},
        {"/endless", {{"body", QStringLiteral("<html><head>") + Alternate(Rss, "e.xml") + "</head><body>"},
                      {"endless", true}, {"endless_chunk", "<p>immer weiter</p>"}},
         {{"", base + "e.xml"}}},
    };
    // Every route is registered before the first fetch, because "/moved" redirects to "/one/".
    for (const auto &c : cases)
        server.route(c.path, c.route);

    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const TFeedOrPage result = fetchFeedOrPage(server.url(c.path));
        ASSERT_TRUE(result.Fetched.Response.Ok)
            << (result.Fetched.Response.Error ? result.Fetched.Response.Error->Message.toStdString() : "");
        EXPECT_TRUE(result.IsPage);
        EXPECT_EQ(result.FoundFeeds, c.expected);
    }
}

// A feed body served as text/html is still taken as a feed, with no feeds found in it. A feed of
// 20,000 items is read to its end, so the document is well-formed and holds every item.
TEST_F(FeedOrPageTest, AFeedIsAFeedWhateverTheServerCallsIt)
{
    server.route("/feed", {{"body", rssWithTitles({"a", "b"})}, {"headers", Html}});
    const TFeedOrPage result = fetchFeedOrPage(server.url("/feed"));
    EXPECT_FALSE(result.IsPage);
    EXPECT_TRUE(result.FoundFeeds.isEmpty());
    ASSERT_TRUE(result.Fetched.Document);
    EXPECT_EQ(titlesOf(*result.Fetched.Document), (QStringList{"a", "b"}));

    // A feed is read whole, however long it is.
    server.route("/long", {{"body", rssWithTitles(QStringList(20'000, QStringLiteral("&lt;body&gt;")))}});
    const TFeedOrPage longFeed = fetchFeedOrPage(server.url("/long"));
    ASSERT_TRUE(longFeed.Fetched.Document);
    EXPECT_TRUE(longFeed.Fetched.Document->isWellFormed());
    EXPECT_EQ(titlesOf(*longFeed.Fetched.Document).size(), 20'000);
}

// The limit is 256 KiB. A 1 MiB body behind a small head still yields the feed link. A head padded
// by 1 MiB fails, and so does a head on a stalled connection, both with an error and without being
// taken as a page.
TEST_F(FeedOrPageTest, ThePageIsReadWithinTheClientsLimits)
{
    THttpSettings small = settings;
    small.MaxDocumentBytes = 256 * 1024;
    useSettings(small);
    // Only the head has to fit.
    server.route("/long-body", {{"body", Page(Alternate(Rss, "l.xml"), QString(1024 * 1024, u'x'))}, {"headers", Html}});
    const TFeedOrPage longBody = fetchFeedOrPage(server.url("/long-body"));
    ASSERT_TRUE(longBody.Fetched.Response.Ok);
    EXPECT_EQ(longBody.FoundFeeds, (QList<TFoundFeed>{{"", server.url("/l.xml")}}));

    // A head over the limit, and a head that never ends, fail as any download over the limit or
    // without data does.
    server.route("/long-head", {{"body", Page(QString(1024 * 1024, u' ') + Alternate(Rss, "l.xml"))}, {"headers", Html}});
    server.route("/stalled-head", {{"body", Page(Alternate(Rss, "s.xml") + QString(1024, u' '))}, {"hang", true}});
    for (const char *path : {"/long-head", "/stalled-head"}) {
        const TFeedOrPage result = fetchFeedOrPage(server.url(path));
        EXPECT_FALSE(result.Fetched.Response.Ok) << path;
        EXPECT_TRUE(result.Fetched.Response.Error) << path;
        EXPECT_FALSE(result.IsPage) << path;
    }
}
