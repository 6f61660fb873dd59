/*
 * Connects one bar window to the shell's application-bar protocol. Outgoing messages carry this
 * window and CallbackMessage. Incoming notifications are filtered down to this window and turned
 * into signals.
 */
#include "appbar/AppBarShellLink.h"

TAppBarShellLink::TAppBarShellLink(AppBarShell &shell) : m_shell(shell)
{
    // Queued, so each notification is handled after the shell's call has returned, as a posted
    // message would be.
    connect(&m_shell, &AppBarShell::Notification, this, &TAppBarShellLink::OnNotification, Qt::QueuedConnection);
}

quintptr TAppBarShellLink::Message(unsigned message, TAppBarEdge edge, TRect *rect, qintptr lParam)
{
    APPBARDATA data;
    data.hWnd = m_window;
    data.uCallbackMessage = CallbackMessage;
    data.uEdge = edge;
    if (rect)
        data.rc = *rect;
    data.lParam = lParam;
    const quintptr result = m_shell.Message(message, data);
    // The shell's answer in rc is copied back, so the caller sees any change the shell made.
    if (rect)
        *rect = data.rc;
    return result;
}

TAppBarEdge TAppBarShellLink::AutoHideEdge()
{
    // Asks about the four docking edges in this order and returns the first whose auto-hide bar is
    // this window. Without a window nothing is asked.
    for (TAppBarEdge edge : {abeLeft, abeTop, abeRight, abeBottom})
        if (m_window != 0 && Message(ABM_GETAUTOHIDEBAR, edge) == m_window)
            return edge;
    return abeUnknown;
}

void TAppBarShellLink::ApplyStacking(TAppBarStackingFacts facts)
{
    // `facts` is a copy, so this foreground fact replaces whatever the caller set.
    facts.ForegroundHasTitle = m_shell.ForegroundWindowHasTitle();
    for (TAppBarStacking stacking : StackingRequests(facts))
        m_shell.SetStacking(m_window, stacking);
}

void TAppBarShellLink::ApplyTaskEntry(TAppBarTaskEntry entry, TAppBarEdge edge)
{
    if (const auto shown = TaskbarEntryShown(entry, edge))
        m_shell.SetTaskbarEntry(m_window, *shown);
}

void TAppBarShellLink::OnNotification(WId window, unsigned callbackMessage, unsigned code, qintptr lParam)
{
    // Notifications for no window, for another window or with another callback message are
    // dropped.
    if (window == 0 || window != m_window || callbackMessage != CallbackMessage)
        return;
    switch (code) {
    case ABN_POSCHANGED: emit PositionChanged(); break;
    case ABN_FULLSCREENAPP: emit FullScreenAppChanged(lParam != 0); break;
    case ABN_WINDOWARRANGE: emit WindowArrange(lParam != 0); break;
    default: break;
    }
}
