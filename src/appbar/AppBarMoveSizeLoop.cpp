/*
 * Runs the move and size loop itself for a bar window. The event filter turns a left press into a
 * loop only where the client's hit test answers HTCAPTION or a sizing code; each later mouse move
 * steps the loop, and the release steps it once more and ends it. A move builds on the rectangle
 * the client last settled, while sizing is worked out again from the rectangle at the start. Each
 * step goes through the client's rules before SetWindowRect. Outside a loop, moves only report
 * non-client hover and set the cursor shape.
 */
#include "appbar/AppBarMoveSizeLoop.h"

#include <QMouseEvent>
#include <QWidget>

TAppBarMoveSizeLoop::TAppBarMoveSizeLoop(QWidget &window, TAppBarMoveSizeClient &client)
    : m_window(window), m_client(client)
{
    m_window.installEventFilter(this);
}

bool TAppBarMoveSizeLoop::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched != &m_window
        || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
        return false;
    // The cast holds because only the three mouse event types of the window get past the check
    // above.
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint cursor = mouse->globalPosition().toPoint();
    if (type == QEvent::MouseButtonPress)
        return MousePress(mouse->button(), cursor);
    if (type == QEvent::MouseMove)
        return MouseMove(cursor);
    return MouseRelease(mouse->button(), cursor);
}

void TAppBarMoveSizeLoop::BeginSizing(int side, QPoint cursor)
{
    if (side >= WMSZ_LEFT && side <= WMSZ_BOTTOMRIGHT)
        Begin(Kind::Size, side, cursor);
}

bool TAppBarMoveSizeLoop::MousePress(Qt::MouseButton button, QPoint cursor)
{
    // Only a left press can start a loop; while one runs, further presses are left to the window.
    if (button != Qt::LeftButton || Running())
        return false;
    // The press meets the bar where a running slide takes it, as if the slide had been over first.
    m_client.FinishSlide();
    const int code = m_client.WMNCHitTest(cursor, true);
    if (code == HTCAPTION)
        Begin(Kind::Move, 0, cursor);
    else if (const int side = SizingSideOfHitCode(code))
        Begin(Kind::Size, side, cursor);
    // The press is taken only when it started a loop; a press that gives any other hit code
    // reaches the window as usual.
    return Running();
}

bool TAppBarMoveSizeLoop::MouseMove(QPoint cursor)
{
    if (!Running()) {
        Hover(cursor);
        return false;
    }
    Follow(cursor);
    return true;
}

bool TAppBarMoveSizeLoop::MouseRelease(Qt::MouseButton button, QPoint cursor)
{
    if (!Running() || button != Qt::LeftButton)
        return false;
    Follow(cursor);
    End();
    return true;
}

void TAppBarMoveSizeLoop::Begin(Kind kind, int side, QPoint cursor)
{
    if (Running())
        return;
    // Called again here because BeginSizing reaches Begin without going through MousePress.
    m_client.FinishSlide();
    m_kind = kind;
    m_side = side;
    m_anchor = cursor;
    m_rect = m_client.WindowRect();
    // The grab keeps moves and the release coming while the cursor is outside the window during
    // the drag.
    m_window.grabMouse();
    m_client.WMEnterSizeMove();
}

void TAppBarMoveSizeLoop::Follow(QPoint cursor)
{
    const QPoint delta = cursor - m_anchor;
    // Moving adds only the travel since the last step to the rectangle WMMoving last left. Any
    // change it makes, such as a new edge, carries into the next step: a cursor 5 pixels to the
    // right moves that settled rectangle 5 to the right.
    if (m_kind == Kind::Move) {
        TRect rect = m_rect.Offset(delta.x(), delta.y());
        m_client.WMMoving(rect, cursor);
        m_rect = rect;
        m_anchor = cursor;
        m_client.SetWindowRect(rect);
        return;
    }
    // Sizing starts over from the start rectangle and the whole travel each time, so the steps
    // WMSizing snaps to never add up. The size limits are applied before the steps.
    TRect rect = ClampToTrackSize(m_side, ResizedAtSide(m_rect, m_side, delta), m_client.WMGetMinMaxInfo());
    m_client.WMSizing(m_side, rect);
    m_client.SetWindowRect(rect);
}

void TAppBarMoveSizeLoop::End()
{
    m_window.releaseMouse();
    m_kind = Kind::None;
    m_client.WMExitSizeMove();
}

void TAppBarMoveSizeLoop::Hover(QPoint cursor)
{
    const int code = m_client.WMNCHitTest(cursor, false);
    // Reported only off the client area, as the platform sends WM_NCMOUSEMOVE only over non-client
    // parts.
    if (code != HTCLIENT && code != HTNOWHERE)
        m_client.WMNCMouseMove();
    switch (code) {
    case HTLEFT:
    case HTRIGHT: m_window.setCursor(Qt::SizeHorCursor); break;
    case HTTOP:
    case HTBOTTOM: m_window.setCursor(Qt::SizeVerCursor); break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: m_window.setCursor(Qt::SizeFDiagCursor); break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: m_window.setCursor(Qt::SizeBDiagCursor); break;
    default: m_window.unsetCursor(); break;
    }
}
