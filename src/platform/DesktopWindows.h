#pragma once
// DesktopWindows: the top-level windows of all programs on the desktop (the Windows
// EnumWindows, GetWindowRect, MoveWindow, ShowWindow): their names, frame rectangles and kinds.
// The program moves windows that its docked bar covers, and under the HideDesktop lock-down it
// hides the other docks (panels, task bars) and the desktop window while it runs.
//
// Windows that this object hid are remembered until they are shown again, so that the program
// can restore them when it ends (RestoreHiddenWindows): a window hidden by this process must
// never stay hidden after it.
//
// X11DesktopWindows (x11/) reads them from the EWMH window manager; NullDesktopWindows knows no
// windows; FakeDesktopWindows (fakes/) keeps a list the test sets up.

#include "platform/TRect.h"

#include <QObject>
#include <QString>
#include <qwindowdefs.h>

#include <optional>
#include <vector>

enum class TDesktopWindowType {
    Normal,       // an application window, a dialog, a utility window
    Dock,         // a panel or task bar (_NET_WM_WINDOW_TYPE_DOCK)
    Desktop,      // the desktop window with the icons (_NET_WM_WINDOW_TYPE_DESKTOP)
    Notification, // a notification bubble (_NET_WM_WINDOW_TYPE_NOTIFICATION)
    Tooltip,      // a tool tip (_NET_WM_WINDOW_TYPE_TOOLTIP)
};

struct TDesktopWindow {
    WId Window = 0; // the program's own window, not the window manager's frame around it
    QString Name;   // the title; may be empty
    TRect Frame;    // the outer rectangle on the screen, the window manager's frame included
    TDesktopWindowType Type = TDesktopWindowType::Normal;
    bool Visible = false;    // mapped: shown (not minimised, not on another virtual desktop)
    bool HiddenHere = false; // hidden by this object and not shown again

    friend bool operator==(const TDesktopWindow &, const TDesktopWindow &) = default;
};

class DesktopWindows : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Every top-level window, the topmost first, the program's own ones included; the windows
    // hidden by this object come last (not Visible, HiddenHere).
    virtual std::vector<TDesktopWindow> Windows() const = 0;
    // One window as it is now (its frame, whether it is visible), or none when it does not
    // exist.
    virtual std::optional<TDesktopWindow> Window(WId window) const;
    // Asks for the frame of `window` to take `frame` (position and outer size). False when the
    // window does not exist; the window manager may still refuse or adjust the move.
    virtual bool Move(WId window, const TRect &frame) = 0;

    // Hides `window` and remembers it. False when it does not exist.
    bool Hide(WId window);
    // Shows `window` again and forgets it. False when it does not exist.
    bool Show(WId window);
    // The windows hidden by Hide and not shown again, in the order they were hidden.
    const std::vector<WId> &HiddenWindows() const { return m_hidden; }

    // Hides the visible docks and desktop windows of other programs (the HideDesktop lock-down);
    // the program's own windows and those in `keep` stay.
    void HideShellWindows(const std::vector<WId> &keep = {});
    // Shows again every window of HiddenWindows.
    void RestoreHiddenWindows();

    // Whether `window` is one of this program's own top-level windows (the bar, the message
    // window, a dialog).
    static bool IsOwnWindow(WId window);

protected:
    virtual bool UnmapWindow(WId window) = 0;
    virtual bool MapWindow(WId window) = 0;

private:
    std::vector<WId> m_hidden;
};
