#pragma once
// NullDesktopWindows: a desktop whose windows the program cannot see (another Qt platform than
// X11): no windows, nothing to move or hide.

#include "platform/DesktopWindows.h"

class NullDesktopWindows : public DesktopWindows {
    Q_OBJECT
public:
    using DesktopWindows::DesktopWindows;

    std::vector<TDesktopWindow> Windows() const override { return {}; }
    bool Move(WId, const TRect &) override { return false; }

protected:
    bool UnmapWindow(WId) override { return false; }
    bool MapWindow(WId) override { return false; }
};
