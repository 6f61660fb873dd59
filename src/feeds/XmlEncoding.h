#pragma once
// Turning the bytes of an XML document into bytes pugixml can parse: legacy 8-bit and multi-byte
// encodings named in the XML declaration are converted to UTF-8 with iconv; UTF-8 and the
// UTF-16/UTF-32 forms pugixml recognises itself are passed through.

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace xmlencoding {

// The value of encoding="..." in a leading XML declaration, if any (ASCII-compatible bytes only).
std::optional<QByteArray> declaredEncoding(QByteArrayView bytes);

// True when the bytes start with a UTF-16/UTF-32 byte-order mark or look like "<?" in UTF-16/32.
bool looksLikeWideUnicode(QByteArrayView bytes);

// True for the names (any that iconv knows) of UTF-8 and its ASCII subset, which need no
// conversion, and of UTF-16 and UTF-32: bytes that are not wide were mislabelled and are read as
// UTF-8.
bool isUtf8Compatible(const QByteArray &encoding);

// Converts bytes from a legacy encoding to UTF-8; nullopt when iconv does not know the encoding.
// Bytes that are invalid in that encoding become U+FFFD.
std::optional<QByteArray> toUtf8(QByteArrayView bytes, const QByteArray &encoding);

} // namespace xmlencoding
