/*
 * Starts python3 with the feed server script and learns its port from the first line it prints,
 * "PORT n". Every later call goes through command(), which writes one JSON line to the script's
 * standard input and reads one JSON line back, so calls answer in the order they were sent.
 * route(), requests(), count() and clear() are built on it. When the start fails or the first line
 * is not a port, m_port stays 0 and isRunning() is false.
 */
#include "http/HttpTestServer.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace testsupport {

namespace {
constexpr int StartTimeoutMs = 10'000;
constexpr int ReplyTimeoutMs = 10'000;
} // namespace

QString SeenRequest::header(const QString &name) const
{
    // A linear search that ignores case; the first match in the map's key order wins, and the
    // result is an empty string when the header is absent.
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return {};
}

HttpTestServer::HttpTestServer(const QStringList &extraArguments)
{
    // Standard output carries only the port line and command replies; the script's error output
    // goes straight to the test's own output.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("python3"),
                    QStringList{QStringLiteral(STRANDLINE_FEED_SERVER_SCRIPT)} + extraArguments);
    if (!m_process.waitForStarted(StartTimeoutMs))
        return;
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(StartTimeoutMs))
            return;
    }
    const QByteArray line = m_process.readLine().trimmed();
    // "PORT 40123" gives mid(5) = "40123" and port 40123; text that is not a number gives 0, which
    // counts as not running.
    if (line.startsWith("PORT "))
        m_port = quint16(line.mid(5).toUInt());
}

HttpTestServer::~HttpTestServer()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();  // the server stops when its command input ends
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

QString HttpTestServer::url(const QString &path, const QString &host) const
{
    return QStringLiteral("http://%1:%2%3").arg(host).arg(m_port).arg(path);
}

QJsonObject HttpTestServer::command(const QJsonObject &command)
{
    // Compact keeps the command on one line, which matters because the script reads one line per
    // command and answers with one line.
    m_process.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    m_process.waitForBytesWritten(ReplyTimeoutMs);
    while (!m_process.canReadLine()) {
        // A timeout gives an empty object, so requests() then returns an empty list and count()
        // returns 0.
        if (!m_process.waitForReadyRead(ReplyTimeoutMs))
            return {};
    }
    return QJsonDocument::fromJson(m_process.readLine()).object();
}

void HttpTestServer::route(const QString &path, const QJsonObject &fields)
{
    QJsonObject request = fields;
    // These keys replace any "cmd" or "path" that is already in `fields`.
    request.insert(QStringLiteral("cmd"), QStringLiteral("route"));
    request.insert(QStringLiteral("path"), path);
    command(request);
}

QList<SeenRequest> HttpTestServer::requests()
{
    const QJsonArray log = command(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("log")}})
                               .value(QStringLiteral("requests")).toArray();
    QList<SeenRequest> result;
    for (const QJsonValue &entry : log) {
        const QJsonObject object = entry.toObject();
        SeenRequest request{object.value(QStringLiteral("method")).toString(),
                            object.value(QStringLiteral("path")).toString(),
                            object.value(QStringLiteral("host")).toString(),
                            object.value(QStringLiteral("version")).toString(), {}};
        const QJsonObject headers = object.value(QStringLiteral("headers")).toObject();
        for (auto it = headers.begin(); it != headers.end(); ++it)
            request.headers.insert(it.key(), it.value().toString());
        result.append(request);
    }
    return result;
}

int HttpTestServer::count(const QString &method, const QString &path)
{
    int n = 0;
    // Each call fetches the whole log again; method and path must match exactly, with case
    // counting.
    for (const SeenRequest &request : requests())
        n += (request.method == method && request.path == path) ? 1 : 0;
    return n;
}

void HttpTestServer::clear()
{
    command(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("clear")}});
}

} // namespace testsupport
