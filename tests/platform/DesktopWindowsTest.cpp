// What DesktopWindows decides on its own, whatever the desktop: which windows the HideDesktop
// lock-down hides, and that only those come back.

#include "platform/fakes/FakeDesktopWindows.h"

#include <gtest/gtest.h>

namespace {

TDesktopWindow Window(TDesktopWindowType type, bool visible)
{
    TDesktopWindow window;
    window.Type = type;
    window.Visible = visible;
    window.Frame = {0, 0, 100, 30};
    return window;
}

TEST(DesktopWindowsTest, HidesTheOtherVisibleShellWindowsAndRestoresOnlyThose)
{
    FakeDesktopWindows windows;
    const WId panel = windows.AddWindow(Window(TDesktopWindowType::Dock, true));
    const WId ownBar = windows.AddWindow(Window(TDesktopWindowType::Dock, true)); // kept by the caller
    const WId application = windows.AddWindow(Window(TDesktopWindowType::Normal, true));
    const WId desktop = windows.AddWindow(Window(TDesktopWindowType::Desktop, true));
    const WId hiddenByOthers = windows.AddWindow(Window(TDesktopWindowType::Dock, false));

    windows.HideShellWindows({ownBar});
    EXPECT_EQ(windows.HiddenWindows(), (std::vector<WId>{panel, desktop}));
    EXPECT_FALSE(windows.Window(panel)->Visible);
    EXPECT_TRUE(windows.Window(panel)->HiddenHere);
    EXPECT_FALSE(windows.Window(desktop)->Visible);
    EXPECT_TRUE(windows.Window(ownBar)->Visible);
    EXPECT_TRUE(windows.Window(application)->Visible);
    // The hidden ones are listed last.
    EXPECT_EQ(windows.Windows().back().Window, desktop);

    // A window hidden here and gone since is forgotten on restore.
    windows.RemoveWindow(desktop);
    windows.RestoreHiddenWindows();
    EXPECT_TRUE(windows.HiddenWindows().empty());
    EXPECT_TRUE(windows.Window(panel)->Visible);
    EXPECT_FALSE(windows.Window(panel)->HiddenHere);
    EXPECT_FALSE(windows.Window(hiddenByOthers)->Visible);
}

} // namespace
