#include "download/FeedDownload.h"

#include "download/FeedCache.h"
#include "download/ServerHints.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace {

const QString FileLinkPrefix = QStringLiteral("file:///");

QByteArray digestOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
}

// One run of LoadFeedDocument. Shared by the callbacks of its requests, so it lives exactly as
// long as a request of it is pending.
class FeedLoad : public std::enable_shared_from_this<FeedLoad> {
public:
    FeedLoad(const TFeed &subscription, const TFeedRevalidation &revalidation, THttpClient &client,
             const QString &cacheFolder, std::function<void(TFeedLoadResult)> done)
        : m_link(subscription.Link), m_lastSeen(subscription.LastModified), m_client(client),
          m_cacheFile(CacheFileName(subscription.Title, cacheFolder)), m_done(std::move(done))
    {
        m_result.LastModified = subscription.LastModified;
        m_result.Revalidation = revalidation;
    }

    void start()
    {
        if (IsFileLink(m_link)) {
            decide(true, GetFileDate(FileLinkPath(m_link)));
            return;
        }
        auto self = shared_from_this();
        m_client.GetLastModified(m_link, [self](const THttpResponse &head) { self->onHead(head); });
    }

private:
    void onHead(const THttpResponse &head)
    {
        noteServerHints(head);
        if (head.Ok && !head.LastModified.isZero()) {
            decide(true, head.LastModified);
        } else if (head.Ok || head.headRefused()) {
            m_result.LastModified = TDateTime();
            revalidate();
        } else {
            if (head.Error)
                m_result.Errors.append(*head.Error);
            decide(false, TDateTime());
        }
    }

    // The date rule: an unchanged date (or no date to be had) means the cache, a changed one a
    // download that counts as an update.
    void decide(bool headOk, TDateTime date)
    {
        if (headOk && date != m_lastSeen) {
            m_result.LastModified = date;
            m_result.Updated = true;
            download({});
            return;
        }
        if (std::optional<XmlDocument> cached = ReadCacheDocument(m_cacheFile)) {
            m_result.Document = std::move(cached);
            finish();
        } else if (headOk) {
            download({});
        } else {
            m_result.Document = XmlDocument();
            finish();
        }
    }

    // For feeds without a usable date: ask with the validators of the last response, and
    // compare what comes with what the cache holds.
    void revalidate()
    {
        QFile file(m_cacheFile);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            XmlDocument cached = XmlDocument::fromBytes(bytes);
            if (cached.isWellFormed()) {
                m_cachedDigest = digestOf(bytes);
                m_cached = std::move(cached);
            }
        }
        THttpConditions conditions;
        if (m_cached) {
            conditions.IfNoneMatch = m_result.Revalidation.ETag;
            conditions.IfModifiedSince = m_result.Revalidation.LastModifiedHeader;
        }
        m_comparing = true;
        download(conditions);
    }

    void download(const THttpConditions &conditions)
    {
        auto self = shared_from_this();
        auto onFetched = [self](TFetchResult fetched) { self->onFetched(std::move(fetched)); };
        if (IsFileLink(m_link))
            FetchFeedDocument(m_link, m_client, onFetched);
        else
            HttpGetDocument(m_link, m_client, conditions, onFetched);
    }

    void onFetched(TFetchResult fetched)
    {
        const THttpResponse &response = fetched.Response;
        noteServerHints(response);
        if (response.Error)
            m_result.Errors.append(*response.Error);
        if (response.Ok) {
            m_result.Revalidation.ETag = response.ETag;
            m_result.Revalidation.LastModifiedHeader = response.LastModifiedHeader;
        }
        if (response.NotModified && m_cached) {
            m_result.Document = std::move(m_cached);
            finish();
            return;
        }
        if (fetched.Document)
            store(*fetched.Document);
        m_result.Document = std::move(fetched.Document);
        finish();
    }

    void store(XmlDocument &document)
    {
        FixDeclaration(document);
        const QByteArray bytes = CacheBytes(document);
        const QByteArray digest = digestOf(bytes);
        if (m_comparing) {
            const QByteArray &before = m_cached ? m_cachedDigest : m_result.Revalidation.ContentDigest;
            m_result.Updated = before.isEmpty() || before != digest;
        }
        m_result.Revalidation.ContentDigest = digest;
        // A cache that can't be written costs the next refresh a download, nothing more.
        WriteCacheFile(m_cacheFile, bytes);
    }

    // What the server said about asking it again, for the refresh's schedule.
    void noteServerHints(const THttpResponse &response)
    {
        if (StatusAsksToWait(response.Status) && !response.RetryAfter.isEmpty())
            m_result.RetryAfter = response.RetryAfter;
        if (response.Ok)
            m_result.CacheControl = response.CacheControl;
    }

    void finish()
    {
        auto done = std::move(m_done);
        done(std::move(m_result));
    }

    QString m_link;
    TDateTime m_lastSeen;
    THttpClient &m_client;
    QString m_cacheFile;
    std::function<void(TFeedLoadResult)> m_done;
    TFeedLoadResult m_result;
    bool m_comparing = false;
    std::optional<XmlDocument> m_cached;
    QByteArray m_cachedDigest;
};

} // namespace

bool IsFileLink(const QString &link)
{
    return link.startsWith(FileLinkPrefix, Qt::CaseSensitive);
}

QString FileLinkPath(const QString &link)
{
    return link.mid(FileLinkPrefix.size() - 1);
}

TDateTime GetFileDate(const QString &path)
{
    // Asked of the file system without opening the file: opening a FIFO waits for its writer.
    // Anything but a readable regular file can't be read as a feed, so it has no date of its own.
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return TDateTime::now();
    return TDateTime::fromQDateTime(info.lastModified().toLocalTime());
}

void HttpGetDocument(const QString &url, THttpClient &client, const THttpConditions &conditions,
                     std::function<void(TFetchResult)> done)
{
    client.Get(url, conditions, [done = std::move(done)](const THttpResponse &response) {
        TFetchResult result;
        result.Response = response;
        if (response.Ok && !response.NotModified)
            result.Document = XmlDocument::fromBytes(response.Body);
        result.Response.Body.clear();  // the document holds it now
        done(std::move(result));
    });
}

void FetchFeedDocument(const QString &link, THttpClient &client, std::function<void(TFetchResult)> done)
{
    if (!IsFileLink(link)) {
        HttpGetDocument(link, client, {}, std::move(done));
        return;
    }
    // Read and parsed on a pool thread, so that a slow disk or a large file never holds up the
    // interface; the result comes back on the client's thread, and not at all once the client
    // is gone.
    using Read = std::optional<XmlDocument>;
    auto *watcher = new QFutureWatcher<Read>(&client);
    QObject::connect(watcher, &QFutureWatcher<Read>::finished, watcher, [watcher, done = std::move(done)] {
        TFetchResult result;
        result.Document = watcher->future().takeResult();
        watcher->deleteLater();
        done(std::move(result));
    });
    const QString path = FileLinkPath(link);
    const std::int64_t maxBytes = client.settings().MaxDocumentBytes;
    watcher->setFuture(QtConcurrent::run([path, maxBytes] { return XmlDocument::fromFile(path, maxBytes); }));
}

void LoadFeedDocument(const TFeed &subscription, const TFeedRevalidation &revalidation, THttpClient &client,
                      const QString &cacheFolder, std::function<void(TFeedLoadResult)> done)
{
    std::make_shared<FeedLoad>(subscription, revalidation, client, cacheFolder, std::move(done))->start();
}
