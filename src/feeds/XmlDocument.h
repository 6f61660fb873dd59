#pragma once
// A loaded XML document: the tree the feed parser, the OPML reader and the cache work on.
// Loading never fails outright: bytes in a legacy encoding are converted to UTF-8 first, and a
// document that is not well-formed keeps the part parsed before the error. Entities declared in
// a DTD are never expanded, so an "entity bomb" stays a few bytes of text.

#include "feeds/DocumentLimits.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <pugixml.hpp>

#include <memory>
#include <optional>

class XmlDocument {
public:
    // An empty document (no document element).
    XmlDocument();
    XmlDocument(XmlDocument &&) noexcept = default;
    XmlDocument &operator=(XmlDocument &&) noexcept = default;
    XmlDocument(const XmlDocument &) = delete;
    XmlDocument &operator=(const XmlDocument &) = delete;
    ~XmlDocument();

    // Parses bytes in any encoding the document declares (or UTF-8 / UTF-16 / UTF-32 recognised
    // from a byte-order mark or the first characters).
    static XmlDocument fromBytes(QByteArrayView bytes);
    // Reads and parses a regular file of at most maxBytes; nullopt when the path is anything else
    // (a folder, a FIFO, a device: these are never opened, so reading never waits for a writer
    // or runs on without end), or the file can't be read or is larger.
    static std::optional<XmlDocument> fromFile(const QString &path, std::int64_t maxBytes = MaxFeedDocumentBytes);

    bool hasDocumentElement() const;
    // False when the bytes were not well-formed XML (the tree then holds the part before the error).
    bool isWellFormed() const { return m_status == pugi::status_ok; }
    pugi::xml_parse_status parseStatus() const { return m_status; }

    pugi::xml_document &document() { return *m_document; }
    const pugi::xml_document &document() const { return *m_document; }

    // The tree serialised as UTF-8 with two-blank indentation (none for absurdly deep documents,
    // whose indentation alone would be huge), with an XML declaration.
    QByteArray toIndentedBytes() const;

private:
    std::unique_ptr<pugi::xml_document> m_document;
    pugi::xml_parse_status m_status = pugi::status_ok;
};

// The text of an element as the parser reads it: all character data and CDATA inside it
// (descendants included), in document order, white space included; for an attribute use
// attribute.value(). (An element's first run of text is its pugixml value, not a child node.)
QString NodeText(const pugi::xml_node &node);
// The same text as UTF-8; it may point into the document, so it must not outlive it.
QByteArray NodeUtf8(const pugi::xml_node &node);
