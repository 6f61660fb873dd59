#pragma once
// The on-disk cache of feed documents: one file per subscription, named after the MD5 digest of
// the subscription's title, holding the last downloaded document as UTF-8 XML.

#include "feeds/XmlDocument.h"

#include <QByteArray>
#include <QString>

#include <optional>

// cacheFolder (ending in "/") + 32 lower-case hex digits of MD5(title as UTF-8) + ".cache".
QString CacheFileName(const QString &title, const QString &cacheFolder);

// The file beside the cache file that keeps what the refresh knows of the feed's schedule:
// the same name with ".hints" instead of ".cache".
QString HintFileName(const QString &title, const QString &cacheFolder);

// The cached document, or nullopt when the file is missing, unreadable or not well-formed XML.
std::optional<XmlDocument> ReadCacheDocument(const QString &fileName);

// Every top-level processing instruction that declares an encoding becomes the declaration
// version="1.0" encoding="utf-8" (the cache is written in UTF-8 whatever the server sent).
void FixDeclaration(XmlDocument &document);

// The bytes a document is cached as: UTF-8, an XML declaration only when the document has one,
// and the document's own white space, nothing added. (Indentation would add text to elements
// that mix text and elements, and grows with the square of the nesting depth: an unclosed run
// of a few hundred KB of elements would take gigabytes. Without it the cached form stays within
// a small multiple of the bytes that were read.)
QByteArray CacheBytes(const XmlDocument &document);

// Replaces the file with the bytes in one step (a reader never sees half a file). False when it
// can't be written; the old file is then left as it was.
bool WriteCacheFile(const QString &fileName, const QByteArray &bytes);

// Deletes every "*.cache" file in the folder; files that can't be deleted are skipped.
// Returns the number of files deleted.
int ClearFeedCacheFiles(const QString &cacheFolder);
