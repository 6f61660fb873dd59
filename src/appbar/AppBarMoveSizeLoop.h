#pragma once
// TAppBarMoveSizeLoop: the move and size loop of a bar that the window manager does not move or
// size itself (a dock, a window without frame). It filters the bar's mouse events; a press where
// the bar's hit test says caption or a sizing side starts a loop that follows the mouse until the
// primary button is released, and runs the bar's WM_ENTERSIZEMOVE, WM_MOVING, WM_SIZING,
// WM_GETMINMAXINFO and WM_EXITSIZEMOVE rules on the way, as the system's own loop would.

#include "platform/TRect.h"

#include <QObject>
#include <QPoint>

class TAppBar;

class TAppBarMoveSizeLoop : public QObject {
public:
    // Filters the mouse events of `bar`.
    explicit TAppBarMoveSizeLoop(TAppBar &bar);

    bool Running() const { return m_kind != Kind::None; }

    // Starts sizing at `side` (a WMSZ_* value) with the cursor at `cursor`.
    void BeginSizing(int side, QPoint cursor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Kind { None, Move, Size };

    // The bar's mouse events at screen position `cursor`; each returns true when the loop took
    // the event. A move outside the loop is the bar's WM_NCMOUSEMOVE where the hit test says so,
    // and shows the cursor for what a press there would do.
    bool MousePress(Qt::MouseButton button, QPoint cursor);
    bool MouseMove(QPoint cursor);
    bool MouseRelease(Qt::MouseButton button, QPoint cursor);
    void Begin(Kind kind, int side, QPoint cursor);
    void Follow(QPoint cursor);
    void End();
    void Hover(QPoint cursor);

    TAppBar &m_bar;
    Kind m_kind = Kind::None;
    int m_side = 0;
    QPoint m_anchor; // cursor at the start (size) or at the last step (move)
    TRect m_rect;    // window rectangle at the start (size) or after the last step (move)
};

