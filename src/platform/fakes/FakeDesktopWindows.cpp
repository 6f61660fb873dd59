/*
 * Keeps the test's windows in a topmost-first list. Move, UnmapWindow and MapWindow edit entries
 * found by id, while the base class's HiddenWindows decides which windows count as hidden by this
 * program.
 */
#include "platform/fakes/FakeDesktopWindows.h"

#include <algorithm>

WId FakeDesktopWindows::AddWindow(TDesktopWindow window)
{
    if (window.Window == 0)
        window.Window = m_nextId++;
    // Cleared here because Windows() recomputes it from HiddenWindows on every read.
    window.HiddenHere = false;
    m_windows.push_back(window);
    return window.Window;
}

void FakeDesktopWindows::RemoveWindow(WId window)
{
    std::erase_if(m_windows, [window](const TDesktopWindow &w) { return w.Window == window; });
}

std::vector<TDesktopWindow> FakeDesktopWindows::Windows() const
{
    std::vector<TDesktopWindow> shown;
    std::vector<TDesktopWindow> hidden;
    for (TDesktopWindow w : m_windows) {
        const auto &ours = HiddenWindows();
        // Windows hidden by this program go after the shown ones, and each group keeps its order.
        w.HiddenHere = std::find(ours.begin(), ours.end(), w.Window) != ours.end();
        (w.HiddenHere ? hidden : shown).push_back(w);
    }
    shown.insert(shown.end(), hidden.begin(), hidden.end());
    return shown;
}

bool FakeDesktopWindows::Move(WId window, const TRect &frame)
{
    // Recorded before the lookup, so moves of unknown windows appear too and return false.
    m_moves.push_back({window, frame});
    TDesktopWindow *w = Find(window);
    if (!w)
        return false;
    w->Frame = frame;
    return true;
}

bool FakeDesktopWindows::UnmapWindow(WId window)
{
    TDesktopWindow *w = Find(window);
    if (!w)
        return false;
    w->Visible = false;
    return true;
}

bool FakeDesktopWindows::MapWindow(WId window)
{
    TDesktopWindow *w = Find(window);
    if (!w)
        return false;
    w->Visible = true;
    return true;
}

TDesktopWindow *FakeDesktopWindows::Find(WId window)
{
    auto it = std::find_if(m_windows.begin(), m_windows.end(), [window](const TDesktopWindow &w) { return w.Window == window; });
    return it == m_windows.end() ? nullptr : &*it;
}
