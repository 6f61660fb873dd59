#pragma once
// The ticker's pacemaker. It never draws: it waits at least 10 ms after the end of a frame,
// advances the ticker's FrameCounter, hands the next frame to the main thread and waits until
// that frame has been drawn, so frames never queue up and a busy main thread slows the
// animation. While the ticker's PausedFlag is set it blocks until Start wakes it.

#include <QEvent>
#include <QSemaphore>
#include <QThread>

#include <condition_variable>
#include <cstdint>
#include <mutex>

class TTicker;

class TDrawThread : public QThread {
public:
    static constexpr std::uint32_t MinimumFramePause = 10;  // milliseconds

    explicit TDrawThread(TTicker &ticker);
    ~TDrawThread() override;

    // Wakes a parked or waiting thread to look at the pause flag again (after Start).
    void Wake();
    // Ends the loop for good; no frame is handed over after it returns. A frame already posted
    // is released by removing it from the ticker's event queue (or by drawing it).
    void End();

    // The event type of the frames posted to the ticker; the ticker runs DrawFrame for it.
    static QEvent::Type FrameEventType();

protected:
    void run() override;

private:
    static std::uint32_t TickCount();

    TTicker &m_ticker;
    std::uint32_t LastTick = 0;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_ending = false;
    // Released when a handed-over frame has been drawn or thrown away. A member, not a local of
    // the loop: the main thread may still be inside release() when the waiting thread wakes.
    QSemaphore m_frameDrawn;
};
