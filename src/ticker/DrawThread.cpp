#include "ticker/DrawThread.h"

#include "ticker/TickerBand.h"

#include <QCoreApplication>

#include <chrono>

namespace {

// A frame on its way to the main thread. Whether it is dispatched or thrown away unseen (the
// target is being destroyed), deleting it lets the waiting draw thread go on.
class TFrameEvent : public QEvent {
public:
    explicit TFrameEvent(QSemaphore &drawn) : QEvent(TDrawThread::FrameEventType()), m_drawn(drawn) {}
    ~TFrameEvent() override { m_drawn.release(); }

private:
    QSemaphore &m_drawn;
};

} // namespace

TDrawThread::TDrawThread(TFrameClock &clock) : m_clock(clock) {}

TDrawThread::~TDrawThread()
{
    End();
    wait();
}

QEvent::Type TDrawThread::FrameEventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

std::uint32_t TDrawThread::TickCount()
{
    using namespace std::chrono;
    return std::uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void TDrawThread::Wake()
{
    { std::lock_guard lock(m_mutex); }
    m_wake.notify_all();
}

void TDrawThread::End()
{
    {
        std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_wake.notify_all();
}

void TDrawThread::run()
{
    LastTick = TickCount();
    std::unique_lock lock(m_mutex);
    while (!m_ending) {
        if (m_clock.Paused()) {
            m_wake.wait(lock, [this] { return m_ending || !m_clock.Paused(); });
            continue;
        }
        const std::uint32_t elapsed = TickCount() - LastTick;  // unsigned: survives the wrap
        if (elapsed < MinimumFramePause) {
            // One wait for the rest of the pause instead of 1 ms steps; Stop, Start and End
            // still get an answer at once.
            m_wake.wait_for(lock, std::chrono::milliseconds(MinimumFramePause - elapsed));
            continue;
        }
        m_clock.SetFrameCounter(NextFrameCounter(m_clock.FrameCounter()));
        // Posted under the lock that End takes, so after End no frame can reach the target.
        QCoreApplication::postEvent(&m_clock.Target(), new TFrameEvent(m_frameDrawn));
        lock.unlock();
        m_frameDrawn.acquire();
        LastTick = TickCount();
        lock.lock();
    }
}
