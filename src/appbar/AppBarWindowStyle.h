#pragma once
// TAppBarStyler: dresses the bar's window for a TAppBarWindowStyle: Qt's window flags (frame
// and caption or none), the window kind the window manager sees (dock or ordinary window) and
// the size hints by which the window manager's frame sizes it. A window manager that reads the
// kind and the frame only when a window is mapped gets the window unmapped and mapped anew.

#include "appbar/AppBarSettings.h"
#include "appbar/AppBarTypes.h"
#include "platform/AppBarShell.h"

#include <QSize>

#include <functional>

class QWidget;

class TAppBarStyler {
public:
    TAppBarStyler(QWidget &window, AppBarShell &shell) : m_window(window), m_shell(shell) {}

    TAppBarWindowStyle Style() const { return m_style; }
    // True while the window changes its style: its window-system events then are not the user's.
    bool Restyling() const { return m_restyling; }

    // Gives the window `style`, unless it has it. A window that was mapped anew is handed to
    // `putBack`, since the window manager may have moved it while it let go of it.
    void Apply(TAppBarWindowStyle style, WId window, const TAppBarSettings &settings,
               const std::function<void()> &putBack);

    // Size hints limit sizing through the window manager's frame, not the bar's own placements:
    // before the window takes `size` they are widened to admit it, and afterwards they are set
    // for the window's size and `settings`.
    void AdmitSize(QSize size);
    void UpdateSizeHints(const TAppBarSettings &settings);

private:
    QWidget &m_window;
    AppBarShell &m_shell;
    TAppBarWindowStyle m_style = TAppBarWindowStyle::FloatingFrameless;
    bool m_restyling = false;
};
