#include "platform/AppBarShell.h"

#include "platform/x11/X11AppBarShell.h"

#include <QCoreApplication>

#include <algorithm>

TRect NarrowByReservedStrips(TRect area, const std::vector<TReservedStrip> &strips)
{
    const TRect original = area;
    for (const TReservedStrip &strip : strips) {
        if (!strip.Rect.Intersects(original))
            continue;
        switch (strip.Edge) {
        case ABE_LEFT: area.Left = std::max(area.Left, strip.Rect.Right); break;
        case ABE_TOP: area.Top = std::max(area.Top, strip.Rect.Bottom); break;
        case ABE_RIGHT: area.Right = std::min(area.Right, strip.Rect.Left); break;
        case ABE_BOTTOM: area.Bottom = std::min(area.Bottom, strip.Rect.Top); break;
        default: break;
        }
    }
    return area;
}

AppBarShell *AppBarShell::Instance()
{
    static AppBarShell *instance = new X11AppBarShell(QCoreApplication::instance());
    return instance;
}
