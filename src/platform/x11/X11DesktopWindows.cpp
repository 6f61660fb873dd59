/*
 * Lists, describes, moves, hides and shows top-level windows for the DesktopWindows base, using
 * direct xcb requests on the connection it is given. Windows collects ids from the window
 * manager's stacking list, or its client list, and reverses them so the topmost comes first. It
 * then appends mapped dock and desktop windows that the manager leaves out, and describes each one
 * through Describe, which converts device-pixel frames to logical ones. Windows in the base
 * class's hidden list are skipped in that pass and appended at the end marked HiddenHere. Move
 * goes the other way: it turns a logical frame into device pixels and either configures the window
 * itself or asks the manager.
 */
#include "platform/x11/X11DesktopWindows.h"

#include "platform/ScreenScale.h"
#include "platform/x11/X11Properties.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Ties an xcb reply to std::free so it is released on every return path. A failed request gives an
// empty pointer, which the callers test as failure.
template <typename T>
std::unique_ptr<T, decltype(&std::free)> Reply(T *reply)
{
    return {reply, &std::free};
}

// _NET_MOVERESIZE_WINDOW: north-west gravity (x and y place the frame's corner), x, y, width and
// height given, asked by a pager-like tool.
constexpr quint32 MoveResizeFlags = 1u | (0xfu << 8) | (2u << 12);

// Docks and desktops are the only kinds UnlistedShellWindows adds beyond the manager's lists.
bool IsShellType(TDesktopWindowType type)
{
    return type == TDesktopWindowType::Dock || type == TDesktopWindowType::Desktop;
}

bool Contains(const std::vector<xcb_window_t> &windows, xcb_window_t window)
{
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

// Sends `event` to the window manager; xcb sends events of 32 bytes, whatever the struct's size.
template <typename Event>
void SendToWindowManager(xcb_connection_t *connection, xcb_window_t root, const Event &event)
{
    static_assert(sizeof(Event) <= 32);
    // The zero-filled buffer, not the event itself, is handed to xcb, so a smaller struct is never
    // read past its end and its unused tail is defined.
    char buffer[32] = {};
    std::memcpy(buffer, &event, sizeof(Event));
    // Sending to the root with the substructure masks is how both the EWMH client message and the
    // synthetic UnmapNotify reach the window manager. The flush sends the event at once, since
    // neither caller flushes afterwards.
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   buffer);
    xcb_flush(connection);
}

} // namespace

X11DesktopWindows::X11DesktopWindows(xcb_connection_t *connection, QObject *parent)
    : DesktopWindows(parent),
      m_connection(connection),
      m_root(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root),
      m_atoms(connection)
{
    // Without an application object no quit-time restore is connected, and the windows are
    // restored only by the destructor, if at all.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &DesktopWindows::RestoreHiddenWindows);
}

X11DesktopWindows::~X11DesktopWindows()
{
    // Once the application object is gone, so may be the connection.
    if (QCoreApplication::instance())
        RestoreHiddenWindows();
}

std::vector<TDesktopWindow> X11DesktopWindows::Windows() const
{
    std::vector<xcb_window_t> listed;
    // The stacking list is preferred because it carries order. The plain client list serves only
    // when the stacking list is missing or empty.
    for (quint32 window : ReadCardinals(m_connection, m_root, m_atoms[X11Atom::NetClientListStacking], XCB_ATOM_WINDOW))
        listed.push_back(window);
    if (listed.empty()) {
        for (quint32 window : ReadCardinals(m_connection, m_root, m_atoms[X11Atom::NetClientList], XCB_ATOM_WINDOW))
            listed.push_back(window);
    }
    // Both lists run from the bottom of the stacking order upwards.
    std::reverse(listed.begin(), listed.end());
    // Unlisted docks and desktops go after every listed window, so they end up last whatever their
    // real place in the stacking order.
    for (xcb_window_t window : UnlistedShellWindows(listed))
        listed.push_back(window);

    std::vector<TDesktopWindow> windows;
    for (xcb_window_t window : listed) {
        // Hidden windows are skipped here so that one the manager still lists does not appear
        // twice; each is added once, below.
        const auto &hidden = HiddenWindows();
        if (std::find(hidden.begin(), hidden.end(), WId(window)) != hidden.end())
            continue;
        // Describe gives nothing when its attribute, geometry or coordinate request fails, for
        // example for a window destroyed since listing. Such a window is simply dropped.
        if (std::optional<TDesktopWindow> described = Describe(window))
            windows.push_back(*described);
    }
    // Hidden windows come last, in the base class's order, and those that no longer answer
    // Describe are left out.
    for (WId window : HiddenWindows()) {
        if (std::optional<TDesktopWindow> described = Describe(xcb_window_t(window))) {
            described->HiddenHere = true;
            windows.push_back(*described);
        }
    }
    return windows;
}

std::optional<TDesktopWindow> X11DesktopWindows::Window(WId window) const
{
    std::optional<TDesktopWindow> described = Describe(xcb_window_t(window));
    if (described) {
        const auto &hidden = HiddenWindows();
        // Window answers for any id, whether the manager lists it or not; it only marks whether
        // this process hid it.
        described->HiddenHere = std::find(hidden.begin(), hidden.end(), window) != hidden.end();
    }
    return described;
}

std::vector<xcb_window_t> X11DesktopWindows::UnlistedShellWindows(const std::vector<xcb_window_t> &listed) const
{
    auto tree = Reply(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr));
    // A failed tree query yields no extra windows rather than an error.
    if (!tree)
        return {};
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    std::vector<xcb_window_t> found;
    // Topmost first, as the listed ones.
    for (int i = count - 1; i >= 0; --i) {
        xcb_window_t client = children[i];
        // A root child with neither WM_STATE nor a window type is treated as a frame, and its
        // children are searched. If none of them carries WM_STATE, client stays none and the child
        // is skipped.
        if (!HasProperty(m_connection, client, m_atoms[X11Atom::WmState])
            && !HasProperty(m_connection, client, m_atoms[X11Atom::NetWmWindowType])) {
            // A window manager's frame: the client is the child that carries WM_STATE.
            client = XCB_WINDOW_NONE;
            auto frame = Reply(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, children[i]), nullptr));
            if (!frame)
                continue;
            const xcb_window_t *inner = xcb_query_tree_children(frame.get());
            for (int j = 0; j < xcb_query_tree_children_length(frame.get()); ++j) {
                if (HasProperty(m_connection, inner[j], m_atoms[X11Atom::WmState])) {
                    client = inner[j];
                    break;
                }
            }
        }
        if (client == XCB_WINDOW_NONE || Contains(listed, client) || !IsShellType(Type(client)))
            continue;
        // The map state is read from the root child, which is the frame for a framed client. A
        // client whose frame is unmapped is therefore left out, while both viewable and unviewable
        // states count as shown.
        auto attributes = Reply(xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, children[i]), nullptr));
        if (attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED)
            found.push_back(client);
    }
    return found;
}

std::optional<TDesktopWindow> X11DesktopWindows::Describe(xcb_window_t window) const
{
    // All three requests are queued before any reply is awaited, so together they cost a single
    // round trip.
    const auto attributesCookie = xcb_get_window_attributes(m_connection, window);
    const auto geometryCookie = xcb_get_geometry(m_connection, window);
    // Translating the point (0,0) to root coordinates gives the window's screen position even when
    // it sits inside a frame.
    const auto originCookie = xcb_translate_coordinates(m_connection, window, m_root, 0, 0);
    auto attributes = Reply(xcb_get_window_attributes_reply(m_connection, attributesCookie, nullptr));
    auto geometry = Reply(xcb_get_geometry_reply(m_connection, geometryCookie, nullptr));
    auto origin = Reply(xcb_translate_coordinates_reply(m_connection, originCookie, nullptr));
    if (!attributes || !geometry || !origin)
        return std::nullopt;

    TDesktopWindow described;
    described.Window = window;
    described.Name = ReadText(m_connection, window, m_atoms[X11Atom::NetWmName], m_atoms[X11Atom::Utf8String]);
    // Falls back to the legacy WM_NAME when _NET_WM_NAME is missing or empty.
    if (described.Name.isEmpty())
        described.Name = ReadText(m_connection, window, XCB_ATOM_WM_NAME, m_atoms[X11Atom::Utf8String]);
    described.Type = Type(window);
    // Only a viewable window counts as visible: a mapped window under an unmapped ancestor is
    // unviewable and does not.
    described.Visible = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    const FrameExtents extents = Extents(window);
    const int border = geometry->border_width;
    // The frame adds the X border and the manager's decorations to each side of the window. For
    // example, a window at (100,50) of 800x600 with border 0 and extents left 2, right 2, top 30,
    // bottom 2 gives left 98, top 20, right 902 and bottom 652.
    const TRect frame{origin->dst_x - border - extents.Left, origin->dst_y - border - extents.Top,
                      origin->dst_x + geometry->width + border + extents.Right,
                      origin->dst_y + geometry->height + border + extents.Bottom};
    described.Frame = ScreenScaleOfDevice(frame).ToLogical(frame);
    return described;
}

TDesktopWindowType X11DesktopWindows::Type(xcb_window_t window) const
{
    // The first type this code recognises wins. A window whose types are all unknown, missing or
    // normal ends as Normal.
    for (quint32 type : ReadCardinals(m_connection, window, m_atoms[X11Atom::NetWmWindowType], XCB_ATOM_ATOM, 16)) {
        if (type == m_atoms[X11Atom::NetWmWindowTypeDock])
            return TDesktopWindowType::Dock;
        if (type == m_atoms[X11Atom::NetWmWindowTypeDesktop])
            return TDesktopWindowType::Desktop;
        if (type == m_atoms[X11Atom::NetWmWindowTypeNotification])
            return TDesktopWindowType::Notification;
        if (type == m_atoms[X11Atom::NetWmWindowTypeTooltip])
            return TDesktopWindowType::Tooltip;
    }
    return TDesktopWindowType::Normal;
}

X11DesktopWindows::FrameExtents X11DesktopWindows::Extents(xcb_window_t window) const
{
    // The values come in the order left, right, top, bottom, matching the fields of FrameExtents.
    // Any count other than four, including an absent property, gives zero extents.
    const auto values = ReadCardinals(m_connection, window, m_atoms[X11Atom::NetFrameExtents], XCB_ATOM_CARDINAL, 4);
    if (values.size() != 4)
        return {};
    return {int(values[0]), int(values[1]), int(values[2]), int(values[3])};
}

bool X11DesktopWindows::Exists(xcb_window_t window) const
{
    // A null reply, such as the error reply for a destroyed id, means the window does not exist.
    return Reply(xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr))
           != nullptr;
}

bool X11DesktopWindows::WindowManagerRuns() const
{
    // A window manager is taken to run whenever the root names a supporting check window; that
    // window itself is not verified.
    return !ReadCardinals(m_connection, m_root, m_atoms[X11Atom::NetSupportingWmCheck], XCB_ATOM_WINDOW, 1).empty();
}

bool X11DesktopWindows::Move(WId window, const TRect &logicalFrame)
{
    const auto w = xcb_window_t(window);
    if (!Exists(w))
        return false;
    // The logical frame is converted with the scale of the screen it falls on before the
    // decorations are subtracted, because the extents are in device pixels.
    const TRect frame = ScreenScaleOfLogical(logicalFrame).ToDevice(logicalFrame);
    const FrameExtents extents = Extents(w);
    // The width and height are the client size, frame minus extents, held at no less than 1. For
    // example, a frame 10 pixels wide with extents 8 and 8 asks for width 1, not -6.
    const quint32 width = quint32(std::max(1, frame.Width() - extents.Left - extents.Right));
    const quint32 height = quint32(std::max(1, frame.Height() - extents.Top - extents.Bottom));
    // With no window manager to handle the request, the window is configured directly: its corner
    // goes to the frame's corner and its size to the client size.
    if (!WindowManagerRuns()) {
        const quint32 values[] = {quint32(frame.Left), quint32(frame.Top), width, height};
        xcb_configure_window(m_connection, w,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH
                                 | XCB_CONFIG_WINDOW_HEIGHT,
                             values);
        xcb_flush(m_connection);
        return true;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = w;
    message.type = m_atoms[X11Atom::NetMoveResizeWindow];
    message.data.data32[0] = MoveResizeFlags;
    // x and y are the frame's corner while width and height are the client's size, which is the
    // pairing the north-west gravity in the flags asks the manager to use.
    message.data.data32[1] = quint32(frame.Left);
    message.data.data32[2] = quint32(frame.Top);
    message.data.data32[3] = width;
    message.data.data32[4] = height;
    SendToWindowManager(m_connection, m_root, message);
    return true;
}

bool X11DesktopWindows::UnmapWindow(WId window)
{
    const auto w = xcb_window_t(window);
    if (!Exists(w))
        return false;
    xcb_unmap_window(m_connection, w);
    // The synthetic UnmapNotify tells the window manager to let the window go even when it was
    // not mapped (minimised).
    xcb_unmap_notify_event_t notify{};
    notify.response_type = XCB_UNMAP_NOTIFY;
    notify.event = m_root;
    notify.window = w;
    notify.from_configure = 0;
    SendToWindowManager(m_connection, m_root, notify);
    return true;
}

bool X11DesktopWindows::MapWindow(WId window)
{
    const auto w = xcb_window_t(window);
    if (!Exists(w))
        return false;
    // Flushed at once, because xcb holds requests in its buffer until a flush and nothing follows
    // here.
    xcb_map_window(m_connection, w);
    xcb_flush(m_connection);
    return true;
}
