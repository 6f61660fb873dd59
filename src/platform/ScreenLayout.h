#pragma once
// Calls `changed` (in the thread of `context`, for as long as it lives) whenever the monitor
// layout changes: a monitor added or removed, another primary monitor, a monitor's geometry.

#include <functional>

class QObject;

void OnScreenLayoutChange(QObject *context, const std::function<void()> &changed);
