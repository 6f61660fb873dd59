#pragma once
// NullAppBarShell: the shell of a desktop that has no application-bar protocol (another Qt
// platform than X11). It answers as a desktop with one monitor, the primary screen, and no other
// bars: it registers bars and grants one auto-hide bar per edge among them, narrows nothing,
// reserves nothing and asks the window manager for nothing. Registered bars still hear of
// changes of the monitor layout (ABN_POSCHANGED).

#include "platform/AppBarShell.h"

#include <array>
#include <map>

class NullAppBarShell : public AppBarShell {
    Q_OBJECT
public:
    explicit NullAppBarShell(QObject *parent = nullptr);

    quintptr Message(unsigned message, APPBARDATA &data) override;
    void SetWindowKind(WId, TAppBarWindowKind) override {}
    bool WindowKindNeedsRemap() const override { return false; }
    void SetStacking(WId, TAppBarStacking) override {}
    void SetTaskbarEntry(WId, bool) override {}
    QPoint CursorPos() const override;
    bool IsCtrlDown() const override;
    bool IsActiveWindow(WId window) const override;
    bool ForegroundWindowHasTitle() const override { return false; }
    TRect PrimaryScreenRect() const override;
    TRect PrimaryWorkArea() const override { return PrimaryScreenRect(); }
    TAppBarMetrics Metrics() const override;

protected:
    // Tells the registered bar `window` that its place may have changed (ABN_POSCHANGED).
    void NotifyPositionChanged(WId window);

private:
    quintptr SetAutoHideBar(WId window, unsigned edge, bool registering);

    std::map<WId, unsigned> m_bars; // callback message of each registered bar
    std::array<WId, 4> m_autoHide{};
};
