#pragma once
// Starts tests/support/http/feed_server.py on a free port of 127.0.0.1 and scripts it: each
// path answers as its route says (status, body, dates, validators, gzip, delays, hangs ...; see
// the script's header), and every request the server saw can be read back.

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

struct SeenRequest {
    QString method;
    QString path;
    QString host;
    QString version;  // "HTTP/1.1"
    QMap<QString, QString> headers;  // names as the client sent them
    QString header(const QString &name) const;
};

class HttpTestServer {
public:
    // extraArguments: e.g. {"--hosts", "127.0.0.2-51", "--latency", "0.2"}
    explicit HttpTestServer(const QStringList &extraArguments = {});
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer &) = delete;
    HttpTestServer &operator=(const HttpTestServer &) = delete;

    bool isRunning() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    QString url(const QString &path, const QString &host = QStringLiteral("127.0.0.1")) const;

    // Sets what the path answers (replacing an earlier route of the same path).
    void route(const QString &path, const QJsonObject &fields);
    QList<SeenRequest> requests();
    int count(const QString &method, const QString &path);
    // Forgets routes and the request log.
    void clear();

private:
    QJsonObject command(const QJsonObject &command);

    QProcess m_process;
    quint16 m_port = 0;
};

} // namespace testsupport
