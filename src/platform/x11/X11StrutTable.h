#pragma once
// X11StrutTable: the struts of the windows on the display, kept current from X events, so that
// asking for the strips of the other docks costs no request.
//
// It reads the window tree once, three levels deep (a client inside a frame inside a decoration
// window: some window managers keep their own panels out of the client list), and the window
// manager's client list. From then on it follows the events of its own X connection: windows
// created, reparented or destroyed at those levels, new entries of the client list, changes of
// the strut properties and of the root window's size. Its own connection keeps these event
// selections apart from Qt's (Qt re-reads the monitor layout on every configure event it hears
// on the root window).

#include "platform/x11/X11Atoms.h"
#include "platform/x11/X11Strut.h"

#include <QObject>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QSocketNotifier;

class X11StrutTable : public QObject {
    Q_OBJECT
public:
    // Connects to the display of $DISPLAY, the one Qt uses. `atoms` are those of that display;
    // `fallbackRoot` is the root window's size to use if the connection fails, in which case
    // the table knows only what Record() tells it.
    X11StrutTable(const X11Atoms &atoms, const TRect &fallbackRoot, QObject *parent = nullptr);
    ~X11StrutTable() override;

    const TRect &RootRect() const { return m_root; }
    // The strips of all windows but `except` (0: of all windows).
    std::vector<TReservedStrip> Strips(WId except = 0) const;
    // Takes the strut this program has just written to its own window (none: deleted), before
    // the server reports the change back.
    void Record(WId window, const std::optional<TStrut> &strut);

signals:
    void StripsChanged();

private:
    struct Window {
        int Depth = 0; // levels below the root window
        std::optional<TStrut> Strut;
    };

    void Fill();
    void ProcessEvents();
    void Handle(const xcb_generic_event_t *event);
    std::optional<int> DepthBelow(xcb_window_t parent) const;
    void Watch(xcb_window_t window, int depth);
    void Track(const std::vector<std::pair<xcb_window_t, int>> &windows);
    void TrackClientList();
    void Reread(xcb_window_t window);
    void Rebuild();

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_rootWindow = 0;
    X11Atoms m_atoms;
    TRect m_root;
    std::map<xcb_window_t, Window> m_windows;
    std::vector<TReservedStrip> m_strips;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
