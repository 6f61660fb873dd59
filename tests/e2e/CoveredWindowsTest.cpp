// End to end: the covered-window command on a real X server under openbox. An xterm lies at the
// top of the screen when a bar (appbar_harness) docks there and covers its title bar; the
// harness's "covered" command (what the main window's "Verdeckte Anwendungen neu positionieren"
// runs) moves it below the bar, while an xterm further down stays. The checks look at the
// desktop from outside with xdotool, xwininfo and xprop. The test runs inside
// scripts/with-display.sh, which gives it a private Xvfb with openbox.

#include "DesktopTools.h"
#include "HarnessProcess.h"

#include <QProcess>
#include <QRect>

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
