/*
 * Shows a bar widget through the shell instead of through Qt. The widget stays off screen, is
 * rendered into an image, and the image goes to the shell together with the rows that changed. The
 * shell's pointer events for the bar's window come back as Qt mouse, enter, leave and context-menu
 * events for the widgets under the pointer. An event filter on the bar and on its widget children,
 * including later ones, turns changes that need a new picture into one queued render. Between
 * pointer events it keeps the pressed and hovered widgets, the last cursor shape and the last
 * press.
 */
#include "appbar/AppBarSurfaceLink.h"

#include <QApplication>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

#include <cmath>
#include <cstring>

TAppBarSurfaceLink::TAppBarSurfaceLink(QWidget &bar, AppBarShell &shell) : QObject(&bar), m_bar(bar), m_shell(shell)
{
    // Qt never puts the window on screen; PlaceBarWindow and PresentBar are what the user sees.
    m_bar.setAttribute(Qt::WA_DontShowOnScreen);
    Watch(&m_bar);
    connect(&m_shell, &AppBarShell::BarPointer, this, &TAppBarSurfaceLink::OnPointer);
    // A new scale needs a new picture, rendered at the new ratio.
    connect(&m_shell, &AppBarShell::BarScaleChanged, this, [this](WId window) {
        if (window != m_bar.winId())
            return;
        emit PictureRatioChanged();
        ScheduleRender();
    });
}

qreal TAppBarSurfaceLink::PictureRatio() const
{
    // Without a scale from the shell, the widget's own device pixel ratio is used.
    return m_shell.BarScale(m_bar.winId()).value_or(m_bar.devicePixelRatioF());
}

void TAppBarSurfaceLink::Place(const TRect &rect)
{
    m_shell.PlaceBarWindow(m_bar.winId(), rect);
}

void TAppBarSurfaceLink::SetShown(bool shown)
{
    m_shell.SetBarShown(m_bar.winId(), shown);
    if (shown)
        ScheduleRender();
}

// --- The picture ----------------------------------------------------------------------------

void TAppBarSurfaceLink::Watch(QObject *object)
{
    // Every widget below the bar is watched, so a repaint anywhere in it leads to a render.
    object->installEventFilter(this);
    for (QObject *child : object->children())
        if (child->isWidgetType())
            Watch(child);
}

bool TAppBarSurfaceLink::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    // Off screen, Qt drops the paint requests of the bar and its children: each becomes a
    // render of the whole bar, of which only the changed rows go to the surface.
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::FontChange:
        ScheduleRender();
        break;
    case QEvent::CursorChange:
        UpdateCursor();
        break;
    case QEvent::ChildAdded:
        if (QObject *child = static_cast<QChildEvent *>(event)->child(); child->isWidgetType())
            Watch(child);
        break;
    default:
        break;
    }
    // Events are only observed, never consumed, so each still reaches its widget.
    return QObject::eventFilter(watched, event);
}

void TAppBarSurfaceLink::ScheduleRender()
{
    // Many requests in one pass of the event loop lead to a single render.
    if (m_renderPending)
        return;
    m_renderPending = true;
    QMetaObject::invokeMethod(this, &TAppBarSurfaceLink::Render, Qt::QueuedConnection);
}

void TAppBarSurfaceLink::Render()
{
    // The flag is cleared first, so a request made during the render queues another one.
    m_renderPending = false;
    if (!m_bar.isVisible() || m_bar.size().isEmpty())
        return;
    const qreal ratio = PictureRatio();
    // The image is in device pixels: a bar of 200 × 32 at ratio 1.5 gives 300 × 48.
    QImage image(m_bar.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    m_bar.render(&image);
    // Only rows that differ from the last picture are presented. When none differ, nothing is sent
    // and the kept picture stays as it is.
    const QRegion changed = ChangedRows(m_shown, image);
    if (changed.isEmpty())
        return;
    m_shown = image;
    m_shell.PresentBar(m_bar.winId(), m_shown, changed);
}

void TAppBarSurfaceLink::ShowChanged(QWidget &widget, const QRegion &region)
{
    const qreal ratio = PictureRatio();
    // A partial update needs a kept picture of the present size and ratio; otherwise a full render
    // is queued instead.
    if (m_renderPending || m_shown.size() != m_bar.size() * ratio || m_shown.devicePixelRatio() != ratio) {
        // The whole bar is rendered anyway, or has never been at this size.
        ScheduleRender();
        return;
    }
    // The widget's region moved into the bar's coordinates and cut to the bar.
    const QRegion area = region.translated(widget.mapTo(&m_bar, QPoint(0, 0))) & m_bar.rect();
    if (area.isEmpty() || !m_bar.isVisible())
        return;
    // Passing the bounding rectangle's corner as the offset keeps each part of the region at its
    // own place in the kept picture.
    m_bar.render(&m_shown, area.boundingRect().topLeft(), area);
    QRegion changed;
    for (const QRect &rect : area) {
        const int top = int(rect.top() * ratio);
        // Rows are turned into device-pixel rows, with the top rounded down and the bottom up. At
        // ratio 1.5, rows 10 to 19 become rows 15 to 29, each as wide as the image.
        const int bottom = int(std::ceil((rect.bottom() + 1) * ratio));
        changed += QRect(0, top, m_shown.width(), bottom - top);
    }
    m_shell.PresentBar(m_bar.winId(), m_shown, changed);
}

QRegion TAppBarSurfaceLink::ChangedRows(const QImage &before, const QImage &after)
{
    // A change of size or format counts as a change of every row. This includes the first render,
    // when the kept image is still empty.
    if (before.size() != after.size() || before.format() != after.format())
        return QRegion(after.rect());
    QRegion changed;
    // Only the pixel bytes of a row are compared, not any padding at the end of the scan line.
    const qsizetype bytes = qsizetype(after.width()) * after.depth() / 8;
    int first = -1;
    // The extra pass at y == height closes a run that reaches the last row. In a 10-row image
    // where rows 3 to 5 differ, the run gives a rectangle from row 3 with height 3.
    for (int y = 0; y <= after.height(); ++y) {
        const bool differs =
            y < after.height() && std::memcmp(before.constScanLine(y), after.constScanLine(y), size_t(bytes)) != 0;
        if (differs && first < 0) {
            first = y;
        } else if (!differs && first >= 0) {
            changed += QRect(0, first, after.width(), y - first);
            first = -1;
        }
    }
    return changed;
}

// --- The pointer ----------------------------------------------------------------------------

QWidget *TAppBarSurfaceLink::WidgetAt(QPointF position) const
{
    QWidget *child = m_bar.childAt(position.toPoint());
    // A point over no child belongs to the bar itself.
    return child ? child : &m_bar;
}

void TAppBarSurfaceLink::OnPointer(WId window, const TBarPointerEvent &event)
{
    if (window != m_bar.winId())
        return;
    QWidget *under = WidgetAt(event.Position);
    switch (event.Type) {
    case TBarPointerEvent::Enter:
        // The pointer came onto the surface (or the surface under it) at that place: a move
        // there as well, which is what brings an auto-hidden bar back.
        Hover(under, event.Position);
        // The move is what brings an auto-hidden bar back, since the bar sees a cursor over it.
        SendMouse(under, QEvent::MouseMove, event.Position, Qt::NoButton, event.Buttons);
        break;
    case TBarPointerEvent::Leave:
        Hover(nullptr, event.Position);
        // Leaving ends any press, so the next press picks its widget anew.
        m_pressed = nullptr;
        // The compositor asks for the image anew on the next enter.
        m_cursor.reset();
        break;
    case TBarPointerEvent::Motion:
        // While a button is held the hovered widget stays as it was, and moves go to the pressed
        // widget, as with Qt's own implicit grab.
        if (!m_pressed)
            Hover(under, event.Position);
        SendMouse(m_pressed ? m_pressed.data() : under, QEvent::MouseMove, event.Position, Qt::NoButton,
                  event.Buttons);
        break;
    case TBarPointerEvent::Press: {
        // A second button pressed during a press goes to the widget of the first.
        if (!m_pressed)
            m_pressed = under;
        // Held as a QPointer, so the context menu is not sent if the press handler destroyed the
        // widget.
        QPointer<QWidget> target = m_pressed;
        const bool doubleClick = IsDoubleClick(event.Button, event.Position);
        SendMouse(target, doubleClick ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, event.Position,
                  event.Button, event.Buttons);
        // A right press is followed by a context-menu event at the same place, in the widget's
        // coordinates.
        if (event.Button == Qt::RightButton && target) {
            const QPoint local = target->mapFrom(&m_bar, event.Position.toPoint());
            QContextMenuEvent menu(QContextMenuEvent::Mouse, local, m_bar.mapToGlobal(event.Position.toPoint()),
                                   QGuiApplication::keyboardModifiers());
            QApplication::sendEvent(target, &menu);
        }
        break;
    }
    case TBarPointerEvent::Release:
        SendMouse(m_pressed ? m_pressed.data() : under, QEvent::MouseButtonRelease, event.Position, event.Button,
                  event.Buttons);
        // Only once all buttons are up is the press over; hover then follows what lies under the
        // pointer.
        if (event.Buttons == Qt::NoButton) {
            m_pressed = nullptr;
            Hover(WidgetAt(event.Position), event.Position);
        }
        break;
    }
    if (event.Type != TBarPointerEvent::Leave)
        UpdateCursor();
}

void TAppBarSurfaceLink::UpdateCursor()
{
    // The shape of the widget the pointer is over (its own or the one it inherits), the pressed
    // one while a button is held.
    QWidget *widget = m_pressed ? m_pressed.data() : m_hovered.data();
    if (!widget)
        return;
    const Qt::CursorShape shape = widget->cursor().shape();
    // The shape goes to the shell only when it changes; after a leave the cache is empty, so the
    // next shape is always sent.
    if (m_cursor == shape)
        return;
    m_cursor = shape;
    m_shell.SetBarCursor(m_bar.winId(), shape);
}

bool TAppBarSurfaceLink::IsDoubleClick(Qt::MouseButton button, QPointF position)
{
    const QStyleHints *hints = QGuiApplication::styleHints();
    // A double click needs the same button, a press within the double-click interval and a
    // position within the Manhattan double-click distance of the last press.
    const bool doubleClick = button == m_lastPressButton && m_sinceLastPress.isValid()
        && m_sinceLastPress.elapsed() < hints->mouseDoubleClickInterval()
        && (position - m_lastPressPosition).manhattanLength() <= hints->mouseDoubleClickDistance();
    // A third press starts the count anew.
    m_lastPressButton = doubleClick ? Qt::NoButton : button;
    m_lastPressPosition = position;
    m_sinceLastPress.start();
    return doubleClick;
}

void TAppBarSurfaceLink::SendMouse(QWidget *target, QEvent::Type type, QPointF position, Qt::MouseButton button,
                                   Qt::MouseButtons buttons)
{
    if (!target)
        return;
    // MouseMove events without a button go only to widgets that track the mouse.
    if (type == QEvent::MouseMove && buttons == Qt::NoButton) {
        // A move with no button goes up the parents to the nearest widget that tracks the mouse,
        // but not past the bar. It is dropped when none does.
        while (target && !target->hasMouseTracking() && target != &m_bar)
            target = target->parentWidget();
        if (!target || !target->hasMouseTracking())
            return;
    }
    const QPointF local = target->mapFrom(&m_bar, position);
    const QPointF global = m_bar.mapToGlobal(position);
    // The bar's coordinates serve as the window position, and mapToGlobal gives the screen
    // position.
    QMouseEvent mouse(type, local, position, global, button, buttons, QGuiApplication::keyboardModifiers());
    QApplication::sendEvent(target, &mouse);
}

void TAppBarSurfaceLink::Hover(QWidget *widget, QPointF position)
{
    // Hovering the same widget again sends neither leave nor enter.
    if (widget == m_hovered)
        return;
    // Leave the widgets that do not hold the new one, innermost first; enter the new ones,
    // outermost first.
    QWidget *old = m_hovered;
    m_hovered = widget;
    // Leave goes from the old widget outward and stops at the first one that holds the new widget,
    // or at the bar. Going from button A to button B inside panel P sends Leave only to A.
    for (QWidget *w = old; w && !(widget && (w == widget || w->isAncestorOf(widget))); w = w->parentWidget()) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(w, &leave);
        if (w == &m_bar)
            break;
    }
    QList<QWidget *> entered;
    // Enter is collected from the new widget outward up to one that holds the old widget. It is
    // then sent outermost first, so in that example only B gets Enter.
    for (QWidget *w = widget; w && !(old && (w == old || w->isAncestorOf(old))); w = w->parentWidget()) {
        entered.prepend(w);
        if (w == &m_bar)
            break;
    }
    for (QWidget *w : entered) {
        const QPointF local = w->mapFrom(&m_bar, position);
        QEnterEvent enter(local, position, m_bar.mapToGlobal(position));
        QApplication::sendEvent(w, &enter);
    }
}
