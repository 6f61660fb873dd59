// The program's pop-up windows get the frameless hint before their native window exists (the
// window type a compositor that manages override-redirect windows takes as not an ordinary
// window); its other windows keep their frames.

#include "mainwindow/PopupWindows.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

TEST(PopupWindows, MenusAndListsOfListBoxesAreFramelessWhenTheyFirstShow)
{
    // The watcher lives for the whole test; without it the menus stay framed, as
    // NoLongerWatchesOnceGone shows.
    const TPopupWindows popups;

    QMenu menu;
    menu.addAction(QStringLiteral("Eins"));
    QMenu submenu(QStringLiteral("Mehr"));
    submenu.addAction(QStringLiteral("Zwei"));
    menu.addMenu(&submenu);
    menu.popup(QPoint(100, 100));
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(menu.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(menu.windowType(), Qt::Popup);
    // A submenu popped up on its own gets the hint too, not only the top menu.
    submenu.popup(QPoint(200, 100));
    EXPECT_TRUE(submenu.windowFlags().testFlag(Qt::FramelessWindowHint));
    submenu.close();
    menu.close();

    QComboBox box;
    box.addItems({QStringLiteral("Oben"), QStringLiteral("Unten"), QStringLiteral("Frei")});
    box.show();
    box.showPopup();
    // The drop-down list of a combo box is its own top-level window, so the check looks at the
    // view's window; ASSERT_NE makes sure that is not the box itself.
    QWidget *list = box.view()->window();
    ASSERT_NE(list, &box);
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(list->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(list->windowType(), Qt::Popup);
    box.hidePopup();
}

TEST(PopupWindows, OtherWindowsKeepTheirFrames)
{
    const TPopupWindows popups;
    QDialog dialog;
    dialog.show();
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    QWidget window;
    window.show();
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST(PopupWindows, NoLongerWatchesOnceGone)
{
    {
        // The watcher is destroyed at the end of this inner block, before the menu exists, so the
        // menu must show without the frameless hint.
        const TPopupWindows popups;
    }
    QMenu menu;
    menu.addAction(QStringLiteral("Eins"));
    menu.popup(QPoint(100, 100));
    EXPECT_FALSE(menu.windowFlags().testFlag(Qt::FramelessWindowHint));
    menu.close();
}

} // namespace
