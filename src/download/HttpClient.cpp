#include "download/HttpClient.h"

#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

// Indy's default redirect limit; a longer chain is a loop in all but name.
constexpr int MaximumRedirects = 15;
constexpr qint64 ReadBufferBytes = 256 * 1024;

QString tooLargeMessage(std::int64_t limit)
{
    return QObject::tr("Das Dokument ist größer als %1 MiB.").arg(limit / (1024 * 1024));
}

QString timedOutMessage(std::chrono::milliseconds timeout)
{
    return QObject::tr("Zeitüberschreitung: seit %1 s keine Daten vom Server.")
        .arg(double(timeout.count()) / 1000.0);
}

// QNetworkAccessManager would also read "file:", "qrc:" and "data:" addresses; this client
// speaks HTTP only (a "File:///" link is not a local feed and must not become one here).
bool isHttpUrl(const QUrl &url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

TDateTime lastModifiedOf(const QNetworkReply *reply)
{
    const QDateTime stamp = reply->header(QNetworkRequest::LastModifiedHeader).toDateTime();
    return stamp.isValid() ? TDateTime::fromQDateTime(stamp.toLocalTime()) : TDateTime();
}

} // namespace

void ConfigureHttp(QNetworkAccessManager &manager, const THttpSettings &settings)
{
    manager.setCookieJar(nullptr);  // requests also refuse cookies one by one, see makeRequest
    manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    if (!settings.ProxyUse) {
        manager.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        return;
    }
    QNetworkProxy proxy(QNetworkProxy::HttpProxy, settings.ProxyHost, quint16(settings.ProxyPort));
    if (settings.ProxyBasicAuthentication) {
        proxy.setUser(settings.ProxyUsername);
        proxy.setPassword(settings.ProxyPassword);
    }
    manager.setProxy(proxy);
}

THttpClient::THttpClient(const THttpSettings &settings, QObject *parent)
    : QObject(parent), m_settings(settings)
{
    ConfigureHttp(m_manager, m_settings);
}

THttpClient::~THttpClient()
{
    // Nobody waits for these any more: drop them without calling back.
    const auto replies = m_pending.keys();
    m_pending.clear();
    for (QNetworkReply *reply : replies) {
        reply->disconnect(this);
        reply->abort();
        delete reply;
    }
}

QNetworkRequest THttpClient::makeRequest(const QString &url) const
{
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(HttpUserAgent));
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setMaximumRedirectsAllowed(MaximumRedirects);
    request.setTransferTimeout(int(m_settings.TransferTimeout.count()));
    return request;
}

void THttpClient::GetLastModified(const QString &url, Callback done)
{
    if (rejectUnsupported(url, done))
        return;
    track(m_manager.head(makeRequest(url)), std::move(done));
}

bool THttpClient::rejectUnsupported(const QString &url, Callback &done)
{
    const QUrl parsed(url);
    if (isHttpUrl(parsed))
        return false;
    THttpResponse response;
    response.Error = TConnectionError{TConnectionError::Kind::Client, url,
                                      tr("Protokoll \"%1\" wird nicht unterstützt.").arg(parsed.scheme())};
    // Answer from the event loop like every other request, never inside the call.
    QTimer::singleShot(0, this, [done = std::move(done), response] { done(response); });
    return true;
}

void THttpClient::Get(const QString &url, const THttpConditions &conditions, Callback done)
{
    if (rejectUnsupported(url, done))
        return;
    QNetworkRequest request = makeRequest(url);
    if (!conditions.IfNoneMatch.isEmpty())
        request.setRawHeader("If-None-Match", conditions.IfNoneMatch);
    if (!conditions.IfModifiedSince.isEmpty())
        request.setRawHeader("If-Modified-Since", conditions.IfModifiedSince);
    track(m_manager.get(request), std::move(done));
}

void THttpClient::GetUntil(const QString &url, Enough enough, Callback done)
{
    if (rejectUnsupported(url, done))
        return;
    track(m_manager.get(makeRequest(url)), std::move(done), std::move(enough));
}

void THttpClient::track(QNetworkReply *reply, Callback done, Enough enough)
{
    // Without a bound, Qt's network thread reads a fast endless body into memory as quickly as
    // the socket delivers it and floods the event loop with it, starving every other request.
    reply->setReadBufferSize(ReadBufferBytes);
    m_pending.insert(reply, Pending{std::move(done), {}, false, false, std::move(enough), false});
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { onReadyRead(reply); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onFinished(reply); });
}

void THttpClient::onReadyRead(QNetworkReply *reply)
{
    auto it = m_pending.find(reply);
    if (it == m_pending.end() || it->tooLarge || it->complete)
        return;
    // Read as it comes, so an endless or inflating body is stopped at the limit instead of
    // being buffered whole.
    const qint64 room = m_settings.MaxDocumentBytes - it->body.size();
    const QByteArray chunk = reply->read(room + 1);
    if (chunk.size() > room) {
        it->tooLarge = true;
        it->body.clear();
        reply->abort();
        return;
    }
    it->body.append(chunk);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (it->enough && status >= 200 && status < 300 && it->enough(it->body)) {
        it->complete = true;
        reply->abort();
    }
}

void THttpClient::onFinished(QNetworkReply *reply)
{
    auto it = m_pending.find(reply);
    if (it == m_pending.end())
        return;
    if (!it->tooLarge && !it->complete && reply->bytesAvailable() > 0)
        onReadyRead(reply);
    Pending pending = std::move(*it);
    m_pending.erase(it);
    reply->deleteLater();
    const THttpResponse response = responseOf(reply, pending);
    pending.done(response);
}

THttpResponse THttpClient::responseOf(QNetworkReply *reply, Pending &pending) const
{
    THttpResponse response;
    response.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.LastModified = lastModifiedOf(reply);
    response.LastModifiedHeader = reply->rawHeader("Last-Modified");
    response.ETag = reply->rawHeader("ETag");
    response.RetryAfter = reply->rawHeader("Retry-After");
    response.CacheControl = reply->rawHeader("Cache-Control");
    response.ContentType = reply->rawHeader("Content-Type");
    response.Url = reply->url().toString();

    const QString url = reply->request().url().toString();
    if (pending.complete) {
        response.Ok = true;
        response.Body = std::move(pending.body);
        return response;
    }
    if (pending.tooLarge) {
        response.Error = TConnectionError{TConnectionError::Kind::Client, url, tooLargeMessage(m_settings.MaxDocumentBytes)};
        return response;
    }
    if (reply->error() == QNetworkReply::OperationCanceledError) {
        // This client aborts only for size; any other cancel is the transfer time-out.
        response.Error = TConnectionError{TConnectionError::Kind::Client, url, timedOutMessage(m_settings.TransferTimeout)};
        return response;
    }
    if (reply->error() != QNetworkReply::NoError) {
        // An error the client can't name is no message to show: it is the unknown error.
        const QString message = reply->errorString();
        const bool unknown = reply->error() == QNetworkReply::UnknownNetworkError || message.trimmed().isEmpty();
        response.Error = TConnectionError{unknown ? TConnectionError::Kind::Unknown : TConnectionError::Kind::Client,
                                          url, message};
        return response;
    }
    response.NotModified = response.Status == 304;
    response.Ok = true;
    response.Body = std::move(pending.body);
    return response;
}
