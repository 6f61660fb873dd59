// End to end: the covered-window command on a real X server under openbox. An xterm lies at the
// top of the screen when a bar (appbar_harness) docks there and covers its title bar; the
// harness's "covered" command (what the main window's "Verdeckte Anwendungen neu positionieren"
// runs) moves it below the bar, while an xterm further down stays. Other programs' panels, their
// desktop window and notifications stay where the desktop put them, and so do the program's own
// windows; with two monitors only windows on the bar's monitor move. A second harness process
// plays the other program. The checks look at the desktop from outside with xdotool, xwininfo
// and xprop. The test runs inside scripts/with-display.sh, which gives it a private Xvfb with
// openbox.

#include "DesktopTools.h"
#include "HarnessProcess.h"

#include <QProcess>
#include <QRect>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using namespace e2e;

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
    ASSERT_TRUE(bar.ShowManaged());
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

// A window of one of the harnesses, made with its "window" command.
QRect ShownWindow(Harness &owner, const QString &type, const QString &title, const QRect &place)
{
    const QString answer = owner.Send(QStringLiteral("window %1 %2 %3 %4 %5 %6")
                                          .arg(type, title)
                                          .arg(place.x())
                                          .arg(place.y())
                                          .arg(place.width())
                                          .arg(place.height()));
    EXPECT_TRUE(answer.startsWith("ok")) << answer.toStdString();
    const QString window = FindWindow(title);
    QRect frame;
    // Placed (and framed, for a normal window) by the window manager.
    WaitFor([&] { return (frame = FrameRect(window)).isValid() && Managed(window); });
    return frame;
}

// Moves that were asked wrongly would arrive after the ones waited for: give them time.
void Settle()
{
    QThread::msleep(1500);
}

TEST(CoveredWindows, OtherPanelsTheDesktopNotificationsAndTheProgramsOwnWindowsStay)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "run inside scripts/with-display.sh";
    const Xterm covered("strandline-covered", "+300+40");
    const QRect coveredBefore = covered.FramedAt(40);

    // Another program's panel at the top of the screen, its desktop window and a notification.
    Harness other("strandline-panel");
    ASSERT_TRUE(other.ShowManaged());
    ASSERT_EQ(other.Send("edge 1"), "ok 1 0 0 1920 32 0 0");
    ASSERT_TRUE(WaitFor([&] { return ClientRect(other.Window()) == QRect(0, 0, 1920, 32); }));
    const QString desktop = QStringLiteral("strandline-desktop");
    const QRect desktopBefore = ShownWindow(other, "desktop", desktop, QRect(0, 0, 1920, 1080));
    const QString notification = QStringLiteral("strandline-notification");
    const QRect notificationBefore = ShownWindow(other, "notification", notification, QRect(1500, 40, 300, 80));

    // The bar docks below the other panel; a window of its own lies under its lower edge, as the
    // message window does.
    Harness bar("strandline-bar");
    ASSERT_TRUE(bar.ShowManaged());
    ASSERT_EQ(bar.Send("edge 1"), "ok 1 0 32 1920 64 0 0");
    ASSERT_TRUE(WaitFor([&] { return ClientRect(bar.Window()) == QRect(0, 32, 1920, 32); }));
    const QString own = QStringLiteral("strandline-own");
    const QRect ownBefore = ShownWindow(bar, "utility", own, QRect(700, 40, 300, 200));
    ASSERT_EQ(covered.Frame().topLeft(), coveredBefore.topLeft());

    EXPECT_EQ(bar.Send("covered"), "ok 1 0 32 1920 64 0 0");
    // The covered window's top comes to the bar's lower edge.
    const QPoint moved(coveredBefore.left(), 64);
    QRect coveredAfter;
    EXPECT_TRUE(WaitFor([&] { return (coveredAfter = covered.Frame()).topLeft() == moved; }))
        << ::testing::PrintToString(coveredAfter);
    Settle();
    EXPECT_EQ(covered.Frame().topLeft(), moved);
    EXPECT_EQ(ClientRect(other.Window()), QRect(0, 0, 1920, 32));
    EXPECT_EQ(FrameRect(FindWindow(desktop)), desktopBefore);
    EXPECT_EQ(FrameRect(FindWindow(notification)), notificationBefore);
    EXPECT_EQ(FrameRect(FindWindow(own)), ownBefore);
    EXPECT_EQ(ClientRect(bar.Window()), QRect(0, 32, 1920, 32));
}

// --- Two monitors stacked: a 1920 x 2160 screen split into an upper and a lower 1920 x 1080 ---

class StackedMonitors : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Tool("xrandr", {"--setmonitor", "UPPER", "1920/508x1080/286+0+0", "screen"});
        Tool("xrandr", {"--setmonitor", "LOWER", "1920/508x1080/286+0+1080", "none"});
    }
};

TEST_F(StackedMonitors, OnlyWindowsOnTheBarsMonitorMoveAndTheirTopsComeToItsLowerEdge)
{
    const Xterm upper("strandline-upper", "+300+300");
    const QRect upperBefore = upper.FramedAt(300);
    const Xterm lower("strandline-lower", "+300+1090");
    const QRect lowerBefore = lower.FramedAt(1090);

    Harness bar("strandline-bar");
    ASSERT_TRUE(WaitFor([&] { return bar.Send("screens") == "ok 0,0,1920,1080 0,1080,1920,1080"; }))
        << bar.Send("screens").toStdString();
    ASSERT_TRUE(bar.ShowManaged());
    ASSERT_TRUE(bar.Send("monitor 1").startsWith("ok"));
    ASSERT_EQ(bar.Send("edge 1"), "ok 1 0 1080 1920 1112 0 0");
    ASSERT_TRUE(WaitFor([&] { return ClientRect(bar.Window()) == QRect(0, 1080, 1920, 32); }));
    ASSERT_EQ(lower.Frame().topLeft(), lowerBefore.topLeft());

    EXPECT_EQ(bar.Send("covered"), "ok 1 0 1080 1920 1112 0 0");
    const QPoint moved(lowerBefore.left(), 1112);
    QRect lowerAfter;
    EXPECT_TRUE(WaitFor([&] { return (lowerAfter = lower.Frame()).topLeft() == moved; }))
        << ::testing::PrintToString(lowerAfter);
    Settle();
    EXPECT_EQ(lower.Frame().topLeft(), moved);
    EXPECT_EQ(upper.Frame().topLeft(), upperBefore.topLeft());
}

} // namespace
