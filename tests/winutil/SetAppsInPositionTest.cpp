// The window list and the covered-window command on the in-memory desktop: which windows are
// listed, which move, and by how much.

#include "platform/fakes/FakeDesktopWindows.h"
#include "winutil/SetAppsInPosition.h"
#include "winutil/WindowList.h"

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const TRect &r, std::ostream *os)
{
    *os << "TRect(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

namespace {

struct WindowCase {
    const char *Name;
    TRect Frame;
    bool Visible;
    TRect Expected;  // the frame after the command
};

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

    TWindowList list(windows);
    list.RefreshWindowList();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Strings(0), QStringLiteral("Editor"));
    EXPECT_EQ(list.WindowHandle(0), editor);
    EXPECT_EQ(list.Strings(1), QString());
    EXPECT_EQ(list.WindowHandle(1), untitled);

    // Filled anew, not added to.
    windows.RemoveWindow(editor);
    list.RefreshWindowList();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.WindowHandle(0), untitled);
}

TEST(SetAppsInPositionTest, WindowsAtOrAboveTheBarsLowerEdgeMoveDownByIt)
{
    // The bar: 40 pixels high at the top of a monitor whose top is 20 (b = 60).
    const TRect barFrame{0, 20, 1920, 60};
    const WindowCase cases[] = {
        {"above", {100, 10, 500, 310}, true, {100, 70, 500, 370}},
        {"on the edge", {100, 60, 500, 360}, true, {100, 120, 500, 420}},
        {"one below", {100, 61, 500, 361}, true, {100, 61, 500, 361}},
        {"maximised", {-4, 16, 1924, 1084}, true, {-4, 76, 1924, 1144}},
        {"other monitor", {2000, 0, 2600, 400}, true, {2000, 60, 2600, 460}},
        {"far above", {300, -500, 700, -100}, true, {300, -440, 700, -40}},
        {"", {0, 0, 200, 100}, true, {0, 60, 200, 160}},
        {"minimised", {100, 10, 500, 310}, false, {100, 10, 500, 310}},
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
    const WId hiddenHere = windows.AddWindow(Window({"hidden here", {100, 10, 500, 310}, true, {}}));
    windows.Hide(hiddenHere);

    SetAppsInPosition(windows, bar, [&] { return windows.Window(bar)->Frame.Bottom; });

    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Name);
        EXPECT_EQ(windows.Window(ids[i])->Frame, cases[i].Expected);
    }
    EXPECT_EQ(windows.Window(bar)->Frame, barFrame);
    EXPECT_EQ(windows.Window(hiddenHere)->Frame, (TRect{100, 10, 500, 310}));
    // One move for each window that moved, in the list's order.
    std::vector<WId> moved;
    for (const FakeDesktopWindows::MoveCall &call : windows.MoveCalls())
        moved.push_back(call.Window);
    EXPECT_EQ(moved, (std::vector<WId>{ids[0], ids[1], ids[3], ids[4], ids[5], ids[6]}));
}

TEST(SetAppsInPositionTest, AWindowGoneMeanwhileIsLeftOutAndTheRestMove)
{
    FakeDesktopWindows windows;
    const WId first = windows.AddWindow(Window({"first", {0, 0, 100, 100}, true, {}}));
    const WId gone = windows.AddWindow(Window({"gone", {0, 0, 100, 100}, true, {}}));
    const WId last = windows.AddWindow(Window({"last", {0, 0, 100, 100}, true, {}}));
    // The window closes while the command runs (after the list was made).
    SetAppsInPosition(windows, 0, [&] {
        windows.RemoveWindow(gone);
        return 30;
    });
    EXPECT_EQ(windows.Window(first)->Frame, (TRect{0, 30, 100, 130}));
    EXPECT_EQ(windows.Window(last)->Frame, (TRect{0, 30, 100, 130}));
    EXPECT_EQ(windows.MoveCalls().size(), 2u);
}

} // namespace
