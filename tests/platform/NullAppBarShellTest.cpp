// The shell on a desktop without the application-bar protocol, and the choice of shell at
// start-up. These run on Qt's offscreen platform: one screen, no X server.

#include "PlatformTestSupport.h"
#include "platform/NullAppBarShell.h"
#include "platform/desktop/DesktopPlatform.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Callback message id put into every APPBARDATA that Data builds; no test here reads it back, so
// only its presence matters.
constexpr unsigned Callback = 0x0464;

// The offscreen platform's single screen as a TRect, the value the shell's rectangles are compared
// with.
TRect Screen()
{
    return TRect::FromQRect(QGuiApplication::primaryScreen()->geometry());
}

// Fields go in APPBARDATA order: window, callback, edge, rectangle, lParam. For ABM_SETAUTOHIDEBAR
// the tests pass lParam 1 to take an edge and 0 to give it up.
APPBARDATA Data(WId bar, unsigned edge = ABE_TOP, TRect rc = {}, qintptr lParam = 0)
{
    return APPBARDATA{bar, Callback, edge, rc, lParam};
}

// Lets a temporary APPBARDATA be sent; where the rectangle is read back afterwards, the tests call
// Message on a named variable instead.
quintptr Send(AppBarShell &shell, unsigned message, APPBARDATA data)
{
    return shell.Message(message, data);
}

TEST(NullAppBarShell, AnswersAsOneMonitorWithoutOtherBars)
{
    NullAppBarShell shell;
    ASSERT_FALSE(Screen().IsEmpty());
    EXPECT_EQ(shell.PrimaryScreenRect(), Screen());
    EXPECT_EQ(shell.PrimaryWorkArea(), Screen());
    EXPECT_FALSE(shell.WindowKindNeedsRemap());

    // Unregistered bars are refused, registered ones get their rectangle unchanged.
    APPBARDATA query = Data(1, ABE_TOP, Screen());
    // Window 1 has not sent ABM_NEW yet, so its query is refused with 0.
    EXPECT_EQ(shell.Message(ABM_QUERYPOS, query), 0u);
    EXPECT_EQ(Send(shell, ABM_NEW, Data(1)), 1u);
    // A second ABM_NEW for the same window answers 0, and window 0 is refused outright.
    EXPECT_EQ(Send(shell, ABM_NEW, Data(1)), 0u);
    EXPECT_EQ(Send(shell, ABM_NEW, Data(0)), 0u);
    // Every one of the four edges is accepted, and both QUERYPOS and SETPOS leave the 1920x32
    // rectangle as it was.
    for (unsigned edge : {ABE_LEFT, ABE_TOP, ABE_RIGHT, ABE_BOTTOM}) {
        APPBARDATA data = Data(1, edge, TRect{0, 0, 1920, 32});
        EXPECT_EQ(shell.Message(ABM_QUERYPOS, data), 1u);
        EXPECT_EQ(shell.Message(ABM_SETPOS, data), 1u);
        EXPECT_EQ(data.rc, (TRect{0, 0, 1920, 32}));
    }
    // Edge 7 is none of the four, so even a registered bar is refused.
    EXPECT_EQ(Send(shell, ABM_QUERYPOS, Data(1, 7, Screen())), 0u);
    EXPECT_EQ(shell.PrimaryWorkArea(), Screen()) << "it reserves nothing";

    // Window-manager requests change nothing and do not fail.
    shell.SetWindowKind(1, TAppBarWindowKind::Dock);
    shell.SetStacking(1, TAppBarStacking::Topmost);
    shell.SetTaskbarEntry(1, false);
    EXPECT_EQ(Send(shell, ABM_REMOVE, Data(1)), 1u);
    EXPECT_EQ(Send(shell, ABM_REMOVE, Data(1)), 0u);
}

TEST(NullAppBarShell, OneAutoHideBarPerEdge)
{
    NullAppBarShell shell;
    Send(shell, ABM_NEW, Data(1));
    Send(shell, ABM_NEW, Data(2));
    EXPECT_EQ(Send(shell, ABM_SETAUTOHIDEBAR, Data(1, ABE_TOP, {}, 1)), 1u);
    // Window 1 already holds the top edge, so window 2 is refused there but may take the bottom
    // one.
    EXPECT_EQ(Send(shell, ABM_SETAUTOHIDEBAR, Data(2, ABE_TOP, {}, 1)), 0u);
    EXPECT_EQ(Send(shell, ABM_SETAUTOHIDEBAR, Data(2, ABE_BOTTOM, {}, 1)), 1u);
    EXPECT_EQ(Send(shell, ABM_GETAUTOHIDEBAR, Data(0, ABE_TOP)), 1u);
    // Edge 9 is none of the four: asking for it and claiming it both answer 0.
    EXPECT_EQ(Send(shell, ABM_GETAUTOHIDEBAR, Data(0, 9)), 0u);
    EXPECT_EQ(Send(shell, ABM_SETAUTOHIDEBAR, Data(2, 9, {}, 1)), 0u);
    // Only the holder gives its place up; leaving the protocol gives up all of its places.
    EXPECT_EQ(Send(shell, ABM_SETAUTOHIDEBAR, Data(2, ABE_TOP, {}, 0)), 0u);
    // Removing window 1 frees its top edge, which is why window 2's later claim on it succeeds.
    EXPECT_EQ(Send(shell, ABM_REMOVE, Data(1)), 1u);
    EXPECT_EQ(Send(shell, ABM_GETAUTOHIDEBAR, Data(0, ABE_TOP)), 0u);
    EXPECT_EQ(Send(shell, ABM_SETAUTOHIDEBAR, Data(2, ABE_TOP, {}, 1)), 1u);
    // Window 3 never sent ABM_NEW.
    EXPECT_EQ(Send(shell, ABM_SETAUTOHIDEBAR, Data(3, ABE_LEFT, {}, 1)), 0u) << "not registered";
}

TEST(DesktopPlatform, OtherPlatformsThanXcbGetTheNullShell)
{
    // Relies on OffscreenPlatform.cpp having set QT_QPA_PLATFORM before the application started.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QObject owner;
    AppBarShell *shell = CreateAppBarShell(&owner);
    EXPECT_TRUE(qobject_cast<NullAppBarShell *>(shell));
    // The shell is a child of owner, so Qt deletes it when owner leaves scope.
    EXPECT_EQ(shell->parent(), &owner);
}

} // namespace
