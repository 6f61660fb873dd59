#include "feeds/XmlDocument.h"

#include "feeds/XmlEncoding.h"
#include "feeds/XmlPath.h"

#include <QFile>

#include <cstring>
#include <sstream>

namespace {

// Keeps the XML declaration (so a document written back says what it is) and white space that is
// the whole text of an element (a title of blanks stays blanks); blank runs between elements are
// dropped. No DOCTYPE processing: its entities are never expanded.
constexpr unsigned ParseOptions = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;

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

std::optional<XmlDocument> XmlDocument::fromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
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
    // The common case, an element holding one run of text, needs neither a walk nor a copy.
    // (Each question to pugixml is a call into the library: a node without a child has type
    // node_null, so the type answers whether there is a first child too.)
    const pugi::xml_node first = node.first_child();
    const pugi::xml_node_type firstType = first.type();
    if ((firstType == pugi::node_pcdata || firstType == pugi::node_cdata) && !first.next_sibling()) {
        const char *value = first.value();
        return QByteArray::fromRawData(value, qsizetype(std::strlen(value)));
    }

    QByteArray text;
    for (pugi::xml_node current = first; current; current = xmlpath::nextInDocumentOrder(current, node)) {
        if (current.type() == pugi::node_pcdata || current.type() == pugi::node_cdata)
            text.append(current.value());
    }
    return text;
}

QString NodeText(const pugi::xml_node &node)
{
    return QString::fromUtf8(NodeUtf8(node));
}
