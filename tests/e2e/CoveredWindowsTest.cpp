// End to end: the covered-window command on a real X server under openbox. An xterm lies at the
// top of the screen when a bar (appbar_harness) docks there and covers its title bar; the
// harness's "covered" command (what the main window's "Verdeckte Anwendungen neu positionieren"
// runs) moves it below the bar, while an xterm further down stays. The checks look at the
// desktop from outside with xdotool, xwininfo and xprop. The test runs inside
// scripts/with-display.sh, which gives it a private Xvfb with openbox.

#include <QElapsedTimer>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

inline void PrintTo(const QRect &r, std::ostream *os)
{
    *os << "(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}

namespace {

QString Tool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool WaitFor(const std::function<bool()> &condition, int timeoutMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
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
        id = Tool("xdotool", {"search", "--name", "^" + title + "$"}).split('\n').value(0).trimmed();
        return !id.isEmpty();
    });
    return id;
}

// The window's own rectangle on the screen.
QRect ClientRect(const QString &window)
{
    const QString info = Tool("xwininfo", {"-id", window});
    const auto value = [&](const char *label) {
        const auto match = QRegularExpression(QString(label) + R"(:\s+(-?\d+))").match(info);
        return match.hasMatch() ? match.captured(1).toInt() : -99999;
    };
    return QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"));
}

// The rectangle with the window manager's frame around it; the client's alone while the window
// manager has not framed it yet.
QRect FrameRect(const QString &window)
{
    const QRect client = ClientRect(window);
    const QString text = Tool("xprop", {"-id", window, "_NET_FRAME_EXTENTS"});
    const QStringList extents = text.mid(text.indexOf('=') + 1).split(',', Qt::SkipEmptyParts);
    if (!text.contains('=') || extents.size() != 4)
        return client;
    return client.adjusted(-extents[0].trimmed().toInt(), -extents[2].trimmed().toInt(), extents[1].trimmed().toInt(),
                           extents[3].trimmed().toInt());
}

// A framed xterm placed where its geometry asks.
class Xterm {
public:
    Xterm(const QString &title, const QString &position)
    {
        m_process.start("xterm", {"-T", title, "-geometry", "60x10" + position});
        m_process.waitForStarted();
        m_window = FindWindow(title);
    }
    ~Xterm()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    QRect Frame() const { return FrameRect(m_window); }
    // The frame once the window manager has framed the window and it is `top` at the top.
    QRect FramedAt(int top) const
    {
        QRect frame;
        WaitFor([&] {
            frame = Frame();
            return frame.top() == top && !Tool("xprop", {"-id", m_window, "_NET_FRAME_EXTENTS"}).contains("not found");
        });
        return frame;
    }

private:
    QProcess m_process;
    QString m_window;
};

// appbar_harness: one bar, driven line by line.
class Harness {
public:
    explicit Harness(const QString &title) : m_title(title)
    {
        // libxkbcommon-x11 reads a keymap name past its end inside Qt's connection set-up, which
        // strict string checks report; that is not the code under test.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        QString asan = environment.value("ASAN_OPTIONS");
        asan.replace("strict_string_checks=1", "strict_string_checks=0");
        environment.insert("ASAN_OPTIONS", asan);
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
    QString Send(const QString &command)
    {
        m_process.write((command + "\n").toUtf8());
        m_process.waitForBytesWritten();
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(10000))
                return QStringLiteral("no answer");
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    QString Window() { return m_window.isEmpty() ? (m_window = FindWindow(m_title)) : m_window; }

private:
    QString m_title;
    QString m_window;
    QProcess m_process;
};

TEST(CoveredWindows, AnXtermUnderATopBarMovesBelowItAndOneFurtherDownStays)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "run inside scripts/with-display.sh";
    const Xterm covered("strandline-covered", "+300+0");
    const QRect coveredBefore = covered.FramedAt(0);
    ASSERT_EQ(coveredBefore.top(), 0);
    const Xterm below("strandline-below", "+900+300");
    const QRect belowBefore = below.FramedAt(300);
    ASSERT_EQ(belowBefore.top(), 300);

    Harness bar("strandline-bar");
    ASSERT_TRUE(bar.Send("show").startsWith("ok"));
    ASSERT_EQ(bar.Send("edge 1"), "ok 1 0 0 1920 32 0 0");
    ASSERT_TRUE(WaitFor([&] { return ClientRect(bar.Window()) == QRect(0, 0, 1920, 32); }));
    // Docking leaves the normal windows where they are: the bar now covers the title bar. (An
    // xterm may still adjust its size to its font after it appeared: the places are compared.)
    ASSERT_EQ(covered.Frame().topLeft(), coveredBefore.topLeft());

    EXPECT_EQ(bar.Send("covered"), "ok 1 0 0 1920 32 0 0");
    const QPoint moved = coveredBefore.topLeft() + QPoint(0, 32);
    QRect coveredAfter;
    EXPECT_TRUE(WaitFor([&] { return (coveredAfter = covered.Frame()).topLeft() == moved; }))
        << ::testing::PrintToString(coveredAfter);
    EXPECT_EQ(below.Frame().topLeft(), belowBefore.topLeft());
    EXPECT_EQ(ClientRect(bar.Window()), QRect(0, 0, 1920, 32));
}

} // namespace
