/*
 * Answers the app-bar messages on an X11 desktop through EWMH window properties and client
 * messages, sharing the xcb connection it is given with Qt. Registered bars live in m_bars with
 * their callback message and the strips of the other bars they last heard of. QUERYPOS and SETPOS
 * narrow a bar's rectangle against the strips in X11StrutTable, converted to the logical pixels of
 * the rectangle's screen, and SETPOS writes the result back as struts in device pixels. Auto-hide
 * bars are kept per edge in a root-window property that is rewritten under a server grab. The
 * native event filter re-applies window wishes on map and reports full-screen changes of the
 * active window, while strip changes reach the bars through CheckStrips.
 */
#include "platform/x11/X11AppBarShell.h"

#include "platform/ScreenLayout.h"
#include "platform/ScreenScale.h"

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
#include <memory>

namespace {

// Owns a reply that xcb allocates with malloc and frees it with std::free; a failed request gives
// a null reply, so callers test the pointer before reading it.
template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
XcbReply<T> Reply(T *reply)
{
    return XcbReply<T>(reply, &std::free);
}

// EWMH values: the _NET_WM_DESKTOP value for every desktop, the first word of a _NET_WM_STATE
// message (remove or add), and the source indication for a normal application.
constexpr quint32 AllDesktops = 0xFFFFFFFF;
constexpr quint32 StateRemove = 0;
constexpr quint32 StateAdd = 1;
constexpr quint32 SourceApplication = 1;

// Only the first screen of the setup is used, so the root window and the strut table's rectangle
// come from it alone.
const xcb_screen_t *FirstScreen(xcb_connection_t *connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
}

// Reads up to maxLength 32-bit items from offset 0. It returns empty when the request fails, when
// the property is missing (its type is then None), or when its format or type differ. The value
// length is in bytes, so 16 bytes give 4 items.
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

// The strips (device pixels) in the logical coordinates of the screen `scale` belongs to, each
// covering at least its device pixels. Strips on other screens land outside that screen's
// logical geometry, as they lie outside its device geometry.
std::vector<TReservedStrip> LogicalStrips(std::vector<TReservedStrip> strips, const TScreenScale &scale)
{
    for (TReservedStrip &strip : strips)
        strip.Rect = scale.ToLogicalCovering(strip.Rect);
    return strips;
}

} // namespace

// m_struts gets the root's size in device pixels. Watching the root's properties lets
// _NET_ACTIVE_WINDOW changes reach nativeEventFilter, and CheckFullScreen sets the starting state
// before any event is filtered.
X11AppBarShell::X11AppBarShell(xcb_connection_t *connection, QObject *parent)
    : AppBarShell(parent),
      m_connection(connection),
      m_root(FirstScreen(connection)->root),
      m_atoms(connection),
      m_struts(m_atoms, TRect{0, 0, FirstScreen(connection)->width_in_pixels, FirstScreen(connection)->height_in_pixels})
{
    connect(&m_struts, &X11StrutTable::StripsChanged, this, &X11AppBarShell::CheckStrips);
    OnScreenLayoutChange(this, [this] { NotifyAll(ABN_POSCHANGED, 0); });
    WatchProperties(m_root);
    CheckFullScreen();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11AppBarShell::~X11AppBarShell()
{
    // The application object may already be gone when the shell is destroyed, and it then has no
    // filter to remove.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

// --- Reading the desktop ------------------------------------------------------------------

TRect X11AppBarShell::PrimaryScreenRect() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no primary screen the rectangle is empty.
    return screen ? TRect::FromQRect(screen->geometry()) : TRect{};
}

TRect X11AppBarShell::PrimaryWorkArea() const
{
    const TRect screen = PrimaryScreenRect();
    // The strips of every window are converted into the logical pixels of the primary screen
    // before they are taken off it.
    return NarrowByReservedStrips(screen, LogicalStrips(m_struts.Strips(), ScreenScaleOfLogical(screen)));
}

TAppBarMetrics X11AppBarShell::Metrics() const
{
    TAppBarMetrics metrics;
    const int doubleClick = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    metrics.DoubleClickWidth = doubleClick;
    metrics.DoubleClickHeight = doubleClick;
    // Style metrics exist only in a widgets application; otherwise the scroll-bar fields keep
    // their defaults.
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
    // Only a window of this program can match, since Qt knows focus only for its own windows.
    return focus && focus->winId() == window;
}

bool X11AppBarShell::ForegroundWindowHasTitle() const
{
    const auto active = ReadCardinals(m_connection, m_root, m_atoms[X11Atom::NetActiveWindow], XCB_ATOM_WINDOW, 1);
    if (active.empty() || active[0] == 0)
        return false;
    // A title is present if either _NET_WM_NAME or WM_NAME holds any data, of any type. Reading
    // one 32-bit unit is enough, because bytes_after reports anything left over.
    for (xcb_atom_t property : {m_atoms[X11Atom::NetWmName], xcb_atom_t(XCB_ATOM_WM_NAME)}) {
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
    // Taken before the switch, so a second ABM_NEW for a window already registered fails and keeps
    // its first entry.
    const bool registered = m_bars.count(data.hWnd) != 0;
    switch (message) {
    case ABM_NEW:
        if (registered || data.hWnd == 0)
            return 0;
        // The new bar starts from the strips of the others as they are now, so CheckStrips reports
        // only later changes to it.
        m_bars[data.hWnd] = Bar{data.uCallbackMessage, m_struts.Strips(data.hWnd)};
        return 1;
    case ABM_REMOVE:
        if (!registered)
            return 0;
        // Its auto-hide edges and struts are released while the bar is still in m_bars, and only
        // then is it dropped.
        ReleaseAutoHideBars(data.hWnd);
        ClearStruts(data.hWnd);
        m_bars.erase(data.hWnd);
        return 1;
    case ABM_QUERYPOS:
        if (!registered || !IsDockingEdgeCode(data.uEdge))
            return 0;
        // Only the caller's rectangle changes: a query reserves nothing.
        data.rc = NarrowForBar(data.rc, data.uEdge, data.hWnd,
                               LogicalStrips(m_struts.Strips(), ScreenScaleOfLogical(data.rc)));
        return 1;
    case ABM_SETPOS:
        if (!registered)
            return 0;
        // A known edge and a non-empty rectangle reserve the narrowed strip; anything else clears
        // the bar's struts, so an empty rectangle gives its space back.
        if (IsDockingEdgeCode(data.uEdge) && !data.rc.IsEmpty()) {
            const TScreenScale scale = ScreenScaleOfLogical(data.rc);
            data.rc = NarrowForBar(data.rc, data.uEdge, data.hWnd, LogicalStrips(m_struts.Strips(), scale));
            // The strip the window takes on the screen, in the device pixels Qt gives it there.
            WriteStruts(data.hWnd, data.uEdge, scale.ToDevice(data.rc));
        } else {
            ClearStruts(data.hWnd);
        }
        return 1;
    case ABM_GETAUTOHIDEBAR:
        // Needs no registration, so any caller may ask who holds an edge.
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
    // The strip is turned into strut values against the root rectangle. Both properties take the
    // same array: the partial one uses StrutPartialLength values and the older one the first
    // StrutLegacyLength of them.
    const TStrut strut{StrutForStrip(edge, rect, m_struts.RootRect())};
    const auto w = xcb_window_t(window);
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, w, m_atoms[X11Atom::NetWmStrutPartial],
                        XCB_ATOM_CARDINAL, 32, StrutPartialLength, strut.Values.data());
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, w, m_atoms[X11Atom::NetWmStrut], XCB_ATOM_CARDINAL, 32,
                        StrutLegacyLength, strut.Values.data());
    xcb_flush(m_connection);
    // The table is updated after the flush, and this update may emit StripsChanged and so run
    // CheckStrips.
    m_struts.Record(window, strut);
}

void X11AppBarShell::ClearStruts(WId window)
{
    xcb_delete_property(m_connection, xcb_window_t(window), m_atoms[X11Atom::NetWmStrutPartial]);
    xcb_delete_property(m_connection, xcb_window_t(window), m_atoms[X11Atom::NetWmStrut]);
    xcb_flush(m_connection);
    // Recording no strut takes the window's strip out of the table.
    m_struts.Record(window, std::nullopt);
}

// --- Auto-hide bars, one per edge, recorded on the root window ----------------------------

std::vector<xcb_window_t> X11AppBarShell::ReadAutoHideBars() const
{
    // One window per edge, indexed by edge code. Padding with zeros keeps indexing by edge valid
    // when the property is missing or shorter than four items.
    auto bars = ReadCardinals(m_connection, m_root, m_atoms[X11Atom::StrandlineAppBarAutoHide], XCB_ATOM_WINDOW, 4);
    bars.resize(4, 0);
    return std::vector<xcb_window_t>(bars.begin(), bars.end());
}

bool X11AppBarShell::WindowExists(xcb_window_t window) const
{
    // Zero is no window and is not asked about; for any other id an error reply (no such window)
    // gives null.
    if (window == 0)
        return false;
    auto reply = Reply(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    return reply != nullptr;
}

quintptr X11AppBarShell::GetAutoHideBar(unsigned edge) const
{
    if (!IsDockingEdgeCode(edge))
        return 0;
    // The caller has already checked the edge, so it is a valid index into the four items.
    const xcb_window_t holder = ReadAutoHideBars()[edge];
    // A bar that ended without unregistering (a crash) leaves its id behind: it holds nothing.
    return WindowExists(holder) ? holder : 0;
}

quintptr X11AppBarShell::SetAutoHideBar(WId window, unsigned edge, bool registering)
{
    if (!IsDockingEdgeCode(edge))
        return 0;
    // Read and write in one step, so that two bars of different processes cannot both win.
    xcb_grab_server(m_connection);
    std::vector<xcb_window_t> bars = ReadAutoHideBars();
    xcb_window_t &holder = bars[edge];
    // A stale id is cleared here and written back below, whether or not this call succeeds.
    if (!WindowExists(holder))
        holder = 0;
    quintptr result = 1;
    // Registering succeeds when the edge is free or already this window's, so repeating it is
    // harmless. Unregistering succeeds only for the holder. For example, a stale holder reads as
    // 0, so another window's registration takes the edge.
    if (registering) {
        if (holder != 0 && holder != window)
            result = 0;
        else
            holder = xcb_window_t(window);
    } else if (holder == window) {
        holder = 0;
    } else {
        result = 0;
    }
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, m_atoms[X11Atom::StrandlineAppBarAutoHide],
                        XCB_ATOM_WINDOW, 32, 4, bars.data());
    xcb_ungrab_server(m_connection);
    xcb_flush(m_connection);
    return result;
}

void X11AppBarShell::ReleaseAutoHideBars(WId window)
{
    // Goes through all four edges, so a bar holding several edges gives up each of them.
    for (unsigned edge = ABE_LEFT; edge <= ABE_BOTTOM; ++edge)
        if (GetAutoHideBar(edge) == window)
            SetAutoHideBar(window, edge, false);
}

// --- Window-manager requests --------------------------------------------------------------

bool X11AppBarShell::IsMapped(WId window) const
{
    auto reply = Reply(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, xcb_window_t(window)), nullptr));
    // A failed request counts as unmapped; viewable and unviewable windows both count as mapped.
    return reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
}

void X11AppBarShell::SetWindowKind(WId window, TAppBarWindowKind kind)
{
    // The wish is stored before it is applied, so a later map notification can apply it again.
    m_wishes[window].Kind = kind;
    const auto w = xcb_window_t(window);
    const xcb_atom_t type =
        m_atoms[kind == TAppBarWindowKind::Dock ? X11Atom::NetWmWindowTypeDock : X11Atom::NetWmWindowTypeNormal];
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, w, m_atoms[X11Atom::NetWmWindowType], XCB_ATOM_ATOM, 32,
                        1, &type);
    // A dock is put on every desktop; any other kind loses the property, and the window manager
    // places it.
    if (kind == TAppBarWindowKind::Dock)
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, w, m_atoms[X11Atom::NetWmDesktop],
                            XCB_ATOM_CARDINAL, 32, 1, &AllDesktops);
    else
        xcb_delete_property(m_connection, w, m_atoms[X11Atom::NetWmDesktop]);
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
    const WindowWishes &wishes = m_wishes[window];
    // The window manager owns _NET_WM_STATE of a window it manages and is asked by message; a
    // window that is not mapped (yet) carries its state in the property, which the window
    // manager reads when it maps the window.
    if (!IsMapped(window)) {
        WriteStateProperty(xcb_window_t(window), wishes);
        xcb_flush(m_connection);
        return;
    }
    // A dock always skips the taskbar and pager, whatever SkipTaskbar says; WriteStateProperty
    // applies the same rule.
    const bool skipTaskbar = wishes.SkipTaskbar || wishes.Kind == TAppBarWindowKind::Dock;
    SendStateMessage(window, skipTaskbar, m_atoms[X11Atom::NetWmStateSkipTaskbar],
                     m_atoms[X11Atom::NetWmStateSkipPager]);
    // Each layer is added or removed on its own, so Normal stacking removes both above and below.
    SendStateMessage(window, wishes.Stacking == TAppBarStacking::Topmost, m_atoms[X11Atom::NetWmStateAbove], 0);
    SendStateMessage(window, wishes.Stacking == TAppBarStacking::Bottom, m_atoms[X11Atom::NetWmStateBelow], 0);
    xcb_flush(m_connection);
}

void X11AppBarShell::WriteStateProperty(xcb_window_t window, const WindowWishes &wishes)
{
    const xcb_atom_t skipTaskbar = m_atoms[X11Atom::NetWmStateSkipTaskbar];
    const xcb_atom_t skipPager = m_atoms[X11Atom::NetWmStateSkipPager];
    const xcb_atom_t above = m_atoms[X11Atom::NetWmStateAbove];
    const xcb_atom_t below = m_atoms[X11Atom::NetWmStateBelow];
    // States the bar does not decide on stay as they are.
    std::vector<quint32> state;
    // Keeps up to 64 existing states other than the four this code manages.
    for (quint32 atom : ReadCardinals(m_connection, window, m_atoms[X11Atom::NetWmState], XCB_ATOM_ATOM, 64))
        if (atom != skipTaskbar && atom != skipPager && atom != above && atom != below)
            state.push_back(atom);
    if (wishes.SkipTaskbar || wishes.Kind == TAppBarWindowKind::Dock) {
        state.push_back(skipTaskbar);
        state.push_back(skipPager);
    }
    if (wishes.Stacking == TAppBarStacking::Topmost)
        state.push_back(above);
    if (wishes.Stacking == TAppBarStacking::Bottom)
        state.push_back(below);
    // The whole list replaces the property, including the states that were kept.
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, m_atoms[X11Atom::NetWmState], XCB_ATOM_ATOM,
                        32, quint32(state.size()), state.data());
}

void X11AppBarShell::SendStateMessage(WId window, bool add, xcb_atom_t first, xcb_atom_t second)
{
    // A zeroed event leaves the unused fields at zero; a second property of 0 means none.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window);
    event.type = m_atoms[X11Atom::NetWmState];
    event.data.data32[0] = add ? StateAdd : StateRemove;
    event.data.data32[1] = first;
    event.data.data32[2] = second;
    event.data.data32[3] = SourceApplication;
    // Sent to the root without propagation, with the masks EWMH asks for, so that the window
    // manager receives the request.
    xcb_send_event(m_connection, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
}

// --- Notifications ------------------------------------------------------------------------

void X11AppBarShell::WatchProperties(xcb_window_t window)
{
    // Add to this connection's event mask for the window: replacing it would take Qt's own
    // events away on the root window and on the program's windows.
    auto reply = Reply(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    // Nothing is sent when the mask already has property changes or the window cannot be read.
    if (!reply || (reply->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE))
        return;
    const quint32 mask = reply->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
}

bool X11AppBarShell::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // Clearing the high bit lets events sent by other clients count as well.
    switch (event->response_type & ~0x80) {
    case XCB_MAP_NOTIFY: {
        // Mapped anew, the bar was managed from scratch: the window manager dropped the state
        // of the withdrawn window, so it is asked again now that it manages the window.
        const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event);
        // Only windows that have wishes are asked about again.
        if (m_wishes.count(map->window))
            ApplyWindowState(map->window);
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        // A new active window, or a state change on the one being watched, both lead to a new
        // check.
        if ((notify->window == m_root && notify->atom == m_atoms[X11Atom::NetActiveWindow])
            || (notify->window == m_activeWindow && notify->atom == m_atoms[X11Atom::NetWmState]))
            CheckFullScreen();
        break;
    }
    default: break;
    }
    return false;
}

void X11AppBarShell::CheckStrips()
{
    // Each bar hears of changes to the strips of the others only, never of its own.
    for (auto &[window, bar] : m_bars) {
        std::vector<TReservedStrip> strips = m_struts.Strips(window);
        const bool same = std::equal(strips.begin(), strips.end(), bar.OtherStrips.begin(), bar.OtherStrips.end(),
                                     [](const auto &a, const auto &b) { return a.Edge == b.Edge && a.Rect == b.Rect; });
        if (same)
            continue;
        bar.OtherStrips = std::move(strips);
        emit Notification(window, bar.CallbackMessage, ABN_POSCHANGED, 0);
    }
}

void X11AppBarShell::CheckFullScreen()
{
    // The active window's properties are watched on this connection so that its _NET_WM_STATE
    // changes arrive. Its state list (up to 64 atoms) decides full screen by
    // _NET_WM_STATE_FULLSCREEN.
    const auto active = ReadCardinals(m_connection, m_root, m_atoms[X11Atom::NetActiveWindow], XCB_ATOM_WINDOW, 1);
    m_activeWindow = active.empty() ? 0 : active[0];
    bool fullScreen = false;
    if (m_activeWindow != 0) {
        WatchProperties(m_activeWindow);
        const auto state = ReadCardinals(m_connection, m_activeWindow, m_atoms[X11Atom::NetWmState], XCB_ATOM_ATOM, 64);
        fullScreen = std::find(state.begin(), state.end(), m_atoms[X11Atom::NetWmStateFullscreen]) != state.end();
    }
    // Bars hear only of a change, not of every check that finds the same state.
    if (fullScreen == m_fullScreen)
        return;
    m_fullScreen = fullScreen;
    // lParam is 1 when a full-screen window becomes active and 0 when none is.
    NotifyAll(ABN_FULLSCREENAPP, fullScreen ? 1 : 0);
}

void X11AppBarShell::NotifyAll(unsigned code, qintptr lParam)
{
    // Every registered bar receives the notification through its own callback message.
    for (const auto &[window, bar] : m_bars)
        emit Notification(window, bar.CallbackMessage, code, lParam);
}
