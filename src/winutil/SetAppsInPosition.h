#pragma once
// The covered-window command of a bar docked at the top: every ordinary window on the bar's
// monitor whose top edge lies above the bar's lower edge b moves down until its top is at b,
// keeping its size and its left edge. Windows on other monitors stay, and so do the desktop's
// own windows (other panels, the desktop window, notifications, tool tips) and the program's own
// windows (the bar, the message window, dialogs). Windows that do not exist any more or refuse
// to move stay where they are.

#include "platform/TRect.h"

#include <qwindowdefs.h>

#include <functional>

class DesktopWindows;

// `bar` is the bar's window and `barMonitor` the monitor it docks on; a window is on that
// monitor when the centre of its frame is. `barLowerEdge` gives the bar's lower edge in screen
// coordinates (its top plus its height) and is asked again for every window.
void SetAppsInPosition(DesktopWindows &windows, WId bar, const TRect &barMonitor,
                       const std::function<int()> &barLowerEdge);
