#pragma once
// TAppBarSlide: one slide of the bar's window, stepped on the event loop. Every step puts the
// window where SlideFrame says for the time elapsed since the start; the last one puts it at
// the target exactly. The main thread stays free in between, so input, timers and the
// ticker's frames go on while the bar slides.

#include "platform/TRect.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class TAppBarSlide : public QObject {
    Q_OBJECT
public:
    // `moveWindow` puts the window at a rectangle.
    explicit TAppBarSlide(std::function<void(const TRect &)> moveWindow, QObject *parent = nullptr);

    // Moves the window from `from` (where it is) to `to`: in `slideTime` milliseconds, or at once
    // when that is not positive or the window is there. A running slide to `to` goes on; one to
    // another place ends where the window is, and the new one starts from there.
    void MoveTo(const TRect &from, const TRect &to, int slideTime);
    // Ends a running slide with the window at its target.
    void Finish();
    // Ends a running slide with the window where it is.
    void Stop();

    bool Running() const { return m_timer.isActive(); }
    // Where the window is going: the target of the running slide, else `current`.
    TRect Destination(const TRect &current) const { return Running() ? m_to : current; }

private:
    void Step();

    std::function<void(const TRect &)> m_moveWindow;
    QTimer m_timer;
    QElapsedTimer m_clock;
    TRect m_from;
    TRect m_to;
    int m_slideTime = 1;
};
