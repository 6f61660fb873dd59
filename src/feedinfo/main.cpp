// feedinfo FILE          what the ticker reads from a feed document, as JSON
// feedinfo --opml FILE   the subscriptions an OPML import reads, as JSON

#include "FeedInfoJson.h"

#include "feeds/XmlDocument.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStringList>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: feedinfo FILE\n       feedinfo --opml FILE\n", stderr);
    return 2;
}

void printJson(const QJsonDocument &json)
{
    const QByteArray text = json.toJson(QJsonDocument::Indented);
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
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
    const std::optional<XmlDocument> document = QFileInfo(path).isDir() ? std::nullopt : XmlDocument::fromFile(path);
    if (!document) {
        std::fprintf(stderr, "feedinfo: cannot read %s\n", qPrintable(path));
        return 1;
    }
    printJson(opml ? QJsonDocument(OpmlToJson(*document)) : QJsonDocument(FeedDocumentToJson(*document)));
    return 0;
}
