#pragma once
// The program's pop-up windows (menus, a combo box's list) as X11 windows that no window manager
// is to manage: each gets the frameless hint before its native window exists. On X11 a pop-up
// bypasses the window manager anyway and has no frame; the hint's window type
// (_KDE_NET_WM_WINDOW_TYPE_OVERRIDE) is what tells a compositor that manages such windows all the
// same apart from its ordinary windows. Qt 6.4 marks a menu with the type of an ordinary window
// only, and phoc, which maximises every ordinary window, then spreads a menu over the whole screen.

#include <QObject>

class TPopupWindows : public QObject {
    Q_OBJECT
public:
    // Watches every widget of the application from now until it is destroyed.
    explicit TPopupWindows(QObject *parent = nullptr);
    ~TPopupWindows() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
