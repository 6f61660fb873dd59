#pragma once
// The covered-window command of a bar docked at the top: every visible window whose top edge
// lies at or above the bar's lower edge b moves down by b, keeping its size and its left edge
// (for a bar at the very top of the screen, b is the bar's height). Only the vertical position
// counts: windows beside the bar or on another monitor move too. The bar itself never moves;
// windows that do not exist any more or refuse to move stay where they are.

#include <qwindowdefs.h>

#include <functional>

class DesktopWindows;

// `bar` is the bar's window; `barLowerEdge` gives its lower edge in screen coordinates (its top
// plus its height) and is asked again for every window.
void SetAppsInPosition(DesktopWindows &windows, WId bar, const std::function<int()> &barLowerEdge);
