// The HTTP client against a real server on 127.0.0.1 and a real tinyproxy: dates, redirects,
// errors, time-outs, size limits, gzip and the proxy's basic authentication.

#include "DownloadFixture.h"

#include "http/TinyProxy.h"

#include <QElapsedTimer>
#include <QTcpServer>

using namespace testsupport;

namespace {

// Sent as Last-Modified; the tests expect this exact moment back, in local time.
const char Rfc1123Date[] = "Wed, 21 Oct 2015 07:28:00 GMT";

// The expected value is built by reading the date as UTC and converting it to local time. The
// comparison therefore holds in any time zone the tests run in.
TDateTime localOf(const QDate &date, const QTime &time)
{
    return TDateTime::fromQDateTime(QDateTime(date, time, Qt::UTC).toLocalTime());
}

using HttpClientTest = DownloadTest;

// A missing Last-Modified gives a zero date and no error, and the request counts as a success.
TEST_F(HttpClientTest, HeadReadsLastModifiedAsLocalTimeOrZeroWhenAbsent)
{
    server.route("/dated", {{"body", "<rss/>"}, {"last_modified", Rfc1123Date}});
    server.route("/undated", {{"body", "<rss/>"}});

    const THttpResponse dated = head(server.url("/dated"));
    EXPECT_TRUE(dated.Ok);
    EXPECT_EQ(dated.LastModified, localOf(QDate(2015, 10, 21), QTime(7, 28)));

    const THttpResponse undated = head(server.url("/undated"));
    EXPECT_TRUE(undated.Ok);
    EXPECT_TRUE(undated.LastModified.isZero());
    EXPECT_FALSE(undated.Error);
}

// `head` picks HEAD or GET, `status` is the status the response must report, and `refused` is what
// headRefused() must return.
struct FailureCase {
    const char *name;
    QJsonObject route;
    bool head;
    int status;
    bool refused;
};

// Every error status fails with a client error that names the URL and carries a message. Only 405
// and 501 on a HEAD count as refused; a HEAD answered with 500 does not. The same route is
// replaced for each case.
TEST_F(HttpClientTest, ErrorStatusesFailWithTheUrlAndTheClientsMessage)
{
    const FailureCase cases[] = {
        {"GET 404", {{"status", 404}}, false, 404, false},
        {"GET 500", {{"status", 500}}, false, 500, false},
        {"HEAD 500", {{"head_status", 500}}, true, 500, false},
        {"HEAD 405", {{"head_status", 405}}, true, 405, true},
        {"HEAD 501", {{"head_status", 501}}, true, 501, true},
    };
    for (const FailureCase &c : cases) {
        server.route("/f", c.route);
        const QString url = server.url("/f");
        const THttpResponse response = c.head ? head(url) : get(url);
        EXPECT_FALSE(response.Ok) << c.name;
        EXPECT_EQ(response.Status, c.status) << c.name;
        EXPECT_EQ(response.headRefused(), c.refused) << c.name;
        ASSERT_TRUE(response.Error) << c.name;
        EXPECT_EQ(response.Error->ErrorKind, TConnectionError::Kind::Client) << c.name;
        EXPECT_EQ(response.Error->Url, url) << c.name;
        EXPECT_FALSE(response.Error->Message.isEmpty()) << c.name;
    }
}

// Listening on port 0 takes a free port. Closing the server at the end of the scope leaves nothing
// listening there, so the HEAD is refused.
TEST_F(HttpClientTest, ConnectionRefusedIsAClientError)
{
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    const THttpResponse response = head(QStringLiteral("http://127.0.0.1:%1/feed").arg(closedPort));
    EXPECT_FALSE(response.Ok);
    ASSERT_TRUE(response.Error);
    EXPECT_EQ(response.Error->ErrorKind, TConnectionError::Kind::Client);
    EXPECT_FALSE(response.Error->Message.isEmpty());
}

// Each response sets a cookie, and none may come back. Exactly three requests must reach the
// server, each over HTTP/1.1 with the fixed User-Agent and with neither Cookie nor Authorization.
TEST_F(HttpClientTest, SendsTheUserAgentOverHttp11AndNeverACookie)
{
    server.route("/feed", {{"body", "<rss/>"}, {"headers", QJsonObject{{"Set-Cookie", "session=abc; Path=/"}}}});
    ASSERT_TRUE(get(server.url("/feed")).Ok);
    ASSERT_TRUE(get(server.url("/feed")).Ok);
    ASSERT_TRUE(head(server.url("/feed")).Ok);

    const QList<SeenRequest> seen = server.requests();
    ASSERT_EQ(seen.size(), 3);
    for (const SeenRequest &request : seen) {
        EXPECT_EQ(request.header("User-Agent"), QStringLiteral("Mozilla/3.0 (compatible; Strandline)"));
        EXPECT_EQ(request.version, QStringLiteral("HTTP/1.1"));
        EXPECT_TRUE(request.header("Cookie").isEmpty()) << request.header("Cookie").toStdString();
        EXPECT_TRUE(request.header("Authorization").isEmpty());
    }
}

// "/old" answers 301 with a relative Location, and "/moved" answers 302 with an absolute one. GET
// ends with the body of "/feed". HEAD ends with the date of "/feed".
TEST_F(HttpClientTest, FollowsRedirectChainsForHeadAndGet)
{
    server.route("/old", {{"status", 301}, {"head_status", 301}, {"location", "/moved"}});
    server.route("/moved", {{"status", 302}, {"head_status", 302}, {"location", server.url("/feed")}});
    server.route("/feed", {{"body", "<rss>final</rss>"}, {"last_modified", Rfc1123Date}});

    const THttpResponse got = get(server.url("/old"));
    EXPECT_TRUE(got.Ok);
    EXPECT_EQ(got.Status, 200);
    EXPECT_EQ(got.Body, QByteArray("<rss>final</rss>"));

    const THttpResponse headed = head(server.url("/old"));
    EXPECT_TRUE(headed.Ok);
    EXPECT_EQ(headed.LastModified, localOf(QDate(2015, 10, 21), QTime(7, 28)));
}

// The route redirects to itself; the request must end with an error instead of following it
// forever.
TEST_F(HttpClientTest, ARedirectLoopEndsInAnError)
{
    server.route("/loop", {{"status", 302}, {"head_status", 302}, {"location", "/loop"}});
    const THttpResponse response = get(server.url("/loop"));
    EXPECT_FALSE(response.Ok);
    EXPECT_TRUE(response.Error);
}

// Three GETs run at once. "/silent" never sends headers, and "/stalls" stops partway through its
// body. Only those two fail, each with the time-out message, while "/fine" succeeds. All three
// finish in under 15 seconds, which shows the time-outs run side by side rather than one after
// another.
TEST_F(HttpClientTest, AHungServerCostsOnlyItsOwnRequestAfterTheTimeout)
{
    server.route("/silent", {{"hang_before_headers", true}});
    server.route("/stalls", {{"hang", true}, {"body", rssWithTitles({"a", "b", "c"})}});
    server.route("/fine", {{"body", "<rss/>"}});

    std::optional<THttpResponse> silent, stalls, fine;
    QElapsedTimer clock;
    clock.start();
    client->Get(server.url("/silent"), {}, [&](const THttpResponse &r) { silent = r; });
    client->Get(server.url("/stalls"), {}, [&](const THttpResponse &r) { stalls = r; });
    client->Get(server.url("/fine"), {}, [&](const THttpResponse &r) { fine = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return silent && stalls && fine; }, 20'000));

    EXPECT_TRUE(fine->Ok);
    for (const THttpResponse *hung : {&*silent, &*stalls}) {
        EXPECT_FALSE(hung->Ok);
        ASSERT_TRUE(hung->Error);
        EXPECT_TRUE(hung->Error->Message.contains(QStringLiteral("Zeitüberschreitung")))
            << hung->Error->Message.toStdString();
    }
    EXPECT_LT(clock.elapsed(), 15'000);
}

// Data arrives late but keeps coming, so the request must succeed.
TEST_F(HttpClientTest, ASlowButSteadyResponseIsNotATimeout)
{
    server.route("/slow", {{"delay", 0.5}, {"body", "<rss/>"}});
    EXPECT_TRUE(get(server.url("/slow")).Ok);
}

// The limit is 2 MiB. An endless body and a gzip body that inflates to 64 MiB both fail with an
// empty body. An ordinary gzip body comes back decompressed, byte for byte as it was before
// compression.
TEST_F(HttpClientTest, BodiesOverTheLimitFailAfterDecompressionToo)
{
    // A limit well below the default keeps the endless body short on a loaded machine; the
    // bomb inflates to 64 MiB either way.
    THttpSettings small = settings;
    small.MaxDocumentBytes = 2 * 1024 * 1024;
    useSettings(small);
    server.route("/endless", {{"endless", true}});
    server.route("/bomb", {{"gzip_bomb_mib", 64}});
    server.route("/zipped", {{"gzip", true}, {"body", rssWithTitles({"Gepackt"})}});

    for (const char *path : {"/endless", "/bomb"}) {
        const THttpResponse response = get(server.url(path));
        EXPECT_FALSE(response.Ok) << path;
        EXPECT_TRUE(response.Error) << path;
        EXPECT_TRUE(response.Body.isEmpty()) << path;
    }
    const THttpResponse zipped = get(server.url("/zipped"));
    ASSERT_TRUE(zipped.Ok);
    EXPECT_EQ(zipped.Body, rssWithTitles({"Gepackt"}).toUtf8());
}

// 100 KiB of one repeated character compresses to little, yet it must fail against a 64 KiB limit.
// The limit's message is expected to mention MiB. 60 KiB of the same character passes.
TEST_F(HttpClientTest, TheLimitCountsDecompressedBytes)
{
    THttpSettings small = settings;
    small.MaxDocumentBytes = 64 * 1024;
    useSettings(small);
    // Compresses to a few hundred bytes, inflates past the limit.
    server.route("/zipped", {{"gzip", true}, {"body", QString(100 * 1024, QLatin1Char('x'))}});
    server.route("/fits", {{"gzip", true}, {"body", QString(60 * 1024, QLatin1Char('x'))}});

    const THttpResponse over = get(server.url("/zipped"));
    EXPECT_FALSE(over.Ok);
    ASSERT_TRUE(over.Error);
    EXPECT_TRUE(over.Error->Message.contains(QStringLiteral("MiB")));
    EXPECT_TRUE(get(server.url("/fits")).Ok);
}

// A capital "File", ftp, qrc and an empty string all fail before any transfer. Each fails with an
// empty body and an error whose Url is the input unchanged.
TEST_F(HttpClientTest, OnlyHttpAddressesAreFetched)
{
    for (const char *link : {"File:///etc/hostname", "ftp://127.0.0.1/feed.xml", "qrc:/x", ""}) {
        const THttpResponse response = get(QString::fromUtf8(link));
        EXPECT_FALSE(response.Ok) << link;
        ASSERT_TRUE(response.Error) << link;
        EXPECT_TRUE(response.Body.isEmpty()) << link;
        EXPECT_EQ(response.Error->Url, QString::fromUtf8(link));
    }
}

// The first GET supplies the ETag. The second sends it together with a date, and the server
// answers 304. That answer counts as success, with NotModified set and an empty body.
TEST_F(HttpClientTest, ConditionalGetCarriesTheValidatorsAndTakes304AsSuccess)
{
    server.route("/feed", {{"body", "<rss/>"}, {"etag", "\"v1\""}});
    const THttpResponse first = get(server.url("/feed"));
    ASSERT_TRUE(first.Ok);
    EXPECT_EQ(first.ETag, QByteArray("\"v1\""));

    const THttpResponse second = get(server.url("/feed"), THttpConditions{first.ETag, "Wed, 21 Oct 2015 07:28:00 GMT"});
    EXPECT_TRUE(second.Ok);
    EXPECT_TRUE(second.NotModified);
    EXPECT_TRUE(second.Body.isEmpty());
    const SeenRequest sent = server.requests().last();
    EXPECT_EQ(sent.header("If-None-Match"), QStringLiteral("\"v1\""));
    EXPECT_EQ(sent.header("If-Modified-Since"), QStringLiteral("Wed, 21 Oct 2015 07:28:00 GMT"));
}

// A proxy that accepts only the user and password given below. proxied() copies the fixture's
// settings and switches the proxy on with the chosen credentials.
class ProxyTest : public DownloadTest {
protected:
    void SetUp() override
    {
        DownloadTest::SetUp();
        ASSERT_TRUE(proxy.isRunning()) << "tinyproxy did not start";
        server.route("/feed", {{"body", rssWithTitles({"Durch den Proxy"})}, {"last_modified", Rfc1123Date}});
    }

    THttpSettings proxied(bool basic, const QString &user, const QString &password) const
    {
        THttpSettings result = settings;
        result.ProxyUse = true;
        result.ProxyHost = QStringLiteral("127.0.0.1");
        result.ProxyPort = proxy.port();
        result.ProxyBasicAuthentication = basic;
        result.ProxyUsername = user;
        result.ProxyPassword = password;
        return result;
    }

    TinyProxy proxy{QStringLiteral("alice"), QStringLiteral("s3cret")};
};

// HEAD and GET both succeed through the proxy, and the server receives the forwarded request.
TEST_F(ProxyTest, RightPasswordFetchesThroughTheProxy)
{
    useSettings(proxied(true, QStringLiteral("alice"), QStringLiteral("s3cret")));
    const THttpResponse headed = head(server.url("/feed"));
    EXPECT_TRUE(headed.Ok);
    const THttpResponse got = get(server.url("/feed"));
    ASSERT_TRUE(got.Ok) << (got.Error ? got.Error->Message.toStdString() : "");
    EXPECT_TRUE(got.Body.contains("Durch den Proxy"));
    // tinyproxy marks what it forwards.
    EXPECT_TRUE(server.requests().last().header("Via").contains(QStringLiteral("tinyproxy")));
}

// A wrong password fails. So does the right password with basic authentication switched off, which
// means the credentials are not sent. Each failure has a message. The server counts no GET at all,
// so nothing reached it.
TEST_F(ProxyTest, WrongOrMissingCredentialsFailWithAnError)
{
    const THttpSettings cases[] = {
        proxied(true, QStringLiteral("alice"), QStringLiteral("wrong")),
        proxied(false, QStringLiteral("alice"), QStringLiteral("s3cret")),  // not sent unless asked for
    };
    for (const THttpSettings &c : cases) {
        useSettings(c);
        const THttpResponse response = get(server.url("/feed"));
        EXPECT_FALSE(response.Ok);
        ASSERT_TRUE(response.Error);
        EXPECT_FALSE(response.Error->Message.isEmpty());
        EXPECT_FALSE(response.Body.contains("Durch den Proxy"));
    }
    EXPECT_EQ(server.count("GET", "/feed"), 0);
}

// http_proxy points at port 1, where no proxy is expected. With the proxy switched off, the
// request must go direct and arrive without a Via header. The variable is removed straight after
// the request so later tests never see it.
TEST_F(ProxyTest, NoProxyWhenNotSwitchedOnWhateverTheEnvironmentSays)
{
    qputenv("http_proxy", QByteArray("http://127.0.0.1:1"));
    useSettings(settings);
    const THttpResponse got = get(server.url("/feed"));
    qunsetenv("http_proxy");
    EXPECT_TRUE(got.Ok);
    EXPECT_TRUE(server.requests().last().header("Via").isEmpty());
}

} // namespace
