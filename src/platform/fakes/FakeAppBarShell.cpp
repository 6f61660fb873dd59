/*
 * Simulates the desktop shell's appbar protocol in memory for tests. Message copies the data as
 * received, lets Handle apply the rules to m_bars and m_autoHide, and logs the call with its
 * result. Strip changes go through SetStrip, which tells the other registered bars through the
 * Notification signal. Foreign bars set up by the test narrow the others and hold auto-hide
 * places, but they are never notified.
 */
#include "platform/fakes/FakeAppBarShell.h"

FakeAppBarShell::FakeAppBarShell(QObject *parent)
    : AppBarShell(parent), m_monitors{TRect{0, 0, 1920, 1080}}
{
}

void FakeAppBarShell::SetMonitors(const std::vector<TRect> &monitors)
{
    m_monitors = monitors;
    // No window is excepted, so every registered bar of this program hears of it.
    NotifyRegistered(ABN_POSCHANGED, 0);
}

WId FakeAppBarShell::AddForeignBar(unsigned edge, const TRect &rect)
{
    const WId id = ++m_nextForeign;
    m_bars[id].Registered = true;
    m_bars[id].Foreign = true;
    SetStrip(id, TReservedStrip{edge, rect, id});
    return id;
}

void FakeAppBarShell::RemoveForeignBar(WId bar)
{
    // Clearing the strip first notifies our bars while the entry still exists; erasing it
    // afterwards makes the id unknown.
    SetStrip(bar, std::nullopt);
    m_bars.erase(bar);
}

WId FakeAppBarShell::AddForeignAutoHideBar(unsigned edge)
{
    const WId id = ++m_nextForeign;
    m_bars[id].Registered = true;
    m_bars[id].Foreign = true;
    m_autoHide[edge] = id;
    return id;
}

void FakeAppBarShell::SetFullScreenApp(bool active)
{
    NotifyRegistered(ABN_FULLSCREENAPP, active ? 1 : 0);
}

std::vector<FakeAppBarShell::Call> FakeAppBarShell::CallsOf(unsigned message) const
{
    std::vector<Call> result;
    for (const Call &call : m_calls)
        if (call.Message == message)
            result.push_back(call);
    return result;
}

FakeAppBarShell::BarState FakeAppBarShell::State(WId window) const
{
    const auto it = m_bars.find(window);
    return it == m_bars.end() ? BarState{} : it->second;
}

std::vector<TReservedStrip> FakeAppBarShell::ReservedStrips(WId except) const
{
    std::vector<TReservedStrip> strips;
    for (const auto &[id, bar] : m_bars)
        if (id != except && bar.Registered && bar.Strip)
            strips.push_back(*bar.Strip);
    return strips;
}

TRect FakeAppBarShell::PrimaryWorkArea() const
{
    return NarrowByReservedStrips(m_monitors.front(), ReservedStrips());
}

void FakeAppBarShell::SetStacking(WId window, TAppBarStacking stacking)
{
    BarState &bar = m_bars[window];
    bar.Stacking = stacking;
    bar.StackingRequests.push_back(stacking);
}

quintptr FakeAppBarShell::Message(unsigned message, APPBARDATA &data)
{
    // The data is copied before Handle may narrow data.rc, so the record keeps it as received.
    Call call{message, data, 0};
    call.Result = Handle(message, data);
    m_calls.push_back(call);
    return call.Result;
}

quintptr FakeAppBarShell::Handle(unsigned message, APPBARDATA &data)
{
    BarState &bar = m_bars[data.hWnd];
    switch (message) {
    case ABM_NEW:
        // A repeated ABM_NEW fails and keeps the first callback message.
        if (bar.Registered)
            return 0;
        bar.Registered = true;
        bar.CallbackMessage = data.uCallbackMessage;
        return 1;
    case ABM_REMOVE:
        // A removed bar gives up every auto-hide place it holds, and then its strip, before it
        // stops counting as registered.
        for (WId &holder : m_autoHide)
            if (holder == data.hWnd)
                holder = 0;
        SetStrip(data.hWnd, std::nullopt);
        bar.Registered = false;
        return 1;
    case ABM_QUERYPOS:
        if (!bar.Registered || !IsDockingEdgeCode(data.uEdge))
            return 0;
        data.rc = NarrowForBar(data.rc, data.uEdge, data.hWnd, ReservedStrips());
        return 1;
    case ABM_SETPOS:
        if (!bar.Registered)
            return 0;
        // An empty rectangle or a non-docking edge drops the strip, since a floating or
        // auto-hidden bar keeps none.
        if (IsDockingEdgeCode(data.uEdge) && !data.rc.IsEmpty()) {
            data.rc = NarrowForBar(data.rc, data.uEdge, data.hWnd, ReservedStrips());
            SetStrip(data.hWnd, TReservedStrip{data.uEdge, data.rc, data.hWnd});
        } else {
            SetStrip(data.hWnd, std::nullopt);
        }
        return 1;
    case ABM_GETAUTOHIDEBAR:
        // The edge is checked before indexing, and a holder that has since unregistered reads as
        // 0.
        return data.uEdge <= ABE_BOTTOM && IsAlive(m_autoHide[data.uEdge]) ? m_autoHide[data.uEdge] : 0;
    case ABM_SETAUTOHIDEBAR: {
        if (data.uEdge > ABE_BOTTOM)
            return 0;
        WId &holder = m_autoHide[data.uEdge];
        // A stale holder is cleared first, so a dead bar never blocks a claim.
        if (!IsAlive(holder))
            holder = 0;
        // A nonzero lParam claims the place, which succeeds when it is free or already the
        // caller's; zero releases it, which only the holder may do.
        if (data.lParam != 0) {
            if (holder != 0 && holder != data.hWnd)
                return 0;
            holder = data.hWnd;
            return 1;
        }
        if (holder != data.hWnd)
            return 0;
        holder = 0;
        return 1;
    }
    case ABM_ACTIVATE:
    case ABM_WINDOWPOSCHANGED:
        return 1;
    default:
        return 0;
    }
}

void FakeAppBarShell::SetStrip(WId window, std::optional<TReservedStrip> strip)
{
    BarState &bar = m_bars[window];
    // Only the edge and rectangle count, so setting an unchanged strip again sends no
    // ABN_POSCHANGED.
    const bool changed = bar.Strip.has_value() != strip.has_value()
        || (strip && (bar.Strip->Edge != strip->Edge || bar.Strip->Rect != strip->Rect));
    bar.Strip = strip;
    if (changed)
        NotifyRegistered(ABN_POSCHANGED, 0, window);
}

void FakeAppBarShell::NotifyRegistered(unsigned code, qintptr lParam, WId except)
{
    // Targets are collected before any signal is emitted, so slots that call back into the shell
    // and change m_bars do not disturb the iteration.
    QList<std::pair<WId, unsigned>> targets;
    for (const auto &[id, bar] : m_bars)
        if (id != except && bar.Registered && !bar.Foreign)
            targets.append({id, bar.CallbackMessage});
    for (const auto &[id, callbackMessage] : targets)
        emit Notification(id, callbackMessage, code, lParam);
}

bool FakeAppBarShell::IsAlive(WId window) const
{
    const auto it = m_bars.find(window);
    return window != 0 && it != m_bars.end() && it->second.Registered;
}
