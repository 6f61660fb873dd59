#pragma once
// TAppBarShellLink: one bar window's end of the shell's application-bar protocol. Every message
// goes out through Message, which fills the APPBARDATA as the shell expects it; the shell's
// notifications for this window come back, queued like posted messages, as signals; and the
// window-manager requests that follow a placement (stacking order, task-bar button) go out here.

#include "appbar/AppBarGeometry.h"
#include "appbar/AppBarTypes.h"
#include "platform/AppBarShell.h"
#include "platform/TRect.h"

#include <QObject>

class TAppBarShellLink : public QObject {
    Q_OBJECT
public:
    // The callback message the bar gives the shell (WM_USER + 100).
    static constexpr unsigned CallbackMessage = 0x0464;

    explicit TAppBarShellLink(AppBarShell &shell);

    AppBarShell &Shell() const { return m_shell; }
    // The bar's window, once it exists; no notification arrives before.
    WId Window() const { return m_window; }
    void SetWindow(WId window) { m_window = window; }

    // Sends `message` with `edge`, `rect` (in and out; (0, 0, 0, 0) when none) and `lParam`.
    quintptr Message(unsigned message, TAppBarEdge edge, TRect *rect = nullptr, qintptr lParam = 0);
    // The docking edge on which this window is the auto-hide bar; abeUnknown if none.
    TAppBarEdge AutoHideEdge();
    // Stacks the window by the rules for `facts` (ForegroundHasTitle is asked here).
    void ApplyStacking(TAppBarStackingFacts facts);
    void ApplyTaskEntry(TAppBarTaskEntry entry, TAppBarEdge edge);

signals:
    void PositionChanged();                // ABN_POSCHANGED
    void FullScreenAppChanged(bool active); // ABN_FULLSCREENAPP
    void WindowArrange(bool starting);      // ABN_WINDOWARRANGE

private:
    void OnNotification(WId window, unsigned callbackMessage, unsigned code, qintptr lParam);

    AppBarShell &m_shell;
    WId m_window = 0;
};
