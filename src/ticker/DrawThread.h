#pragma once
// The ticker's pacemaker. It never draws: it waits at least 10 ms after the end of a frame,
// advances the clock's FrameCounter, hands the next frame to the clock's target on the main
// thread and waits until that frame has been drawn, so frames never queue up and a busy main
// thread slows the animation. While the clock is paused it blocks until Wake.

#include "ticker/FrameClock.h"

#include <QEvent>
#include <QSemaphore>
#include <QThread>

#include <condition_variable>
#include <cstdint>
#include <mutex>

class TDrawThread : public QThread {
public:
    static constexpr std::uint32_t MinimumFramePause = 10;  // milliseconds

    explicit TDrawThread(TFrameClock &clock);
    ~TDrawThread() override;

    // Wakes a parked or waiting thread to look at the pause flag again (after it is cleared).
    void Wake();
    // Ends the loop for good; no frame is handed over after it returns. A frame already posted
    // is released by removing it from the target's event queue (or by drawing it).
    void End();

    // The event type of the frames posted to the target; the ticker runs DrawFrame for it.
    static QEvent::Type FrameEventType();

protected:
    void run() override;

private:
    static std::uint32_t TickCount();

    TFrameClock &m_clock;
    std::uint32_t LastTick = 0;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_ending = false;
    // Released when a handed-over frame has been drawn or thrown away. A member, not a local of
    // the loop: the main thread may still be inside release() when the waiting thread wakes.
    QSemaphore m_frameDrawn;
};
