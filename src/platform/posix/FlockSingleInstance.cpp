#include "platform/posix/FlockSingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FlockSingleInstance::FlockSingleInstance() : FlockSingleInstance(DefaultLockFilePath()) {}

FlockSingleInstance::FlockSingleInstance(const QString &lockFilePath) : m_path(lockFilePath) {}

namespace {

// How long a hand-over may take: the holder may still be starting when it is asked.
constexpr int HandOverMilliseconds = 10'000;
// How long the holder waits for a started message to arrive whole.
constexpr int MessageMilliseconds = 5'000;
const QByteArray Acknowledgement = "ok\n";
const QByteArray Refusal = "no\n";

} // namespace

FlockSingleInstance::~FlockSingleInstance()
{
    delete m_server;
    if (m_fd >= 0)
        ::close(m_fd);
}

QString FlockSingleInstance::DefaultLockFilePath()
{
    // A runtime folder that is named but missing would let every start run.
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!QFileInfo(folder).isDir())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("Strandline 2.0.lock"));
}

bool FlockSingleInstance::TryAcquire()
{
    if (m_held)
        return true;
    const QByteArray path = QFile::encodeName(m_path);
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Without a lock file nobody can be told apart: run rather than never start at all.
        m_held = true;
        return true;
    }
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_held = true;
    return true;
}

QString FlockSingleInstance::SocketPath() const
{
    QString path = m_path;
    if (path.endsWith(QLatin1String(".lock")))
        path.chop(5);
    return path + QStringLiteral(".socket");
}

bool FlockSingleInstance::ListenForMessages(std::function<bool(const QByteArray &message)> received)
{
    if (!m_held || m_fd < 0 || m_server)
        return false;
    auto *server = new QLocalServer;
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // Only the lock's holder listens: a socket file left by one that ended is stale.
    QLocalServer::removeServer(SocketPath());
    if (!server->listen(SocketPath())) {
        delete server;
        return false;
    }
    m_server = server;
    QObject::connect(server, &QLocalServer::newConnection, server, [server, received = std::move(received)] {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            // A caller that never finishes its line is dropped.
            QTimer::singleShot(MessageMilliseconds, socket, [socket] { socket->abort(); });
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, received] {
                const QByteArray pending = socket->peek(MaxMessageBytes + 1);
                const qsizetype end = pending.indexOf('\n');
                if (end < 0) {
                    if (pending.size() > MaxMessageBytes)
                        socket->abort();
                    return;
                }
                const QByteArray message = socket->read(end + 1).chopped(1);
                // One message per connection: what follows its line is not read.
                QObject::disconnect(socket, &QLocalSocket::readyRead, nullptr, nullptr);
                socket->write(received(message) ? Acknowledgement : Refusal);
                socket->flush();
                socket->disconnectFromServer();
            });
        }
    });
    return true;
}

bool FlockSingleInstance::SendToHolder(const QByteArray &message)
{
    if (message.size() > MaxMessageBytes || message.contains('\n'))
        return false;
    const QDeadlineTimer deadline(HandOverMilliseconds);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(SocketPath());
        if (!socket.waitForConnected(int(deadline.remainingTime()))) {
            // The holder may not be listening yet.
            QThread::msleep(100);
            continue;
        }
        socket.write(message + '\n');
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
        QByteArray answer;
        while (answer.size() < Acknowledgement.size() && socket.waitForReadyRead(int(deadline.remainingTime())))
            answer += socket.readAll();
        return answer.startsWith(Acknowledgement);
    }
    return false;
}
