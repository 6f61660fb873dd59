// The X11 shell on a real X server without a window manager. The test is the other programs:
// through its own connection (XClient) it keeps docks with struts, and it hears the requests the
// shell sends to the window manager. The shell must follow the other clients' struts from the
// events alone, and answer ABM_QUERYPOS without asking the server.

#include "PlatformTestSupport.h"
#include "XClient.h"
#include "platform/desktop/DesktopPlatform.h"
#include "platform/x11/X11AppBarShell.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr unsigned Callback = 0x0464;
constexpr TRect Screen{0, 0, 1920, 1080};

xcb_connection_t *QtConnection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

class X11AppBarShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run inside scripts/with-display.sh";
        ASSERT_TRUE(other.Connected());
        shell.reset(CreateAppBarShell(nullptr));
        ASSERT_TRUE(qobject_cast<X11AppBarShell *>(shell.get()));
        APPBARDATA data{Bar(), Callback, ABE_TOP, {}, 0};
        ASSERT_EQ(shell->Message(ABM_NEW, data), 1u);
    }
    void TearDown() override
    {
        if (shell) {
            APPBARDATA data{Bar(), Callback, ABE_TOP, {}, 0};
            shell->Message(ABM_REMOVE, data);
        }
    }

    WId Bar() { return bar.winId(); }
    // Where the shell lets the bar dock at `edge` of `area` (the whole screen).
    TRect QueryPos(unsigned edge, const TRect &area = Screen)
    {
        APPBARDATA data{Bar(), Callback, edge, area, 0};
        shell->Message(ABM_QUERYPOS, data);
        return data.rc;
    }
    bool QueryPosBecomes(unsigned edge, const TRect &expected)
    {
        return WaitFor([&] { return QueryPos(edge) == expected; });
    }

    XClient other;
    QWidget bar;
    std::unique_ptr<AppBarShell> shell;
};

TEST_F(X11AppBarShellTest, FollowsAnotherClientsStrutAndNarrowsByIt)
{
    QSignalSpy notifications(shell.get(), &AppBarShell::Notification);
    const xcb_window_t dock = other.CreateWindow(other.Root(), 0, 0, 1920, 40);
    other.SetCardinals(dock, "_NET_WM_STRUT_PARTIAL", {0, 0, 40, 0, 0, 0, 0, 0, 0, 1919, 0, 0});
    EXPECT_TRUE(QueryPosBecomes(ABE_TOP, {0, 40, 1920, 1080})) << ::testing::PrintToString(QueryPos(ABE_TOP));
    EXPECT_EQ(shell->PrimaryWorkArea(), (TRect{0, 40, 1920, 1080}));
    EXPECT_TRUE(WaitFor([&] {
        return std::any_of(notifications.begin(), notifications.end(), [&](const QList<QVariant> &args) {
            return args[0].value<WId>() == Bar() && args[2].toUInt() == ABN_POSCHANGED;
        });
    }));

    other.Map(dock);
    other.SetCardinals(dock, "_NET_WM_STRUT_PARTIAL", {0, 0, 60, 0, 0, 0, 0, 0, 0, 1919, 0, 0});
    EXPECT_TRUE(QueryPosBecomes(ABE_TOP, {0, 60, 1920, 1080})) << ::testing::PrintToString(QueryPos(ABE_TOP));

    // Without the partial form the legacy one counts, over the whole edge.
    other.SetCardinals(dock, "_NET_WM_STRUT", {0, 0, 0, 25});
    other.DeleteProperty(dock, "_NET_WM_STRUT_PARTIAL");
    EXPECT_TRUE(QueryPosBecomes(ABE_BOTTOM, {0, 0, 1920, 1055})) << ::testing::PrintToString(QueryPos(ABE_BOTTOM));

    other.Destroy(dock);
    EXPECT_TRUE(QueryPosBecomes(ABE_BOTTOM, Screen)) << ::testing::PrintToString(QueryPos(ABE_BOTTOM));
}

TEST_F(X11AppBarShellTest, FollowsDocksInsideFramesAndReparentedOnes)
{
    // A frame, as a window manager makes one, with a panel created inside it ...
    const xcb_window_t frame = other.CreateWindow(other.Root(), 0, 0, 1920, 1080);
    const xcb_window_t inner = other.CreateWindow(frame, 0, 0, 30, 1080);
    other.SetCardinals(inner, "_NET_WM_STRUT_PARTIAL", {30, 0, 0, 0, 0, 1079, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(QueryPosBecomes(ABE_TOP, {30, 0, 1920, 1080})) << ::testing::PrintToString(QueryPos(ABE_TOP));

    // ... and a dock made at the top level and then put into the frame.
    const xcb_window_t moved = other.CreateWindow(other.Root(), 1880, 0, 40, 1080);
    other.Reparent(moved, frame);
    other.SetCardinals(moved, "_NET_WM_STRUT_PARTIAL", {0, 40, 0, 0, 0, 0, 0, 1079, 0, 0, 0, 0});
    EXPECT_TRUE(QueryPosBecomes(ABE_TOP, {30, 0, 1880, 1080})) << ::testing::PrintToString(QueryPos(ABE_TOP));

    other.Destroy(frame);
    EXPECT_TRUE(QueryPosBecomes(ABE_TOP, Screen)) << ::testing::PrintToString(QueryPos(ABE_TOP));
}

TEST_F(X11AppBarShellTest, StrutValuesNearTheLimitsGiveDefinedStrips)
{
    // A top strip whose end is the largest CARDINAL, a left one whose end is the largest int:
    // both reach to the screen's edge.
    const xcb_window_t dock = other.CreateWindow(other.Root(), 0, 0, 1920, 32);
    other.SetCardinals(dock, "_NET_WM_STRUT_PARTIAL", {50, 0, 32, 0, 0, 0x7FFFFFFF, 0, 0, 0, 0xFFFFFFFF, 0, 0});
    EXPECT_TRUE(QueryPosBecomes(ABE_BOTTOM, {50, 32, 1920, 1080})) << ::testing::PrintToString(QueryPos(ABE_BOTTOM));
    other.Destroy(dock);
}

TEST_F(X11AppBarShellTest, QueryPosAsksTheServerNothing)
{
    const xcb_window_t dock = other.CreateWindow(other.Root(), 0, 0, 1920, 40);
    other.SetCardinals(dock, "_NET_WM_STRUT_PARTIAL", {0, 0, 40, 0, 0, 0, 0, 0, 0, 1919, 0, 0});
    ASSERT_TRUE(QueryPosBecomes(ABE_TOP, {0, 40, 1920, 1080}));

    // Every request on a connection takes the next sequence number: between two requests of
    // the test's own, a drag's worth of QUERYPOS must have sent none.
    const unsigned before = xcb_no_operation(QtConnection()).sequence;
    for (int move = 0; move < 200; ++move)
        ASSERT_EQ(QueryPos(move % 2 ? ABE_TOP : ABE_BOTTOM), (TRect{0, 40, 1920, 1080}));
    const unsigned after = xcb_no_operation(QtConnection()).sequence;
    EXPECT_EQ(after - before, 1u);
    other.Destroy(dock);
}

TEST_F(X11AppBarShellTest, WindowStateIsWrittenBeforeMappingAndAskedForAfter)
{
    other.WatchRoot();
    const xcb_atom_t state = other.Atom("_NET_WM_STATE");
    const xcb_atom_t above = other.Atom("_NET_WM_STATE_ABOVE");
    const xcb_atom_t below = other.Atom("_NET_WM_STATE_BELOW");
    const auto window = xcb_window_t(Bar());

    shell->SetStacking(Bar(), TAppBarStacking::Topmost);
    EXPECT_TRUE(WaitFor([&] {
        const auto atoms = other.Atoms(window, "_NET_WM_STATE");
        return std::count(atoms.begin(), atoms.end(), above) == 1;
    }));

    bar.show();
    ASSERT_TRUE(WaitFor([&] { return other.IsViewable(window); }));
    shell->SetStacking(Bar(), TAppBarStacking::Bottom);
    bool askedForBelow = false;
    EXPECT_TRUE(WaitFor([&] {
        other.Receive([&](const xcb_generic_event_t &event) {
            if ((event.response_type & ~0x80) != XCB_CLIENT_MESSAGE)
                return;
            const auto &message = reinterpret_cast<const xcb_client_message_event_t &>(event);
            if (message.window == window && message.type == state && message.data.data32[0] == 1
                && message.data.data32[1] == below)
                askedForBelow = true;
        });
        return askedForBelow;
    }));
    // The message went out after any write of the property would have: the property is the
    // window manager's now, and the shell left it alone.
    const auto atoms = other.Atoms(window, "_NET_WM_STATE");
    EXPECT_EQ(std::count(atoms.begin(), atoms.end(), above), 1);
    EXPECT_EQ(std::count(atoms.begin(), atoms.end(), below), 0);
}

// On a display scaled by 2 (the platform_x11_scaled run, QT_SCALE_FACTOR=2) the bar works in
// logical pixels, half the device pixels of the X server and of the other docks' struts.
class X11AppBarShellScaled : public X11AppBarShellTest {};

TEST_F(X11AppBarShellScaled, StrutsTakeTheBarsDevicePixelsAndOtherDocksNarrowInLogicalPixels)
{
    ASSERT_EQ(qApp->devicePixelRatio(), 2) << "run with QT_SCALE_FACTOR=2";
    const TRect screen{0, 0, 960, 540};
    EXPECT_EQ(shell->PrimaryScreenRect(), screen);

    // Another client's dock keeps 41 device pixels: the bar may start at logical 21, below all of them.
    const xcb_window_t dock = other.CreateWindow(other.Root(), 0, 0, 1920, 41);
    other.SetCardinals(dock, "_NET_WM_STRUT_PARTIAL", {0, 0, 41, 0, 0, 0, 0, 0, 0, 1919, 0, 0});
    EXPECT_TRUE(WaitFor([&] { return QueryPos(ABE_TOP, screen) == TRect{0, 21, 960, 540}; }))
        << ::testing::PrintToString(QueryPos(ABE_TOP, screen));

    // Docked below it, 16 logical pixels high: the bar's window takes device rows 42 to 73.
    APPBARDATA data{Bar(), Callback, ABE_TOP, {0, 21, 960, 37}, 0};
    ASSERT_EQ(shell->Message(ABM_SETPOS, data), 1u);
    EXPECT_EQ(data.rc, (TRect{0, 21, 960, 37}));
    const auto strut = [&] { return other.Cardinals(xcb_window_t(Bar()), "_NET_WM_STRUT_PARTIAL", XCB_ATOM_CARDINAL); };
    EXPECT_EQ(strut(), (std::vector<quint32>{0, 0, 74, 0, 0, 0, 0, 0, 0, 1919, 0, 0}));
    EXPECT_EQ(shell->PrimaryWorkArea(), (TRect{0, 37, 960, 540}));

    // At the bottom the strut is measured from the bottom of the root window.
    data = APPBARDATA{Bar(), Callback, ABE_BOTTOM, {0, 515, 960, 540}, 0};
    ASSERT_EQ(shell->Message(ABM_SETPOS, data), 1u);
    EXPECT_EQ(strut(), (std::vector<quint32>{0, 0, 0, 50, 0, 0, 0, 0, 0, 0, 0, 1919}));
    EXPECT_EQ(shell->PrimaryWorkArea(), (TRect{0, 21, 960, 515}));
    other.Destroy(dock);
}

TEST(DesktopPlatform, XcbGetsTheX11Shell)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const std::unique_ptr<AppBarShell> shell(CreateAppBarShell(nullptr));
    EXPECT_TRUE(qobject_cast<X11AppBarShell *>(shell.get()));
}

} // namespace
