// The feedinfo tool, run as users run it.

#include "FeedTestSupport.h"

#include "feedinfo/JsonWriter.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Exit code and both output streams of one finished run of the tool.
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the built feedinfo binary and waits up to 60 seconds. A timeout is recorded as a failure,
// but the test goes on with whatever was captured.
ToolRun feedinfo(const QStringList &arguments)
{
    QProcess process;
    process.start(testsupport::binDir() + QStringLiteral("/feedinfo"), arguments);
    EXPECT_TRUE(process.waitForFinished(60'000));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// Fails the test with the raw bytes if they are not valid JSON. Returns the top array or object as
// a QJsonValue, so callers choose toArray or toObject.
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

// QJsonObject::keys is sorted, so this check covers which keys appear, not the order they are
// printed in; PrintsKeysInRecordOrder checks that order.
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
    // Link is expected with a space on each side, so links are printed untrimmed. Each item
    // repeats its whole channel under "Feed".
    EXPECT_EQ(items[0].toObject(), QJsonObject({{"Title", QStringLiteral("Brücke gesperrt & Umleitung")},
                                                {"Description", QStringLiteral("<p>Die Brücke bleibt <em>bis Freitag</em> zu.</p>")},
                                                {"Author", ""},
                                                {"Source", "Agentur"},
                                                {"SourceUrl", "http://agentur.example/rss"},
                                                {"Link", " http://stadtanzeiger.example/bruecke "},
                                                {"PubDate", "2002-09-07T00:00:01"},
                                                {"Feed", channel}}));
}

// Links as the ticker resolves them, against the file's folder where nothing else applies, and
// dates from dc:date and Atom 0.3 elements.
TEST(FeedInfo, PrintsResolvedLinksAndDates)
{
    // The tool runs inside the fixture's folder and gets a bare file name. The folder used to
    // resolve relative links must therefore come from the file's absolute path, not from the
    // argument as given.
    QProcess process;
    const QFileInfo file(fixture("relative-rss.xml"));
    process.setWorkingDirectory(file.absolutePath());
    process.start(testsupport::binDir() + QStringLiteral("/feedinfo"), {file.fileName()});
    ASSERT_TRUE(process.waitForFinished(60'000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    const QJsonObject rss = parseJson(process.readAllStandardOutput()).toObject();
    const QString folder = QStringLiteral("file://") + file.absolutePath() + QLatin1Char('/');
    // The channel has no link, and it stays empty instead of becoming the folder, while the image
    // URL does resolve against the folder.
    EXPECT_EQ(rss["Channel"]["Link"].toString(), QString());
    EXPECT_EQ(rss["Channel"]["ImageUrl"].toString(), folder + QStringLiteral("bilder/logo.png"));
    const QJsonArray rssItems = rss["Items"].toArray();
    ASSERT_EQ(rssItems.size(), 3);
    EXPECT_EQ(rssItems[0]["Title"].toString(), QStringLiteral("Ampel & Kreisel am Markt"));
    EXPECT_EQ(rssItems[0]["Link"].toString(), folder + QStringLiteral("artikel/1.html"));
    EXPECT_EQ(rssItems[0]["PubDate"].toString(), QStringLiteral("2024-03-05T08:15:30"));
    EXPECT_EQ(rssItems[1]["Link"].toString(), QStringLiteral("https://stadt.example/artikel/2"));
    EXPECT_EQ(rssItems[1]["PubDate"].toString(), QStringLiteral("2024-03-05T09:00:00"));
    EXPECT_EQ(rssItems[2]["Link"].toString(), QString());
    // The third item's date must not be one of the March 2024 dates; what the tool prints in its
    // place is left open.
    EXPECT_FALSE(rssItems[2]["PubDate"].toString().startsWith(QStringLiteral("2024-03")));

    const ToolRun run = feedinfo({fixture("xmlbase-atom.xml")});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QJsonObject atom = parseJson(run.out).toObject();
    EXPECT_EQ(atom["Channel"]["Link"].toString(), QStringLiteral("http://bahn.example/meldungen/"));
    EXPECT_EQ(atom["Channel"]["ImageUrl"].toString(), QStringLiteral("http://bahn.example/icon.png"));
    const QJsonArray atomItems = atom["Items"].toArray();
    ASSERT_EQ(atomItems.size(), 2);
    EXPECT_EQ(atomItems[0]["Title"].toString(), QStringLiteral("Störung & Umleitung"));
    EXPECT_EQ(atomItems[0]["Link"].toString(), QStringLiteral("http://bahn.example/meldungen/2024/stoerung.html"));
    EXPECT_EQ(atomItems[0]["PubDate"].toString(), QStringLiteral("2024-03-05T07:45:00"));
    EXPECT_EQ(atomItems[1]["Link"].toString(), QStringLiteral("http://anderswo.example/b.html"));
    EXPECT_EQ(atomItems[1]["PubDate"].toString(), QStringLiteral("2024-03-04T18:00:00"));
}

// For the OPML file the top-level Kind is fkUnknown while its channel still reports fkRSS. For
// each other file both Kinds match.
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

// With --opml the tool prints an array of subscriptions. The third has its title, a link with a
// plain "&", and the numbers Ticker, LimitType and Limit.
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

// Each input the tool cannot read must exit with 1, print nothing on stdout and print exactly one
// line on stderr that names the path. The inputs are a missing file with and without --opml, a
// directory, a FIFO and /dev/zero.
TEST(FeedInfo, UnreadableFilesFailWithOneLine)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("fehlt.xml"));
    // Neither waited on (a FIFO without a writer) nor read without end (a device).
    const QString fifo = dir.filePath(QStringLiteral("fifo.xml"));
    // A named pipe with owner read and write and no writer. If the tool blocked on it, the
    // 60-second wait in feedinfo would catch that.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QStringList argumentLists[] = {{missing}, {QStringLiteral("--opml"), missing}, {dir.path()}, {fifo},
                                         {QStringLiteral("/dev/zero")}};
    for (const QStringList &arguments : argumentLists) {
        const ToolRun run = feedinfo(arguments);
        EXPECT_EQ(run.exitCode, 1) << qPrintable(arguments.join(' '));
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.constData();
        // The path is the last argument in every list, also after --opml.
        EXPECT_TRUE(run.err.contains(arguments.last().toUtf8())) << run.err.constData();
    }
}

// Each wrong command line must exit with a code that is neither 0 nor 1 and start stderr with
// "usage:". The cases are no arguments, two files, and --opml without a file.
TEST(FeedInfo, WrongArgumentsShowUsage)
{
    for (const QStringList &arguments : {QStringList(), QStringList({"a", "b"}), QStringList({"--opml"})}) {
        const ToolRun run = feedinfo(arguments);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.exitCode, 1);  // not a file problem
        EXPECT_TRUE(run.err.startsWith("usage:")) << run.err.constData();
    }
}

TEST(FeedInfo, PrintsKeysInRecordOrder)
{
    const ToolRun run = feedinfo({fixture("rss.xml")});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    QStringList keys;
    // Captures every key as printed, in output order, from text of the form "Name": .
    static const QRegularExpression key(QStringLiteral("\"(\\w+)\": "));
    for (const QRegularExpressionMatch &match : key.globalMatch(QString::fromUtf8(run.out)))
        keys << match.captured(1);
    const QStringList channel = {"Title", "Language", "Link", "ImageUrl", "Kind"};
    const QStringList item = QStringList{"Title", "Description", "Author", "Source", "SourceUrl", "Link", "PubDate", "Feed"} + channel;
    // The expected order is Kind, Channel, the channel's five keys, and Items. Then come the first
    // item's eight keys, followed by the five of its nested Feed. Only that many keys are
    // compared, so later items go unchecked.
    const QStringList expected = QStringList{"Kind", "Channel"} + channel + QStringList{"Items"} + item;
    EXPECT_EQ(keys.mid(0, expected.size()), expected);
}

TEST(JsonWriter, EscapesStringsAsRfc8259Asks)
{
    const struct {
        QString text;
        const char *json;
    } cases[] = {
        {QStringLiteral("Markt & Messe"), R"("Markt & Messe")"},
        {QStringLiteral("\"Zitat\" C:\\Pfad /"), R"("\"Zitat\" C:\\Pfad /")"},
        {QStringLiteral("a\bb\fc\nd\re\tf"), R"("a\bb\fc\nd\re\tf")"},
        {QString(QChar(0x01)) + QChar(0x1F) + QChar(0x7F), "\"\\u0001\\u001f\x7F\""},
        {QStringLiteral("Grüße €"), "\"Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\""},
        {QString::fromUcs4(U"\U0001F600"), "\"\xF0\x9F\x98\x80\""},
        {QString(QChar(0xD800)) + u'x', "\"\xEF\xBF\xBDx\""},  // a lone surrogate is no character
    };
    for (const auto &[text, json] : cases) {
        JsonWriter writer;
        writer.value(text);
        EXPECT_EQ(writer.text(), std::string(json)) << qPrintable(text);
        // Brackets make the value an array, since QJsonDocument::fromJson parses only an array or
        // an object at the top.
        const QByteArray document = "[" + QByteArray::fromStdString(writer.text()) + "]";
        const QJsonArray parsed = parseJson(document).toArray();
        // The lone surrogate is written as U+FFFD, so reading it back cannot equal the input.
        if (!text.contains(QChar(0xD800))) {
            EXPECT_EQ(parsed.at(0).toString(), text);
        }
    }
}

TEST(JsonWriter, NestsWithIndentation)
{
    JsonWriter writer;
    writer.beginObject();
    writer.key("Leer");
    writer.beginArray();
    writer.endArray();
    writer.key("Zahlen");
    writer.beginArray();
    writer.value(std::int64_t(1));
    writer.value(std::int64_t(-20));
    writer.endArray();
    writer.endObject();
    // Four spaces per level, a key followed by ": ", an empty array kept as "[]" on one line,
    // elements split by ",\n", and no newline after the final brace.
    EXPECT_EQ(writer.text(), "{\n    \"Leer\": [],\n    \"Zahlen\": [\n        1,\n        -20\n    ]\n}");
}
