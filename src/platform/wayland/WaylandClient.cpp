/*
 * Keeps a Wayland connection of its own next to Qt's: from the registry it binds the compositor,
 * shared memory, the layer shell, one seat and the outputs, keeps each output's rectangle and
 * scale, follows which surface has the pointer and which has the keyboard, and draws the pointer's
 * image from an Xcursor theme. Events are read when the connection's socket is readable (Dispatch)
 * and requests are flushed before the Qt event loop blocks, both only when a QCoreApplication
 * exists. Pointer events go to the WaylandPointerListener registered for the surface they happen
 * on and are dropped elsewhere. An output's rectangle comes from xdg-output once that has told it,
 * else from wl_output's geometry and mode.
 */
#include "platform/wayland/WaylandClient.h"

#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

// Static listeners for every bound object, each given the WaylandClient as user data; they read
// and write the client's members directly.
struct WaylandClientCallbacks {
    static WaylandClient *Client(void *data) { return static_cast<WaylandClient *>(data); }

    // Finds the output by its wl_output handle; nullptr for one already removed.
    static TWaylandOutput *OutputOf(void *data, wl_output *handle)
    {
        auto &outputs = Client(data)->m_outputs;
        const auto it = std::find_if(outputs.begin(), outputs.end(),
                                     [handle](const TWaylandOutput &o) { return o.Handle == handle; });
        return it == outputs.end() ? nullptr : &*it;
    }

    // Position and current mode count only until xdg-output has given the logical rectangle, which
    // then wins; on a scaled output the mode is in device pixels, the logical size in layout ones.
    static void OutputGeometry(void *data, wl_output *handle, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                               const char *, const char *, int32_t)
    {
        if (TWaylandOutput *output = OutputOf(data, handle); output && !output->HasLogicalRect)
            output->Rect.moveTopLeft(QPoint(x, y));
    }

    static void OutputMode(void *data, wl_output *handle, uint32_t flags, int32_t width, int32_t height, int32_t)
    {
        // Other modes the output lists leave its size alone.
        if (!(flags & WL_OUTPUT_MODE_CURRENT))
            return;
        if (TWaylandOutput *output = OutputOf(data, handle); output && !output->HasLogicalRect)
            output->Rect.setSize(QSize(width, height));
    }

    // Emits OutputsChanged once at the end of each batch of output events rather than for each
    // event.
    static void OutputDone(void *data, wl_output *) { emit Client(data)->OutputsChanged(); }

    static void OutputScale(void *data, wl_output *handle, int32_t factor)
    {
        // A scale below 1 is kept as 1.
        if (TWaylandOutput *output = OutputOf(data, handle))
            output->Scale = std::max(1, int(factor));
    }

    // Bound at version 2: name and description (version 4) never come.
    static constexpr wl_output_listener outputListener = {OutputGeometry, OutputMode, OutputDone, OutputScale,
                                                          nullptr, nullptr};

    static TWaylandOutput *LogicalOf(void *data, zxdg_output_v1 *logical)
    {
        auto &outputs = Client(data)->m_outputs;
        const auto it = std::find_if(outputs.begin(), outputs.end(),
                                     [logical](const TWaylandOutput &o) { return o.Logical == logical; });
        return it == outputs.end() ? nullptr : &*it;
    }

    static void LogicalPosition(void *data, zxdg_output_v1 *logical, int32_t x, int32_t y)
    {
        // From the first logical event on, the output keeps its logical rectangle for good and
        // later wl_output geometry and mode events are ignored.
        if (TWaylandOutput *output = LogicalOf(data, logical)) {
            output->HasLogicalRect = true;
            output->Rect.moveTopLeft(QPoint(x, y));
        }
    }

    static void LogicalSize(void *data, zxdg_output_v1 *logical, int32_t width, int32_t height)
    {
        if (TWaylandOutput *output = LogicalOf(data, logical)) {
            output->HasLogicalRect = true;
            output->Rect.setSize(QSize(width, height));
        }
    }

    static void LogicalDone(void *data, zxdg_output_v1 *) { emit Client(data)->OutputsChanged(); }
    // Name and description are not kept; this one empty handler fills both slots of the listener.
    static void LogicalName(void *, zxdg_output_v1 *, const char *) {}

    static constexpr zxdg_output_v1_listener logicalListener = {LogicalPosition, LogicalSize, LogicalDone, LogicalName,
                                                                LogicalName};

    static WaylandPointerListener *ListenerOf(WaylandClient *client, wl_surface *surface)
    {
        for (const auto &[s, listener] : client->m_pointerListeners)
            if (s == surface)
                return listener;
        return nullptr;
    }

    // The listener of the surface under the pointer; nullptr when the pointer is on no registered
    // surface of this client or on none at all.
    static WaylandPointerListener *Current(void *data)
    {
        WaylandClient *client = Client(data);
        return client->m_pointerSurface ? ListenerOf(client, client->m_pointerSurface) : nullptr;
    }

    // The enter serial is kept because wl_pointer_set_cursor must name the latest one; the cursor
    // is set before the listener hears of the enter.
    static void PointerEnter(void *data, wl_pointer *, uint32_t serial, wl_surface *surface, wl_fixed_t x,
                             wl_fixed_t y)
    {
        Client(data)->m_pointerSurface = surface;
        Client(data)->m_enterSerial = serial;
        // The compositor leaves the pointer's image to the surface it enters.
        if (Current(data))
            Client(data)->ShowCursor();
        if (WaylandPointerListener *listener = Current(data))
            listener->PointerEnter(wl_fixed_to_double(x), wl_fixed_to_double(y));
    }

    static void PointerLeave(void *data, wl_pointer *, uint32_t, wl_surface *)
    {
        // The listener is told before the surface is cleared, since Current finds it through that
        // surface.
        if (WaylandPointerListener *listener = Current(data))
            listener->PointerLeave();
        Client(data)->m_pointerSurface = nullptr;
    }

    static void PointerMotion(void *data, wl_pointer *, uint32_t, wl_fixed_t x, wl_fixed_t y)
    {
        if (WaylandPointerListener *listener = Current(data))
            listener->PointerMotion(wl_fixed_to_double(x), wl_fixed_to_double(y));
    }

    static void PointerButton(void *data, wl_pointer *, uint32_t, uint32_t, uint32_t button, uint32_t state)
    {
        // button is the Linux input event code, passed on unchanged.
        if (WaylandPointerListener *listener = Current(data))
            listener->PointerButton(button, state == WL_POINTER_BUTTON_STATE_PRESSED);
    }

    static void PointerAxis(void *, wl_pointer *, uint32_t, uint32_t, wl_fixed_t) {}

    // Bound at version 3: the events of later versions (frame, axis details) never come.
    static constexpr wl_pointer_listener pointerListener = {PointerEnter, PointerLeave, PointerMotion, PointerButton,
                                                            PointerAxis, nullptr, nullptr, nullptr, nullptr, nullptr};

    // Only Ctrl's modifier index is taken from the keymap, as a mask over the bits of the
    // modifiers event. The mask stays 0 when the keymap is not XKB text, cannot be mapped or
    // compiled, or has no Ctrl below bit 32. strnlen measures the text without its trailing NUL,
    // within size; the fd is closed in every case.
    static void KeyboardKeymap(void *data, wl_keyboard *, uint32_t format, int32_t fd, uint32_t size)
    {
        WaylandClient *client = Client(data);
        client->m_ctrlMask = 0;
        if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
            void *text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (text != MAP_FAILED) {
                xkb_context *context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
                xkb_keymap *keymap = context ? xkb_keymap_new_from_buffer(context, static_cast<const char *>(text),
                                                                          strnlen(static_cast<const char *>(text), size),
                                                                          XKB_KEYMAP_FORMAT_TEXT_V1,
                                                                          XKB_KEYMAP_COMPILE_NO_FLAGS)
                                             : nullptr;
                if (keymap) {
                    const xkb_mod_index_t ctrl = xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_CTRL);
                    if (ctrl != XKB_MOD_INVALID && ctrl < 32)
                        client->m_ctrlMask = 1u << ctrl;
                    xkb_keymap_unref(keymap);
                }
                if (context)
                    xkb_context_unref(context);
                munmap(text, size);
            }
        }
        close(fd);
    }

    static void KeyboardEnter(void *data, wl_keyboard *, uint32_t, wl_surface *surface, wl_array *)
    {
        Client(data)->m_keyboardSurface = surface;
    }

    static void KeyboardLeave(void *data, wl_keyboard *, uint32_t, wl_surface *)
    {
        // Clearing the modifiers keeps CtrlDown from reporting a Ctrl held while another client
        // had the keyboard.
        Client(data)->m_keyboardSurface = nullptr;
        Client(data)->m_modifiers = 0;
    }

    static void KeyboardKey(void *, wl_keyboard *, uint32_t, uint32_t, uint32_t, uint32_t) {}

    static void KeyboardModifiers(void *data, wl_keyboard *, uint32_t, uint32_t depressed, uint32_t latched,
                                  uint32_t locked, uint32_t)
    {
        // Latched and locked modifiers count as held too, so a locked Ctrl reads as down.
        Client(data)->m_modifiers = depressed | latched | locked;
    }

    // Bound at version 3: repeat_info (version 4) never comes.
    static constexpr wl_keyboard_listener keyboardListener = {KeyboardKeymap, KeyboardEnter, KeyboardLeave,
                                                              KeyboardKey, KeyboardModifiers, nullptr};

    // Keyboard and pointer objects are made when the seat gains the capability and destroyed when
    // it loses it; losing one also forgets the surface it was on, and for the keyboard the
    // modifiers.
    static void SeatCapabilities(void *data, wl_seat *seat, uint32_t capabilities)
    {
        WaylandClient *client = Client(data);
        const bool hasKeyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
        if (hasKeyboard && !client->m_keyboard) {
            client->m_keyboard = wl_seat_get_keyboard(seat);
            wl_keyboard_add_listener(client->m_keyboard, &keyboardListener, client);
        } else if (!hasKeyboard && client->m_keyboard) {
            wl_keyboard_destroy(client->m_keyboard);
            client->m_keyboard = nullptr;
            client->m_keyboardSurface = nullptr;
            client->m_modifiers = 0;
        }
        const bool hasPointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
        if (hasPointer && !client->m_pointer) {
            client->m_pointer = wl_seat_get_pointer(seat);
            wl_pointer_add_listener(client->m_pointer, &pointerListener, client);
        } else if (!hasPointer && client->m_pointer) {
            wl_pointer_destroy(client->m_pointer);
            client->m_pointer = nullptr;
            client->m_pointerSurface = nullptr;
        }
    }

    static void SeatName(void *, wl_seat *, const char *) {}

    static constexpr wl_seat_listener seatListener = {SeatCapabilities, SeatName};

    // Each interface is bound at the lower of the version offered and the one the listeners are
    // written for, so no event beyond their slots arrives. Only the first seat announced is bound.
    static void Global(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
    {
        WaylandClient *client = Client(data);
        const auto bind = [&](const wl_interface *type, uint32_t wanted) {
            return wl_registry_bind(registry, name, type, std::min(version, wanted));
        };
        if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
            client->m_compositor = static_cast<wl_compositor *>(bind(&wl_compositor_interface, 4));
        } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
            client->m_shm = static_cast<wl_shm *>(bind(&wl_shm_interface, 1));
        } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0) {
            client->m_layerShell = static_cast<zwlr_layer_shell_v1 *>(bind(&zwlr_layer_shell_v1_interface, 4));
        } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !client->m_seat) {
            client->m_seat = static_cast<wl_seat *>(bind(&wl_seat_interface, 3));
            wl_seat_add_listener(client->m_seat, &seatListener, client);
        } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0) {
            client->m_outputManager = static_cast<zxdg_output_manager_v1 *>(bind(&zxdg_output_manager_v1_interface, 2));
            client->WatchLogicalPlaces();
        } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
            // Name is the registry's global name, which GlobalRemove matches; the listeners look
            // the output up by handle, so the copy in m_outputs is the one they update.
            TWaylandOutput output;
            output.Name = name;
            output.Handle = static_cast<wl_output *>(bind(&wl_output_interface, 2));
            client->m_outputs.push_back(output);
            wl_output_add_listener(output.Handle, &outputListener, client);
            client->WatchLogicalPlaces();
        }
    }

    // Only outputs are looked for; the removal of any other global is ignored.
    static void GlobalRemove(void *data, wl_registry *, uint32_t name)
    {
        auto &outputs = Client(data)->m_outputs;
        const auto it = std::find_if(outputs.begin(), outputs.end(),
                                     [name](const TWaylandOutput &o) { return o.Name == name; });
        if (it == outputs.end())
            return;
        if (it->Logical)
            zxdg_output_v1_destroy(it->Logical);
        wl_output_destroy(it->Handle);
        outputs.erase(it);
        emit Client(data)->OutputsChanged();
    }

    static constexpr wl_registry_listener registryListener = {Global, GlobalRemove};
};

// Gives nullptr when no compositor can be reached on the default display.
std::unique_ptr<WaylandClient> WaylandClient::Connect()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return nullptr;
    std::unique_ptr<WaylandClient> client(new WaylandClient(display));
    // The globals, then what the bound ones announce (seat capabilities, output modes).
    client->Roundtrip();
    client->Roundtrip();
    return client;
}

// Without a QCoreApplication there is neither a socket notifier nor a flush before blocking, so
// events then come in only through Roundtrip.
WaylandClient::WaylandClient(wl_display *display) : m_display(display)
{
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &WaylandClientCallbacks::registryListener, this);
    if (QCoreApplication::instance()) {
        m_notifier = new QSocketNotifier(wl_display_get_fd(m_display), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &WaylandClient::Dispatch);
        // Requests made anywhere on the event loop go out before it waits.
        if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &WaylandClient::Flush);
    }
}

// The notifier goes first so no read starts on a disconnected socket; objects made from a global
// go before that global, and the display last.
WaylandClient::~WaylandClient()
{
    delete m_notifier;
    if (m_cursorSurface)
        wl_surface_destroy(m_cursorSurface);
    if (m_cursorTheme)
        wl_cursor_theme_destroy(m_cursorTheme);
    for (const TWaylandOutput &output : m_outputs) {
        if (output.Logical)
            zxdg_output_v1_destroy(output.Logical);
        wl_output_destroy(output.Handle);
    }
    if (m_outputManager)
        zxdg_output_manager_v1_destroy(m_outputManager);
    if (m_pointer)
        wl_pointer_destroy(m_pointer);
    if (m_keyboard)
        wl_keyboard_destroy(m_keyboard);
    if (m_seat)
        wl_seat_destroy(m_seat);
    if (m_layerShell)
        zwlr_layer_shell_v1_destroy(m_layerShell);
    if (m_shm)
        wl_shm_destroy(m_shm);
    if (m_compositor)
        wl_compositor_destroy(m_compositor);
    wl_registry_destroy(m_registry);
    wl_display_disconnect(m_display);
}

// The output holding the rectangle's centre, else the first one; nullptr only when there are none.
// Example: a bar at (1900, 0) that is 40 by 30 has its centre at (1919, 14), inside an output 1920
// wide at x = 0.
const TWaylandOutput *WaylandClient::OutputAt(const QRect &rect) const
{
    for (const TWaylandOutput &output : m_outputs)
        if (output.Rect.contains(rect.center()))
            return &output;
    return m_outputs.empty() ? nullptr : &m_outputs.front();
}

// Gives an xdg-output to each output that has none yet; does nothing until the manager is bound.
void WaylandClient::WatchLogicalPlaces()
{
    if (!m_outputManager)
        return;
    for (TWaylandOutput &output : m_outputs) {
        if (output.Logical)
            continue;
        output.Logical = zxdg_output_manager_v1_get_xdg_output(m_outputManager, output.Handle);
        zxdg_output_v1_add_listener(output.Logical, &WaylandClientCallbacks::logicalListener, this);
    }
}

bool WaylandClient::CtrlDown() const
{
    // Ctrl counts only while a surface of this connection has the keyboard; a keymap without Ctrl
    // leaves the mask 0 and this false.
    return m_keyboardSurface && (m_modifiers & m_ctrlMask);
}

// One listener for each surface: a second call for the same surface replaces the first.
void WaylandClient::SetPointerListener(wl_surface *surface, WaylandPointerListener *listener)
{
    RemovePointerListener(surface);
    m_pointerListeners.emplace_back(surface, listener);
}

// Also forgets the pointer's surface when it is this one, so later events on it reach no listener.
void WaylandClient::RemovePointerListener(wl_surface *surface)
{
    std::erase_if(m_pointerListeners, [surface](const auto &entry) { return entry.first == surface; });
    if (m_pointerSurface == surface)
        m_pointerSurface = nullptr;
}

void WaylandClient::Flush()
{
    wl_display_flush(m_display);
}

void WaylandClient::Roundtrip()
{
    wl_display_roundtrip(m_display);
}

// Reads the events waiting on the socket and dispatches them to the listeners above.
void WaylandClient::Dispatch()
{
    if (wl_display_dispatch(m_display) < 0) {
        // The compositor went away: nothing more will come.
        m_notifier->setEnabled(false);
    }
}

// names are tried in order in the theme. The same list again costs nothing; a new one is shown at
// once only while the pointer is over a registered surface, else at the next enter.
void WaylandClient::SetCursor(const QStringList &names)
{
    if (names == m_cursorNames)
        return;
    m_cursorNames = names;
    if (m_pointerSurface && std::any_of(m_pointerListeners.begin(), m_pointerListeners.end(),
                                        [this](const auto &entry) { return entry.first == m_pointerSurface; }))
        ShowCursor();
}

// Draws the cursor again when the surface under the pointer has a new buffer scale, since the
// cursor's size follows it.
void WaylandClient::PointerScaleChanged(wl_surface *surface)
{
    if (surface && surface == m_pointerSurface && WaylandClientCallbacks::Current(this))
        ShowCursor();
}

// Loads the theme XCURSOR_THEME names (the default when unset) at XCURSOR_SIZE, or 24 when unset
// or not positive, times the scale of the surface under the pointer, and loads it again when that
// scale changes. The first of the names the theme has is used, then left_ptr, and only the first
// image of an animated cursor is shown.
void WaylandClient::ShowCursor()
{
    if (!m_pointer || !m_shm || !m_compositor)
        return;
    const WaylandPointerListener *listener = WaylandClientCallbacks::Current(this);
    const int scale = listener ? std::max(1, listener->PointerScale()) : 1;
    if (m_cursorTheme && m_cursorScale != scale) {
        wl_cursor_theme_destroy(m_cursorTheme);
        m_cursorTheme = nullptr;
    }
    if (!m_cursorTheme) {
        const QByteArray theme = qgetenv("XCURSOR_THEME");
        bool ok = false;
        const int size = qEnvironmentVariableIntValue("XCURSOR_SIZE", &ok);
        m_cursorTheme = wl_cursor_theme_load(theme.isEmpty() ? nullptr : theme.constData(),
                                             (ok && size > 0 ? size : 24) * scale, m_shm);
        if (!m_cursorTheme)
            return;
        m_cursorScale = scale;
    }
    if (!m_cursorSurface)
        m_cursorSurface = wl_compositor_create_surface(m_compositor);
    wl_cursor *cursor = nullptr;
    for (const QString &name : m_cursorNames)
        if ((cursor = wl_cursor_theme_get_cursor(m_cursorTheme, name.toUtf8().constData())))
            break;
    if (!cursor)
        cursor = wl_cursor_theme_get_cursor(m_cursorTheme, "left_ptr");
    if (!cursor || cursor->image_count == 0)
        return;
    wl_cursor_image *image = cursor->images[0];
    wl_buffer *buffer = wl_cursor_image_get_buffer(image);
    // A theme without images of that size gives those of the nearest one; the compositor
    // refuses a scaled buffer whose size the scale does not divide, so such an image takes the
    // largest scale below that divides it (shown at 1, a 64-pixel image for a scale of 3 would
    // be a pointer of 64 pixels on the screen's layout, nearly three times the size asked for).
    int bufferScale = scale;
    // Example: an image 48 pixels square at scale 3 keeps 3; one of 64 pixels drops to 2, which
    // divides it.
    while (bufferScale > 1 && (image->width % unsigned(bufferScale) != 0 || image->height % unsigned(bufferScale) != 0))
        --bufferScale;
    if (!buffer)
        return;
    // The hotspot is given in surface coordinates: the image's pixels divided by the buffer scale.
    wl_pointer_set_cursor(m_pointer, m_enterSerial, m_cursorSurface, int(image->hotspot_x) / bufferScale,
                          int(image->hotspot_y) / bufferScale);
    wl_surface_set_buffer_scale(m_cursorSurface, bufferScale);
    wl_surface_attach(m_cursorSurface, buffer, 0, 0);
    wl_surface_damage_buffer(m_cursorSurface, 0, 0, int(image->width), int(image->height));
    wl_surface_commit(m_cursorSurface);
    Flush();
}

// Xcursor names for a Qt shape, tried in order by ShowCursor; shapes without a case of their own
// get the arrow's names.
QStringList CursorNames(Qt::CursorShape shape)
{
    switch (shape) {
    case Qt::SizeVerCursor:
        return {QStringLiteral("sb_v_double_arrow"), QStringLiteral("ns-resize"), QStringLiteral("size_ver"),
                QStringLiteral("top_side")};
    case Qt::SizeHorCursor:
        return {QStringLiteral("sb_h_double_arrow"), QStringLiteral("ew-resize"), QStringLiteral("size_hor"),
                QStringLiteral("left_side")};
    case Qt::SizeFDiagCursor:
        return {QStringLiteral("nwse-resize"), QStringLiteral("size_fdiag"), QStringLiteral("bottom_right_corner")};
    case Qt::SizeBDiagCursor:
        return {QStringLiteral("nesw-resize"), QStringLiteral("size_bdiag"), QStringLiteral("bottom_left_corner")};
    case Qt::SizeAllCursor:
        return {QStringLiteral("fleur"), QStringLiteral("move"), QStringLiteral("all-scroll")};
    case Qt::PointingHandCursor:
        return {QStringLiteral("hand2"), QStringLiteral("pointer"), QStringLiteral("hand1")};
    case Qt::IBeamCursor:
        return {QStringLiteral("xterm"), QStringLiteral("text")};
    default:
        return {QStringLiteral("left_ptr"), QStringLiteral("default")};
    }
}
