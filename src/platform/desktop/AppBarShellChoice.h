#pragma once
// Which shell the bar gets, from what the session offers: the layer shell wherever a Wayland
// compositor offers one (the compositor stacks the panels' strips itself; X11 struts of an
// XWayland window mean nothing to it), else the X11 shell on Qt's X connection (X11 desktops,
// and GNOME, whose compositor honours the struts of XWayland windows), else none.

enum class TAppBarShellKind { LayerShell, X11, None };

struct TDesktopOffer {
    bool QtOnX11 = false;           // Qt's windows are on an X server (xcb)
    bool WaylandLayerShell = false; // a Wayland compositor answers and offers zwlr_layer_shell_v1
};

TAppBarShellKind ChooseAppBarShell(const TDesktopOffer &offer);
