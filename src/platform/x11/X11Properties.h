#pragma once
// Reading window properties and attributes over xcb, one round trip each.

#include <xcb/xproto.h>

#include <QString>
#include <QtGlobal>

#include <vector>

struct xcb_connection_t;

// The 32-bit values of `property` when it has `type` (XCB_ATOM_CARDINAL, XCB_ATOM_WINDOW,
// XCB_ATOM_ATOM), at most `maxLength` of them; none when it is missing or of another type.
std::vector<quint32> ReadCardinals(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
                                   xcb_atom_t type, quint32 maxLength = 4096);
// `property` as text: UTF-8 when its type is `utf8String`, else Latin-1 (STRING); "" when missing.
QString ReadText(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t utf8String);
// True when `property` is set on `window`, whatever its type.
bool HasProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property);
