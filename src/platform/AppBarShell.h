#pragma once
// AppBarShell: the desktop shell's application-bar protocol (the Windows SHAppBarMessage
// messages) plus the few window-manager requests and facts a desktop bar needs beside it.
//
// A bar registers with ABM_NEW, asks for its dock rectangle with ABM_QUERYPOS (the shell narrows
// it around the strips other bars keep), reserves it with ABM_SETPOS and leaves with ABM_REMOVE.
// One auto-hide bar is allowed per edge (ABM_SETAUTOHIDEBAR / ABM_GETAUTOHIDEBAR). The shell
// tells a registered bar about changes with the Notification signal, which a bar connects
// queued, so that notifications arrive like posted messages: ABN_POSCHANGED when another bar's
// strip or the monitor layout changed, ABN_FULLSCREENAPP (lParam 1/0) when the active window
// enters or leaves full-screen state.
//
// The program makes the shell of its desktop once at start-up (CreateAppBarShell, in desktop/)
// and hands it to its bar: LayerShellAppBarShell (wayland/) where a Wayland compositor offers
// the layer shell, X11AppBarShell (x11/) on an X server, NullAppBarShell elsewhere.
// FakeAppBarShell (fakes/) keeps the same rules in memory for tests with several monitors and bars.

#include "platform/TRect.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRegion>
#include <qwindowdefs.h>

#include <optional>
#include <vector>

// Messages, numbered as the Windows shell numbers them.
enum : unsigned {
    ABM_NEW = 0,
    ABM_REMOVE = 1,
    ABM_QUERYPOS = 2,
    ABM_SETPOS = 3,
    ABM_ACTIVATE = 6,
    ABM_GETAUTOHIDEBAR = 7,
    ABM_SETAUTOHIDEBAR = 8,
    ABM_WINDOWPOSCHANGED = 9,
};

// Notification codes (wParam of the bar's callback message).
enum : unsigned {
    ABN_STATECHANGE = 0,
    ABN_POSCHANGED = 1,
    ABN_FULLSCREENAPP = 2,
    ABN_WINDOWARRANGE = 3,
};

// Edge codes of the protocol.
enum : unsigned { ABE_LEFT = 0, ABE_TOP = 1, ABE_RIGHT = 2, ABE_BOTTOM = 3 };

constexpr bool IsDockingEdgeCode(unsigned edge) { return edge <= ABE_BOTTOM; }

struct APPBARDATA {
    WId hWnd = 0;
    unsigned uCallbackMessage = 0;
    unsigned uEdge = 0;
    TRect rc;
    qintptr lParam = 0;
};

// A strip of the screen that a docked bar keeps for itself (screen pixels).
struct TReservedStrip {
    unsigned Edge = ABE_TOP;
    TRect Rect;
    WId Owner = 0;
};

// `area` made smaller so that it overlaps none of the strips that cross it: a top strip pushes
// its top edge down, a bottom strip its bottom edge up, and so on. Strips that do not cross
// `area` (those of other monitors) change nothing.
TRect NarrowByReservedStrips(TRect area, const std::vector<TReservedStrip> &strips);

// The dock rectangle for `bar` at `edge` within `area` (ABM_QUERYPOS, ABM_SETPOS): narrowed by
// the strips of the other bars (`strips` may hold the bar's own, which is skipped). Of the bars
// on the same edge only those further out than `bar` count, judged by the inner boundary of
// their strips (a bar that keeps no strip on that edge is innermost; equal boundaries go by
// window id). Otherwise two bars on one edge would push each other inwards for ever, each
// moving whenever the other one moved.
TRect NarrowForBar(TRect area, unsigned edge, WId bar, const std::vector<TReservedStrip> &strips);

// How the window manager should stack a bar.
enum class TAppBarStacking {
    NoTopmost,          // among normal windows
    Topmost,            // above normal windows
    Bottom,             // below normal windows
    BehindActiveWindow, // directly behind the program's own active window
};

// What kind of top-level window the bar is for the window manager.
enum class TAppBarWindowKind {
    Dock,     // a panel: no frame, on all desktops, not focused by the window manager's rules
    Floating, // an ordinary window
};

// System measures the bar's rules depend on (Windows GetSystemMetrics counterparts).
struct TAppBarMetrics {
    int BorderWidth = 1;       // SM_CXBORDER
    int BorderHeight = 1;      // SM_CYBORDER
    int DoubleClickWidth = 4;  // SM_CXDOUBLECLK
    int DoubleClickHeight = 4; // SM_CYDOUBLECLK
    int VScrollWidth = 17;     // SM_CXVSCROLL
    int HScrollHeight = 17;    // SM_CYHSCROLL
    int SizingBorder = 4;      // the frame band of a frameless bar in which the mouse sizes it
    bool DragFullWindows = true; // SPI_GETDRAGFULLWINDOWS
};

// The pointer over a bar that the shell shows on a surface of its own (ShowsBarSurface):
// positions in the bar's logical coordinates.
struct TBarPointerEvent {
    enum Kind { Enter, Leave, Motion, Press, Release };
    Kind Type = Motion;
    QPointF Position;
    Qt::MouseButton Button = Qt::NoButton; // Press and Release
    Qt::MouseButtons Buttons;              // held after the event
};

class AppBarShell : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The protocol: `data` in and out (rc is written back), the message's result.
    virtual quintptr Message(unsigned message, APPBARDATA &data) = 0;

    // Window-manager requests for the bar window `window`.
    virtual void SetWindowKind(WId window, TAppBarWindowKind kind) = 0;
    // True when a window manager reads the window kind and frame only when a window is mapped,
    // so that the bar must be unmapped while they change.
    virtual bool WindowKindNeedsRemap() const = 0;
    virtual void SetStacking(WId window, TAppBarStacking stacking) = 0;
    virtual void SetTaskbarEntry(WId window, bool shown) = 0;

    // Facts about the desktop and the input devices.
    virtual QPoint CursorPos() const = 0;
    virtual bool IsCtrlDown() const = 0;
    virtual bool IsActiveWindow(WId window) const = 0;
    virtual bool ForegroundWindowHasTitle() const = 0;
    virtual TRect PrimaryScreenRect() const = 0;
    // The primary monitor without the strips that docked bars (this program's included) keep.
    virtual TRect PrimaryWorkArea() const = 0;
    virtual TAppBarMetrics Metrics() const = 0;

    // The bar's picture. A shell that shows the bar on a surface of its own (a Wayland layer
    // surface) rather than through the bar's window answers true; the bar window then stays off
    // screen, renders itself into images for PresentBar and takes its mouse input from
    // BarPointer.
    virtual bool ShowsBarSurface() const { return false; }
    // Where the bar window `window` is now (screen coordinates): the one place the bar moves or
    // sizes itself. Docked on the edge it reserved with ABM_SETPOS, otherwise at that place.
    virtual void PlaceBarWindow(WId /*window*/, const TRect & /*rect*/) {}
    virtual void SetBarShown(WId /*window*/, bool /*shown*/) {}
    // The whole picture of the bar; `changed` (in the image's pixels) differs from the last one.
    virtual void PresentBar(WId /*window*/, const QImage & /*image*/, const QRegion & /*changed*/) {}
    // The pointer's shape over the bar's surface (that of the widget under it).
    virtual void SetBarCursor(WId /*window*/, Qt::CursorShape /*shape*/) {}
    // The device pixels per logical pixel the bar's pictures are wanted at, when the shell knows
    // it better than the bar window's screen does (an output scaled by the compositor); the
    // BarScaleChanged signal tells when it changes.
    virtual std::optional<qreal> BarScale(WId /*window*/) const { return std::nullopt; }
    // Shortens `rect`, an auto-hidden bar's rectangle along `edge`, to the length the shell
    // gives the bar's surface there (what other bars at the sides leave of the edge); the
    // BarSurfaceResized signal tells when that length changes. By default the rectangle stays.
    virtual void FitToBarSurface(WId /*window*/, unsigned /*edge*/, TRect & /*rect*/) const {}

signals:
    void Notification(WId window, unsigned callbackMessage, unsigned code, qintptr lParam);
    // The pointer over the bar's own surface (ShowsBarSurface).
    void BarPointer(WId window, const TBarPointerEvent &event);
    void BarScaleChanged(WId window);
    void BarSurfaceResized(WId window);
};
