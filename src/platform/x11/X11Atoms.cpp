/*
 * Interns the fixed list of atom names on one connection and keeps their ids in an array indexed
 * by X11Atom. AtomNames must keep exactly the enum's order, because the constructor pairs names
 * and slots by index alone.
 */
#include "platform/x11/X11Atoms.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// In the order of X11Atom.
constexpr std::array<const char *, std::size_t(X11Atom::Count)> AtomNames = {
    "_NET_ACTIVE_WINDOW",
    "_NET_CLIENT_LIST",
    "_NET_CLIENT_LIST_STACKING",
    "_NET_FRAME_EXTENTS",
    "_NET_MOVERESIZE_WINDOW",
    "_NET_SUPPORTING_WM_CHECK",
    "_NET_WM_DESKTOP",
    "_NET_WM_NAME",
    "_NET_WM_STATE",
    "_NET_WM_STATE_ABOVE",
    "_NET_WM_STATE_BELOW",
    "_NET_WM_STATE_FULLSCREEN",
    "_NET_WM_STATE_HIDDEN",
    "_NET_WM_STATE_SKIP_PAGER",
    "_NET_WM_STATE_SKIP_TASKBAR",
    "_NET_WM_STRUT",
    "_NET_WM_STRUT_PARTIAL",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_DESKTOP",
    "_NET_WM_WINDOW_TYPE_DOCK",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_WINDOW_TYPE_NOTIFICATION",
    "_NET_WM_WINDOW_TYPE_TOOLTIP",
    "_STRANDLINE_APPBAR_AUTOHIDE",
    "UTF8_STRING",
    "WM_STATE",
};

} // namespace

X11Atoms::X11Atoms(xcb_connection_t *connection)
{
    std::array<xcb_intern_atom_cookie_t, std::size_t(X11Atom::Count)> cookies{};
    // Every request is queued before any reply is awaited, so the whole list costs one round trip
    // instead of one for each name.
    for (std::size_t i = 0; i < cookies.size(); ++i)
        cookies[i] = xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(AtomNames[i])), AtomNames[i]);
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
        // A failed request yields a null reply, and std::free of null does nothing, so one failed
        // atom needs no separate branch and does not stop the loop.
        m_atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
    }
}
