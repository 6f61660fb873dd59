#pragma once
// X11AppBarShell: the application-bar protocol on an EWMH window manager.
//
// A docked bar is a _NET_WM_WINDOW_TYPE_DOCK window on all desktops without task-bar entry,
// and reserves its strip with _NET_WM_STRUT_PARTIAL (and the legacy _NET_WM_STRUT), measured
// from the edges of the root window; a floating or auto-hidden bar reserves nothing.
// ABM_QUERYPOS narrows a rectangle by the struts of the other windows that cross it, as an
// X11StrutTable keeps them. The auto-hide bar of each edge is recorded in the root-window
// property _STRANDLINE_APPBAR_AUTOHIDE (four windows: left, top, right, bottom), so that a second
// one on the same edge, from any process, is refused. Changes of the other windows' struts, of
// the active window's full-screen state and of the monitor layout become ABN_POSCHANGED and
// ABN_FULLSCREENAPP notifications.
//
// The bar speaks Qt's logical coordinates, the window manager device pixels: on a scaled screen
// the shell writes the struts for the device pixels of the bar's window and narrows by the other
// docks' strips converted to the logical coordinates of the screen in question.
//
// It works on Qt's own X connection, which must exist: the program makes this shell only on
// Qt's xcb platform.

#include "platform/AppBarShell.h"
#include "platform/x11/X11Atoms.h"
#include "platform/x11/X11StrutTable.h"

#include <QAbstractNativeEventFilter>

#include <map>
#include <vector>

struct xcb_connection_t;

class X11AppBarShell : public AppBarShell, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit X11AppBarShell(xcb_connection_t *connection, QObject *parent = nullptr);
    ~X11AppBarShell() override;

    quintptr Message(unsigned message, APPBARDATA &data) override;
    void SetWindowKind(WId window, TAppBarWindowKind kind) override;
    bool WindowKindNeedsRemap() const override { return true; }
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
    // What the bar asked of the window manager, asked again whenever the window is mapped anew.
    struct WindowWishes {
        TAppBarWindowKind Kind = TAppBarWindowKind::Floating;
        TAppBarStacking Stacking = TAppBarStacking::NoTopmost;
        bool SkipTaskbar = false;
    };

    void WriteStruts(WId window, unsigned edge, const TRect &rect);
    void ClearStruts(WId window);
    std::vector<xcb_window_t> ReadAutoHideBars() const;
    bool WindowExists(xcb_window_t window) const;
    quintptr GetAutoHideBar(unsigned edge) const;
    quintptr SetAutoHideBar(WId window, unsigned edge, bool registering);
    void ReleaseAutoHideBars(WId window);
    bool IsMapped(WId window) const;
    void ApplyWindowState(WId window);
    void WriteStateProperty(xcb_window_t window, const WindowWishes &wishes);
    void SendStateMessage(WId window, bool add, xcb_atom_t first, xcb_atom_t second);
    void WatchProperties(xcb_window_t window);
    void CheckStrips();
    void CheckFullScreen();
    void NotifyAll(unsigned code, qintptr lParam);

    xcb_connection_t *m_connection;
    xcb_window_t m_root;
    X11Atoms m_atoms;
    X11StrutTable m_struts;
    std::map<WId, Bar> m_bars;
    std::map<WId, WindowWishes> m_wishes;
    xcb_window_t m_activeWindow = 0;
    bool m_fullScreen = false;
};
