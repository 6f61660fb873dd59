#pragma once
// FakeAppBarShell: an in-memory desktop shell for tests. It keeps the protocol's rules (bars
// narrowed around the strips of the others on the same monitor, one auto-hide bar per edge,
// notifications to the other bars when a strip or the monitors change) and lets a test set up
// what it cannot on a real desktop: several monitors, other programs' bars, a full-screen
// application, the cursor and the Ctrl key. It records every message and request it receives.

#include "platform/AppBarShell.h"

#include <QList>

#include <array>
#include <map>
#include <optional>
#include <vector>

class FakeAppBarShell : public AppBarShell {
    Q_OBJECT
public:
    struct Call {
        unsigned Message = 0;
        APPBARDATA Data; // as received
        quintptr Result = 0;
    };
    struct BarState {
        bool Registered = false;
        bool Foreign = false; // another program's bar, set up by the test
        unsigned CallbackMessage = 0; // as given with ABM_NEW
        std::optional<TReservedStrip> Strip; // the strip reserved with ABM_SETPOS
        TAppBarWindowKind Kind = TAppBarWindowKind::Floating;
        std::optional<TAppBarStacking> Stacking;
        std::vector<TAppBarStacking> StackingRequests;
        std::optional<bool> TaskbarEntry;
    };

    // One monitor of 1920 x 1080 at the origin.
    explicit FakeAppBarShell(QObject *parent = nullptr);

    // Replaces the monitors; the first listed is the primary one. Registered bars are told
    // (ABN_POSCHANGED).
    void SetMonitors(const std::vector<TRect> &monitors);
    // A bar of another program that keeps `rect` docked at `edge`; its id is returned. The
    // registered bars are told.
    WId AddForeignBar(unsigned edge, const TRect &rect);
    void RemoveForeignBar(WId bar);
    // Another program's bar takes the auto-hide place on `edge`.
    WId AddForeignAutoHideBar(unsigned edge);
    // The active window enters (true) or leaves full-screen state.
    void SetFullScreenApp(bool active);

    void SetCursorPos(QPoint p) { m_cursor = p; }
    void SetCtrlDown(bool down) { m_ctrl = down; }
    void SetActiveWindow(WId window) { m_active = window; }
    void SetForegroundWindowHasTitle(bool hasTitle) { m_foregroundHasTitle = hasTitle; }
    void SetMetrics(const TAppBarMetrics &metrics) { m_metrics = metrics; }

    const std::vector<Call> &Calls() const { return m_calls; }
    std::vector<Call> CallsOf(unsigned message) const;
    void ClearCalls() { m_calls.clear(); }
    BarState State(WId window) const;
    WId AutoHideBar(unsigned edge) const { return edge <= ABE_BOTTOM ? m_autoHide[edge] : 0; }
    // The strips of all docked bars (foreign ones included).
    std::vector<TReservedStrip> ReservedStrips(WId except = 0) const;

    quintptr Message(unsigned message, APPBARDATA &data) override;
    void SetWindowKind(WId window, TAppBarWindowKind kind) override { m_bars[window].Kind = kind; }
    bool WindowKindNeedsRemap() const override { return false; }
    void SetStacking(WId window, TAppBarStacking stacking) override;
    void SetTaskbarEntry(WId window, bool shown) override { m_bars[window].TaskbarEntry = shown; }
    QPoint CursorPos() const override { return m_cursor; }
    bool IsCtrlDown() const override { return m_ctrl; }
    bool IsActiveWindow(WId window) const override { return window != 0 && window == m_active; }
    bool ForegroundWindowHasTitle() const override { return m_foregroundHasTitle; }
    TRect PrimaryScreenRect() const override { return m_monitors.front(); }
    TRect PrimaryWorkArea() const override;
    TAppBarMetrics Metrics() const override { return m_metrics; }

private:
    quintptr Handle(unsigned message, APPBARDATA &data);
    void SetStrip(WId window, std::optional<TReservedStrip> strip);
    void NotifyRegistered(unsigned code, qintptr lParam, WId except = 0);
    bool IsAlive(WId window) const;

    std::vector<TRect> m_monitors;
    std::map<WId, BarState> m_bars;
    std::array<WId, 4> m_autoHide{};
    std::vector<Call> m_calls;
    WId m_nextForeign = 0x70000000;
    QPoint m_cursor;
    bool m_ctrl = false;
    WId m_active = 0;
    bool m_foregroundHasTitle = true;
    TAppBarMetrics m_metrics;
};
