#include "winutil/SetAppsInPosition.h"

#include "platform/DesktopWindows.h"
#include "winutil/WindowList.h"

namespace {

QPoint Centre(const TRect &r)
{
    return {r.Left + r.Width() / 2, r.Top + r.Height() / 2};
}

// Panels, the desktop window, notifications and tool tips have their places from the desktop;
// the program's own windows have theirs from the program.
bool MayMove(const TDesktopWindow &window)
{
    return window.Type == TDesktopWindowType::Normal && !DesktopWindows::IsOwnWindow(window.Window);
}

} // namespace

void SetAppsInPosition(DesktopWindows &windows, WId bar, const TRect &barMonitor,
                       const std::function<int()> &barLowerEdge)
{
    TWindowList list(windows);
    list.RefreshWindowList();
    for (int i = 0; i < list.Count(); ++i) {
        const WId handle = list.WindowHandle(i);
        if (handle == bar)
            continue;
        const std::optional<TDesktopWindow> window = windows.Window(handle);
        if (!window || !MayMove(*window))
            continue;
        const TRect r = window->Frame;
        if (!barMonitor.Contains(Centre(r)))
            continue;
        const int b = barLowerEdge();
        if (r.Top < b)
            windows.Move(handle, r.Offset(0, b - r.Top));
    }
}
