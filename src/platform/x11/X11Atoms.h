#pragma once
// X11Atoms: every atom the platform code uses, interned once per connection, so that reading an
// event costs an array index and no request.

#include <xcb/xproto.h>

#include <array>
#include <cstddef>

struct xcb_connection_t;

enum class X11Atom : std::size_t {
    NetActiveWindow,
    NetClientList,
    NetClientListStacking,
    NetFrameExtents,
    NetMoveResizeWindow,
    NetSupportingWmCheck,
    NetWmDesktop,
    NetWmName,
    NetWmState,
    NetWmStateAbove,
    NetWmStateBelow,
    NetWmStateFullscreen,
    NetWmStateHidden,
    NetWmStateSkipPager,
    NetWmStateSkipTaskbar,
    NetWmStrut,
    NetWmStrutPartial,
    NetWmWindowType,
    NetWmWindowTypeDesktop,
    NetWmWindowTypeDock,
    NetWmWindowTypeNormal,
    NetWmWindowTypeNotification,
    NetWmWindowTypeTooltip,
    StrandlineAppBarAutoHide,
    Utf8String,
    WmState,
    Count
};

class X11Atoms {
public:
    // Sends the requests for all atoms before it reads the first reply. An atom the server
    // could not intern stays XCB_ATOM_NONE.
    explicit X11Atoms(xcb_connection_t *connection);

    xcb_atom_t operator[](X11Atom atom) const { return m_atoms[std::size_t(atom)]; }

private:
    std::array<xcb_atom_t, std::size_t(X11Atom::Count)> m_atoms{};
};
