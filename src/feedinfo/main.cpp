// feedinfo FILE          what the ticker reads from a feed document, as JSON
// feedinfo --opml FILE   the subscriptions an OPML import reads, as JSON
// FILE may also be an address ("http://...", "file:///..."): it is fetched as the ticker fetches
// it (through the proxy of the user's settings, without the cache).

#include "FeedInfoJson.h"

#include "feeds/FeedDownload.h"
#include "feeds/HttpClient.h"
#include "feeds/XmlDocument.h"
#include "settings/SettingsStore.h"
#include "shell/HttpSettingsFromSettings.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: feedinfo FILE|URL\n       feedinfo --opml FILE|URL\n", stderr);
    return 2;
}

void printJson(const QJsonDocument &json)
{
    const QByteArray text = json.toJson(QJsonDocument::Indented);
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
}

bool isAddress(const QString &argument)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    return scheme.match(argument).hasMatch();
}

// The document at the address, fetched with the user's proxy settings; on failure the client's
// error on stderr and nothing.
std::optional<XmlDocument> fetch(const QString &address)
{
    LoadSettings();
    THttpClient client(HttpSettingsFromSettings(Settings));
    std::optional<TFetchResult> fetched;
    QEventLoop loop;
    FetchFeedDocument(address, client, [&](TFetchResult result) {
        fetched = std::move(result);
        loop.quit();
    });
    if (!fetched)
        loop.exec();
    if (fetched->Response.Error)
        std::fprintf(stderr, "feedinfo: %s\n", qPrintable(fetched->Response.Error->Message));
    else if (!fetched->Document)
        std::fprintf(stderr, "feedinfo: cannot read %s\n", qPrintable(address));
    return std::move(fetched->Document);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool opml = !arguments.isEmpty() && arguments.first() == QStringLiteral("--opml");
    if (opml)
        arguments.removeFirst();
    if (arguments.size() != 1)
        return usage();

    const QString path = arguments.first();
    if (isAddress(path)) {
        const std::optional<XmlDocument> document = fetch(path);
        if (!document)
            return 1;
        printJson(opml ? QJsonDocument(OpmlToJson(*document)) : QJsonDocument(FeedDocumentToJson(*document)));
        return 0;
    }
    const std::optional<XmlDocument> document = QFileInfo(path).isDir() ? std::nullopt : XmlDocument::fromFile(path);
    if (!document) {
        std::fprintf(stderr, "feedinfo: cannot read %s\n", qPrintable(path));
        return 1;
    }
    printJson(opml ? QJsonDocument(OpmlToJson(*document)) : QJsonDocument(FeedDocumentToJson(*document)));
    return 0;
}
