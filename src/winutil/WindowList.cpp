/*
 * Rebuilds the entries from the platform's enumeration in its order, dropping windows that are not
 * visible.
 */
#include "winutil/WindowList.h"

#include "platform/DesktopWindows.h"

void TWindowList::RefreshWindowList()
{
    m_entries.clear();
    for (const TDesktopWindow &window : m_windows.Windows()) {
        if (window.Visible)
            m_entries.push_back({window.Name, window.Window});
    }
}
