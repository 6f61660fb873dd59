#pragma once
// A real tinyproxy on a free port of 127.0.0.1 that demands basic authentication, for the proxy
// tests. Its configuration and log live in a temporary folder removed with it.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class TinyProxy {
public:
    TinyProxy(const QString &user, const QString &password);
    ~TinyProxy();
    TinyProxy(const TinyProxy &) = delete;
    TinyProxy &operator=(const TinyProxy &) = delete;

    bool isRunning() const { return m_port != 0; }
    quint16 port() const { return m_port; }

private:
    bool startOn(quint16 port, const QString &user, const QString &password);

    QTemporaryDir m_folder;
    QProcess m_process;
    quint16 m_port = 0;
};

} // namespace testsupport
