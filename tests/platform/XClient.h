#pragma once
// XClient: another client of the X server, on its own connection, as a test needs one: it makes
// windows, writes and reads their properties, and hears what is sent to the root window.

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

    xcb_window_t CreateWindow(xcb_window_t parent, int x, int y, int width, int height);
    void Map(xcb_window_t window);
    void Reparent(xcb_window_t window, xcb_window_t parent);
    void Destroy(xcb_window_t window);
    void SetCardinals(xcb_window_t window, const std::string &property, const std::vector<quint32> &values);
    void DeleteProperty(xcb_window_t window, const std::string &property);
    std::vector<quint32> Atoms(xcb_window_t window, const std::string &property);
    bool IsViewable(xcb_window_t window);

    // Hears the events of the root window's children (and what is sent to the root window for
    // the window manager).
    void WatchRoot();
    // Takes the events that arrived, and calls `handle` for each.
    void Receive(const std::function<void(const xcb_generic_event_t &)> &handle);

private:
    xcb_connection_t *m_connection;
    xcb_window_t m_root = 0;
};
