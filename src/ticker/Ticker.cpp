#include "ticker/Ticker.h"

#include "colors/ResolvedColor.h"
#include "ticker/DevicePixels.h"
#include "ticker/DrawThread.h"
#include "ticker/TickerPaint.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cstring>

namespace {

// The rows in which two frames of equal size and ratio differ, as full-width rectangles in the
// frames' device pixels.
QRegion ChangedRows(const QImage &before, const QImage &after)
{
    if (before.size() != after.size() || before.devicePixelRatio() != after.devicePixelRatio())
        return QRegion(after.rect());
    const std::size_t rowBytes = std::size_t(after.width()) * sizeof(QRgb);
    QRegion changed;
    int firstChanged = -1;
    for (int y = 0; y <= after.height(); ++y) {
        const bool differs = y < after.height() &&
                             std::memcmp(before.constScanLine(y), after.constScanLine(y), rowBytes) != 0;
        if (differs && firstChanged < 0)
            firstChanged = y;
        if (!differs && firstChanged >= 0) {
            changed += QRect(0, firstChanged, after.width(), y - firstChanged);
            firstChanged = -1;
        }
    }
    return changed;
}

// The logical rows of the control that hold the device rows of `rows` (full-width rectangles),
// `width` logical pixels wide.
QRegion LogicalRows(const QRegion &rows, int width, qreal ratio)
{
    if (ratio == 1)
        return rows;
    QRegion logical;
    for (const QRect &r : rows) {
        const int top = LogicalFloor(r.top(), ratio);
        logical += QRect(0, top, width, LogicalCeil(r.top() + r.height(), ratio) - top);
    }
    return logical;
}

// The part of a frame at `ratio` that shows the logical rectangle `rect` of the control.
QRectF DeviceRect(const QRect &rect, qreal ratio)
{
    return QRectF(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio);
}

} // namespace

TTicker::TTicker(QWidget *parent) : QWidget(parent), m_thread(std::make_unique<TDrawThread>(m_clock))
{
    qRegisterMetaType<TTickerItem>();
    setCursor(Qt::PointingHandCursor);
    // Every paint covers the whole area from Buffer: no need to clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_thread->start(QThread::HighestPriority);
}

TTicker::~TTicker()
{
    // A frame may already be waiting in the event queue with the draw thread blocked on it:
    // end the thread first (no new frames), then throw that frame away, which releases it.
    m_thread->End();
    QCoreApplication::removePostedEvents(this, TDrawThread::FrameEventType());
    m_thread->wait();
}

void TTicker::SetText(std::uint8_t band, const QStringList &lines)
{
    QStringList &text = m_state.Bands[band].Text;
    if (text == lines)
        return;
    text = lines;
    std::erase_if(m_state.HitAreas, [band](const TTickerHitArea &area) { return area.Band == band; });
    // A stopped ticker shows new lines at once, standing still, so that what is on screen and
    // what a click finds stay the same lines.
    if (!m_running)
        DrawStill();
}

void TTicker::SetShowTickerBottom(bool show)
{
    m_state.ShowTickerBottom = show;
    Redraw();
}

void TTicker::SetDrawingStyle(TDrawingStyle style)
{
    m_state.DrawingStyle = style;
    for (TTickerBand &band : m_state.Bands) {
        band.Position = 0;
        band.Index = 0;
    }
}

void TTicker::Start()
{
    m_running = true;
    m_clock.SetPaused(false);
    m_thread->Wake();
}

void TTicker::Stop()
{
    m_running = false;
    m_clock.SetPaused(true);
}

void TTicker::DrawFrame()
{
    if (m_running)
        Render();
}

void TTicker::DrawStill()
{
    if (m_hasFrame)
        Render();
}

void TTicker::Render()
{
    if (!isVisible())
        return;
    const qreal ratio = FrameRatio();
    const QSize frameSize = ToDeviceSize(size(), ratio);
    if (frameSize.isEmpty())
        return;
    if (m_nextFrame.size() != frameSize || m_nextFrame.devicePixelRatio() != ratio) {
        m_nextFrame = QImage(frameSize, QImage::Format_RGB32);
        m_nextFrame.setDevicePixelRatio(ratio);
    }
    m_renderer.DrawFrame(m_nextFrame, m_state, FrameCounter());
    // Only rows that differ from the frame on screen go to the screen; an unchanged frame costs
    // no copy at all.
    const QRegion changed = ChangedRows(m_buffer, m_nextFrame);
    std::swap(m_buffer, m_nextFrame);
    m_hasFrame = true;
    if (changed.isEmpty())
        return;
    if (m_frameSink)
        m_frameSink(LogicalRows(changed, width(), ratio));
    else
        update(LogicalRows(changed, width(), ratio));
}

void TTicker::FrameRatioChanged()
{
    if (m_running)
        return;
    if (m_hasFrame)
        DrawStill();
    else
        Redraw();
}

void TTicker::Redraw()
{
    if (m_running)
        return;
    ResizeBuffer();
    update();
}

// Keeps the last frame at the top left; area that a larger control newly shows gets the band
// backgrounds until the next frame. A frame of another device pixel ratio (the control moved to a
// screen of another density) is kept at its logical size.
void TTicker::ResizeBuffer()
{
    // Before the first frame there is no last frame to keep: the backgrounds are shown as the
    // properties are now.
    if (!m_hasFrame)
        m_buffer = QImage();
    const qreal ratio = FrameRatio();
    const QSize newSize = ToDeviceSize(size(), ratio);
    if (m_buffer.size() == newSize && m_buffer.devicePixelRatio() == ratio)
        return;
    if (newSize.isEmpty()) {
        m_buffer = QImage();
        return;
    }
    QImage resized(newSize, QImage::Format_RGB32);
    resized.setDevicePixelRatio(ratio);
    m_renderer.DrawBackground(resized, m_state);
    if (!m_buffer.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, m_buffer);
    }
    m_buffer = std::move(resized);
}

int TTicker::MeasureText(const QString &text, TMeasure measure, TFontKind kind, int band) const
{
    const QImage surface = m_buffer.isNull() ? QImage(1, 1, QImage::Format_RGB32) : m_buffer;
    return ::MeasureText(surface, text, measure, kind, m_state.Bands[band == 0 ? 0 : 1]);
}

bool TTicker::event(QEvent *event)
{
    if (event->type() == TDrawThread::FrameEventType()) {
        DrawFrame();
        return true;
    }
    return QWidget::event(event);
}

void TTicker::paintEvent(QPaintEvent *event)
{
    if (!m_running)
        ResizeBuffer();
    QPainter painter(this);
    const qreal ratio = m_buffer.devicePixelRatio();
    if (m_buffer.isNull() || m_buffer.deviceIndependentSize().toSize() != size())
        painter.fillRect(event->rect(), ToQColor(Top().ColorFrom));
    for (const QRect &rect : event->region()) {
        if (ratio == 1)
            painter.drawImage(rect.topLeft(), m_buffer, rect);
        else
            painter.drawImage(QRectF(rect), m_buffer, DeviceRect(rect, ratio));
    }
}

TTickerItem TTicker::ItemUnderCursor() const
{
    // Where the cursor is now, not where the button was released.
    const QPoint point = mapFromGlobal(m_cursorPosition ? m_cursorPosition() : QCursor::pos());
    return HitTest(m_state.HitAreas, point.x(), point.y());
}

void TTicker::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit OnTickerTextClick(ItemUnderCursor());
}

void TTicker::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit OnTickerTextDblClick(ItemUnderCursor());
}
