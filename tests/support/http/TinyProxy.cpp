/*
 * Starts a tinyproxy that demands basic authentication on a loopback port. Each attempt probes for
 * a free port, writes a configuration for it into the temporary folder, runs tinyproxy in the
 * foreground with that file, and polls until the port accepts connections. Up to five ports are
 * tried before giving up.
 */
#include "http/TinyProxy.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace testsupport {

namespace {

quint16 freeLoopbackPort()
{
    QTcpServer probe;
    // The probe closes when it goes out of scope, so the port is free only at that moment.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool accepting(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(200);
}

} // namespace

TinyProxy::TinyProxy(const QString &user, const QString &password)
{
    // Another process may take the probed port before tinyproxy binds it: try a few.
    for (int attempt = 0; attempt < 5 && !isRunning(); ++attempt) {
        if (startOn(freeLoopbackPort(), user, password))
            break;
    }
}

TinyProxy::~TinyProxy()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

bool TinyProxy::startOn(quint16 port, const QString &user, const QString &password)
{
    const QString config = m_folder.filePath(QStringLiteral("tinyproxy.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(QStringLiteral("Port %1\nListen 127.0.0.1\nTimeout 30\nAllow 127.0.0.1\nMaxClients 64\n"
                              "LogLevel Warning\nBasicAuth %2 %3\n")
                   .arg(port).arg(user, password)
                   .toUtf8());
    file.close();

    // A process from a failed earlier attempt is killed before m_process is reused.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(QStringLiteral("tinyproxy"), {QStringLiteral("-d"), QStringLiteral("-c"), config});
    if (!m_process.waitForStarted(5000))
        return false;
    // Polls for at most about 5 s of sleeps. When the process has already exited, for example
    // because the port was taken, this returns false at once so that the constructor can try
    // another port.
    for (int i = 0; i < 100; ++i) {
        if (m_process.state() == QProcess::NotRunning)
            return false;
        if (accepting(port)) {
            m_port = port;
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

} // namespace testsupport
