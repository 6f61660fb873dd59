#pragma once
// One appbar_harness process: a TAppBar on the desktop, driven line by line. The including test
// names the harness program in STRANDLINE_APPBAR_HARNESS.

#include "DesktopTools.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace e2e {

class Harness {
public:
    // `extra` holds variables for the harness's environment ("QT_SCALE_FACTOR=2").
    explicit Harness(const QString &title, const QStringList &extra = {}) : m_title(title)
    {
        // libxkbcommon-x11 copies a keymap name with strndup past its terminator, which the
        // sanitizer's strict string checks report inside Qt's connection set-up; that is not
        // the code under test.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        QString asan = environment.value("ASAN_OPTIONS");
        asan.replace("strict_string_checks=1", "strict_string_checks=0");
        environment.insert("ASAN_OPTIONS", asan);
        for (const QString &variable : extra) {
            const qsizetype equals = variable.indexOf('=');
            environment.insert(variable.left(equals), variable.mid(equals + 1));
        }
        m_process.setProcessEnvironment(environment);
        m_process.start(QStringLiteral(STRANDLINE_APPBAR_HARNESS), {title});
        m_process.waitForStarted();
    }
    ~Harness()
    {
        Send("quit");
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished();
    }
    Harness(const Harness &) = delete;
    Harness &operator=(const Harness &) = delete;

    // The answer line, e.g. "ok 1 0 0 1920 32 0 0".
    QString Send(const QString &command)
    {
        m_process.write((command + "\n").toUtf8());
        m_process.waitForBytesWritten();
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(10000))
                return QStringLiteral("no answer");
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    // Shows the bar and waits until the window manager manages it (X11). A bar restyled (docked,
    // floated) before openbox has handled its first map request can be lost under load: openbox
    // then leaves it unmanaged, and its strut counts for nothing.
    bool ShowManaged() { return Send(QStringLiteral("show")).startsWith(QLatin1String("ok")) && Managed(Window()); }
    QString Window() { return m_window.isEmpty() ? (m_window = FindWindow(m_title)) : m_window; }

private:
    QString m_title;
    QString m_window;
    QProcess m_process;
};

} // namespace e2e
