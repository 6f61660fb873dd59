/*
 * Picks by fixed priority: with both offers true the layer shell wins, then X11, then none.
 */
#include "platform/desktop/AppBarShellChoice.h"

TAppBarShellKind ChooseAppBarShell(const TDesktopOffer &offer)
{
    if (offer.WaylandLayerShell)
        return TAppBarShellKind::LayerShell;
    if (offer.QtOnX11)
        return TAppBarShellKind::X11;
    return TAppBarShellKind::None;
}
