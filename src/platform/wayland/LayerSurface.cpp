/*
 * Turns a bar's placement into layer-shell requests and runs one layer surface of the top layer.
 * It sends those requests only when they change, acks each configure, and copies the changed rows
 * of the latest image into one of two shared-memory buffers before attaching and damaging it.
 * Drawing waits for the first configure and for a buffer the compositor has released; each
 * configure and each release try again while rows are still pending. Pointer events from
 * WaylandClient come in surface coordinates and are turned into layout coordinates from where the
 * compositor is known to show the surface, which a sync after each later placement tells.
 */
#include "platform/wayland/LayerSurface.h"

#include "wlr-layer-shell-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

// Docked, the width (top, bottom) or height (left, right) becomes 0 so the compositor stretches
// the surface between the two anchored sides. Reserved, the margin from the edge is 0 and the
// exclusive zone is the bar's thickness; otherwise the margin is the bar's distance from that
// edge. Example: a bar 30 high at y = -20 on an output at y = 0, docked on Top without its strip,
// gets MarginTop -20 and ExclusiveZone 0.
TLayerRequests LayerRequestsFor(const TLayerPlacement &placement)
{
    using Dock = TLayerPlacement::Dock;
    const QRect &rect = placement.Rect;
    const QRect &output = placement.Output;
    TLayerRequests requests;
    requests.Width = rect.width();
    requests.Height = rect.height();
    // Distances of the bar's edges from the output's (negative where it stands out).
    const int top = rect.top() - output.top();
    const int left = rect.left() - output.left();
    // These count from the output's far sides: on an output 1080 high at y = 0, a bar at y = 1050
    // that is 30 high gives bottom = 1080 - 1080 = 0.
    const int bottom = (output.top() + output.height()) - (rect.top() + rect.height());
    const int right = (output.left() + output.width()) - (rect.left() + rect.width());
    constexpr unsigned horizontal = ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;
    constexpr unsigned vertical = ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM;
    switch (placement.Edge) {
    case Dock::Top:
        requests.Anchor = ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | horizontal;
        requests.Width = 0;
        requests.MarginTop = placement.Reserved ? 0 : top;
        requests.ExclusiveZone = placement.Reserved ? rect.height() : 0;
        break;
    case Dock::Bottom:
        requests.Anchor = ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM | horizontal;
        requests.Width = 0;
        requests.MarginBottom = placement.Reserved ? 0 : bottom;
        requests.ExclusiveZone = placement.Reserved ? rect.height() : 0;
        break;
    case Dock::Left:
        requests.Anchor = ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | vertical;
        requests.Height = 0;
        requests.MarginLeft = placement.Reserved ? 0 : left;
        requests.ExclusiveZone = placement.Reserved ? rect.width() : 0;
        break;
    case Dock::Right:
        requests.Anchor = ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT | vertical;
        requests.Height = 0;
        requests.MarginRight = placement.Reserved ? 0 : right;
        requests.ExclusiveZone = placement.Reserved ? rect.width() : 0;
        break;
    case Dock::None:
        // At its place on the output, whatever other surfaces keep.
        requests.Anchor = ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT;
        requests.MarginTop = top;
        requests.MarginLeft = left;
        requests.ExclusiveZone = -1;
        break;
    }
    return requests;
}

// Static trampolines from the protocol's listeners to the LayerSurface given as user data; they
// reach its buffers and pending rows directly.
struct LayerSurfaceCallbacks {
    static void Configure(void *data, zwlr_layer_surface_v1 *, uint32_t serial, uint32_t width, uint32_t height)
    {
        static_cast<LayerSurface *>(data)->Configured(serial, int(width), int(height));
    }

    static void Closed(void *data, zwlr_layer_surface_v1 *) { emit static_cast<LayerSurface *>(data)->Closed(); }

    static constexpr zwlr_layer_surface_v1_listener layerListener = {Configure, Closed};

    // The compositor no longer reads that buffer, so it is free again, and a draw that found no
    // free buffer while rows were pending is tried now.
    static void Release(void *data, wl_buffer *buffer)
    {
        auto *surface = static_cast<LayerSurface *>(data);
        for (LayerSurface::Buffer &b : surface->m_buffers)
            if (b.Handle == buffer)
                b.Busy = false;
        if (!surface->m_pending.isEmpty())
            surface->Draw();
    }

    static constexpr wl_buffer_listener bufferListener = {Release};

    // Answers a sync sent after a placement; PlaceTaken pops every placement up to this one.
    static void PlaceDone(void *data, wl_callback *callback, uint32_t)
    {
        static_cast<LayerSurface *>(data)->PlaceTaken(callback);
    }

    static constexpr wl_callback_listener placeListener = {PlaceDone};
};

// The surface and its layer role are made together, but nothing is committed until Place, whose
// first commit asks for the first configure. The surface joins the client's pointer listeners so
// events on it come to this object.
LayerSurface::LayerSurface(WaylandClient &client, wl_output *output, QObject *parent)
    : QObject(parent), m_client(client), m_output(output)
{
    m_surface = wl_compositor_create_surface(m_client.Compositor());
    m_layer = zwlr_layer_shell_v1_get_layer_surface(m_client.LayerShell(), m_surface, m_output,
                                                    ZWLR_LAYER_SHELL_V1_LAYER_TOP, "strandline");
    zwlr_layer_surface_v1_add_listener(m_layer, &LayerSurfaceCallbacks::layerListener, this);
    // A click on the bar gives it the keyboard, and with it the modifiers held (Ctrl drags it
    // off its edge); the compositor tells them to the surface that has the keyboard only.
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy *>(m_layer)) >= ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND_SINCE_VERSION)
        zwlr_layer_surface_v1_set_keyboard_interactivity(m_layer, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND);
    m_client.SetPointerListener(m_surface, this);
}

// Pending syncs are destroyed first so their answers cannot reach this object once it is gone; the
// pointer listener is removed before the surface, the role object before its wl_surface, and the
// flush sends the destroys.
LayerSurface::~LayerSurface()
{
    for (const auto &[callback, place] : m_placesInFlight)
        wl_callback_destroy(callback);
    m_client.RemovePointerListener(m_surface);
    zwlr_layer_surface_v1_destroy(m_layer);
    wl_surface_destroy(m_surface);
    for (Buffer &buffer : m_buffers)
        Release(buffer);
    m_client.Flush();
}

// The placement is always kept, since LocalPointer counts from its rectangle, but requests go out
// only when they differ from the last ones sent, so an unchanged placement costs no commit. The
// first placement counts as shown at once; each later one queues a sync whose answer marks when
// the compositor has taken it.
void LayerSurface::Place(const TLayerPlacement &placement)
{
    m_placement = placement;
    const TLayerRequests requests = LayerRequestsFor(placement);
    if (m_sent == requests)
        return;
    zwlr_layer_surface_v1_set_anchor(m_layer, requests.Anchor);
    // A docked side's 0 asks the compositor to choose that length; a negative width or height is
    // sent as 0.
    zwlr_layer_surface_v1_set_size(m_layer, unsigned(std::max(0, requests.Width)), unsigned(std::max(0, requests.Height)));
    zwlr_layer_surface_v1_set_exclusive_zone(m_layer, requests.ExclusiveZone);
    zwlr_layer_surface_v1_set_margin(m_layer, requests.MarginTop, requests.MarginRight, requests.MarginBottom,
                                     requests.MarginLeft);
    const bool first = !m_sent;
    m_sent = requests;
    // The first commit has no buffer and asks for the first configure; later ones move the
    // surface with the picture it has.
    wl_surface_commit(m_surface);
    if (first) {
        m_shownAt = placement.Rect.topLeft();
    } else {
        wl_callback *callback = wl_display_sync(m_client.Display());
        wl_callback_add_listener(callback, &LayerSurfaceCallbacks::placeListener, this);
        m_placesInFlight.emplace_back(callback, placement.Rect.topLeft());
    }
    m_client.Flush();
}

// Sync answers come in the order the syncs were sent, so every placement queued before the
// answered one has been taken too. Example: with A, B and C in flight, B's answer pops A and B,
// leaves m_shownAt at B's place and keeps C waiting.
void LayerSurface::PlaceTaken(wl_callback *callback)
{
    while (!m_placesInFlight.empty()) {
        const auto [sent, place] = m_placesInFlight.front();
        m_placesInFlight.pop_front();
        wl_callback_destroy(sent);
        m_shownAt = place;
        if (sent == callback)
            break;
    }
}

std::optional<QPointF> LayerSurface::PointerPosition() const
{
    if (!m_pointer)
        return std::nullopt;
    return LocalPointer();
}

// The pointer in layout coordinates less the corner of the bar's rectangle as last placed; with no
// pointer it gives (0, 0).
QPointF LayerSurface::LocalPointer() const
{
    return m_pointer.value_or(QPointF(m_placement.Rect.topLeft())) - QPointF(m_placement.Rect.topLeft());
}

// The ack goes out with the commit that follows it. The first configure makes the whole image
// pending, since nothing could be drawn before it; with nothing pending the surface is still
// committed so the ack takes effect. Resized also fires on the first configure, since m_given
// starts as an invalid QSize.
void LayerSurface::Configured(unsigned serial, int width, int height)
{
    zwlr_layer_surface_v1_ack_configure(m_layer, serial);
    const QSize given(width, height);
    const bool resized = given != m_given;
    m_given = given;
    if (!m_configured) {
        m_configured = true;
        m_pending = QRegion(m_image.rect());
    }
    if (!m_pending.isEmpty())
        Draw();
    else
        wl_surface_commit(m_surface);
    if (resized)
        emit Resized();
}

// A new size, pixel ratio or scale makes the whole image pending, since rows in the buffers no
// longer line up; otherwise the changed region adds to what is still pending, keeping rows that a
// draw without a free buffer left behind. A scale below 1 counts as 1.
void LayerSurface::Present(const QImage &image, const QRegion &changed, int scale)
{
    scale = std::max(1, scale);
    if (image.size() != m_image.size() || image.devicePixelRatio() != m_image.devicePixelRatio()
        || scale != m_imageScale)
        m_pending = QRegion(image.rect());
    else
        m_pending += changed;
    m_image = image;
    m_imageScale = scale;
    Draw();
}

void LayerSurface::Draw()
{
    if (!m_configured || m_image.isNull() || m_pending.isEmpty())
        return;
    // The compositor refuses a buffer whose size its scale does not divide.
    int scale = m_imageScale;
    // Both sides are rounded down to a multiple of the scale: a 101 by 31 image at scale 2 gives a
    // 100 by 30 buffer. An image narrower or lower than the scale would leave nothing, so it goes
    // whole at scale 1.
    QSize size(m_image.width() / scale * scale, m_image.height() / scale * scale);
    if (size.isEmpty()) {
        scale = 1;
        size = m_image.size();
    }
    Buffer *buffer = FreeBuffer(size);
    if (!buffer)
        return; // drawn when the compositor gives one back
    // Four bytes a pixel, as in the XRGB8888 buffers Allocate makes; rowBytes covers only the
    // rounded width, so the columns past it are left out.
    const QImage image = m_image.convertToFormat(QImage::Format_RGB32);
    const int rowBytes = size.width() * 4;
    // Whole rows are copied: those this buffer missed since it was last written (Stale) and those
    // pending now; rows past the rounded height are skipped.
    for (const QRect &rect : buffer->Stale + m_pending)
        for (int y = rect.top(); y <= rect.bottom() && y < size.height(); ++y)
            std::memcpy(buffer->Data + size_t(y) * buffer->Stride, image.constScanLine(y), rowBytes);
    // The other buffer still holds the old rows, so the pending ones become stale for it and are
    // copied when it is next used.
    for (Buffer &other : m_buffers)
        if (&other != buffer)
            other.Stale += m_pending;
    buffer->Stale = QRegion();
    buffer->Busy = true;

    const bool rescaled = scale != m_bufferScale;
    if (rescaled) {
        wl_surface_set_buffer_scale(m_surface, scale);
        m_bufferScale = scale;
    }
    wl_surface_attach(m_surface, buffer->Handle, 0, 0);
    // Damage is in buffer pixels, a band of full width for each pending rectangle, matching the
    // whole rows copied.
    for (const QRect &rect : m_pending)
        wl_surface_damage_buffer(m_surface, 0, rect.y(), size.width(), rect.height());
    wl_surface_commit(m_surface);
    m_pending = QRegion();
    // The cursor's size follows the buffer scale (PointerScale), so the client draws it again for
    // the new scale.
    if (rescaled)
        m_client.PointerScaleChanged(m_surface);
    m_client.Flush();
}

// Takes the first buffer the compositor does not hold; one of another size is freed and made again
// at the new size. Gives nullptr when both are busy or the new allocation fails.
LayerSurface::Buffer *LayerSurface::FreeBuffer(QSize size)
{
    for (Buffer &buffer : m_buffers) {
        if (buffer.Busy)
            continue;
        if (buffer.Size != size) {
            Release(buffer);
            if (!Allocate(buffer, size))
                return nullptr;
        }
        return &buffer;
    }
    return nullptr;
}

// Each buffer gets its own memfd, sized, mapped shared and offered through a pool of its own; the
// pool and the fd go right after, while the wl_buffer and the mapping keep the memory. On failure
// the buffer keeps the empty state Release left.
bool LayerSurface::Allocate(Buffer &buffer, QSize size)
{
    const int stride = size.width() * 4;
    const size_t bytes = size_t(stride) * size_t(size.height());
    const int fd = memfd_create("strandline-bar", MFD_CLOEXEC);
    if (fd < 0)
        return false;
    if (ftruncate(fd, off_t(bytes)) != 0) {
        close(fd);
        return false;
    }
    void *data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) {
        close(fd);
        return false;
    }
    wl_shm_pool *pool = wl_shm_create_pool(m_client.Shm(), fd, int(bytes));
    buffer.Handle = wl_shm_pool_create_buffer(pool, 0, size.width(), size.height(), stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    wl_buffer_add_listener(buffer.Handle, &LayerSurfaceCallbacks::bufferListener, this);
    buffer.Data = static_cast<uchar *>(data);
    buffer.Size = size;
    buffer.Stride = stride;
    buffer.Bytes = bytes;
    buffer.Busy = false;
    // A new buffer holds nothing yet.
    buffer.Stale = QRegion(QRect(QPoint(0, 0), size));
    return true;
}

// Leaves the buffer empty: null handle, no mapping, not busy and of no size, so FreeBuffer takes
// it and allocates it anew.
void LayerSurface::Release(Buffer &buffer)
{
    if (buffer.Handle)
        wl_buffer_destroy(buffer.Handle);
    if (buffer.Data)
        munmap(buffer.Data, buffer.Bytes);
    buffer = Buffer{};
}

// Enter gives coordinates counted from where the compositor shows the surface; the held-button
// count starts again at 0, since presses made elsewhere never came here.
void LayerSurface::PointerEnter(double x, double y)
{
    m_pointer = QPointF(m_shownAt) + QPointF(x, y);
    m_buttonsHeld = 0;
    m_pressedAt.reset();
    emit Pointer(TBarPointerEvent::Enter, LocalPointer(), 0);
}

void LayerSurface::PointerLeave()
{
    const QPointF last = LocalPointer();
    m_pointer.reset();
    m_buttonsHeld = 0;
    m_pressedAt.reset();
    emit Pointer(TBarPointerEvent::Leave, last, 0);
}

void LayerSurface::PointerMotion(double x, double y)
{
    // While a button is held, positions count from where the surface was when the first button
    // went down, else from where it is shown.
    m_pointer = QPointF(m_pressedAt.value_or(m_shownAt)) + QPointF(x, y);
    emit Pointer(TBarPointerEvent::Motion, LocalPointer(), 0);
}

void LayerSurface::PointerButton(unsigned button, bool pressed)
{
    // Only the first press records the place and only the last release clears it; a release when
    // none is counted as held (pressed before the pointer came in) changes nothing.
    if (pressed && m_buttonsHeld++ == 0)
        m_pressedAt = m_shownAt;
    else if (!pressed && m_buttonsHeld > 0 && --m_buttonsHeld == 0)
        m_pressedAt.reset();
    emit Pointer(pressed ? TBarPointerEvent::Press : TBarPointerEvent::Release, LocalPointer(), button);
}
