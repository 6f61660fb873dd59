#pragma once
// XClient: another client of the X server, on its own connection, as a test needs one: it makes
// windows, writes and reads their properties, and hears what is sent to the root window.

#include "platform/TRect.h"

#include <xcb/xcb.h>

#include <QtGlobal>

#include <functional>
#include <string>
#include <vector>

class XClient {
public:
    XClient();
    ~XClient();
    XClient(const XClient &) = delete;
    XClient &operator=(const XClient &) = delete;

    bool Connected() const;
    xcb_window_t Root() const { return m_root; }
    xcb_atom_t Atom(const std::string &name);

    // A window the window manager leaves alone when `overrideRedirect`.
    xcb_window_t CreateWindow(xcb_window_t parent, int x, int y, int width, int height, bool overrideRedirect = false);
    void Map(xcb_window_t window);
    void Reparent(xcb_window_t window, xcb_window_t parent);
    void Destroy(xcb_window_t window);
    void SetCardinals(xcb_window_t window, const std::string &property, const std::vector<quint32> &values);
    void DeleteProperty(xcb_window_t window, const std::string &property);
    void SetAtoms(xcb_window_t window, const std::string &property, const std::vector<std::string> &atoms);
    void SetUtf8Text(xcb_window_t window, const std::string &property, const std::string &text);
    void SetLatin1Name(xcb_window_t window, const std::string &text); // WM_NAME as STRING
    std::vector<quint32> Atoms(xcb_window_t window, const std::string &property);
    std::vector<quint32> Cardinals(xcb_window_t window, const std::string &property, xcb_atom_t type);
    bool IsViewable(xcb_window_t window);
    // The window's parent (the window manager's frame around a managed window).
    xcb_window_t Parent(xcb_window_t window);
    // The outer rectangle of `window` on the screen, its border included.
    TRect OuterRect(xcb_window_t window);

    // A passive grab of `keyCode` with `modifiers` on the root window; false when the server
    // refuses it (another client holds it).
    bool GrabKey(xcb_keycode_t keyCode, quint16 modifiers);
    void UngrabKey(xcb_keycode_t keyCode, quint16 modifiers);
    // The modifier and lock bits in effect now.
    quint16 ModifierState();

    // Hears the events of the root window's children (and what is sent to the root window for
    // the window manager).
    void WatchRoot();
    // Takes the events that arrived, and calls `handle` for each.
    void Receive(const std::function<void(const xcb_generic_event_t &)> &handle);

private:
    xcb_connection_t *m_connection;
    xcb_window_t m_root = 0;
};
