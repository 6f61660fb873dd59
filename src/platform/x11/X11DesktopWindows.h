#pragma once
// X11DesktopWindows: the top-level windows as an EWMH window manager lists them
// (_NET_CLIENT_LIST_STACKING), plus the dock and desktop windows it leaves out of that list.
// Names come from _NET_WM_NAME or WM_NAME, frames from the window's place and the window
// manager's _NET_FRAME_EXTENTS. A move is asked of the window manager (_NET_MOVERESIZE_WINDOW,
// which places the frame); hiding withdraws a window as ICCCM describes (unmapped, so the window
// manager lets it go) and showing maps it again, so the window manager takes it back. Frames are
// given and taken in Qt's logical coordinates, converted from and to the device pixels of the
// screen each window is on.
//
// It works on Qt's own X connection. The windows it hid are shown again when the application is
// about to quit; it must be destroyed before the QGuiApplication.

#include "platform/DesktopWindows.h"
#include "platform/x11/X11Atoms.h"

#include <xcb/xproto.h>

#include <optional>

struct xcb_connection_t;

class X11DesktopWindows : public DesktopWindows {
    Q_OBJECT
public:
    explicit X11DesktopWindows(xcb_connection_t *connection, QObject *parent = nullptr);
    ~X11DesktopWindows() override;

    std::vector<TDesktopWindow> Windows() const override;
    std::optional<TDesktopWindow> Window(WId window) const override;
    bool Move(WId window, const TRect &frame) override;

protected:
    bool UnmapWindow(WId window) override;
    bool MapWindow(WId window) override;

private:
    struct FrameExtents {
        int Left = 0, Right = 0, Top = 0, Bottom = 0;
    };

    std::optional<TDesktopWindow> Describe(xcb_window_t window) const;
    std::vector<xcb_window_t> UnlistedShellWindows(const std::vector<xcb_window_t> &listed) const;
    TDesktopWindowType Type(xcb_window_t window) const;
    FrameExtents Extents(xcb_window_t window) const;
    bool Exists(xcb_window_t window) const;
    bool WindowManagerRuns() const;

    xcb_connection_t *m_connection;
    xcb_window_t m_root;
    X11Atoms m_atoms;
};
