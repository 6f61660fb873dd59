#include "appbar/AppBarMoveSizeLoop.h"

#include "appbar/AppBar.h"
#include "appbar/AppBarGeometry.h"

#include <QMouseEvent>

TAppBarMoveSizeLoop::TAppBarMoveSizeLoop(TAppBar &bar) : m_bar(bar)
{
    m_bar.installEventFilter(this);
}

bool TAppBarMoveSizeLoop::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched != &m_bar
        || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
        return false;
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
    if (button != Qt::LeftButton || Running())
        return false;
    // The press meets the bar where a running slide takes it, as if the slide had been over first.
    m_bar.m_slide.Finish();
    const int code = m_bar.WMNCHitTest(cursor, true);
    if (code == HTCAPTION)
        Begin(Kind::Move, 0, cursor);
    else if (const int side = SizingSideOfHitCode(code))
        Begin(Kind::Size, side, cursor);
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
    m_bar.m_slide.Finish();
    m_kind = kind;
    m_side = side;
    m_anchor = cursor;
    m_rect = m_bar.WindowRect();
    m_bar.grabMouse();
    m_bar.WMEnterSizeMove();
}

void TAppBarMoveSizeLoop::Follow(QPoint cursor)
{
    const QPoint delta = cursor - m_anchor;
    if (m_kind == Kind::Move) {
        TRect rect = m_rect.Offset(delta.x(), delta.y());
        m_bar.WMMoving(rect, cursor);
        m_rect = rect;
        m_anchor = cursor;
        m_bar.SetWindowRect(rect);
        return;
    }
    TRect rect = ClampToTrackSize(m_side, ResizedAtSide(m_rect, m_side, delta), m_bar.WMGetMinMaxInfo());
    m_bar.WMSizing(m_side, rect);
    m_bar.SetWindowRect(rect);
}

void TAppBarMoveSizeLoop::End()
{
    m_bar.releaseMouse();
    m_kind = Kind::None;
    m_bar.WMExitSizeMove();
}

void TAppBarMoveSizeLoop::Hover(QPoint cursor)
{
    const int code = m_bar.WMNCHitTest(cursor, false);
    if (code != HTCLIENT && code != HTNOWHERE)
        m_bar.WMNCMouseMove();
    switch (code) {
    case HTLEFT:
    case HTRIGHT: m_bar.setCursor(Qt::SizeHorCursor); break;
    case HTTOP:
    case HTBOTTOM: m_bar.setCursor(Qt::SizeVerCursor); break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: m_bar.setCursor(Qt::SizeFDiagCursor); break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: m_bar.setCursor(Qt::SizeBDiagCursor); break;
    default: m_bar.unsetCursor(); break;
    }
}
