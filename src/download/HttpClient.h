#pragma once
// The HTTP client of the download layer: HEAD and GET on QNetworkAccessManager, set up like the
// ticker's client always was (no cookies, redirects followed, its own user agent, the user's
// proxy). Requests run on the event loop; each one ends with exactly one call of its callback,
// unless the client is destroyed first. Failures are values in the response, never exceptions.

#include "download/HttpSettings.h"
#include "feeds/DateTime.h"

#include <QByteArray>
#include <QHash>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QNetworkReply;
class QNetworkRequest;

// A failed request as the user may be told of it.
struct TConnectionError {
    enum class Kind {
        Client,   // the HTTP client's own error: refused, host not found, HTTP status, time-out ...
        Unknown,  // anything else
    };
    Kind ErrorKind = Kind::Client;
    QString Url;
    QString Message;  // the client's error message

    bool operator==(const TConnectionError &) const = default;
};

struct THttpResponse {
    bool Ok = false;           // 2xx, or 304 for a conditional GET
    int Status = 0;            // HTTP status of the final response; 0 when none came
    bool NotModified = false;  // 304 to a conditional GET
    QByteArray Body;           // GET only, decompressed
    TDateTime LastModified;    // Last-Modified as local time; zero when absent
    QByteArray LastModifiedHeader;
    QByteArray ETag;
    QByteArray RetryAfter;     // as sent, whatever the status
    QByteArray CacheControl;   // as sent
    QByteArray ContentType;    // as sent
    QString Url;               // the address that answered, after redirects
    std::optional<TConnectionError> Error;  // set exactly when !Ok

    // The server does not do HEAD for this address (405, 501): not a failure of the feed.
    bool headRefused() const { return Status == 405 || Status == 501; }
};

// Validators of an earlier response, sent so that an unchanged document costs a 304.
struct THttpConditions {
    QByteArray IfNoneMatch;
    QByteArray IfModifiedSince;
};

inline constexpr char HttpUserAgent[] = "Mozilla/3.0 (compatible; Strandline)";

// Sets a manager up for feed requests: the proxy from the settings (with basic authentication
// when asked for; no proxy at all otherwise, whatever the environment says) and no cookie jar.
void ConfigureHttp(QNetworkAccessManager &manager, const THttpSettings &settings);

class THttpClient : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void(const THttpResponse &)>;
    // Looks at the body read so far: true when no more of it is needed.
    using Enough = std::function<bool(const QByteArray &body)>;

    explicit THttpClient(const THttpSettings &settings, QObject *parent = nullptr);
    ~THttpClient() override;

    const THttpSettings &settings() const { return m_settings; }

    // HEAD: on success the Last-Modified date (zero when the server sent none).
    void GetLastModified(const QString &url, Callback done);
    // GET of the whole body, with the validators of an earlier response when given.
    void Get(const QString &url, const THttpConditions &conditions, Callback done);
    // GET that stops reading as soon as `enough` says so; the answer is then a success with the
    // body read so far (also when the rest would never have come, or exceeded the size limit).
    void GetUntil(const QString &url, Enough enough, Callback done);

private:
    struct Pending {
        Callback done;
        QByteArray body;
        bool tooLarge = false;
        bool timedOut = false;
        Enough enough;
        bool complete = false;  // enough was read
    };

    bool rejectUnsupported(const QString &url, Callback &done);
    QNetworkRequest makeRequest(const QString &url) const;
    void track(QNetworkReply *reply, Callback done, Enough enough = {});
    void onReadyRead(QNetworkReply *reply);
    void onFinished(QNetworkReply *reply);
    THttpResponse responseOf(QNetworkReply *reply, Pending &pending) const;

    THttpSettings m_settings;
    QNetworkAccessManager m_manager;
    QHash<QNetworkReply *, Pending> m_pending;
};
