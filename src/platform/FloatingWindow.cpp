/*
 * On Wayland, attaches a helper to the widget. Each time the widget shows, the helper pins the
 * platform window's minimum and maximum size to the widget's current size. After the first expose,
 * it queues a call that gives back the widget's own limits. The helper is a child of the widget,
 * and QPointer fields catch either window going away before that queued call runs.
 */
#include "platform/FloatingWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

class FloatingWindowPin : public QObject {
public:
    // Parented to the widget, so it is deleted with it.
    explicit FloatingWindowPin(QWidget &window) : QObject(&window), m_widget(&window) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The Show event arrives on the widget; Expose arrives on the platform window, which gets
        // this filter only once Pin has run.
        if (watched == m_widget && event->type() == QEvent::Show)
            Pin();
        else if (watched == m_pinned && event->type() == QEvent::Expose && m_pinned->isExposed())
            // After this expose has drawn and committed the first frame, which maps the window.
            QMetaObject::invokeMethod(this, [this] { LetGo(); }, Qt::QueuedConnection);
        // Never consumes an event; the widget and window still handle everything normally.
        return false;
    }

private:
    // Before the platform window shows: the widget sends its show event first.
    void Pin()
    {
        QWindow *window = m_widget->windowHandle();
        // No handle yet means nothing to pin; a window still pinned from an earlier show is not
        // pinned twice.
        if (!window || m_pinned)
            return;
        // Minimum equals maximum, for example both 400x300, which is the fixed-size case.
        window->setMinimumSize(m_widget->size());
        window->setMaximumSize(m_widget->size());
        window->installEventFilter(this);
        m_pinned = window;
    }

    void LetGo()
    {
        if (!m_pinned || !m_widget)
            return;
        // Removing the filter ends the watch on exposes; the next Show of the widget pins again.
        m_pinned->removeEventFilter(this);
        m_pinned->setMinimumSize(m_widget->minimumSize());
        m_pinned->setMaximumSize(m_widget->maximumSize());
        m_pinned = nullptr;
    }

    QPointer<QWidget> m_widget;
    QPointer<QWindow> m_pinned;
};

} // namespace

void FloatWhereTiled(QWidget &window)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    window.installEventFilter(new FloatingWindowPin(window));
}
