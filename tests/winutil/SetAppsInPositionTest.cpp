// The window list and the covered-window command on the in-memory desktop: which windows are
// listed, which move, and where to. The program's own windows are real windows on Qt's offscreen
// platform.

#include "platform/fakes/FakeDesktopWindows.h"
#include "winutil/SetAppsInPosition.h"
#include "winutil/WindowList.h"

#include <QWindow>

#include <gtest/gtest.h>

#include <ostream>

// Lets gtest print a TRect as its four edges when an EXPECT_EQ on frames fails, instead of a dump
// of its bytes.
inline void PrintTo(const TRect &r, std::ostream *os)
{
    *os << "TRect(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

namespace {

// One row of a table-driven case; Expected is only checked by the covered-window command test, and
// the window-list test passes {} for it.
struct WindowCase {
    const char *Name;
    TRect Frame;
    bool Visible;
    TRect Expected;  // the frame after the command
};

// Copies only name, frame and visibility, so Type and the Window handle keep the TDesktopWindow
// defaults.
TDesktopWindow Window(const WindowCase &c)
{
    TDesktopWindow window;
    window.Name = QString::fromUtf8(c.Name);
    window.Frame = c.Frame;
    window.Visible = c.Visible;
    return window;
}

TEST(WindowListTest, VisibleWindowsTopmostFirstWithTitleAndHandle)
{
    FakeDesktopWindows windows;
    const WId editor = windows.AddWindow(Window({"Editor", {0, 0, 100, 100}, true, {}}));
    windows.AddWindow(Window({"Minimised", {0, 0, 100, 100}, false, {}}));
    const WId untitled = windows.AddWindow(Window({"", {0, 0, 100, 100}, true, {}}));
    const WId panel = windows.AddWindow(Window({"Panel", {0, 0, 100, 30}, true, {}}));
    windows.Hide(panel);

    // Of the four windows, the one added with Visible false and the one hidden later with Hide are
    // both left out; the untitled window is still listed, with an empty string.
    TWindowList list(windows);
    list.RefreshWindowList();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Strings(0), QStringLiteral("Editor"));
    EXPECT_EQ(list.WindowHandle(0), editor);
    EXPECT_EQ(list.Strings(1), QString());
    EXPECT_EQ(list.WindowHandle(1), untitled);

    // Filled anew, not added to.
    windows.RemoveWindow(editor);
    // A second refresh after removing the editor gives one entry, not three, so the list is
    // rebuilt on each refresh.
    list.RefreshWindowList();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.WindowHandle(0), untitled);
}

TEST(SetAppsInPositionTest, OrdinaryWindowsOnTheBarsMonitorAboveItsLowerEdgeComeToIt)
{
    // The lower monitor of a stacked pair, the bar 40 pixels high at its top (b = 1120).
    const TRect lowerMonitor{0, 1080, 1920, 2160};
    const TRect barFrame{0, 1080, 1920, 1120};
    // The target top edge is 1120. Traced: "above the edge" moves down 30 and keeps its 300
    // height; "maximised" moves down 44, from 1076 to 1120, so its bottom goes from 2164 to 2208;
    // "mostly on the lower monitor" has 520 of its 600 rows below 1080, so it moves; "mostly on
    // the upper monitor" has 280 above and 80 below, so it stays. A window whose top is already at
    // or below 1120 stays, as does one with an empty name only if it is off the monitor, which
    // this one is not.
    const WindowCase cases[] = {
        {"above the edge", {100, 1090, 500, 1390}, true, {100, 1120, 500, 1420}},
        {"on the edge", {100, 1120, 500, 1420}, true, {100, 1120, 500, 1420}},
        {"one below", {100, 1121, 500, 1421}, true, {100, 1121, 500, 1421}},
        {"maximised", {-4, 1076, 1924, 2164}, true, {-4, 1120, 1924, 2208}},
        {"mostly on the lower monitor", {100, 1000, 500, 1600}, true, {100, 1120, 500, 1720}},
        {"", {0, 1080, 200, 1180}, true, {0, 1120, 200, 1220}},
        {"upper monitor", {100, 300, 500, 700}, true, {100, 300, 500, 700}},
        {"mostly on the upper monitor", {100, 800, 500, 1200}, true, {100, 800, 500, 1200}},
        {"monitor beside", {2000, 1090, 2600, 1490}, true, {2000, 1090, 2600, 1490}},
        {"minimised", {100, 1090, 500, 1390}, false, {100, 1090, 500, 1390}},
    };
    FakeDesktopWindows windows;
    const WId bar = windows.AddWindow([&] {
        TDesktopWindow w;
        w.Type = TDesktopWindowType::Dock;
        w.Frame = barFrame;
        w.Visible = true;
        return w;
    }());
    std::vector<WId> ids;
    for (const WindowCase &c : cases)
        ids.push_back(windows.AddWindow(Window(c)));
    // Visible when added, then hidden, so it is not listed and stays where it is.
    const WId hiddenHere = windows.AddWindow(Window({"hidden here", {100, 1090, 500, 1390}, true, {}}));
    windows.Hide(hiddenHere);

    // The callback gives the top edge the moved windows go to, read here from the bar's own frame.
    SetAppsInPosition(windows, bar, lowerMonitor, [&] { return windows.Window(bar)->Frame.Bottom; });

    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Name);
        EXPECT_EQ(windows.Window(ids[i])->Frame, cases[i].Expected);
    }
    EXPECT_EQ(windows.Window(bar)->Frame, barFrame);
    EXPECT_EQ(windows.Window(hiddenHere)->Frame, (TRect{100, 1090, 500, 1390}));
    // One move for each window that moved, in the list's order.
    std::vector<WId> moved;
    for (const FakeDesktopWindows::MoveCall &call : windows.MoveCalls())
        moved.push_back(call.Window);
    // Windows that would not change get no move call, so only four calls are made, in the order
    // the windows were added.
    EXPECT_EQ(moved, (std::vector<WId>{ids[0], ids[3], ids[4], ids[5]}));
}

TEST(SetAppsInPositionTest, PanelsTheDesktopNotificationsToolTipsAndTheProgramsOwnWindowsStay)
{
    const TRect monitor{0, 0, 1920, 1080};
    const TRect covered{0, 10, 800, 600};
    FakeDesktopWindows windows;
    std::vector<WId> others;
    // Each of these types overlaps the target edge (top 10 above 40) yet must not move.
    for (const TDesktopWindowType type : {TDesktopWindowType::Dock, TDesktopWindowType::Desktop,
                                          TDesktopWindowType::Notification, TDesktopWindowType::Tooltip}) {
        TDesktopWindow w;
        w.Type = type;
        w.Frame = covered;
        w.Visible = true;
        others.push_back(windows.AddWindow(w));
    }
    // A window of this program, such as the message window or a dialog.
    QWindow own;
    // create() gives the QWindow a native handle, which is what marks this entry as the program's
    // own window.
    own.create();
    TDesktopWindow ownWindow;
    ownWindow.Window = own.winId();
    ownWindow.Frame = covered;
    ownWindow.Visible = true;
    others.push_back(windows.AddWindow(ownWindow));
    const WId application = windows.AddWindow(Window({"editor", covered, true, {}}));

    // With the target at 40 the editor moves down 30: top 10 becomes 40 and bottom 600 becomes
    // 630.
    SetAppsInPosition(windows, 0, monitor, [] { return 40; });

    for (const WId other : others)
        EXPECT_EQ(windows.Window(other)->Frame, covered) << other;
    EXPECT_EQ(windows.Window(application)->Frame, (TRect{0, 40, 800, 630}));
    EXPECT_EQ(windows.MoveCalls().size(), 1u);
}

TEST(SetAppsInPositionTest, AWindowGoneMeanwhileIsLeftOutAndTheRestMove)
{
    FakeDesktopWindows windows;
    const WId first = windows.AddWindow(Window({"first", {0, 0, 100, 100}, true, {}}));
    const WId gone = windows.AddWindow(Window({"gone", {0, 0, 100, 100}, true, {}}));
    const WId last = windows.AddWindow(Window({"last", {0, 0, 100, 100}, true, {}}));
    // The window closes while the command runs (after the list was made).
    SetAppsInPosition(windows, 0, TRect{0, 0, 1920, 1080}, [&] {
        // Removing the window inside the callback runs after the list was taken, so the command
        // meets a handle that no longer exists; it skips it and makes only two moves.
        windows.RemoveWindow(gone);
        return 30;
    });
    EXPECT_EQ(windows.Window(first)->Frame, (TRect{0, 30, 100, 130}));
    EXPECT_EQ(windows.Window(last)->Frame, (TRect{0, 30, 100, 130}));
    EXPECT_EQ(windows.MoveCalls().size(), 2u);
}

} // namespace
