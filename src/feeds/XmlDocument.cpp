#include "feeds/XmlDocument.h"

#include "feeds/XmlEncoding.h"
#include "feeds/XmlPath.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <sstream>

namespace {

// Keeps the XML declaration (so a document written back says what it is) and every run of white
// space, also between elements: "<b>Merkel</b> <i>trifft</i>" reads "Merkel trifft". An element's
// first run of text is kept as the element's own value rather than as a node of its own (most
// elements of a feed hold one run of text: a third fewer nodes to build and walk). No DOCTYPE
// processing: its entities are never expanded.
constexpr unsigned ParseOptions =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata | pugi::parse_embed_pcdata;

// After conversion the tree is UTF-8, whatever the declaration said.
void declareUtf8(pugi::xml_document &document)
{
    pugi::xml_node first = document.first_child();
    if (first.type() != pugi::node_declaration)
        return;
    if (pugi::xml_attribute encoding = first.attribute("encoding"))
        encoding.set_value("UTF-8");
}

// Indentation grows with depth, so the indented text of a deeply nested document grows with the
// square of its size; beyond this depth the document is written without indentation.
constexpr int MaxIndentedDepth = 64;

bool nestsDeeperThan(const pugi::xml_node &root, int limit)
{
    int depth = 0;
    pugi::xml_node node = root.first_child();
    while (node) {
        if (pugi::xml_node child = node.first_child()) {
            if (++depth > limit)
                return true;
            node = child;
            continue;
        }
        while (node && !node.next_sibling()) {
            node = node.parent();
            --depth;
            if (node == root)
                return false;
        }
        if (node)
            node = node.next_sibling();
    }
    return false;
}

// Text that stays in the document: no copy.
QByteArray rawText(const char *value)
{
    return QByteArray::fromRawData(value, qsizetype(std::strlen(value)));
}

} // namespace

XmlDocument::XmlDocument() : m_document(std::make_unique<pugi::xml_document>()) {}

XmlDocument::~XmlDocument() = default;

XmlDocument XmlDocument::fromBytes(QByteArrayView bytes)
{
    XmlDocument result;
    pugi::xml_document &document = *result.m_document;
    pugi::xml_parse_result parsed;
    if (xmlencoding::looksLikeWideUnicode(bytes)) {
        parsed = document.load_buffer(bytes.data(), size_t(bytes.size()), ParseOptions, pugi::encoding_auto);
    } else {
        const std::optional<QByteArray> declared = xmlencoding::declaredEncoding(bytes);
        std::optional<QByteArray> converted;
        // A UTF-8 byte-order mark outweighs whatever the declaration says.
        if (declared && !bytes.startsWith("\xEF\xBB\xBF") && !xmlencoding::isUtf8Compatible(*declared))
            converted = xmlencoding::toUtf8(bytes, *declared);
        const QByteArrayView utf8 = converted ? QByteArrayView(*converted) : bytes;
        parsed = document.load_buffer(utf8.data(), size_t(utf8.size()), ParseOptions, pugi::encoding_utf8);
    }
    result.m_status = parsed.status;
    declareUtf8(document);
    return result;
}

std::optional<XmlDocument> XmlDocument::fromFile(const QString &path, std::int64_t maxBytes)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > maxBytes)
        return std::nullopt;
    QFile file(path);
    // Sequential: no longer the regular file it was a moment ago.
    if (!file.open(QIODevice::ReadOnly) || file.isSequential())
        return std::nullopt;
    // The file may grow while it is read: never more than the limit.
    QByteArray bytes;
    bytes.reserve(qsizetype(info.size()));
    char chunk[64 * 1024];
    qint64 read = 0;
    while ((read = file.read(chunk, sizeof chunk)) > 0) {
        if (bytes.size() + read > maxBytes)
            return std::nullopt;
        bytes.append(chunk, qsizetype(read));
    }
    if (read < 0)
        return std::nullopt;
    return fromBytes(bytes);
}

bool XmlDocument::hasDocumentElement() const
{
    return bool(m_document->document_element());
}

QByteArray XmlDocument::toIndentedBytes() const
{
    std::ostringstream stream;
    const unsigned format = nestsDeeperThan(*m_document, MaxIndentedDepth) ? pugi::format_raw : pugi::format_indent;
    m_document->save(stream, "  ", format, pugi::encoding_utf8);
    const std::string text = stream.str();
    return QByteArray(text.data(), qsizetype(text.size()));
}

QByteArray NodeUtf8(const pugi::xml_node &node)
{
    // The common cases, an element holding one run of text (kept as the element's value) or one
    // CDATA section, need neither a walk nor a copy. (Each question to pugixml is a call into the
    // library, so the questions are few.)
    const pugi::xml_node first = node.first_child();
    if (!first)
        return rawText(node.value());
    if (!first.next_sibling()) {
        const pugi::xml_node_type firstType = first.type();
        const char *own = node.value();
        if ((firstType == pugi::node_pcdata || firstType == pugi::node_cdata) && *own == 0)
            return rawText(first.value());
    }

    QByteArray text(node.value());
    for (pugi::xml_node current = first; current; current = xmlpath::nextInDocumentOrder(current, node)) {
        const pugi::xml_node_type type = current.type();
        if (type == pugi::node_pcdata || type == pugi::node_cdata || type == pugi::node_element)
            text.append(current.value());
    }
    return text;
}

QString NodeText(const pugi::xml_node &node)
{
    return QString::fromUtf8(NodeUtf8(node));
}
