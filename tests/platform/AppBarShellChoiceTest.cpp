// The bar's shell, chosen from what the session offers: the layer shell wherever the compositor
// has one, the X11 shell on an X display, none otherwise.

#include "platform/desktop/AppBarShellChoice.h"

#include <gtest/gtest.h>

TEST(AppBarShellChoice, LayerShellWhereOfferedElseX11ElseNone)
{
    struct Case {
        const char *name;
        TDesktopOffer offer;
        TAppBarShellKind expected;
    };
    const Case cases[] = {
        {"X11 session", {true, false}, TAppBarShellKind::X11},
        {"GNOME: XWayland, no layer shell", {true, false}, TAppBarShellKind::X11},
        {"sway or KWin with XWayland", {true, true}, TAppBarShellKind::LayerShell},
        {"sway without XWayland (Qt on Wayland)", {false, true}, TAppBarShellKind::LayerShell},
        {"Wayland without layer shell or XWayland", {false, false}, TAppBarShellKind::None},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ChooseAppBarShell(c.offer), c.expected) << c.name;
}
