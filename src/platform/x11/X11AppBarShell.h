#pragma once
// X11AppBarShell: the application-bar protocol on an EWMH window manager.
//
// A docked bar is a _NET_WM_WINDOW_TYPE_DOCK window on all desktops without task-bar entry,
// and reserves its strip with _NET_WM_STRUT_PARTIAL (and the legacy _NET_WM_STRUT), measured
// from the edges of the root window; a floating or auto-hidden bar reserves nothing.
// ABM_QUERYPOS narrows a rectangle by the struts of the other windows that cross it. The
// auto-hide bar of each edge is recorded in the root-window property _STRANDLINE_APPBAR_AUTOHIDE
// (four windows: left, top, right, bottom), so that a second one on the same edge, from any
// process, is refused. Property changes of the other clients' struts and of the active window's
// full-screen state, and changes of the monitor layout, become ABN_POSCHANGED and
// ABN_FULLSCREENAPP notifications.
//
// Without an X11 connection (another Qt platform) it answers from Qt's screen list and keeps no
// struts.

#include "platform/AppBarShell.h"

#include <QAbstractNativeEventFilter>

#include <map>
#include <vector>

struct xcb_connection_t;

class X11AppBarShell : public AppBarShell, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit X11AppBarShell(QObject *parent = nullptr);
    ~X11AppBarShell() override;

    quintptr Message(unsigned message, APPBARDATA &data) override;
    void SetWindowKind(WId window, TAppBarWindowKind kind) override;
    bool WindowKindNeedsRemap() const override { return m_connection != nullptr; }
    void SetStacking(WId window, TAppBarStacking stacking) override;
    void SetTaskbarEntry(WId window, bool shown) override;
    QPoint CursorPos() const override;
    bool IsCtrlDown() const override;
    bool IsActiveWindow(WId window) const override;
    bool ForegroundWindowHasTitle() const override;
    TRect PrimaryScreenRect() const override;
    TRect PrimaryWorkArea() const override;
    TAppBarMetrics Metrics() const override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    struct Bar {
        unsigned CallbackMessage = 0;
        std::vector<TReservedStrip> OtherStrips; // as last told to the bar
    };
    // What the bar asked of the window manager, written again whenever the window is mapped anew.
    struct WindowWishes {
        TAppBarWindowKind Kind = TAppBarWindowKind::Floating;
        TAppBarStacking Stacking = TAppBarStacking::NoTopmost;
        bool SkipTaskbar = false;
    };

    unsigned Atom(const char *name) const;
    TRect RootRect() const;
    std::vector<unsigned> ClientWindows() const;
    std::vector<TReservedStrip> StripsOf(unsigned window, const TRect &root) const;
    std::vector<TReservedStrip> AllStrips(WId except) const;
    void WriteStruts(WId window, unsigned edge, const TRect &rect);
    void ClearStruts(WId window);
    std::vector<unsigned> ReadAutoHideBars() const;
    bool WindowExists(unsigned window) const;
    quintptr GetAutoHideBar(unsigned edge) const;
    quintptr SetAutoHideBar(WId window, unsigned edge, bool registering);
    void ReleaseAutoHideBars(WId window);
    bool IsMapped(WId window) const;
    void ApplyWindowState(WId window);
    void SendStateMessage(WId window, bool add, unsigned first, unsigned second);
    void WatchProperties(unsigned window);
    void WatchClients();
    void CheckStrips();
    void CheckFullScreen();
    void NotifyAll(unsigned code, qintptr lParam);
    void ConnectScreen(class QScreen *screen);

    xcb_connection_t *m_connection = nullptr;
    unsigned m_root = 0;
    mutable std::map<QByteArray, unsigned> m_atoms;
    std::map<WId, Bar> m_bars;
    std::map<WId, WindowWishes> m_wishes;
    unsigned m_activeWindow = 0;
    bool m_fullScreen = false;
};
