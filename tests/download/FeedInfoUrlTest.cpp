// feedinfo with an address: fetched through the download layer with the proxy of the user's
// settings, as the ticker would fetch it.

#include "DownloadFixture.h"

#include "TestSupport.h"
#include "http/TinyProxy.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSettings>

#include <sys/stat.h>

using namespace testsupport;

namespace {

// Output of one run of the tool. exitCode stays -1 unless the process finished and reported a
// code.
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The feed route sends two items and no date. Each test gets its own temporary home folder.
class FeedInfoUrlTest : public DownloadTest {
protected:
    void SetUp() override
    {
        DownloadTest::SetUp();
        server.route("/feed", {{"body", rssWithTitles({"Eins", "Zwei"})}});
    }

    // The user's settings as the program stores them; the password in the legacy form, which
    // the store reads without any key (every character shifted up by 3).
    void storeProxySettings(quint16 port, const QString &user, const QString &shiftedPassword)
    {
        // The file lives under the temporary home's config folder, which feedinfo() points
        // XDG_CONFIG_HOME at, so the tool reads exactly these settings.
        QSettings ini(home.filePath("config/Oberlinn/Strandline/2.0.ini"), QSettings::IniFormat);
        ini.setValue("Proxy/Use", "1");
        ini.setValue("Proxy/BasicAuthentication", "1");
        ini.setValue("Proxy/Host", "127.0.0.1");
        ini.setValue("Proxy/Port", QString::number(port));
        ini.setValue("Proxy/Username", user);
        ini.setValue("Proxy/Password", shiftedPassword);
    }

    // The tool runs with HOME and the XDG folders redirected into the temporary home. This keeps
    // it away from any settings outside the test.
    ToolRun feedinfo(const QString &address)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        environment.insert("XDG_DATA_HOME", home.filePath("data"));
        environment.remove("DBUS_SESSION_BUS_ADDRESS");
        process.setProcessEnvironment(environment);
        process.start(binDir() + QStringLiteral("/feedinfo"), {address});
        // If the process does not finish within 30 seconds, only this check fails; the exit code
        // and output are still read below.
        EXPECT_TRUE(process.waitForFinished(30'000));
        return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
    }

    // Walks the "Items" array of the printed JSON and collects each "Title". Output that is not
    // JSON gives an empty list.
    static QStringList itemTitles(const QByteArray &json)
    {
        QStringList titles;
        for (const QJsonValue &item : QJsonDocument::fromJson(json).object().value("Items").toArray())
            titles << item.toObject().value("Title").toString();
        return titles;
    }

    QTemporaryDir home;
};

TEST_F(FeedInfoUrlTest, PrintsWhatTheTickerReadsFromAnAddress)
{
    // The checks expect the printed items and the User-Agent header to match what the download
    // layer sends.
    const ToolRun run = feedinfo(server.url("/feed"));
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(itemTitles(run.out), (QStringList{"Eins", "Zwei"}));
    EXPECT_EQ(server.requests().last().header("User-Agent"), QStringLiteral("Mozilla/3.0 (compatible; Strandline)"));
}

// The five addresses are: an HTTP 404, a file that does not exist, the capitalised scheme, a named
// pipe, and /dev/zero. Each must exit with 1, print nothing on stdout, and write "feedinfo: "
// followed by a non-empty message.
TEST_F(FeedInfoUrlTest, AFailedFetchPrintsTheClientsErrorAndExitsWithOne)
{
    server.route("/gone", {{"status", 404}});
    const QString fifo = home.filePath("fifo.xml");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString addresses[] = {server.url("/gone"), "file:///no/such/feed.xml", "File:///etc/hostname",
                                 "file://" + fifo, "file:///dev/zero"};
    for (const QString &url : addresses) {
        // The byte array is kept in scope, so `address` points to live memory for every message
        // below.
        const QByteArray bytes = url.toUtf8();
        const char *address = bytes.constData();
        const ToolRun run = feedinfo(url);
        EXPECT_EQ(run.exitCode, 1) << address;
        EXPECT_TRUE(run.out.isEmpty()) << address;
        EXPECT_TRUE(run.err.startsWith("feedinfo: ")) << address;
        EXPECT_GT(run.err.trimmed().size(), QByteArray("feedinfo: ").size()) << address;
    }
}

// The proxy demands a user name and password. With the stored password in its shifted form, the
// fetch passes through the proxy, and the server sees the proxy's Via header. With a wrong one,
// the tool exits with 1 and an error message.
TEST_F(FeedInfoUrlTest, FetchesThroughTheProxyOfTheUsersSettings)
{
    TinyProxy proxy(QStringLiteral("alice"), QStringLiteral("s3cret"));
    ASSERT_TRUE(proxy.isRunning());

    storeProxySettings(proxy.port(), "alice", "v6fuhw");  // "s3cret"
    const ToolRun run = feedinfo(server.url("/feed"));
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(itemTitles(run.out), (QStringList{"Eins", "Zwei"}));
    EXPECT_TRUE(server.requests().last().header("Via").contains("tinyproxy"));

    storeProxySettings(proxy.port(), "alice", "zurqj");  // "wrong"
    const ToolRun refused = feedinfo(server.url("/feed"));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.startsWith("feedinfo: ")) << refused.err.constData();
}

} // namespace
