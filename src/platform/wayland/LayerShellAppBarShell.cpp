#include "platform/wayland/LayerShellAppBarShell.h"

#include "platform/wayland/LayerSurface.h"
#include "platform/wayland/WaylandClient.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <linux/input-event-codes.h>

namespace {

Qt::MouseButton QtButton(unsigned linuxButton)
{
    switch (linuxButton) {
    case BTN_LEFT: return Qt::LeftButton;
    case BTN_RIGHT: return Qt::RightButton;
    case BTN_MIDDLE: return Qt::MiddleButton;
    case BTN_SIDE: return Qt::BackButton;
    case BTN_EXTRA: return Qt::ForwardButton;
    default: return Qt::NoButton;
    }
}

TLayerPlacement::Dock DockOf(unsigned edge)
{
    switch (edge) {
    case ABE_TOP: return TLayerPlacement::Dock::Top;
    case ABE_BOTTOM: return TLayerPlacement::Dock::Bottom;
    case ABE_LEFT: return TLayerPlacement::Dock::Left;
    case ABE_RIGHT: return TLayerPlacement::Dock::Right;
    default: return TLayerPlacement::Dock::None;
    }
}

} // namespace

LayerShellAppBarShell::LayerShellAppBarShell(std::unique_ptr<WaylandClient> client, QObject *parent)
    : NullAppBarShell(parent), m_client(std::move(client))
{
    connect(m_client.get(), &WaylandClient::OutputsChanged, this, [this] {
        for (auto &[window, bar] : m_bars)
            Update(window, bar);
    });
}

LayerShellAppBarShell::~LayerShellAppBarShell() = default;

quintptr LayerShellAppBarShell::Message(unsigned message, APPBARDATA &data)
{
    const quintptr result = NullAppBarShell::Message(message, data);
    if (message == ABM_QUERYPOS && result != 0) {
        if (const auto it = m_bars.find(data.hWnd); it != m_bars.end())
            NarrowToGivenSize(it->second, data.uEdge, data.rc);
    } else if (message == ABM_SETPOS && result != 0) {
        // An empty rectangle keeps no strip (a floating or auto-hidden bar).
        const bool keeps = IsDockingEdgeCode(data.uEdge) && data.rc.Width() > 0 && data.rc.Height() > 0;
        m_bars[data.hWnd].ReservedEdge = keeps ? data.uEdge : ~0u;
    } else if (message == ABM_REMOVE) {
        m_bars.erase(data.hWnd);
    }
    return result;
}

unsigned LayerShellAppBarShell::AutoHideEdgeOf(WId window)
{
    for (unsigned edge : {ABE_LEFT, ABE_TOP, ABE_RIGHT, ABE_BOTTOM}) {
        APPBARDATA data;
        data.uEdge = edge;
        if (NullAppBarShell::Message(ABM_GETAUTOHIDEBAR, data) == window)
            return edge;
    }
    return ~0u;
}

QPoint LayerShellAppBarShell::CursorPos() const
{
    for (const auto &[window, bar] : m_bars)
        if (bar.Surface)
            if (const std::optional<QPointF> pointer = bar.Surface->PointerPosition())
                return bar.FromLayout(bar.Surface->Rect().topLeft() + *pointer).toPoint();
    return NullAppBarShell::CursorPos();
}

bool LayerShellAppBarShell::IsCtrlDown() const
{
    return m_client->CtrlDown() || NullAppBarShell::IsCtrlDown();
}

// A docked surface is as long as the compositor makes it: the output's edge less what the
// surfaces docked before it keep at its ends. The bar takes that length, from its start.
void LayerShellAppBarShell::NarrowToGivenSize(const Bar &bar, unsigned edge, TRect &rect) const
{
    if (!bar.Surface || bar.SurfaceEdge != edge)
        return;
    const QSize given = (QSizeF(bar.Surface->GivenSize()) / bar.QtFactor).toSize();
    if (edge == ABE_TOP || edge == ABE_BOTTOM) {
        if (given.width() > 0 && given.width() < rect.Width())
            rect.Right = rect.Left + given.width();
    } else if (given.height() > 0 && given.height() < rect.Height()) {
        rect.Bottom = rect.Top + given.height();
    }
}

// An auto-hidden surface keeps no strip, but the compositor still places it beside the strips
// of the others, as a docked one.
void LayerShellAppBarShell::FitToBarSurface(WId window, unsigned edge, TRect &rect) const
{
    if (const auto it = m_bars.find(window); it != m_bars.end())
        NarrowToGivenSize(it->second, edge, rect);
}

// The bar's pictures: at the output's scale, in pixels of the layout, and so at Qt's factor
// over those for each of the bar's own.
std::optional<qreal> LayerShellAppBarShell::BarScale(WId window) const
{
    const auto it = m_bars.find(window);
    if (it == m_bars.end())
        return std::nullopt;
    return it->second.Scale * it->second.QtFactor;
}

void LayerShellAppBarShell::UpdateScale(WId window, Bar &bar, int scale, qreal shownFactor)
{
    if (scale == bar.Scale && shownFactor == bar.QtFactor)
        return;
    bar.Scale = scale;
    emit BarScaleChanged(window);
}

// The image's pixels per pixel of the layout, as it was drawn (at BarScale then).
int LayerShellAppBarShell::ImageScale(const Bar &bar)
{
    return std::max(1, qRound(bar.Image.devicePixelRatio() / bar.QtFactor));
}

QRect LayerShellAppBarShell::Bar::ToLayout(const QRect &rect) const
{
    const QPointF topLeft = QtOrigin + QPointF(rect.topLeft() - QtOrigin) * QtFactor;
    return QRect(topLeft.toPoint(), (QSizeF(rect.size()) * QtFactor).toSize());
}

void LayerShellAppBarShell::PlaceBarWindow(WId window, const TRect &rect)
{
    Bar &bar = m_bars[window];
    bar.Rect = rect;
    Update(window, bar);
}

void LayerShellAppBarShell::SetBarShown(WId window, bool shown)
{
    Bar &bar = m_bars[window];
    bar.Shown = shown;
    Update(window, bar);
}

void LayerShellAppBarShell::PresentBar(WId window, const QImage &image, const QRegion &changed)
{
    Bar &bar = m_bars[window];
    bar.Image = image;
    if (bar.Surface)
        bar.Surface->Present(image, changed, ImageScale(bar));
}

void LayerShellAppBarShell::SetBarCursor(WId, Qt::CursorShape shape)
{
    m_client->SetCursor(CursorNames(shape));
}

void LayerShellAppBarShell::Update(WId window, Bar &bar)
{
    const QRect qtRect = bar.Rect.ToQRect();
    if (!bar.Shown || qtRect.isEmpty()) {
        bar.Surface.reset();
        return;
    }
    const qreal shownFactor = bar.QtFactor;
    bar.QtOrigin = QPoint();
    bar.QtFactor = 1;
    if (const QScreen *screen = qGuiApp ? QGuiApplication::screenAt(qtRect.center()) : nullptr) {
        // The X server of Qt's screens counts in the layout's pixels, Qt in its own; Qt's own
        // Wayland platform counts in the layout's too, but its ratio holds the output's scale.
        bar.QtOrigin = screen->geometry().topLeft();
        bar.QtFactor = screen->devicePixelRatio();
        if (QGuiApplication::platformName() == QLatin1String("wayland"))
            if (const TWaylandOutput *output = m_client->OutputAt(qtRect))
                bar.QtFactor /= output->Scale;
    }
    const QRect rect = bar.ToLayout(qtRect);
    const TWaylandOutput *output = m_client->OutputAt(rect);
    if (!output) {
        bar.Surface.reset();
        return;
    }
    if (bar.Surface && bar.Surface->Output() != output->Handle)
        bar.Surface.reset();
    const bool fresh = !bar.Surface;
    if (fresh) {
        bar.Surface = std::make_unique<LayerSurface>(*m_client, output->Handle);
        LayerSurface *surface = bar.Surface.get();
        connect(surface, &LayerSurface::Pointer, this,
                [this, window](TBarPointerEvent::Kind kind, QPointF position, unsigned linuxButton) {
                    OnPointer(window, kind, position, linuxButton);
                });
        connect(surface, &LayerSurface::Closed, this, [this, window] {
            // The compositor took the surface away (its output went): a new one on the output
            // the bar is on now, later, outside the surface's own callback.
            QMetaObject::invokeMethod(this, [this, window] {
                const auto it = m_bars.find(window);
                if (it == m_bars.end())
                    return;
                it->second.Surface.reset();
                Update(window, it->second);
            }, Qt::QueuedConnection);
        });
        connect(surface, &LayerSurface::Resized, this, [this, window] {
            NotifyPositionChanged(window);
            emit BarSurfaceResized(window);
        });
    }
    bar.SurfaceEdge = bar.ReservedEdge != ~0u ? bar.ReservedEdge : AutoHideEdgeOf(window);
    TLayerPlacement placement;
    placement.Edge = DockOf(bar.SurfaceEdge);
    placement.Reserved = bar.ReservedEdge != ~0u;
    placement.Rect = rect;
    placement.Output = output->Rect;
    bar.Surface->Place(placement);
    UpdateScale(window, bar, output->Scale, shownFactor);
    if (fresh && !bar.Image.isNull())
        bar.Surface->Present(bar.Image, QRegion(bar.Image.rect()), ImageScale(bar));
}

void LayerShellAppBarShell::OnPointer(WId window, TBarPointerEvent::Kind kind, QPointF position, unsigned linuxButton)
{
    const auto it = m_bars.find(window);
    if (it == m_bars.end())
        return;
    Qt::MouseButtons &held = it->second.Held;
    TBarPointerEvent event;
    event.Type = kind;
    // On the surface in the layout's pixels; on the bar in Qt's.
    event.Position = position / it->second.QtFactor;
    event.Button = QtButton(linuxButton);
    if (kind == TBarPointerEvent::Press)
        held |= event.Button;
    else if (kind == TBarPointerEvent::Release)
        held &= ~event.Button;
    else if (kind == TBarPointerEvent::Leave)
        held = {};
    event.Buttons = held;
    emit BarPointer(window, event);
}
