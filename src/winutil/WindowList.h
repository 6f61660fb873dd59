#pragma once
// TWindowList: the visible top-level windows of all programs, the topmost first, each entry its
// title (possibly empty) and its handle. The program's own windows and the desktop's shell
// windows (docks, the desktop window) are listed too. The list is filled anew by
// RefreshWindowList and is not kept up to date in between.

#include <QString>
#include <qwindowdefs.h>

#include <vector>

class DesktopWindows;

class TWindowList {
public:
    explicit TWindowList(const DesktopWindows &windows) : m_windows(windows) {}

    // Empties the list and enumerates the windows anew.
    void RefreshWindowList();

    int Count() const { return int(m_entries.size()); }
    // The title of entry i.
    const QString &Strings(int i) const { return m_entries.at(size_t(i)).Title; }
    // The handle of entry i.
    WId WindowHandle(int i) const { return m_entries.at(size_t(i)).Handle; }

private:
    struct TEntry {
        QString Title;
        WId Handle = 0;
    };

    const DesktopWindows &m_windows;
    std::vector<TEntry> m_entries;
};
