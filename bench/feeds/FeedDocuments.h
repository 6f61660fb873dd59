#pragma once
// Generated feed documents of a chosen size, shaped like real news feeds.

#include <QByteArray>

namespace feedbench {

QByteArray rssDocument(int items);
QByteArray atomDocument(int items);
// The number of RSS items that makes a document of about `bytes` bytes.
int rssItemsForSize(qsizetype bytes);

// A real document grown to about `bytes` bytes by repeating the run of its items (everything from
// the first `open` tag to the end of the last `close` tag).
QByteArray grownDocument(const QByteArray &document, const char *open, const char *close, qsizetype bytes);

} // namespace feedbench
