#pragma once
// TAppBarMoveSizeLoop: the move and size loop of a bar that the window manager does not move or
// size itself (a dock, a window without frame). It filters the bar's mouse events; a press where
// the bar's hit test says caption or a sizing side starts a loop that follows the mouse until the
// primary button is released, and runs the bar's WM_ENTERSIZEMOVE, WM_MOVING, WM_SIZING,
// WM_GETMINMAXINFO and WM_EXITSIZEMOVE rules on the way, as the system's own loop would.

#include "appbar/AppBarGeometry.h"
#include "platform/TRect.h"

#include <QObject>
#include <QPoint>

class QWidget;

// What the loop drives: the bar's window-message handlers, named as the bar names them, and the
// one place where the bar moves or sizes its window.
class TAppBarMoveSizeClient {
public:
    // Takes a running slide to its end, so that the loop starts where the window will be.
    virtual void FinishSlide() = 0;
    virtual int WMNCHitTest(QPoint globalPos, bool primaryButtonDown) = 0;
    virtual TRect WindowRect() const = 0;
    virtual void SetWindowRect(const TRect &rect) = 0;
    virtual void WMEnterSizeMove() = 0;
    virtual void WMMoving(TRect &rect, QPoint cursor) = 0;
    virtual void WMSizing(int side, TRect &rect) const = 0;
    virtual TAppBarMinMaxInfo WMGetMinMaxInfo() const = 0;
    virtual void WMExitSizeMove() = 0;
    virtual void WMNCMouseMove() = 0;

protected:
    ~TAppBarMoveSizeClient() = default;
};

class TAppBarMoveSizeLoop : public QObject {
public:
    // Filters the mouse events of `window`, whose moves and sizes `client` rules.
    TAppBarMoveSizeLoop(QWidget &window, TAppBarMoveSizeClient &client);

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

    QWidget &m_window;
    TAppBarMoveSizeClient &m_client;
    Kind m_kind = Kind::None;
    int m_side = 0;
    QPoint m_anchor; // cursor at the start (size) or at the last step (move)
    TRect m_rect;    // window rectangle at the start (size) or after the last step (move)
};
