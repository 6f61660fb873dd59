/*
 * Implements the shared half of DesktopWindows on top of the subclass's Windows, UnmapWindow and
 * MapWindow. Hide records a window in m_hidden only after unmapping it succeeds, and Show drops it
 * from the record before mapping it. HideShellWindows and RestoreHiddenWindows are loops over Hide
 * and Show, so every lock-down hide goes through the same record.
 */
#include "platform/DesktopWindows.h"

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>

std::optional<TDesktopWindow> DesktopWindows::Window(WId window) const
{
    // A linear search over a fresh snapshot from Windows(); the first entry with the id wins.
    for (const TDesktopWindow &w : Windows()) {
        if (w.Window == window)
            return w;
    }
    return std::nullopt;
}

bool DesktopWindows::Hide(WId window)
{
    if (!UnmapWindow(window))
        return false;
    // A second Hide of the same window keeps one entry, so the list stays in order of first
    // hiding.
    if (std::find(m_hidden.begin(), m_hidden.end(), window) == m_hidden.end())
        m_hidden.push_back(window);
    return true;
}

bool DesktopWindows::Show(WId window)
{
    std::erase(m_hidden, window);
    return MapWindow(window);
}

void DesktopWindows::HideShellWindows(const std::vector<WId> &keep)
{
    for (const TDesktopWindow &window : Windows()) {
        // Only docks and desktop windows qualify; notifications, tooltips and normal windows are
        // left alone.
        const bool shellWindow = window.Type == TDesktopWindowType::Dock || window.Type == TDesktopWindowType::Desktop;
        if (shellWindow && window.Visible && std::find(keep.begin(), keep.end(), window.Window) == keep.end()
            && !IsOwnWindow(window.Window))
            Hide(window.Window);
    }
}

bool DesktopWindows::IsOwnWindow(WId window)
{
    const QWindowList own = QGuiApplication::allWindows();
    // Only windows that exist already: asking another one for its id would create it.
    return std::any_of(own.begin(), own.end(), [window](QWindow *w) { return w->handle() && w->winId() == window; });
}

void DesktopWindows::RestoreHiddenWindows()
{
    // Iterates over a copy because Show erases from m_hidden, which would invalidate a loop over
    // the member itself.
    const std::vector<WId> hidden = m_hidden;
    for (WId window : hidden)
        Show(window);
}
