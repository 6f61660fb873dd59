#pragma once
// LayerShellAppBarShell: the bar on a Wayland compositor's layer shell (zwlr_layer_shell_v1:
// sway, Hyprland, river, labwc, Wayfire, KWin).
//
// The bar window itself stays off screen; the shell shows its picture on a layer surface of the
// output the bar's rectangle lies on, over a connection of its own (WaylandClient), and hands
// the pointer's events on that surface back to the bar. A bar docked with ABM_SETPOS keeps its
// strip as the surface's exclusive zone, and the compositor stacks the strips of all panels on
// an edge; so ABM_QUERYPOS narrows nothing. The rest of the protocol (registration, one
// auto-hide bar per edge) is kept as the null shell keeps it, and so are the desktop's facts,
// which come from Qt's screens (the program's other windows keep their Qt platform).

#include "platform/NullAppBarShell.h"

#include <map>
#include <memory>

class LayerSurface;
class WaylandClient;

class LayerShellAppBarShell : public NullAppBarShell {
    Q_OBJECT
public:
    // `client` must offer the layer shell.
    LayerShellAppBarShell(std::unique_ptr<WaylandClient> client, QObject *parent = nullptr);
    ~LayerShellAppBarShell() override;

    quintptr Message(unsigned message, APPBARDATA &data) override;
    QPoint CursorPos() const override;
    // Ctrl as the compositor tells the bar's surface when that has the keyboard (a click gives
    // it), else as the X server of the other windows knows it.
    bool IsCtrlDown() const override;

    bool ShowsBarSurface() const override { return true; }
    void PlaceBarWindow(WId window, const TRect &rect) override;
    void SetBarShown(WId window, bool shown) override;
    void PresentBar(WId window, const QImage &image, const QRegion &changed) override;
    void SetBarCursor(WId window, Qt::CursorShape shape) override;
    std::optional<qreal> BarScale(WId window) const override;
    void FitToBarSurface(WId window, unsigned edge, TRect &rect) const override;

private:
    struct Bar {
        unsigned ReservedEdge = ~0u; // the edge of its strip (ABM_SETPOS), none if not docked
        TRect Rect;
        bool Shown = false;
        QImage Image;
        Qt::MouseButtons Held;
        std::unique_ptr<LayerSurface> Surface;
        unsigned SurfaceEdge = ~0u; // the edge the surface is docked on (strip or auto-hide)
        int Scale = 1;              // of the output it is on, as last told
        // Qt's own scale over the layout where the bar is (QT_SCALE_FACTOR and the like): the
        // layout's pixels per pixel of Qt's, and the top-left corner of that Qt screen, which
        // both count the same.
        qreal QtFactor = 1;
        QPoint QtOrigin;
        QRect ToLayout(const QRect &rect) const;
        QPointF FromLayout(QPointF point) const { return QtOrigin + (point - QtOrigin) / QtFactor; }
    };

    void Update(WId window, Bar &bar);
    static int ImageScale(const Bar &bar);
    unsigned AutoHideEdgeOf(WId window);
    void NarrowToGivenSize(const Bar &bar, unsigned edge, TRect &rect) const;
    // The output's scale is now `scale`, and Qt's factor (bar.QtFactor) was `shownFactor`.
    void UpdateScale(WId window, Bar &bar, int scale, qreal shownFactor);
    void OnPointer(WId window, TBarPointerEvent::Kind kind, QPointF position, unsigned linuxButton);

    std::unique_ptr<WaylandClient> m_client;
    std::map<WId, Bar> m_bars;
};
