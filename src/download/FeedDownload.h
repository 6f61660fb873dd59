#pragma once
// Getting the document of one subscription: "file:///" addresses from disk, everything else
// over HTTP, with the on-disk cache in between so that an unchanged feed is not downloaded again.
// All operations finish through a callback on the event loop (local files may finish at once,
// inside the call); failures are values.

#include "download/HttpClient.h"
#include "feeds/DateTime.h"
#include "feeds/FeedRecords.h"
#include "feeds/XmlDocument.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// True for a local feed: "file:///" at the first character, in exactly this case.
bool IsFileLink(const QString &link);
// The local path of a "file:///" address: what follows "file://", without any decoding.
QString FileLinkPath(const QString &link);

// The file's last-write time, or now when it can't be opened for reading.
TDateTime GetFileDate(const QString &path);

struct TFetchResult {
    std::optional<XmlDocument> Document;  // none when the fetch failed
    THttpResponse Response;               // HTTP fetches only
};

// GET of an HTTP address into a document: a document whenever the GET succeeded, even when the
// body is not well-formed (the document then holds the part before the error).
void HttpGetDocument(const QString &url, THttpClient &client, const THttpConditions &conditions,
                     std::function<void(TFetchResult)> done);

// A "file:///" address read from disk (none when the file can't be read), anything else by
// HttpGetDocument.
void FetchFeedDocument(const QString &link, THttpClient &client, std::function<void(TFetchResult)> done);

// What the last download of a feed said about it, kept in memory between refreshes so that a
// feed without a Last-Modified date can be asked "changed since?" and compared with what we had.
struct TFeedRevalidation {
    QByteArray ETag;
    QByteArray LastModifiedHeader;
    QByteArray ContentDigest;  // of the document as cached
};

struct TFeedLoadResult {
    std::optional<XmlDocument> Document;  // none when a needed download failed
    bool Updated = false;
    TDateTime LastModified;                // the subscription's LastModified after this load
    TFeedRevalidation Revalidation;        // to hand to the next load of the same feed
    QList<TConnectionError> Errors;        // failed requests, in the order they happened
    QByteArray RetryAfter;                 // Retry-After of a 429 or 503 answer, as sent
    QByteArray CacheControl;               // Cache-Control of the last successful answer, as sent
};

// The per-subscription load of the refresh: decides between the cache and a download by the
// document's date (HEAD, or the local file's date) and the date seen last time. A feed whose
// server gives no date, or refuses HEAD, is fetched conditionally each time and counts as
// updated only when the document differs from the cached one.
void LoadFeedDocument(const TFeed &subscription, const TFeedRevalidation &revalidation, THttpClient &client,
                      const QString &cacheFolder, std::function<void(TFeedLoadResult)> done);
