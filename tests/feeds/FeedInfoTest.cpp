// The feedinfo tool, run as users run it.

#include "FeedTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ToolRun feedinfo(const QStringList &arguments)
{
    QProcess process;
    process.start(testsupport::binDir() + QStringLiteral("/feedinfo"), arguments);
    EXPECT_TRUE(process.waitForFinished(60'000));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

QJsonValue parseJson(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << bytes.constData();
    return json.isArray() ? QJsonValue(json.array()) : QJsonValue(json.object());
}

QString fixture(const char *name)
{
    return testsupport::fixture(QStringLiteral("feeds/") + QString::fromUtf8(name));
}

} // namespace

TEST(FeedInfo, PrintsKindChannelAndItems)
{
    const ToolRun run = feedinfo({fixture("rss.xml")});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QJsonObject json = parseJson(run.out).toObject();
    EXPECT_EQ(json.keys(), QStringList({"Channel", "Items", "Kind"}));
    EXPECT_EQ(json[QStringLiteral("Kind")].toString(), QStringLiteral("fkRSS"));

    const QJsonObject channel = json[QStringLiteral("Channel")].toObject();
    EXPECT_EQ(channel, QJsonObject({{"Title", QStringLiteral("Stadtanzeiger – Lokales")},
                                    {"Language", "de-de"},
                                    {"Link", "http://stadtanzeiger.example/"},
                                    {"ImageUrl", "http://stadtanzeiger.example/logo.png"},
                                    {"Kind", "fkRSS"}}));

    const QJsonArray items = json[QStringLiteral("Items")].toArray();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].toObject(), QJsonObject({{"Title", QStringLiteral("Brücke gesperrt & Umleitung")},
                                                {"Description", QStringLiteral("<p>Die Brücke bleibt <em>bis Freitag</em> zu.</p>")},
                                                {"Author", ""},
                                                {"Source", "Agentur"},
                                                {"SourceUrl", "http://agentur.example/rss"},
                                                {"Link", " http://stadtanzeiger.example/bruecke "},
                                                {"PubDate", "2002-09-07T00:00:01"},
                                                {"Feed", channel}}));
}

TEST(FeedInfo, KindsByName)
{
    const std::pair<const char *, const char *> cases[] = {
        {"podcast.xml", "fkPodcast"}, {"rdf.xml", "fkRDF"}, {"atom.xml", "fkAtom"}, {"catalogue.opml", "fkUnknown"}};
    for (const auto &[file, kind] : cases) {
        const ToolRun run = feedinfo({fixture(file)});
        ASSERT_EQ(run.exitCode, 0) << file;
        const QJsonObject json = parseJson(run.out).toObject();
        EXPECT_EQ(json[QStringLiteral("Kind")].toString(), QString::fromUtf8(kind)) << file;
        EXPECT_EQ(json[QStringLiteral("Channel")][QStringLiteral("Kind")].toString(),
                  QString::fromUtf8(kind == std::string_view("fkUnknown") ? "fkRSS" : kind)) << file;
    }
}

TEST(FeedInfo, PrintsOpmlSubscriptions)
{
    const ToolRun run = feedinfo({QStringLiteral("--opml"), fixture("catalogue.opml")});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QJsonArray feeds = parseJson(run.out).toArray();
    ASSERT_EQ(feeds.size(), 4);
    EXPECT_EQ(feeds[2].toObject(), QJsonObject({{"Title", QStringLiteral("Grüße aus Köln")},
                                                {"Link", "http://koeln.example/feed?a=1&b=2"},
                                                {"Ticker", 0},
                                                {"LimitType", 0},
                                                {"Limit", 10}}));
}

TEST(FeedInfo, UnreadableFilesFailWithOneLine)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("fehlt.xml"));
    const QStringList argumentLists[] = {{missing}, {QStringLiteral("--opml"), missing}, {dir.path()}};
    for (const QStringList &arguments : argumentLists) {
        const ToolRun run = feedinfo(arguments);
        EXPECT_EQ(run.exitCode, 1) << qPrintable(arguments.join(' '));
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.constData();
        EXPECT_TRUE(run.err.contains(arguments.last().toUtf8())) << run.err.constData();
    }
}

TEST(FeedInfo, WrongArgumentsShowUsage)
{
    for (const QStringList &arguments : {QStringList(), QStringList({"a", "b"}), QStringList({"--opml"})}) {
        const ToolRun run = feedinfo(arguments);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.exitCode, 1);  // not a file problem
        EXPECT_TRUE(run.err.startsWith("usage:")) << run.err.constData();
    }
}
