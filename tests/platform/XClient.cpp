/*
 * Opens a second client connection to the X server, the display named in the environment, and
 * keeps the root window of the first screen the server lists. Each other method sends requests on
 * that one connection. Requests that change something (windows, properties, grabs, the root's
 * event mask) are flushed at once, so the window manager under test sees them before the method
 * returns. Queries wait for their reply and give an empty, NONE or zero value when no reply comes.
 * Events pile up on the connection until `Receive` drains them, and root events arrive only after
 * `WatchRoot`.
 */
#include "XClient.h"

#include <cstdlib>
#include <memory>

namespace {

// xcb allocates each reply with malloc, and the caller must free it; this ties the reply to
// `std::free`. A null reply (the request failed) gives an empty pointer, so callers can test it
// with `reply ?`.
template <typename T>
std::unique_ptr<T, decltype(&std::free)> Reply(T *reply)
{
    return {reply, &std::free};
}

} // namespace

// `xcb_connect` returns a connection object even when it fails, with its error flag set, so the
// constructor asks `Connected` rather than testing for null.
XClient::XClient() : m_connection(xcb_connect(nullptr, nullptr))
{
    // On failure `m_root` keeps its initial 0.
    if (!Connected())
        return;
    // Takes the first screen of the setup without advancing the iterator.
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

bool XClient::Connected() const
{
    return xcb_connection_has_error(m_connection) == 0;
}

XClient::~XClient()
{
    // Runs whether or not the connection succeeded; xcb frees a failed connection object too.
    xcb_disconnect(m_connection);
}

xcb_atom_t XClient::Atom(const std::string &name)
{
    // `only_if_exists` is 0, so the server creates the atom when the name is new. A request that
    // fails yields no reply and so `XCB_ATOM_NONE`.
    auto reply = Reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, std::uint16_t(name.size()), name.data()), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t XClient::CreateWindow(xcb_window_t parent, int x, int y, int width, int height, bool overrideRedirect)
{
    // The id is chosen on the client side; the window exists only once the server handles the
    // create request.
    const xcb_window_t window = xcb_generate_id(m_connection);
    // The value list holds one 32-bit value for the one attribute bit in the mask.
    const quint32 overrideValue = overrideRedirect ? 1 : 0;
    // The border width is 0, and depth and visual come from the parent. The coordinates are
    // narrowed to the protocol's 16-bit fields.
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, parent, std::int16_t(x), std::int16_t(y),
                      std::uint16_t(width), std::uint16_t(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &overrideValue);
    xcb_flush(m_connection);
    return window;
}

void XClient::Map(xcb_window_t window)
{
    xcb_map_window(m_connection, window);
    xcb_flush(m_connection);
}

void XClient::Reparent(xcb_window_t window, xcb_window_t parent)
{
    xcb_reparent_window(m_connection, window, parent, 0, 0);
    xcb_flush(m_connection);
}

void XClient::Destroy(xcb_window_t window)
{
    xcb_destroy_window(m_connection, window);
    xcb_flush(m_connection);
}

void XClient::SetCardinals(xcb_window_t window, const std::string &property, const std::vector<quint32> &values)
{
    // Format 32 with `values.size()` elements replaces the whole property. An empty vector leaves
    // it present but with no data.
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, Atom(property), XCB_ATOM_CARDINAL, 32,
                        quint32(values.size()), values.data());
    xcb_flush(m_connection);
}

void XClient::DeleteProperty(xcb_window_t window, const std::string &property)
{
    xcb_delete_property(m_connection, window, Atom(property));
    xcb_flush(m_connection);
}

void XClient::SetAtoms(xcb_window_t window, const std::string &property, const std::vector<std::string> &atoms)
{
    // Each name costs its own round trip to intern.
    std::vector<quint32> values;
    for (const std::string &name : atoms)
        values.push_back(Atom(name));
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, Atom(property), XCB_ATOM_ATOM, 32,
                        quint32(values.size()), values.data());
    xcb_flush(m_connection);
}

void XClient::SetUtf8Text(xcb_window_t window, const std::string &property, const std::string &text)
{
    // Format 8, so the length is the UTF-8 byte count, not the character count.
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, Atom(property), Atom("UTF8_STRING"), 8,
                        quint32(text.size()), text.data());
    xcb_flush(m_connection);
}

void XClient::SetLatin1Name(xcb_window_t window, const std::string &text)
{
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        quint32(text.size()), text.data());
    xcb_flush(m_connection);
}

std::vector<quint32> XClient::Cardinals(xcb_window_t window, const std::string &property, xcb_atom_t type)
{
    // It reads at most 4096 32-bit units (16 KiB) and leaves the property in place.
    auto reply = Reply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, Atom(property), type, 0, 4096), nullptr));
    // If the property has another type, the server sends no value and reports the actual type, so
    // a type mismatch returns an empty vector.
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto *values = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    // The value length is in bytes; 3 cardinals give 12 bytes, and 12 / 4 gives 3 elements.
    return std::vector<quint32>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

std::vector<quint32> XClient::Atoms(xcb_window_t window, const std::string &property)
{
    // It reads at most 64 atoms.
    auto reply = Reply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, Atom(property), XCB_ATOM_ATOM, 0, 64), nullptr));
    if (!reply || reply->format != 32)
        return {};
    const auto *values = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    return std::vector<quint32>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

bool XClient::IsViewable(xcb_window_t window)
{
    auto reply = Reply(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    // It returns false for an unmapped window, for a mapped one with an unmapped ancestor, and
    // when the request fails.
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

void XClient::WatchRoot()
{
    // SubstructureNotify on the root reports the create, map, configure, reparent and destroy
    // events of its direct children.
    const quint32 mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
}

void XClient::Receive(const std::function<void(const xcb_generic_event_t &)> &handle)
{
    // `xcb_poll_for_event` never blocks, so the loop ends as soon as the queue is empty. Each
    // event is freed after `handle` returns, so `handle` must not keep a reference to it.
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        handle(*event);
        std::free(event);
    }
}

xcb_window_t XClient::Parent(xcb_window_t window)
{
    auto reply = Reply(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
    return reply ? reply->parent : xcb_window_t(XCB_WINDOW_NONE);
}

TRect XClient::OuterRect(xcb_window_t window)
{
    // The geometry gives the size without the border. The translation gives the root coordinates
    // of the window's inner origin.
    auto geometry = Reply(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    auto origin = Reply(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr));
    if (!geometry || !origin)
        return {};
    // With an inner origin at 100,50, a size of 200×100 and a border of 2, the result is 98, 48,
    // 302, 152.
    const int border = geometry->border_width;
    return {origin->dst_x - border, origin->dst_y - border, origin->dst_x + geometry->width + border,
            origin->dst_y + geometry->height + border};
}

bool XClient::GrabKey(xcb_keycode_t keyCode, quint16 modifiers)
{
    // The checked request with `xcb_request_check` waits until the server has handled the grab, so
    // a refusal shows up here as an error. Asynchronous modes keep the keyboard and pointer from
    // freezing while the grab fires.
    xcb_generic_error_t *error = xcb_request_check(
        m_connection, xcb_grab_key_checked(m_connection, 0, m_root, modifiers, keyCode, XCB_GRAB_MODE_ASYNC,
                                           XCB_GRAB_MODE_ASYNC));
    const bool granted = error == nullptr;
    // `error` is null when the grab was granted; `std::free` accepts null.
    std::free(error);
    return granted;
}

// Waits until the server has released the key: a grab another connection asks for next must
// find it free.
void XClient::UngrabKey(xcb_keycode_t keyCode, quint16 modifiers)
{
    std::free(xcb_request_check(m_connection, xcb_ungrab_key_checked(m_connection, keyCode, m_root, modifiers)));
}

quint16 XClient::ModifierState()
{
    auto reply = Reply(xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr));
    // Keeps the low eight bits: Shift, Lock, Control and Mod1 to Mod5. The pointer-button bits
    // above them are dropped.
    return reply ? quint16(reply->mask & 0xff) : 0;
}
