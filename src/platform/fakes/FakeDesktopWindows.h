#pragma once
// FakeDesktopWindows: the desktop's windows as a list that the test sets up. Moving changes the
// frame, hiding and showing the visibility, as a window manager would; every move is recorded.

#include "platform/DesktopWindows.h"

#include <optional>

class FakeDesktopWindows : public DesktopWindows {
    Q_OBJECT
public:
    struct MoveCall {
        WId Window = 0;
        TRect Frame;
    };

    using DesktopWindows::DesktopWindows;

    // Adds a window below the others (the list is topmost first); its id is returned, a new
    // one when `window.Window` is 0.
    WId AddWindow(TDesktopWindow window);
    void RemoveWindow(WId window);
    const std::vector<MoveCall> &MoveCalls() const { return m_moves; }

    std::vector<TDesktopWindow> Windows() const override;
    bool Move(WId window, const TRect &frame) override;

protected:
    bool UnmapWindow(WId window) override;
    bool MapWindow(WId window) override;

private:
    TDesktopWindow *Find(WId window);

    std::vector<TDesktopWindow> m_windows;
    std::vector<MoveCall> m_moves;
    WId m_nextId = 0x60000000;
};
