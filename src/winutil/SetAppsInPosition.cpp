#include "winutil/SetAppsInPosition.h"

#include "platform/DesktopWindows.h"
#include "winutil/WindowList.h"

void SetAppsInPosition(DesktopWindows &windows, WId bar, const std::function<int()> &barLowerEdge)
{
    TWindowList list(windows);
    list.RefreshWindowList();
    for (int i = 0; i < list.Count(); ++i) {
        const WId handle = list.WindowHandle(i);
        if (handle == bar)
            continue;
        const std::optional<TDesktopWindow> window = windows.Window(handle);
        if (!window)
            continue;
        const TRect r = window->Frame;
        const int b = barLowerEdge();
        if (r.Top <= b)
            windows.Move(handle, r.Offset(0, b));
    }
}
