/*
 * Turns TColor values into plain RGB for drawing. ResolveColor replaces clNone with black, looks
 * system colours up in the current application palette and keeps the low three bytes of every
 * other value. ToQColor, ColorBrightness and ContrastFontColor all go through ResolveColor. The
 * palette is read on each call, so system colours follow palette changes.
 */
#include "colors/ResolvedColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// Windows system colour indices mapped to the nearest palette role of the desktop here.
QColor systemColor(int index)
{
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case 0: return palette.color(QPalette::Button);                 // clScrollBar
    case 1: return palette.color(QPalette::Shadow);                 // clBackground (desktop)
    case 2: return palette.color(QPalette::Active, QPalette::Highlight);      // clActiveCaption
    case 3: return palette.color(QPalette::Inactive, QPalette::Highlight);    // clInactiveCaption
    case 4: return palette.color(QPalette::Window);                 // clMenu
    case 5: return palette.color(QPalette::Base);                   // clWindow
    case 6: return palette.color(QPalette::Shadow);                 // clWindowFrame
    case 7: return palette.color(QPalette::WindowText);             // clMenuText
    case 8: return palette.color(QPalette::Text);                   // clWindowText
    case 9: return palette.color(QPalette::Active, QPalette::HighlightedText);   // clCaptionText
    case 10: return palette.color(QPalette::Window);                // clActiveBorder
    case 11: return palette.color(QPalette::Window);                // clInactiveBorder
    case 12: return palette.color(QPalette::Dark);                  // clAppWorkSpace
    case 13: return palette.color(QPalette::Highlight);             // clHighlight
    case 14: return palette.color(QPalette::HighlightedText);       // clHighlightText
    case 15: return palette.color(QPalette::Button);                // clBtnFace
    case 16: return palette.color(QPalette::Dark);                  // clBtnShadow
    case 17: return palette.color(QPalette::Disabled, QPalette::Text);  // clGrayText
    case 18: return palette.color(QPalette::ButtonText);            // clBtnText
    case 19: return palette.color(QPalette::Inactive, QPalette::HighlightedText);  // clInactiveCaptionText
    case 20: return palette.color(QPalette::Light);                 // clBtnHighlight
    case 21: return palette.color(QPalette::Shadow);                // cl3DDkShadow
    case 22: return palette.color(QPalette::Midlight);              // cl3DLight
    case 23: return palette.color(QPalette::ToolTipText);           // clInfoText
    case 24: return palette.color(QPalette::ToolTipBase);           // clInfoBk
    case 26: return palette.color(QPalette::Link);                  // clHotLight
    // lighter(130) gives a colour 30% brighter than the caption highlight.
    case 27: return palette.color(QPalette::Active, QPalette::Highlight).lighter(130);    // clGradientActiveCaption
    case 28: return palette.color(QPalette::Inactive, QPalette::Highlight).lighter(130);  // clGradientInactiveCaption
    case 29: return palette.color(QPalette::Highlight);             // clMenuHighlight
    case 30: return palette.color(QPalette::Window);                // clMenuBar
    // Index 25 and any index above 30 have no case and come out black.
    default: return QColor(Qt::black);
    }
}

} // namespace

TColor ResolveColor(TColor color)
{
    // Checked first because clNone's high byte is 0x1F, not 0xFF: masked below it would become
    // 0xFFFFFF, white.
    if (color == clNone)
        return clBlack;
    if (IsSystemColor(color))
        return FromQColor(systemColor(color & 0xFF));
    // Any other high byte is dropped; clDefault (0x20000000) thus resolves to 0, black.
    return color & 0xFFFFFF;
}

QColor ToQColor(TColor color)
{
    const TColor rgb = ResolveColor(color);
    return QColor(ColorRed(rgb), ColorGreen(rgb), ColorBlue(rgb));
}

TColor FromQColor(const QColor &color)
{
    // The alpha channel is not kept.
    return RGBToColor(color.red(), color.green(), color.blue());
}

int ColorBrightness(TColor color)
{
    const TColor rgb = ResolveColor(color);
    // The sum of the three channels, from 0 for black to 765 for white.
    return ColorRed(rgb) + ColorGreen(rgb) + ColorBlue(rgb);
}

TColor ContrastFontColor(TColor background)
{
    // A channel sum of at most 255 counts as dark and gets white text: clNavy sums to 128 and gets
    // white, clGray sums to 384 and gets black.
    return ColorBrightness(background) <= 255 ? clWhite : clBlack;
}
