#pragma once
// WaylandClient: the program's own connection to the Wayland compositor, beside whatever Qt
// uses for its windows, dispatched on the Qt event loop. It binds the globals a bar surface
// needs (compositor, shared memory, the layer shell, the seat's pointer and the outputs) and
// hands the pointer's events to the surface they concern. The seat's keyboard tells it the
// modifiers held while one of its surfaces has the keyboard's focus.

#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

struct wl_buffer;
struct wl_cursor_theme;
struct wl_compositor;
struct wl_display;
struct wl_keyboard;
struct wl_output;
struct wl_pointer;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct wl_surface;
struct zwlr_layer_shell_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
class QSocketNotifier;

// What the compositor says of one output: its place in the layout (from xdg-output, as the
// wlroots compositors tell no place through wl_output), else its mode at the origin.
struct TWaylandOutput {
    wl_output *Handle = nullptr;
    zxdg_output_v1 *Logical = nullptr;
    unsigned Name = 0; // the registry's
    QRect Rect;
    int Scale = 1;
    bool HasLogicalRect = false;
};

// The pointer's events on one surface, in surface coordinates; Button as Linux event code.
class WaylandPointerListener {
public:
    virtual ~WaylandPointerListener() = default;
    virtual void PointerEnter(double x, double y) = 0;
    virtual void PointerLeave() = 0;
    virtual void PointerMotion(double x, double y) = 0;
    virtual void PointerButton(unsigned button, bool pressed) = 0;
    // Buffer pixels per surface pixel, which the pointer's image takes over the surface.
    virtual int PointerScale() const { return 1; }
};

// The names a cursor theme may give the pointer's image for `shape`, the usual one first.
QStringList CursorNames(Qt::CursorShape shape);

class WaylandClient : public QObject {
    Q_OBJECT
public:
    // Connects to the compositor that WAYLAND_DISPLAY names and learns its globals; null when
    // none answers.
    static std::unique_ptr<WaylandClient> Connect();
    ~WaylandClient() override;

    wl_display *Display() const { return m_display; }
    wl_compositor *Compositor() const { return m_compositor; }
    wl_shm *Shm() const { return m_shm; }
    zwlr_layer_shell_v1 *LayerShell() const { return m_layerShell; }
    const std::vector<TWaylandOutput> &Outputs() const { return m_outputs; }
    // The output whose rectangle holds the centre of `rect`, else the first one; null if none.
    const TWaylandOutput *OutputAt(const QRect &rect) const;

    // Ctrl is held, as far as the compositor tells: only while a surface of this connection has
    // the keyboard's focus.
    bool CtrlDown() const;

    void SetPointerListener(wl_surface *surface, WaylandPointerListener *listener);
    void RemovePointerListener(wl_surface *surface);

    // The pointer's image over the program's surfaces: a cursor of the desktop's theme
    // (XCURSOR_THEME, XCURSOR_SIZE) by its names, the first one the theme has; shown from the
    // next time the pointer enters one of them, and now if it is over one.
    void SetCursor(const QStringList &names);
    // The PointerScale of the listener of `surface` changed: the pointer's image over it is
    // shown anew at the new scale.
    void PointerScaleChanged(wl_surface *surface);

    // Sends what was asked; call after a group of requests.
    void Flush();
    // Waits until the compositor has processed every request so far, dispatching its answers.
    void Roundtrip();

signals:
    void OutputsChanged();

private:
    explicit WaylandClient(wl_display *display);
    void Dispatch();
    void WatchLogicalPlaces();
    void ShowCursor();

    // The C callbacks of libwayland reach these through the listener tables in the .cpp.
    friend struct WaylandClientCallbacks;

    wl_display *m_display = nullptr;
    wl_registry *m_registry = nullptr;
    wl_compositor *m_compositor = nullptr;
    wl_shm *m_shm = nullptr;
    zwlr_layer_shell_v1 *m_layerShell = nullptr;
    zxdg_output_manager_v1 *m_outputManager = nullptr;
    wl_seat *m_seat = nullptr;
    wl_pointer *m_pointer = nullptr;
    wl_keyboard *m_keyboard = nullptr;
    wl_surface *m_keyboardSurface = nullptr;
    unsigned m_modifiers = 0; // depressed, latched and locked, in the keymap's bits
    unsigned m_ctrlMask = 0;  // Ctrl's bit in the keymap
    std::vector<TWaylandOutput> m_outputs;
    std::vector<std::pair<wl_surface *, WaylandPointerListener *>> m_pointerListeners;
    wl_surface *m_pointerSurface = nullptr;
    unsigned m_enterSerial = 0;
    wl_cursor_theme *m_cursorTheme = nullptr;
    int m_cursorScale = 1; // of the theme loaded
    wl_surface *m_cursorSurface = nullptr;
    QStringList m_cursorNames{QStringLiteral("left_ptr"), QStringLiteral("default")};
    QSocketNotifier *m_notifier = nullptr;
};
