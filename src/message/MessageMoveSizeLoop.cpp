#include "message/MessageMoveSizeLoop.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>

#include <cstdlib>

namespace {

// `value` moved onto `edge` when it lies within the snap distance of it.
int snap(int value, int edge)
{
    return std::abs(value - edge) <= TMessageMoveSizeLoop::SnapDistance ? edge : value;
}

} // namespace

TMessageMoveSizeLoop::TMessageMoveSizeLoop(QWidget &window)
    : QObject(&window), m_window(window)
{
    m_window.installEventFilter(this);
}

void TMessageMoveSizeLoop::Begin(TKind kind, QPoint cursor)
{
    if (Running() || kind == TKind::None)
        return;
    m_kind = kind;
    m_anchor = cursor;
    m_start = m_window.geometry();
    m_window.grabMouse();
}

bool TMessageMoveSizeLoop::eventFilter(QObject *watched, QEvent *event)
{
    if (!Running() || watched != &m_window)
        return false;
    const QEvent::Type type = event->type();
    // A window hidden under the mouse never sees the release: the loop ends where it got to.
    if (type == QEvent::Hide) {
        End();
        return false;
    }
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // The release went to another window: the window system ended the grab when the window was
    // unmapped under the mouse (another desktop shown), and the mouse now only passes over it.
    if (type == QEvent::MouseMove && !(mouse->buttons() & Qt::LeftButton)) {
        End();
        return true;
    }
    Follow(mouse->globalPosition().toPoint());
    if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton)
        End();
    return true;
}

void TMessageMoveSizeLoop::Follow(QPoint cursor)
{
    const QPoint delta = cursor - m_anchor;
    if (m_kind == TKind::Move) {
        m_window.move(Snapped(m_start.topLeft() + delta));
        return;
    }
    const QSize size = (m_start.size() + QSize(delta.x(), delta.y()))
                           .expandedTo(m_window.minimumSize())
                           .boundedTo(m_window.maximumSize());
    // The window manager's sizing steps count from the base size (see TfrmMessage::FormShow).
    m_window.setBaseSize(size);
    m_window.resize(size);
}

void TMessageMoveSizeLoop::End()
{
    const TKind kind = m_kind;
    m_kind = TKind::None;
    m_window.releaseMouse();
    emit Finished(kind);
}

QPoint TMessageMoveSizeLoop::Snapped(QPoint topLeft) const
{
    const QScreen *screen = QGuiApplication::screenAt(m_start.center());
    if (!screen)
        screen = m_window.screen();
    if (!screen)
        return topLeft;
    const QRect area = screen->availableGeometry();
    const QSize size = m_window.size();
    int left = snap(topLeft.x(), area.left());
    if (left == topLeft.x())
        left = snap(left + size.width(), area.left() + area.width()) - size.width();
    int top = snap(topLeft.y(), area.top());
    if (top == topLeft.y())
        top = snap(top + size.height(), area.top() + area.height()) - size.height();
    return {left, top};
}
