/*
 * Keeps each watched window's depth and strut in m_windows and the strips they reserve in
 * m_strips. Fill reads the root's geometry, the window tree and the client list once; afterwards
 * ProcessEvents, woken by a socket notifier on this object's own xcb connection, hands each event
 * to Handle, which tracks new windows, drops destroyed ones and rereads changed struts. Track
 * batches its requests level by level, and every change ends in Rebuild, which emits StripsChanged
 * only when the strips differ. Record puts this program's own strut in the table before the server
 * echoes it.
 */
#include "platform/x11/X11StrutTable.h"

#include <QSocketNotifier>
#include <QtDebug>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// A client inside a frame inside a decoration window is three levels below the root window.
constexpr int TreeDepth = 3;
// Windows found elsewhere (the client list, this program's own) are watched as if deeper.
constexpr int Deeper = TreeDepth + 1;

// xcb allocates replies with malloc, so they are released with std::free.
template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
XcbReply<T> Reply(T *reply)
{
    return XcbReply<T>(reply, &std::free);
}

struct StrutRequest {
    xcb_get_property_cookie_t Partial;
    xcb_get_property_cookie_t Legacy;
};

// Both requests go out before any reply is awaited, so callers can send them for many windows and
// collect later; the lengths are in 32-bit units.
StrutRequest RequestStrut(xcb_connection_t *connection, xcb_window_t window, const X11Atoms &atoms)
{
    return {xcb_get_property(connection, 0, window, atoms[X11Atom::NetWmStrutPartial], XCB_ATOM_CARDINAL, 0,
                             StrutPartialLength),
            xcb_get_property(connection, 0, window, atoms[X11Atom::NetWmStrut], XCB_ATOM_CARDINAL, 0,
                             StrutLegacyLength)};
}

// The CARDINAL values of a reply, at most `length` of them; none when the property is missing or
// of another type.
std::vector<quint32> Cardinals(XcbReply<xcb_get_property_reply_t> reply, int length)
{
    // Rejects a missing property, whose type is None, and one set with another type or format.
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_CARDINAL)
        return {};
    const auto *values = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    const int count = std::min(length, xcb_get_property_value_length(reply.get()) / 4);
    return std::vector<quint32>(values, values + count);
}

// Every child gets the same `depth`; a null reply, as for a window already gone, gives no
// children.
std::vector<std::pair<xcb_window_t, int>> Children(XcbReply<xcb_query_tree_reply_t> tree, int depth)
{
    std::vector<std::pair<xcb_window_t, int>> children;
    if (!tree)
        return children;
    const xcb_window_t *first = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        children.emplace_back(first[i], depth);
    return children;
}

// Both replies are always taken. The partial strut wins when it has all twelve values; otherwise a
// complete legacy strut is used with Legacy set; a window with neither has no strut.
std::optional<TStrut> ReceiveStrut(xcb_connection_t *connection, const StrutRequest &request)
{
    const auto partial = Cardinals(Reply(xcb_get_property_reply(connection, request.Partial, nullptr)),
                                   StrutPartialLength);
    const auto legacy = Cardinals(Reply(xcb_get_property_reply(connection, request.Legacy, nullptr)),
                                  StrutLegacyLength);
    TStrut strut;
    if (partial.size() == StrutPartialLength) {
        std::copy(partial.begin(), partial.end(), strut.Values.begin());
    } else if (legacy.size() == StrutLegacyLength) {
        std::copy(legacy.begin(), legacy.end(), strut.Values.begin());
        strut.Legacy = true;
    } else {
        return std::nullopt;
    }
    return strut;
}

} // namespace

X11StrutTable::X11StrutTable(const X11Atoms &atoms, const TRect &fallbackRoot, QObject *parent)
    : QObject(parent), m_atoms(atoms), m_root(fallbackRoot)
{
    // xcb_connect returns an object even on failure, so its error state is tested; after a failure
    // the notifier stays null and the root window 0.
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection)) {
        qWarning("Cannot open a second connection to the X server: the struts of other windows stay unknown");
        return;
    }
    // The root of the first screen in the connection setup.
    m_rootWindow = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &X11StrutTable::ProcessEvents);
    Fill();
    // Events pulled into xcb's queue while Fill waited for replies leave nothing on the socket to
    // wake the notifier, so they are handled now.
    ProcessEvents();
}

X11StrutTable::~X11StrutTable()
{
    // The notifier goes before the connection that owns its descriptor is closed.
    m_notifier.reset();
    xcb_disconnect(m_connection);
}

std::vector<TReservedStrip> X11StrutTable::Strips(WId except) const
{
    std::vector<TReservedStrip> strips;
    strips.reserve(m_strips.size());
    // An `except` of 0 keeps every strip.
    for (const TReservedStrip &strip : m_strips)
        if (strip.Owner != except || except == 0)
            strips.push_back(strip);
    return strips;
}

void X11StrutTable::Record(WId window, const std::optional<TStrut> &strut)
{
    const auto w = xcb_window_t(window);
    // A window not yet known, such as this program's own, is watched at depth Deeper so its
    // children are not followed; the flush sends the event selection now, since no reply is
    // awaited that would push it out.
    if (!m_windows.count(w)) {
        Watch(w, Deeper);
        xcb_flush(m_connection);
    }
    // The strut given here replaces whatever was read; if it matches what the server later
    // reports, Reread finds it equal and does nothing.
    m_windows[w].Strut = strut;
    Rebuild();
}

// --- Reading the tree once ----------------------------------------------------------------

void X11StrutTable::Fill()
{
    // Property changes for the client list, structure events for the root's size, substructure
    // events for top-level windows created, reparented or destroyed.
    const quint32 rootMask =
        XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // The selection goes out before the tree is listed, so a window created in between is
    // reported.
    xcb_change_window_attributes(m_connection, m_rootWindow, XCB_CW_EVENT_MASK, &rootMask);
    const auto geometry = xcb_get_geometry(m_connection, m_rootWindow);
    const auto tree = xcb_query_tree(m_connection, m_rootWindow);
    // A failed geometry request keeps `fallbackRoot`; the root always sits at 0,0.
    if (auto reply = Reply(xcb_get_geometry_reply(m_connection, geometry, nullptr)))
        m_root = TRect{0, 0, reply->width, reply->height};
    // Children of the root are at depth 1.
    Track(Children(Reply(xcb_query_tree_reply(m_connection, tree, nullptr)), 1));
    TrackClientList();
}

// --- Following the events -----------------------------------------------------------------

void X11StrutTable::ProcessEvents()
{
    // Non-blocking: the loop ends once xcb's queue is empty; each event was allocated by xcb and
    // is freed here.
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        Handle(event);
        std::free(event);
    }
    // With the connection broken nothing more can be delivered, so the notifier is turned off
    // rather than left firing.
    if (xcb_connection_has_error(m_connection))
        m_notifier->setEnabled(false);
}

void X11StrutTable::Handle(const xcb_generic_event_t *event)
{
    // The high bit marks an event sent by another client; masking it handles such events the same.
    // Errors have type 0 and fall to the default.
    switch (event->response_type & ~0x80) {
    case XCB_CREATE_NOTIFY: {
        const auto *created = reinterpret_cast<const xcb_create_notify_event_t *>(event);
        // Only a child of a known window within three levels is tracked: a parent at depth 2 gives
        // depth 3 and is tracked; the root as parent gives 1.
        if (const auto depth = DepthBelow(created->parent); depth && *depth <= TreeDepth)
            Track({{created->window, *depth}});
        break;
    }
    case XCB_REPARENT_NOTIFY: {
        const auto *reparented = reinterpret_cast<const xcb_reparent_notify_event_t *>(event);
        // A parent outside the table places the window at Deeper. A known window keeps its entry
        // and strut and takes the new depth; an unknown one is tracked only within three levels,
        // as when a client is put into a frame.
        const int depth = DepthBelow(reparented->parent).value_or(Deeper);
        if (const auto known = m_windows.find(reparented->window); known != m_windows.end())
            known->second.Depth = depth;
        else if (depth <= TreeDepth)
            Track({{reparented->window, depth}});
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto *destroyed = reinterpret_cast<const xcb_destroy_notify_event_t *>(event);
        // Unknown windows are ignored, and only a window that had a strut changes the strips.
        const auto known = m_windows.find(destroyed->window);
        if (known == m_windows.end())
            break;
        const bool hadStrut = known->second.Strut.has_value();
        m_windows.erase(known);
        if (hadStrut)
            Rebuild();
        break;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto *configured = reinterpret_cast<const xcb_configure_notify_event_t *>(event);
        // Configure events of other windows also arrive through the structure and substructure
        // selections; only the root's size matters here.
        if (configured->window != m_rootWindow)
            break;
        const TRect root{0, 0, configured->width, configured->height};
        if (root != m_root) {
            m_root = root;
            Rebuild();
        }
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto *changed = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        // A strut change on any window is passed to Reread, which ignores unknown ones; a change
        // of the client list tracks its new entries, since Track skips those already known.
        if (changed->atom == m_atoms[X11Atom::NetWmStrutPartial] || changed->atom == m_atoms[X11Atom::NetWmStrut])
            Reread(changed->window);
        else if (changed->window == m_rootWindow && changed->atom == m_atoms[X11Atom::NetClientList])
            TrackClientList();
        break;
    }
    default:
        // Errors (windows destroyed before they were watched) and events of no interest.
        break;
    }
}

std::optional<int> X11StrutTable::DepthBelow(xcb_window_t parent) const
{
    // The root's children are at depth 1; a parent outside the table gives no depth.
    if (parent == m_rootWindow)
        return 1;
    const auto known = m_windows.find(parent);
    if (known == m_windows.end())
        return std::nullopt;
    return known->second.Depth + 1;
}

void X11StrutTable::Watch(xcb_window_t window, int depth)
{
    // The depth is recorded even without a working connection, so that Record can still keep a
    // window in the table.
    m_windows[window].Depth = depth;
    if (!m_connection || xcb_connection_has_error(m_connection))
        return;
    // Children are followed down to the depth the tree was read to.
    const quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY
        | (depth < TreeDepth ? XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY : 0);
    // Windows at depths 1 and 2 also report their children; those at depth 3 and at Deeper do not.
    xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &mask);
}

void X11StrutTable::Track(const std::vector<std::pair<xcb_window_t, int>> &windows)
{
    // All requests of a level first, then the replies: one round trip for the lot. A window
    // is watched before its children are listed, so that a child made in between is reported.
    struct Pending {
        xcb_window_t Window;
        int Depth;
        StrutRequest Strut;
        std::optional<xcb_query_tree_cookie_t> Tree;
    };
    std::vector<Pending> pending;
    for (const auto &[window, depth] : windows) {
        // Known windows are skipped, including a repeat within `windows`, since Watch has already
        // entered the first one.
        if (m_windows.count(window))
            continue;
        Watch(window, depth);
        pending.push_back({window, depth, RequestStrut(m_connection, window, m_atoms), std::nullopt});
        // Only windows above depth 3 have their children listed, so the recursion ends at depth 3.
        if (depth < TreeDepth)
            pending.back().Tree = xcb_query_tree(m_connection, window);
    }
    bool changed = false;
    std::vector<std::pair<xcb_window_t, int>> children;
    for (const Pending &request : pending) {
        // Replies are collected in request order; a window gone meanwhile gets no strut.
        std::optional<TStrut> strut = ReceiveStrut(m_connection, request.Strut);
        changed = changed || strut.has_value();
        m_windows[request.Window].Strut = std::move(strut);
        if (request.Tree) {
            const auto inner = Children(Reply(xcb_query_tree_reply(m_connection, *request.Tree, nullptr)),
                                        request.Depth + 1);
            children.insert(children.end(), inner.begin(), inner.end());
        }
    }
    // The strips are rebuilt only when a new window brings a strut; then the next level is tracked
    // with one more round trip.
    if (changed)
        Rebuild();
    if (!children.empty())
        Track(children);
}

void X11StrutTable::TrackClientList()
{
    // At most 4096 window IDs; clients are placed at Deeper, so their children are not listed.
    const auto cookie = xcb_get_property(m_connection, 0, m_rootWindow, m_atoms[X11Atom::NetClientList],
                                         XCB_ATOM_WINDOW, 0, 4096);
    auto reply = Reply(xcb_get_property_reply(m_connection, cookie, nullptr));
    // A missing or malformed list leaves the table as it is.
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_WINDOW)
        return;
    const auto *clients = static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()));
    std::vector<std::pair<xcb_window_t, int>> windows;
    for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i)
        windows.emplace_back(clients[i], Deeper);
    Track(windows);
}

void X11StrutTable::Reread(xcb_window_t window)
{
    const auto known = m_windows.find(window);
    if (known == m_windows.end())
        return;
    // One blocking round trip per changed strut property.
    std::optional<TStrut> strut = ReceiveStrut(m_connection, RequestStrut(m_connection, window, m_atoms));
    // An unchanged strut, such as the echo of one already taken by Record, rebuilds nothing.
    if (known->second.Strut == strut)
        return;
    known->second.Strut = std::move(strut);
    Rebuild();
}

void X11StrutTable::Rebuild()
{
    std::vector<TReservedStrip> strips;
    // m_windows is ordered by window ID, so the same struts always give the strips in the same
    // order and the comparison below sees no false change.
    for (const auto &[window, entry] : m_windows) {
        if (!entry.Strut)
            continue;
        const auto own = StripsOfStrut(*entry.Strut, m_root, WId(window));
        strips.insert(strips.end(), own.begin(), own.end());
    }
    // The four-iterator std::equal also compares lengths, so a strip added or removed counts as a
    // change.
    const bool same = std::equal(strips.begin(), strips.end(), m_strips.begin(), m_strips.end(),
                                 [](const TReservedStrip &a, const TReservedStrip &b) {
                                     return a.Edge == b.Edge && a.Rect == b.Rect && a.Owner == b.Owner;
                                 });
    if (same)
        return;
    m_strips = std::move(strips);
    emit StripsChanged();
}
