#pragma once
// TAppBarSurfaceLink: the bar's end of a shell that shows the bar on a surface of its own
// (AppBarShell::ShowsBarSurface, a Wayland layer surface). The bar window stays off screen
// (Qt::WA_DontShowOnScreen); whenever something in it asks to be painted, the link renders the
// bar into an image and hands it to the shell with the rows that changed. The shell's pointer
// events come back as the mouse, enter and leave events Qt would deliver: to the widget under
// the pointer, to the pressed one until the last button is released, a second press within the
// double-click time and distance as a double click, a right press followed by a context menu
// event. A child that knows what it changed (the ticker's frames) hands that part over itself
// (ShowChanged) instead of asking for a paint, which would render the whole bar.

#include "platform/AppBarShell.h"
#include "platform/TRect.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <optional>

class TAppBarSurfaceLink : public QObject {
    Q_OBJECT
public:
    // `bar` must not be shown yet.
    TAppBarSurfaceLink(QWidget &bar, AppBarShell &shell);

    void Place(const TRect &rect);
    void SetShown(bool shown);
    // Renders the bar now and shows what changed.
    void Render();
    // Shows the new picture of `region` of the bar's child `widget` (in its coordinates), which
    // alone changed: only that part of the bar is rendered and handed on.
    void ShowChanged(QWidget &widget, const QRegion &region);

    // The device pixels per logical pixel of the bar's pictures: the shell's scale for the bar
    // where it gives one, else that of the bar window's screen.
    qreal PictureRatio() const;

    // The rows in which two images of the same size differ (all of `after` when the sizes differ).
    static QRegion ChangedRows(const QImage &before, const QImage &after);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // PictureRatio changed: the whole bar is drawn anew at the new ratio.
    void PictureRatioChanged();

private:
    void ScheduleRender();
    void Watch(QObject *object);
    void OnPointer(WId window, const TBarPointerEvent &event);
    void Hover(QWidget *widget, QPointF position);
    void UpdateCursor();
    void SendMouse(QWidget *target, QEvent::Type type, QPointF position, Qt::MouseButton button,
                   Qt::MouseButtons buttons);
    bool IsDoubleClick(Qt::MouseButton button, QPointF position);
    QWidget *WidgetAt(QPointF position) const;

    QWidget &m_bar;
    AppBarShell &m_shell;
    QImage m_shown;
    bool m_renderPending = false;
    QPointer<QWidget> m_hovered;
    QPointer<QWidget> m_pressed;
    std::optional<Qt::CursorShape> m_cursor; // as last given to the shell
    Qt::MouseButton m_lastPressButton = Qt::NoButton;
    QPointF m_lastPressPosition;
    QElapsedTimer m_sinceLastPress;
};
