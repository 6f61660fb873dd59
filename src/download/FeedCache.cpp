#include "download/FeedCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

namespace {

// Whether the text of a top-level processing instruction contains "encoding=". The parser keeps
// the declaration as attributes, so its text is put together again: an encoding named in a
// misspelt attribute ("versionencoding=") was read as the encoding all the same.
bool declaresEncoding(const pugi::xml_node &node)
{
    if (node.type() == pugi::node_declaration) {
        std::string text;
        for (const pugi::xml_attribute &attribute : node.attributes())
            text.append(attribute.name()).append("=\"").append(attribute.value()).append("\" ");
        return text.find("encoding=") != std::string::npos;
    }
    // A PI spelled "xml" that the parser did not take for the declaration.
    return node.type() == pugi::node_pi && std::strcmp(node.name(), "xml") == 0
        && std::strstr(node.value(), "encoding=") != nullptr;
}

} // namespace

QString CacheFileName(const QString &title, const QString &cacheFolder)
{
    const QByteArray digest = QCryptographicHash::hash(title.toUtf8(), QCryptographicHash::Md5).toHex();
    return cacheFolder + QString::fromLatin1(digest) + QStringLiteral(".cache");
}

QString HintFileName(const QString &title, const QString &cacheFolder)
{
    QString name = CacheFileName(title, cacheFolder);
    name.chop(int(sizeof("cache") - 1));
    return name + QStringLiteral("hints");
}

std::optional<XmlDocument> ReadCacheDocument(const QString &fileName)
{
    std::optional<XmlDocument> document = XmlDocument::fromFile(fileName);
    if (!document || !document->isWellFormed())
        return std::nullopt;
    return document;
}

void FixDeclaration(XmlDocument &document)
{
    pugi::xml_document &tree = document.document();
    pugi::xml_node node = tree.first_child();
    while (node) {
        const pugi::xml_node next = node.next_sibling();
        if (declaresEncoding(node)) {
            pugi::xml_node declaration = tree.insert_child_before(pugi::node_declaration, node);
            declaration.append_attribute("version") = "1.0";
            declaration.append_attribute("encoding") = "utf-8";
            tree.remove_child(node);
        }
        node = next;
    }
}

QByteArray CacheBytes(const XmlDocument &document)
{
    std::ostringstream stream;
    document.document().save(stream, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    const std::string text = stream.str();
    return QByteArray(text.data(), qsizetype(text.size()));
}

bool WriteCacheFile(const QString &fileName, const QByteArray &bytes)
{
    // A temporary file renamed over the old one. Unlike QSaveFile this does not wait for the
    // disk (fsync): a cache lost in a crash is fetched again, but a refresh that waits for the
    // disk stalls the interface.
    QTemporaryFile file(QFileInfo(fileName).absolutePath() + QStringLiteral("/.cache-XXXXXX"));
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return false;
    file.close();
    return std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(fileName).constData()) == 0;
}

int ClearFeedCacheFiles(const QString &cacheFolder)
{
    QDir folder(cacheFolder);
    int deleted = 0;
    const QStringList names = folder.entryList({QStringLiteral("*.cache")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (folder.remove(name))
            ++deleted;
    }
    return deleted;
}
