/*
 * Drives the X desktop from outside by running its tools as processes. Tool returns a program's
 * stdout, and WaitFor polls a condition. FindWindow, Numbers, ClientRect and ClientWindows parse
 * xdotool, xprop and xwininfo text. FrameRect adds _NET_FRAME_EXTENTS to ClientRect.
 * MaximisedXterm and HeadlessWayland own a child process each, which their destructors end.
 */
#include "DesktopTools.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>

#include <cstdio>
#include <sstream>

void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// For example, QRect(0, 32, 1920, 32) prints as "(0, 32, 1920 x 32)".
void PrintTo(const QRect &r, std::ostream *os)
{
    *os << "(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}

std::string Describe(const QRect &r)
{
    std::ostringstream text;
    PrintTo(r, &text);
    return text.str();
}

namespace e2e {

QString Tool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A tool still running after 10 s is killed and reaped; whatever it printed before that is
    // still returned. Its stderr is not returned.
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool WaitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before any sleep, so one that already holds returns at once; polls
    // are 50 ms apart.
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

QString FindWindow(const QString &title)
{
    QString id;
    WaitFor([&] {
        // The title is anchored as a regular expression for an exact match, and only the first id
        // xdotool prints is kept.
        id = Tool("xdotool", {"search", "--name", "^" + title + "$"}).split('\n').value(0).trimmed();
        return !id.isEmpty();
    });
    return id;
}

std::vector<long> Numbers(const QString &window, const QString &property)
{
    const QString text = Tool("xprop", {"-id", window, property});
    std::vector<long> numbers;
    // Without a '=' (missing property) the vector stays empty; base 0 in toLong also reads "0x…"
    // values, and a part that is not a number gives 0.
    const int equals = text.indexOf('=');
    if (equals < 0)
        return numbers;
    for (const QString &part : text.mid(equals + 1).split(',', Qt::SkipEmptyParts))
        numbers.push_back(part.trimmed().toLong(nullptr, 0));
    return numbers;
}

QString PropertyText(const QString &window, const QString &property)
{
    return Tool("xprop", {"-id", window, property}).trimmed();
}

QRect ClientRect(const QString &window)
{
    const QString info = Tool("xwininfo", {"-id", window});
    const auto value = [&](const char *label) {
        // This matches lines such as "Width: 1920"; a missing label yields -99999.
        const auto match = QRegularExpression(QString(label) + R"(:\s+(-?\d+))").match(info);
        return match.hasMatch() ? match.captured(1).toInt() : -99999;
    };
    return QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"));
}

QRect FrameRect(const QString &window)
{
    const QRect client = ClientRect(window);
    const auto extents = Numbers(window, "_NET_FRAME_EXTENTS");
    // If the window is unframed or unmanaged, there are no four extents, and the client rectangle
    // is returned as is.
    if (extents.size() != 4)
        return client;
    // Under EWMH the extents are left, right, top, bottom; client (300, 25, 500 x 300) with 1, 1,
    // 24, 1 gives (299, 1, 502 x 325).
    return client.adjusted(-int(extents[0]), -int(extents[2]), int(extents[1]), int(extents[3]));
}

QStringList ClientWindows()
{
    // "_NET_CLIENT_LIST(WINDOW): window id # 0x400007, 0x600003"
    const QString list = Tool("xprop", {"-root", "_NET_CLIENT_LIST"});
    QStringList windows;
    // The expression is static, so it is built once for all calls.
    static const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto it = id.globalMatch(list); it.hasNext();)
        windows.append(it.next().captured(0));
    return windows;
}

bool Managed(const QString &window)
{
    return WaitFor([&] {
        const QString list = Tool("xprop", {"-root", "_NET_CLIENT_LIST"});
        // The id is normalised through a number, so a decimal id from xdotool such as 4194311
        // becomes "400007" and matches "0x400007". Leading zeros are allowed, and \b keeps 0x40000
        // from matching inside it.
        return list.contains(QRegularExpression("0x0*" + QString::number(window.toLong(nullptr, 0), 16) + "\\b"));
    });
}

void Pointer(std::initializer_list<QStringList> steps)
{
    for (const QStringList &step : steps) {
        Tool("xdotool", step);
        QThread::msleep(150);
    }
}

MaximisedXterm::MaximisedXterm(const QString &title, const QString &position)
{
    m_process.start("xterm", {"-T", title, "-geometry", "80x24" + position});
    m_process.waitForStarted();
    m_window = FindWindow(title);
    // Asked again until openbox, which ignores the request before it manages the window, has
    // maximised it.
    WaitFor([&] {
        // Each try waits up to 300 ms for the state before asking again, within the outer wait's
        // 20 s.
        Tool("wmctrl", {"-i", "-r", m_window, "-b", "add,maximized_vert,maximized_horz"});
        return WaitFor([&] { return PropertyText(m_window, "_NET_WM_STATE").contains("MAXIMIZED_VERT"); }, 300);
    });
}

MaximisedXterm::~MaximisedXterm()
{
    m_process.kill();
    m_process.waitForFinished();
}

QRect MaximisedXterm::FrameBecomes(const QRect &expected)
{
    QRect frame;
    // On a time-out the root window's lists, wmctrl's geometry and the root's children go to
    // stderr; the last frame seen is returned either way.
    if (!WaitFor([&] { return (frame = FrameRect(m_window)) == expected; }))
        std::fprintf(stderr, "desktop when the check failed:\n%s%s%s\n",
                     qPrintable(Tool("xprop", {"-root", "_NET_CLIENT_LIST", "_NET_WORKAREA"})),
                     qPrintable(Tool("wmctrl", {"-l", "-G"})), qPrintable(Tool("xwininfo", {"-root", "-children"})));
    return frame;
}

HeadlessWayland::HeadlessWayland(const QString &runtimeFolder, const QString &socket)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
    // The DISPLAY and WAYLAND_DISPLAY variables are removed, so weston does not take over the
    // test's display connections.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    m_process.setProcessEnvironment(environment);
    // Merged so that Output returns both stdout and stderr.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QStringLiteral("weston"), {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--socket=") + socket,
                                               QStringLiteral("--no-config"), QStringLiteral("--idle-time=0")});
    // The wait ends when the socket file appears or when weston exits; Listening is true only if
    // weston is still running then.
    m_listening = m_process.waitForStarted()
                  && WaitFor([&] { return QFileInfo(runtimeFolder + u'/' + socket).exists() || m_process.state() == QProcess::NotRunning; })
                  && m_process.state() == QProcess::Running;
}

HeadlessWayland::~HeadlessWayland()
{
    m_process.terminate();
    // Terminated first, then killed if it is still alive after 10 s.
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

QString HeadlessWayland::Output()
{
    // Returns only what has been buffered since the last read.
    return QString::fromLocal8Bit(m_process.readAll());
}

} // namespace e2e

