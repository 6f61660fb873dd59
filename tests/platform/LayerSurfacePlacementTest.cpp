// What the layer shell is asked for each place of the bar on its output.

#include "platform/wayland/LayerSurface.h"

#include "wlr-layer-shell-unstable-v1-client-protocol.h"

#include <gtest/gtest.h>

namespace {

// Short names for the protocol's anchor bits, so expected anchors read as Top | Left | Right.
constexpr unsigned Top = ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP;
constexpr unsigned Bottom = ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM;
constexpr unsigned Left = ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT;
constexpr unsigned Right = ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;

TLayerRequests Requests(unsigned anchor, int width, int height, int zone, int top = 0, int right = 0, int bottom = 0,
                        int left = 0)
{
    // The fields are, in order: anchor, width, height, exclusive zone, then the top, right, bottom
    // and left margins. A width or height of 0 lets the compositor stretch the surface between two
    // opposite anchors.
    return {anchor, width, height, zone, top, right, bottom, left};
}

} // namespace

TEST(LayerSurfacePlacement, DockedKeepsItsStripFloatingAndAutoHiddenGoByMargins)
{
    using Dock = TLayerPlacement::Dock;
    // The second of two outputs side by side.
    const QRect output(1920, 0, 1280, 1024);
    struct Case {
        const char *name;
        TLayerPlacement placement;
        TLayerRequests expected;
    };
    // Margins are measured from the output's own corner, so the output's x of 1920 is taken off. A
    // docked bar reserves its thickness (50 or 120) as its zone. An auto-hidden bar reserves 0.
    // Hidden at the top, y -48 gives a top margin of -48, leaving 2 of 50 pixels showing. At the
    // bottom, 1024 - (1022 + 50) gives a bottom margin of -48. Floating at (2020, 300) gives left
    // 100 and top 300, with zone -1 so that other zones do not move it.
    const Case cases[] = {
        {"docked at the top", {Dock::Top, true, QRect(1920, 0, 1280, 50), output},
         Requests(Top | Left | Right, 0, 50, 50)},
        {"docked at the bottom", {Dock::Bottom, true, QRect(1920, 974, 1280, 50), output},
         Requests(Bottom | Left | Right, 0, 50, 50)},
        {"docked at the left", {Dock::Left, true, QRect(1920, 0, 120, 1024), output},
         Requests(Left | Top | Bottom, 120, 0, 120)},
        {"docked at the right", {Dock::Right, true, QRect(3080, 0, 120, 1024), output},
         Requests(Right | Top | Bottom, 120, 0, 120)},
        {"auto-hidden at the top, shown", {Dock::Top, false, QRect(1920, 0, 1280, 50), output},
         Requests(Top | Left | Right, 0, 50, 0)},
        {"auto-hidden at the top, hidden but two pixels", {Dock::Top, false, QRect(1920, -48, 1280, 50), output},
         Requests(Top | Left | Right, 0, 50, 0, -48)},
        {"auto-hidden at the bottom, hidden", {Dock::Bottom, false, QRect(1920, 1022, 1280, 50), output},
         Requests(Bottom | Left | Right, 0, 50, 0, 0, 0, -48)},
        {"floating", {Dock::None, false, QRect(2020, 300, 600, 40), output},
         Requests(Top | Left, 600, 40, -1, 300, 0, 0, 100)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LayerRequestsFor(c.placement), c.expected) << c.name;
}
