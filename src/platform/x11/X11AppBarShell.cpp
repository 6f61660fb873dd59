#include "platform/x11/X11AppBarShell.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QStyleHints>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
XcbReply<T> Reply(T *reply)
{
    return XcbReply<T>(reply, &std::free);
}

constexpr int StrutPartialLength = 12;
constexpr quint32 AllDesktops = 0xFFFFFFFF;
constexpr quint32 StateRemove = 0;
constexpr quint32 StateAdd = 1;
constexpr quint32 SourceApplication = 1;

} // namespace

X11AppBarShell::X11AppBarShell(QObject *parent) : AppBarShell(parent)
{
    if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        m_connection = x11->connection();
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    if (qGuiApp) {
        for (QScreen *screen : QGuiApplication::screens())
            ConnectScreen(screen);
        connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
            ConnectScreen(screen);
            NotifyAll(ABN_POSCHANGED, 0);
        });
        connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this] { NotifyAll(ABN_POSCHANGED, 0); });
        connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this] { NotifyAll(ABN_POSCHANGED, 0); });
    }
    if (m_connection) {
        WatchProperties(m_root);
        WatchClients();
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

X11AppBarShell::~X11AppBarShell()
{
    if (m_connection && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void X11AppBarShell::ConnectScreen(QScreen *screen)
{
    connect(screen, &QScreen::geometryChanged, this, [this] { NotifyAll(ABN_POSCHANGED, 0); });
}

unsigned X11AppBarShell::Atom(const char *name) const
{
    const auto found = m_atoms.find(name);
    if (found != m_atoms.end())
        return found->second;
    auto reply = Reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    const unsigned atom = reply ? unsigned(reply->atom) : unsigned(XCB_ATOM_NONE);
    m_atoms[name] = atom;
    return atom;
}

// --- Reading the desktop ------------------------------------------------------------------

TRect X11AppBarShell::RootRect() const
{
    auto reply = Reply(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, m_root), nullptr));
    return reply ? TRect{0, 0, reply->width, reply->height} : TRect{};
}

namespace {

std::vector<quint32> ReadCardinals(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
                                   xcb_atom_t type, quint32 maxLength)
{
    auto reply = Reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, maxLength), nullptr));
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto *values = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    return std::vector<quint32>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

} // namespace

std::vector<unsigned> X11AppBarShell::ClientWindows() const
{
    // The managed windows, and the top-level windows with the windows inside them: some window
    // managers keep their own panels (icewm's task bar, inside a frame) out of the client list,
    // and those reserve their strips all the same.
    const auto clients = ReadCardinals(m_connection, m_root, Atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 4096);
    std::vector<unsigned> windows(clients.begin(), clients.end());
    const auto childrenOf = [this](xcb_window_t parent) {
        std::vector<unsigned> children;
        auto tree = Reply(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, parent), nullptr));
        if (tree) {
            const xcb_window_t *first = xcb_query_tree_children(tree.get());
            children.assign(first, first + xcb_query_tree_children_length(tree.get()));
        }
        return children;
    };
    // Three levels below the root reach a client inside a frame inside a decoration window.
    std::vector<unsigned> level = childrenOf(m_root);
    for (int depth = 0; depth < 3 && !level.empty(); ++depth) {
        windows.insert(windows.end(), level.begin(), level.end());
        std::vector<unsigned> next;
        for (unsigned window : level) {
            const auto inner = childrenOf(window);
            next.insert(next.end(), inner.begin(), inner.end());
        }
        level = std::move(next);
    }
    std::sort(windows.begin(), windows.end());
    windows.erase(std::unique(windows.begin(), windows.end()), windows.end());
    return windows;
}

std::vector<TReservedStrip> X11AppBarShell::StripsOf(unsigned window, const TRect &root) const
{
    auto strut = ReadCardinals(m_connection, window, Atom("_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL,
                               StrutPartialLength);
    if (strut.size() < StrutPartialLength) {
        // The legacy form reserves the whole length of each edge.
        const auto legacy = ReadCardinals(m_connection, window, Atom("_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 4);
        if (legacy.size() < 4)
            return {};
        const quint32 lastX = quint32(std::max(0, root.Right - 1));
        const quint32 lastY = quint32(std::max(0, root.Bottom - 1));
        strut = {legacy[0], legacy[1], legacy[2], legacy[3], 0, lastY, 0, lastY, 0, lastX, 0, lastX};
    }
    const auto value = [&](int index) { return int(strut[std::size_t(index)]); };
    std::vector<TReservedStrip> strips;
    if (value(0) > 0)
        strips.push_back({ABE_LEFT, TRect{root.Left, value(4), root.Left + value(0), value(5) + 1}, window});
    if (value(1) > 0)
        strips.push_back({ABE_RIGHT, TRect{root.Right - value(1), value(6), root.Right, value(7) + 1}, window});
    if (value(2) > 0)
        strips.push_back({ABE_TOP, TRect{value(8), root.Top, value(9) + 1, root.Top + value(2)}, window});
    if (value(3) > 0)
        strips.push_back({ABE_BOTTOM, TRect{value(10), root.Bottom - value(3), value(11) + 1, root.Bottom}, window});
    return strips;
}

std::vector<TReservedStrip> X11AppBarShell::AllStrips(WId except) const
{
    std::vector<TReservedStrip> strips;
    if (!m_connection)
        return strips;
    const TRect root = RootRect();
    for (unsigned window : ClientWindows()) {
        if (window == except)
            continue;
        const auto own = StripsOf(window, root);
        strips.insert(strips.end(), own.begin(), own.end());
    }
    return strips;
}

TRect X11AppBarShell::PrimaryScreenRect() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? TRect::FromQRect(screen->geometry()) : TRect{};
}

TRect X11AppBarShell::PrimaryWorkArea() const
{
    return NarrowByReservedStrips(PrimaryScreenRect(), AllStrips(0));
}

TAppBarMetrics X11AppBarShell::Metrics() const
{
    TAppBarMetrics metrics;
    const int doubleClick = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    metrics.DoubleClickWidth = doubleClick;
    metrics.DoubleClickHeight = doubleClick;
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        const int scrollBar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        metrics.VScrollWidth = scrollBar;
        metrics.HScrollHeight = scrollBar;
    }
    return metrics;
}

QPoint X11AppBarShell::CursorPos() const
{
    return QCursor::pos();
}

bool X11AppBarShell::IsCtrlDown() const
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

bool X11AppBarShell::IsActiveWindow(WId window) const
{
    const QWindow *focus = QGuiApplication::focusWindow();
    return focus && focus->winId() == window;
}

bool X11AppBarShell::ForegroundWindowHasTitle() const
{
    if (!m_connection)
        return false;
    const auto active = ReadCardinals(m_connection, m_root, Atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 1);
    if (active.empty() || active[0] == 0)
        return false;
    for (unsigned property : {Atom("_NET_WM_NAME"), unsigned(XCB_ATOM_WM_NAME)}) {
        auto reply = Reply(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, active[0], property, XCB_ATOM_ANY, 0, 1), nullptr));
        if (reply && (reply->value_len > 0 || reply->bytes_after > 0))
            return true;
    }
    return false;
}

// --- The protocol -------------------------------------------------------------------------

quintptr X11AppBarShell::Message(unsigned message, APPBARDATA &data)
{
    const bool registered = m_bars.count(data.hWnd) != 0;
    switch (message) {
    case ABM_NEW:
        if (registered || data.hWnd == 0)
            return 0;
        m_bars[data.hWnd] = Bar{data.uCallbackMessage, AllStrips(data.hWnd)};
        return 1;
    case ABM_REMOVE:
        if (!registered)
            return 0;
        ReleaseAutoHideBars(data.hWnd);
        ClearStruts(data.hWnd);
        m_bars.erase(data.hWnd);
        return 1;
    case ABM_QUERYPOS:
        if (!registered || !IsDockingEdgeCode(data.uEdge))
            return 0;
        data.rc = NarrowForBar(data.rc, data.uEdge, data.hWnd, AllStrips(0));
        return 1;
    case ABM_SETPOS:
        if (!registered)
            return 0;
        if (IsDockingEdgeCode(data.uEdge) && !data.rc.IsEmpty()) {
            data.rc = NarrowForBar(data.rc, data.uEdge, data.hWnd, AllStrips(0));
            WriteStruts(data.hWnd, data.uEdge, data.rc);
        } else {
            ClearStruts(data.hWnd);
        }
        return 1;
    case ABM_GETAUTOHIDEBAR:
        return GetAutoHideBar(data.uEdge);
    case ABM_SETAUTOHIDEBAR:
        return registered ? SetAutoHideBar(data.hWnd, data.uEdge, data.lParam != 0) : 0;
    case ABM_ACTIVATE:
    case ABM_WINDOWPOSCHANGED:
        // The window manager keeps docks in their layer and re-reads struts itself.
        return registered ? 1 : 0;
    default:
        return 0;
    }
}

void X11AppBarShell::WriteStruts(WId window, unsigned edge, const TRect &rect)
{
    if (!m_connection)
        return;
    const TRect root = RootRect();
    quint32 strut[StrutPartialLength] = {};
    const auto lastOf = [](int end) { return quint32(std::max(0, end - 1)); };
    switch (edge) {
    case ABE_LEFT:
        strut[0] = quint32(std::max(0, rect.Right - root.Left));
        strut[4] = quint32(std::max(0, rect.Top));
        strut[5] = lastOf(rect.Bottom);
        break;
    case ABE_RIGHT:
        strut[1] = quint32(std::max(0, root.Right - rect.Left));
        strut[6] = quint32(std::max(0, rect.Top));
        strut[7] = lastOf(rect.Bottom);
        break;
    case ABE_TOP:
        strut[2] = quint32(std::max(0, rect.Bottom - root.Top));
        strut[8] = quint32(std::max(0, rect.Left));
        strut[9] = lastOf(rect.Right);
        break;
    case ABE_BOTTOM:
        strut[3] = quint32(std::max(0, root.Bottom - rect.Top));
        strut[10] = quint32(std::max(0, rect.Left));
        strut[11] = lastOf(rect.Right);
        break;
    default: return;
    }
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window), Atom("_NET_WM_STRUT_PARTIAL"),
                        XCB_ATOM_CARDINAL, 32, StrutPartialLength, strut);
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window), Atom("_NET_WM_STRUT"),
                        XCB_ATOM_CARDINAL, 32, 4, strut);
    xcb_flush(m_connection);
}

void X11AppBarShell::ClearStruts(WId window)
{
    if (!m_connection)
        return;
    xcb_delete_property(m_connection, xcb_window_t(window), Atom("_NET_WM_STRUT_PARTIAL"));
    xcb_delete_property(m_connection, xcb_window_t(window), Atom("_NET_WM_STRUT"));
    xcb_flush(m_connection);
}

// --- Auto-hide bars, one per edge, recorded on the root window ----------------------------

std::vector<unsigned> X11AppBarShell::ReadAutoHideBars() const
{
    auto bars = ReadCardinals(m_connection, m_root, Atom("_STRANDLINE_APPBAR_AUTOHIDE"), XCB_ATOM_WINDOW, 4);
    bars.resize(4, 0);
    return std::vector<unsigned>(bars.begin(), bars.end());
}

bool X11AppBarShell::WindowExists(unsigned window) const
{
    if (window == 0)
        return false;
    auto reply = Reply(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    return reply != nullptr;
}

quintptr X11AppBarShell::GetAutoHideBar(unsigned edge) const
{
    if (!m_connection || !IsDockingEdgeCode(edge))
        return 0;
    const unsigned holder = ReadAutoHideBars()[edge];
    // A bar that ended without unregistering (a crash) leaves its id behind: it holds nothing.
    return WindowExists(holder) ? holder : 0;
}

quintptr X11AppBarShell::SetAutoHideBar(WId window, unsigned edge, bool registering)
{
    if (!m_connection || !IsDockingEdgeCode(edge))
        return 0;
    // Read and write in one step, so that two bars of different processes cannot both win.
    xcb_grab_server(m_connection);
    std::vector<unsigned> bars = ReadAutoHideBars();
    unsigned &holder = bars[edge];
    if (!WindowExists(holder))
        holder = 0;
    quintptr result = 1;
    if (registering) {
        if (holder != 0 && holder != window)
            result = 0;
        else
            holder = unsigned(window);
    } else if (holder == window) {
        holder = 0;
    } else {
        result = 0;
    }
    const quint32 values[4] = {bars[0], bars[1], bars[2], bars[3]};
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, Atom("_STRANDLINE_APPBAR_AUTOHIDE"),
                        XCB_ATOM_WINDOW, 32, 4, values);
    xcb_ungrab_server(m_connection);
    xcb_flush(m_connection);
    return result;
}

void X11AppBarShell::ReleaseAutoHideBars(WId window)
{
    for (unsigned edge = ABE_LEFT; edge <= ABE_BOTTOM; ++edge)
        if (GetAutoHideBar(edge) == window)
            SetAutoHideBar(window, edge, false);
}

// --- Window-manager requests --------------------------------------------------------------

bool X11AppBarShell::IsMapped(WId window) const
{
    auto reply = Reply(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, xcb_window_t(window)), nullptr));
    return reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
}

void X11AppBarShell::SetWindowKind(WId window, TAppBarWindowKind kind)
{
    WindowWishes &wishes = m_wishes[window];
    wishes.Kind = kind;
    if (!m_connection)
        return;
    const auto w = xcb_window_t(window);
    const quint32 type = Atom(kind == TAppBarWindowKind::Dock ? "_NET_WM_WINDOW_TYPE_DOCK" : "_NET_WM_WINDOW_TYPE_NORMAL");
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, w, Atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &type);
    if (kind == TAppBarWindowKind::Dock)
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, w, Atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                            &AllDesktops);
    else
        xcb_delete_property(m_connection, w, Atom("_NET_WM_DESKTOP"));
    ApplyWindowState(window);
}

void X11AppBarShell::SetStacking(WId window, TAppBarStacking stacking)
{
    // Being placed behind the program's own active window has no counterpart in the EWMH
    // layers; the request that follows decides the layer.
    if (stacking == TAppBarStacking::BehindActiveWindow)
        return;
    m_wishes[window].Stacking = stacking;
    ApplyWindowState(window);
}

void X11AppBarShell::SetTaskbarEntry(WId window, bool shown)
{
    m_wishes[window].SkipTaskbar = !shown;
    ApplyWindowState(window);
}

void X11AppBarShell::ApplyWindowState(WId window)
{
    if (!m_connection)
        return;
    const WindowWishes &wishes = m_wishes[window];
    const bool skipTaskbar = wishes.SkipTaskbar || wishes.Kind == TAppBarWindowKind::Dock;
    const bool above = wishes.Stacking == TAppBarStacking::Topmost;
    const bool below = wishes.Stacking == TAppBarStacking::Bottom;
    const unsigned skipTaskbarAtom = Atom("_NET_WM_STATE_SKIP_TASKBAR");
    const unsigned skipPagerAtom = Atom("_NET_WM_STATE_SKIP_PAGER");
    const unsigned aboveAtom = Atom("_NET_WM_STATE_ABOVE");
    const unsigned belowAtom = Atom("_NET_WM_STATE_BELOW");

    // A window that is not mapped (yet) carries its state in the property, which the window
    // manager reads when it maps the window; a managed one is asked by message.
    const auto w = xcb_window_t(window);
    const auto current = ReadCardinals(m_connection, w, Atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 64);
    std::vector<quint32> state;
    for (quint32 atom : current)
        if (atom != skipTaskbarAtom && atom != skipPagerAtom && atom != aboveAtom && atom != belowAtom)
            state.push_back(atom);
    if (skipTaskbar) {
        state.push_back(skipTaskbarAtom);
        state.push_back(skipPagerAtom);
    }
    if (above)
        state.push_back(aboveAtom);
    if (below)
        state.push_back(belowAtom);
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, w, Atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                        quint32(state.size()), state.data());
    if (IsMapped(window)) {
        SendStateMessage(window, skipTaskbar, skipTaskbarAtom, skipPagerAtom);
        SendStateMessage(window, above, aboveAtom, 0);
        SendStateMessage(window, below, belowAtom, 0);
    }
    xcb_flush(m_connection);
}

void X11AppBarShell::SendStateMessage(WId window, bool add, unsigned first, unsigned second)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window);
    event.type = Atom("_NET_WM_STATE");
    event.data.data32[0] = add ? StateAdd : StateRemove;
    event.data.data32[1] = first;
    event.data.data32[2] = second;
    event.data.data32[3] = SourceApplication;
    xcb_send_event(m_connection, 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
}

// --- Notifications ------------------------------------------------------------------------

void X11AppBarShell::WatchProperties(unsigned window)
{
    // Add to this client's event mask for the window; replacing it would take Qt's own events
    // away on the root window and on the program's windows.
    auto reply = Reply(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    if (!reply || (reply->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE))
        return;
    const quint32 mask = reply->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
}

void X11AppBarShell::WatchClients()
{
    for (unsigned window : ClientWindows())
        WatchProperties(window);
    CheckFullScreen();
}

bool X11AppBarShell::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & ~0x80) == XCB_MAP_NOTIFY) {
        // Mapped anew, the bar was managed from scratch: the window manager dropped the state
        // of the withdrawn window, so it is asked again now that it manages the window.
        const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event);
        if (m_wishes.count(map->window))
            ApplyWindowState(map->window);
        return false;
    }
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
    if (notify->window == m_root && notify->atom == Atom("_NET_CLIENT_LIST")) {
        WatchClients();
        CheckStrips();
    } else if (notify->window == m_root && notify->atom == Atom("_NET_ACTIVE_WINDOW")) {
        CheckFullScreen();
    } else if (notify->atom == Atom("_NET_WM_STRUT_PARTIAL") || notify->atom == Atom("_NET_WM_STRUT")) {
        CheckStrips();
    } else if (notify->window == m_activeWindow && notify->atom == Atom("_NET_WM_STATE")) {
        CheckFullScreen();
    }
    return false;
}

void X11AppBarShell::CheckStrips()
{
    // Each bar hears of changes to the strips of the others only, never of its own.
    for (auto &[window, bar] : m_bars) {
        std::vector<TReservedStrip> strips = AllStrips(window);
        const bool same = strips.size() == bar.OtherStrips.size()
            && std::equal(strips.begin(), strips.end(), bar.OtherStrips.begin(), [](const auto &a, const auto &b) {
                   return a.Edge == b.Edge && a.Rect == b.Rect;
               });
        if (same)
            continue;
        bar.OtherStrips = std::move(strips);
        emit Notification(window, bar.CallbackMessage, ABN_POSCHANGED, 0);
    }
}

void X11AppBarShell::CheckFullScreen()
{
    const auto active = ReadCardinals(m_connection, m_root, Atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 1);
    m_activeWindow = active.empty() ? 0 : active[0];
    bool fullScreen = false;
    if (m_activeWindow != 0) {
        WatchProperties(m_activeWindow);
        const auto state = ReadCardinals(m_connection, m_activeWindow, Atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 64);
        fullScreen = std::find(state.begin(), state.end(), Atom("_NET_WM_STATE_FULLSCREEN")) != state.end();
    }
    if (fullScreen == m_fullScreen)
        return;
    m_fullScreen = fullScreen;
    NotifyAll(ABN_FULLSCREENAPP, fullScreen ? 1 : 0);
}

void X11AppBarShell::NotifyAll(unsigned code, qintptr lParam)
{
    for (const auto &[window, bar] : m_bars)
        emit Notification(window, bar.CallbackMessage, code, lParam);
}
