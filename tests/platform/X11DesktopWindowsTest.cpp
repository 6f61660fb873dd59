// The window list on a real X server with openbox: the test's own connection (XClient) plays
// the other programs with their windows, docks and desktop window.

#include "PlatformTestSupport.h"
#include "XClient.h"
#include "platform/desktop/DesktopPlatform.h"
#include "platform/AppBarShell.h"
#include "platform/x11/X11DesktopWindows.h"

#include <QGuiApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Needs a window manager: openbox's frames and its _NET_CLIENT_LIST are what the tests check the
// list against, so SetUp stops with a message when the root window names no window manager.
class X11DesktopWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run inside scripts/with-display.sh";
        ASSERT_TRUE(other.Connected());
        // The root window's _NET_SUPPORTING_WM_CHECK property is empty when no window manager
        // runs; the rest of the fixture would then see no frames and no client list.
        ASSERT_FALSE(other.Cardinals(other.Root(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).empty())
            << "needs a window manager";
        // The list is made through the platform factory, as the program makes it, and must turn
        // out to be the X11 one on xcb.
        windows = CreateDesktopWindows();
        ASSERT_TRUE(qobject_cast<X11DesktopWindows *>(windows.get()));
    }

    // Asks for a fresh Windows() list on every call, so inside WaitFor each try sees the current
    // state; gives nullopt once the window is gone from the list, as after Destroy.
    std::optional<TDesktopWindow> Find(xcb_window_t window) const
    {
        for (const TDesktopWindow &w : windows->Windows()) {
            if (w.Window == window)
                return w;
        }
        return std::nullopt;
    }
    // Whether the window manager itself lists the window, read from the root's _NET_CLIENT_LIST;
    // it tells a dock the window manager let go apart from one it still manages.
    bool Managed(xcb_window_t window)
    {
        const auto clients = other.Cardinals(other.Root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW);
        return std::find(clients.begin(), clients.end(), window) != clients.end();
    }
    // A top-level window with a UTF-8 title and no window type, mapped at once; the window manager
    // frames it after a while, so callers wait for it in the list.
    xcb_window_t NormalWindow(const std::string &name, int x, int y, int width, int height)
    {
        const xcb_window_t window = other.CreateWindow(other.Root(), x, y, width, height);
        other.SetUtf8Text(window, "_NET_WM_NAME", name);
        other.Map(window);
        return window;
    }
    // A full-width dock of the given height at row y, typed through _NET_WM_WINDOW_TYPE and named
    // only through the Latin-1 name property.
    xcb_window_t Dock(int y, int height)
    {
        const xcb_window_t dock = other.CreateWindow(other.Root(), 0, y, 1920, height);
        other.SetAtoms(dock, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DOCK"});
        other.SetLatin1Name(dock, "Leiste");
        other.Map(dock);
        return dock;
    }

    XClient other;
    std::unique_ptr<DesktopWindows> windows;
};

TEST_F(X11DesktopWindowsTest, ListsWindowsTopmostFirstWithNameTypeAndFrame)
{
    const xcb_window_t lower = NormalWindow("Unten", 100, 100, 300, 200);
    // Mapping reaches the window manager later, so each window is awaited before the next is made;
    // this fixes the stacking order, with the later one above.
    ASSERT_TRUE(WaitFor([&] { return Find(lower) && Find(lower)->Visible; }));
    const xcb_window_t upper = NormalWindow("Übersicht – Nachrichten", 500, 300, 400, 250);
    ASSERT_TRUE(WaitFor([&] { return Find(upper) && Find(upper)->Visible; }));
    const xcb_window_t dock = Dock(1040, 40);
    ASSERT_TRUE(WaitFor([&] { return Find(dock) && Find(dock)->Visible; }));

    // One snapshot, so the two iterators compared below come from the same list.
    const auto list = windows->Windows();
    const auto position = [&](xcb_window_t w) {
        return std::find_if(list.begin(), list.end(), [w](const TDesktopWindow &d) { return d.Window == w; });
    };
    // The upper window was mapped last and lies on top, so topmost first means it comes earlier in
    // the list.
    EXPECT_LT(position(upper), position(lower));

    const TDesktopWindow described = *Find(upper);
    EXPECT_EQ(described.Name, QStringLiteral("Übersicht – Nachrichten"));
    EXPECT_EQ(described.Type, TDesktopWindowType::Normal);
    EXPECT_FALSE(described.HiddenHere);
    // The frame is openbox's window around the client: larger than the client by the title bar.
    const xcb_window_t frame = other.Parent(upper);
    // A parent other than the root shows the window manager has put the client into a frame.
    ASSERT_NE(frame, other.Root());
    EXPECT_EQ(described.Frame, other.OuterRect(frame));
    EXPECT_GT(described.Frame.Height(), other.OuterRect(upper).Height());
    // One window asked for alone is described as in the list.
    EXPECT_EQ(windows->Window(upper), described);

    // The dock's type comes from its window type and its name from the Latin-1 property alone, as
    // Dock() sets nothing else.
    EXPECT_EQ(Find(dock)->Type, TDesktopWindowType::Dock);
    EXPECT_EQ(Find(dock)->Name, QStringLiteral("Leiste"));
}

TEST_F(X11DesktopWindowsTest, NotificationsAndToolTipsAreToldFromApplicationWindows)
{
    const xcb_window_t notification = NormalWindow("Benachrichtigung", 1500, 40, 300, 80);
    other.SetAtoms(notification, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_NOTIFICATION"});
    const xcb_window_t tooltip = NormalWindow("Tipp", 600, 40, 200, 30);
    other.SetAtoms(tooltip, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_TOOLTIP"});
    // Both windows were mapped before their types were set; waiting for them in the list gives the
    // type time to arrive.
    for (xcb_window_t w : {notification, tooltip})
        ASSERT_TRUE(WaitFor([&] { return Find(w) && Find(w)->Visible; })) << w;
    EXPECT_EQ(Find(notification)->Type, TDesktopWindowType::Notification);
    EXPECT_EQ(Find(tooltip)->Type, TDesktopWindowType::Tooltip);
    EXPECT_EQ(windows->Window(tooltip)->Type, TDesktopWindowType::Tooltip);
}

TEST_F(X11DesktopWindowsTest, MovePlacesTheFrame)
{
    const xcb_window_t window = NormalWindow("Verschieben", 100, 100, 300, 200);
    ASSERT_TRUE(WaitFor([&] { return Find(window) && Find(window)->Visible; }));
    const TRect before = Find(window)->Frame;

    // Same size as the frame had, placed with its top left at 250,180.
    const TRect target = TRect{250, 180, 250 + before.Width(), 180 + before.Height()};
    ASSERT_TRUE(windows->Move(window, target));
    // The window manager moves the frame asynchronously, so the frame's outer rectangle is polled
    // until it matches.
    EXPECT_TRUE(WaitFor([&] { return other.OuterRect(other.Parent(window)) == target; }))
        << ::testing::PrintToString(other.OuterRect(other.Parent(window)));
    EXPECT_EQ(Find(window)->Frame, target);

    // A new size is the frame's size too.
    const TRect larger = TRect{40, 50, 40 + before.Width() + 100, 50 + before.Height() + 60};
    ASSERT_TRUE(windows->Move(window, larger));
    EXPECT_TRUE(WaitFor([&] { return Find(window)->Frame == larger; })) << ::testing::PrintToString(Find(window)->Frame);

    other.Destroy(window);
    EXPECT_TRUE(WaitFor([&] { return !Find(window); }));
    // Once the window is gone, Move reports failure and Window gives nothing.
    EXPECT_FALSE(windows->Move(window, target));
    EXPECT_FALSE(windows->Window(window));
}

// On a display scaled by 2 (the platform_x11_wm_scaled run, QT_SCALE_FACTOR=2) frames are given
// and taken in logical pixels, half the device pixels the window manager works in.
class X11DesktopWindowsScaled : public X11DesktopWindowsTest {};

TEST_F(X11DesktopWindowsScaled, FramesAndMovesAreInLogicalPixels)
{
    ASSERT_EQ(qApp->devicePixelRatio(), 2) << "run with QT_SCALE_FACTOR=2";
    const xcb_window_t window = NormalWindow("Verschieben", 100, 100, 300, 200);
    ASSERT_TRUE(WaitFor([&] { return Find(window) && Find(window)->Visible; }));
    const TRect device = other.OuterRect(other.Parent(window));
    const TRect logical = Find(window)->Frame;
    // Halving an odd device value loses a pixel, hence the tolerance of 1 on each side of the
    // comparison.
    EXPECT_NEAR(2 * logical.Left, device.Left, 1);
    EXPECT_NEAR(2 * logical.Top, device.Top, 1);
    EXPECT_NEAR(2 * logical.Width(), device.Width(), 1);
    EXPECT_NEAR(2 * logical.Height(), device.Height(), 1);

    // The logical frame moved to 125,90 must put the device frame at 250,180.
    ASSERT_TRUE(windows->Move(window, logical.Offset(125 - logical.Left, 90 - logical.Top)));
    EXPECT_TRUE(WaitFor([&] {
        const TRect moved = other.OuterRect(other.Parent(window));
        return moved.Left == 250 && moved.Top == 180;
    })) << ::testing::PrintToString(other.OuterRect(other.Parent(window)));
    EXPECT_TRUE(WaitFor([&] { return Find(window)->Frame.Left == 125 && Find(window)->Frame.Top == 90; }));
    other.Destroy(window);
}

TEST_F(X11DesktopWindowsTest, HidesOtherDocksAndTheDesktopAndShowsThemAgain)
{
    const xcb_window_t dock = Dock(0, 30);
    // The program's own bar, a dock as the bar makes itself one.
    QWidget bar;
    // The bar's own dock keeps the bottom 30 rows, the other client's dock the top 30.
    bar.setGeometry(0, 1050, 1920, 30);
    std::unique_ptr<AppBarShell> shell(CreateAppBarShell(nullptr));
    // The kind is set before show(), so the window is already a dock when it is mapped.
    shell->SetWindowKind(bar.winId(), TAppBarWindowKind::Dock);
    bar.show();
    const auto ownDock = xcb_window_t(bar.winId());
    const xcb_window_t application = NormalWindow("Anwendung", 200, 200, 300, 200);
    // A desktop window that the window manager does not list (it manages no override-redirect
    // window), as some desktops keep theirs.
    const xcb_window_t desktop = other.CreateWindow(other.Root(), 0, 0, 1920, 1080, true);
    other.SetAtoms(desktop, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DESKTOP"});
    other.Map(desktop);
    for (xcb_window_t w : {dock, ownDock, application, desktop})
        ASSERT_TRUE(WaitFor([&] { return Find(w) && Find(w)->Visible; })) << w;
    // The desktop window is override-redirect, so only the list itself, not the window manager,
    // knows it.
    EXPECT_FALSE(Managed(desktop));
    EXPECT_EQ(Find(desktop)->Type, TDesktopWindowType::Desktop);
    EXPECT_EQ(Find(ownDock)->Type, TDesktopWindowType::Dock);

    windows->HideShellWindows();
    // Only the other client's dock and the desktop are hidden, in that order; the program's own
    // dock and the ordinary application stay.
    EXPECT_EQ(windows->HiddenWindows(), (std::vector<WId>{WId(dock), WId(desktop)}));
    EXPECT_TRUE(WaitFor([&] { return !other.IsViewable(dock) && !other.IsViewable(desktop); }));
    // The window manager let the dock go; the list still names it, as hidden here.
    EXPECT_TRUE(WaitFor([&] { return !Managed(dock); }));
    EXPECT_TRUE(Find(dock)->HiddenHere);
    EXPECT_FALSE(Find(dock)->Visible);
    EXPECT_TRUE(windows->Window(dock)->HiddenHere);
    EXPECT_FALSE(windows->Window(dock)->Visible);
    EXPECT_TRUE(other.IsViewable(ownDock));
    EXPECT_TRUE(other.IsViewable(application));
    // Hiding again finds nothing more to hide.
    windows->HideShellWindows();
    // Hiding the same windows twice adds no duplicates to the hidden list.
    EXPECT_EQ(windows->HiddenWindows().size(), 2u);

    windows->RestoreHiddenWindows();
    EXPECT_TRUE(windows->HiddenWindows().empty());
    // After restoring, the window manager takes the dock back into its client list as well.
    EXPECT_TRUE(WaitFor([&] { return other.IsViewable(dock) && other.IsViewable(desktop) && Managed(dock); }));
    EXPECT_EQ(Find(dock)->Type, TDesktopWindowType::Dock);
    EXPECT_FALSE(Find(dock)->HiddenHere);
}

TEST_F(X11DesktopWindowsTest, WindowsHiddenHereAreShownWhenTheListEnds)
{
    const xcb_window_t dock = Dock(0, 30);
    ASSERT_TRUE(WaitFor([&] { return Find(dock) && Find(dock)->Visible; }));
    ASSERT_TRUE(windows->Hide(WId(dock)));
    ASSERT_TRUE(WaitFor([&] { return !other.IsViewable(dock); }));

    // Destroying the list alone must map the hidden dock again.
    windows.reset();
    EXPECT_TRUE(WaitFor([&] { return other.IsViewable(dock) && Managed(dock); }));
}

} // namespace
