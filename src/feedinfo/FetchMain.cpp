// feedinfo-fetch URL | --opml URL: the fetching half of feedinfo, which runs it for addresses
// (see main.cpp). The document is fetched as the ticker fetches it: through the proxy of the
// user's settings, without the cache. Messages and exit codes are feedinfo's.

#include "FeedInfoCommand.h"

#include "download/FeedDownload.h"
#include "download/HttpClient.h"
#include "feeds/XmlDocument.h"
#include "settings/ProgramSettings.h"
#include "shell/HttpSettingsFromSettings.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <cstdio>

namespace {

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
    const std::optional<FeedInfoArguments> arguments = ParseFeedInfoArguments(argc, argv);
    if (!arguments)
        return FeedInfoUsage();
    const std::optional<XmlDocument> document = fetch(arguments->target);
    if (!document)
        return 1;
    PrintFeedInfo(*document, arguments->opml, arguments->target);
    return 0;
}
