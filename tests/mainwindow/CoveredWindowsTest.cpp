// The covered-window command of the context menu ("Extras"), on the in-memory desktop.

#include "MainWindowFixture.h"

#include <QAction>

namespace {

TDesktopWindow Window(const QString &name, const TRect &frame, bool visible = true)
{
    // A normal desktop window with the given frame; visible is false only for the hidden case.
    return {0, name, frame, TDesktopWindowType::Normal, visible, false};
}

TEST_F(MainWindowTest, CoveredWindowsMoveBelowABarAtTheTop)
{
    settings.Position = abeTop;
    TfrmMain &f = Show();
    const TRect bar = f.WindowRect();
    ASSERT_EQ(bar.Top, 0);
    const int b = bar.Bottom;
    // The bar's own window is registered as a dock at the bar's frame, and the command has to
    // leave it where it is.
    const WId own = windows.AddWindow({f.winId(), QStringLiteral("Strandline"), bar, TDesktopWindowType::Dock, true, false});
    const WId covered = windows.AddWindow(Window(QStringLiteral("covered"), {200, 0, 900, 500}));
    const WId onEdge = windows.AddWindow(Window(QStringLiteral("on the edge"), {0, b, 400, b + 300}));
    const WId below = windows.AddWindow(Window(QStringLiteral("below"), {0, b + 1, 400, b + 301}));
    const WId hidden = windows.AddWindow(Window(QStringLiteral("hidden"), {0, 0, 400, 300}, false));

    f.miSetAppsInPosition->trigger();

    // Only a visible window whose top lies above the bar's bottom moves: its top goes to b and it
    // keeps its height of 500. A window starting at b is left as it is.
    EXPECT_EQ(windows.Window(covered)->Frame, (TRect{200, b, 900, b + 500}));
    EXPECT_EQ(windows.Window(onEdge)->Frame, (TRect{0, b, 400, b + 300}));
    EXPECT_EQ(windows.Window(below)->Frame, (TRect{0, b + 1, 400, b + 301}));
    EXPECT_EQ(windows.Window(hidden)->Frame, (TRect{0, 0, 400, 300}));
    EXPECT_EQ(windows.Window(own)->Frame, bar);
    // A single move call shows that no other window was touched, and the bar itself stays where it
    // was.
    EXPECT_EQ(windows.MoveCalls().size(), 1u);
    EXPECT_EQ(f.WindowRect(), bar);
}

TEST_F(MainWindowTest, CoveredWindowCommandDoesNothingUnlessTheBarIsAtTheTop)
{
    for (const TAppBarEdge position : {abeBottom, abeFloat}) {
        SCOPED_TRACE(int(position));
        settings.Position = position;
        TfrmMain &f = Show();
        // A tall window from y 0 would be covered, yet no move is made.
        windows.AddWindow(Window(QStringLiteral("covered"), {0, 0, 400, 2000}));
        f.miSetAppsInPosition->trigger();
        EXPECT_TRUE(windows.MoveCalls().empty());
    }
}

} // namespace
