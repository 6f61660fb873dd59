/*
 * Answers APPBARDATA messages from two tables: the registered bars with their callback messages,
 * and one auto-hide holder per edge code, where 0 means free. Position requests are granted as
 * they come, with no other bars to avoid. When the screen layout changes, each registered bar gets
 * ABN_POSCHANGED. The query methods read the cursor, keyboard, focus and primary screen from Qt.
 * Without a QGuiApplication they give zero, false or empty values.
 */
#include "platform/NullAppBarShell.h"

#include "platform/ScreenLayout.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QStyleHints>
#include <QWindow>

NullAppBarShell::NullAppBarShell(QObject *parent) : AppBarShell(parent)
{
    OnScreenLayoutChange(this, [this] {
        // Loops over a copy: a receiver may send ABM_REMOVE during the emit, and erasing from
        // m_bars would break a loop over it.
        const auto bars = m_bars;
        for (const auto &[window, callbackMessage] : bars)
            emit Notification(window, callbackMessage, ABN_POSCHANGED, 0);
    });
}

quintptr NullAppBarShell::Message(unsigned message, APPBARDATA &data)
{
    const bool registered = m_bars.count(data.hWnd) != 0;
    switch (message) {
    case ABM_NEW:
        // Window 0 and a second registration of the same window are refused with 0.
        if (registered || data.hWnd == 0)
            return 0;
        m_bars[data.hWnd] = data.uCallbackMessage;
        return 1;
    case ABM_REMOVE:
        if (!registered)
            return 0;
        // A removed bar also gives up every edge it held for auto-hide, so ABM_GETAUTOHIDEBAR
        // reports 0 there afterwards.
        for (WId &holder : m_autoHide)
            if (holder == data.hWnd)
                holder = 0;
        m_bars.erase(data.hWnd);
        return 1;
    case ABM_QUERYPOS:
        // The asked rectangle is accepted unchanged; only the edge code is checked.
        return registered && IsDockingEdgeCode(data.uEdge) ? 1 : 0;
    case ABM_SETPOS:
    case ABM_ACTIVATE:
    case ABM_WINDOWPOSCHANGED:
        return registered ? 1 : 0;
    case ABM_GETAUTOHIDEBAR:
        // m_autoHide is indexed by the edge code itself, so it is read only after
        // IsDockingEdgeCode accepts that code.
        return IsDockingEdgeCode(data.uEdge) ? m_autoHide[data.uEdge] : 0;
    case ABM_SETAUTOHIDEBAR:
        // A nonzero lParam asks to take the edge; zero asks to give it up.
        return registered ? SetAutoHideBar(data.hWnd, data.uEdge, data.lParam != 0) : 0;
    default:
        return 0;
    }
}

void NullAppBarShell::NotifyPositionChanged(WId window)
{
    if (const auto it = m_bars.find(window); it != m_bars.end())
        emit Notification(window, it->second, ABN_POSCHANGED, 0);
}

quintptr NullAppBarShell::SetAutoHideBar(WId window, unsigned edge, bool registering)
{
    if (!IsDockingEdgeCode(edge))
        return 0;
    WId &holder = m_autoHide[edge];
    if (registering) {
        // For example, if bar A holds the left edge, bar B's request returns 0, while a repeat
        // request from A returns 1.
        if (holder != 0 && holder != window)
            return 0;
        holder = window;
        return 1;
    }
    // Only the current holder can give the edge up; anyone else gets 0 and the holder stays.
    if (holder != window)
        return 0;
    holder = 0;
    return 1;
}

QPoint NullAppBarShell::CursorPos() const
{
    return qGuiApp ? QCursor::pos() : QPoint();
}

bool NullAppBarShell::IsCtrlDown() const
{
    return qGuiApp && QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

bool NullAppBarShell::IsActiveWindow(WId window) const
{
    const QWindow *focus = qGuiApp ? QGuiApplication::focusWindow() : nullptr;
    return focus && focus->winId() == window;
}

TRect NullAppBarShell::PrimaryScreenRect() const
{
    const QScreen *screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? TRect::FromQRect(screen->geometry()) : TRect{};
}

TAppBarMetrics NullAppBarShell::Metrics() const
{
    TAppBarMetrics metrics;
    if (qGuiApp) {
        // Qt gives one double-click distance, which serves as both the width and the height.
        const int doubleClick = QGuiApplication::styleHints()->mouseDoubleClickDistance();
        metrics.DoubleClickWidth = doubleClick;
        metrics.DoubleClickHeight = doubleClick;
    }
    return metrics;
}
