/*
 * Slides the window by stepping a precise timer every 10 ms. Each step asks SlideFrame for the
 * place belonging to the time measured by the clock, so a late timer never slows the slide down.
 */
#include "appbar/AppBarSlide.h"

#include "appbar/AppBarGeometry.h"

namespace {

// Each step is a request to the window system; one every few milliseconds is smooth enough.
constexpr int StepIntervalMs = 10;

} // namespace

TAppBarSlide::TAppBarSlide(std::function<void(const TRect &)> moveWindow, QObject *parent)
    : QObject(parent), m_moveWindow(std::move(moveWindow))
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(StepIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &TAppBarSlide::Step);
}

void TAppBarSlide::MoveTo(const TRect &from, const TRect &to, int slideTime)
{
    // A request for the same target during a slide is ignored, so the slide is neither restarted
    // nor made to jump.
    if (Running() && m_to == to)
        return;
    Stop();
    if (slideTime <= 0 || from == to) {
        m_moveWindow(to);
        return;
    }
    m_from = from;
    m_to = to;
    m_slideTime = slideTime;
    m_clock.start();
    m_timer.start();
}

void TAppBarSlide::Finish()
{
    if (!Running())
        return;
    m_timer.stop();
    m_moveWindow(m_to);
}

void TAppBarSlide::Stop()
{
    m_timer.stop();
}

void TAppBarSlide::Step()
{
    const qint64 elapsed = m_clock.elapsed();
    // The last step puts the window at the target itself. Earlier steps use computed frames: from
    // left 0 to left 100 over 400 ms, the step at 100 ms puts left at 25.
    if (elapsed >= m_slideTime) {
        Finish();
        return;
    }
    m_moveWindow(SlideFrame(m_from, m_to, elapsed, m_slideTime));
}
