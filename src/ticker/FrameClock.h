#pragma once
// What a ticker shares with its draw thread: the pause flag, the frame counter and the object
// the frames are posted to. The flag and the counter are the only values both threads touch.

#include <QObject>

#include <atomic>

class TFrameClock {
public:
    explicit TFrameClock(QObject &target) : m_target(target) {}
    TFrameClock(const TFrameClock &) = delete;
    TFrameClock &operator=(const TFrameClock &) = delete;

    // Receives the frames: an object of the main thread, which draws a frame for each.
    QObject &Target() const { return m_target; }

    // Set while the ticker is stopped; the draw thread parks while it is set.
    bool Paused() const { return m_paused.load(); }
    void SetPaused(bool paused) { m_paused.store(paused); }

    // Advanced by the draw thread before every frame: 0..10000, then 0 again.
    int FrameCounter() const { return m_frameCounter.load(); }
    void SetFrameCounter(int value) { m_frameCounter.store(value); }

private:
    QObject &m_target;
    std::atomic<bool> m_paused{false};
    std::atomic<int> m_frameCounter{0};
};
