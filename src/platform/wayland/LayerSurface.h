#pragma once
// LayerSurface: one bar on a layer surface of the top layer, drawn into shared-memory buffers.
//
// Docked, the surface is anchored to its edge and both sides and keeps a strip as wide as the
// bar (its exclusive zone); otherwise it is anchored to the top-left corner of its output, at the
// place its margins give, and keeps nothing: a floating bar, and an auto-hidden bar whose slide
// is the margin going negative. The picture comes as whole images of the bar; only the rows that
// changed are copied into a free buffer and damaged.

#include "platform/AppBarShell.h"
#include "platform/wayland/WaylandClient.h"

#include <QImage>
#include <QRect>
#include <QRegion>

#include <array>
#include <deque>
#include <optional>
#include <utility>

struct wl_buffer;
struct wl_callback;
struct wl_surface;
struct zwlr_layer_surface_v1;

// Where a layer surface stands on its output.
struct TLayerPlacement {
    enum class Dock { None, Top, Bottom, Left, Right };
    Dock Edge = Dock::None;
    bool Reserved = false; // docked keeping its strip; docked without it: auto-hidden
    QRect Rect;     // the bar's rectangle in layout coordinates
    QRect Output;   // its output's rectangle
    bool operator==(const TLayerPlacement &) const = default;
};

// What the layer shell is asked for a placement (the requests set_anchor, set_size,
// set_exclusive_zone and set_margin take these values).
struct TLayerRequests {
    unsigned Anchor = 0;
    int Width = 0;
    int Height = 0;
    int ExclusiveZone = 0;
    int MarginTop = 0, MarginRight = 0, MarginBottom = 0, MarginLeft = 0;
    bool operator==(const TLayerRequests &) const = default;
};
TLayerRequests LayerRequestsFor(const TLayerPlacement &placement);

class LayerSurface : public QObject, private WaylandPointerListener {
    Q_OBJECT
public:
    LayerSurface(WaylandClient &client, wl_output *output, QObject *parent = nullptr);
    ~LayerSurface() override;

    wl_output *Output() const { return m_output; }
    void Place(const TLayerPlacement &placement);
    // Shows `image` (Format_RGB32) with `scale` of its pixels to each of the surface's (the
    // output's scale; the last rows or columns that do not make up a whole surface pixel are
    // left out). `changed` (in the image's pixels) differs from the last image shown.
    void Present(const QImage &image, const QRegion &changed, int scale);
    // The bar's rectangle in layout coordinates, as last placed.
    QRect Rect() const { return m_placement.Rect; }
    // The pointer's place on the surface, if it is over it.
    std::optional<QPointF> PointerPosition() const;
    // The size the compositor gave the surface in its last configure event, in surface
    // coordinates (docked: the output's length less the strips that other surfaces keep).
    QSize GivenSize() const { return m_given; }

signals:
    void Pointer(TBarPointerEvent::Kind kind, QPointF position, unsigned linuxButton);
    void Closed();
    // The compositor gave the surface another size than before (GivenSize).
    void Resized();

private:
    struct Buffer {
        wl_buffer *Handle = nullptr;
        uchar *Data = nullptr;
        QSize Size;
        int Stride = 0;
        size_t Bytes = 0;
        bool Busy = false;
        QRegion Stale; // rows that changed since this buffer was last written
    };

    friend struct LayerSurfaceCallbacks;
    void PointerEnter(double x, double y) override;
    void PointerLeave() override;
    void PointerMotion(double x, double y) override;
    void PointerButton(unsigned button, bool pressed) override;
    int PointerScale() const override { return m_bufferScale; }

    void Configured(unsigned serial, int width, int height);
    void Draw();
    void PlaceTaken(wl_callback *callback);
    QPointF LocalPointer() const;
    Buffer *FreeBuffer(QSize size);
    bool Allocate(Buffer &buffer, QSize size);
    void Release(Buffer &buffer);

    WaylandClient &m_client;
    wl_output *m_output;
    wl_surface *m_surface = nullptr;
    zwlr_layer_surface_v1 *m_layer = nullptr;
    TLayerPlacement m_placement;
    std::optional<TLayerRequests> m_sent;
    bool m_configured = false;
    QSize m_given;
    int m_bufferScale = 1;
    int m_imageScale = 1; // as the image was presented
    QImage m_image;
    QRegion m_pending; // changed rows not yet on a buffer
    std::array<Buffer, 2> m_buffers;
    std::optional<QPointF> m_pointer; // in layout coordinates
    // Where the compositor has the surface's top-left (layout coordinates): the pointer's places
    // it reports count from there until it has taken the later placements, each known by the
    // answer to a sync sent right after it. While a button is held sway counts them from where
    // the surface was when it went down, however the surface moved since (a bar being dragged).
    QPoint m_shownAt;
    std::deque<std::pair<wl_callback *, QPoint>> m_placesInFlight;
    std::optional<QPoint> m_pressedAt;
    int m_buttonsHeld = 0;
};
