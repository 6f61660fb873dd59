/*
 * Builds each picture of the feed pages as a small SVG document and turns it into an icon. The SVG
 * text is put together at compile time: the shape macros are string literals, and adjacent
 * literals join into one, so svgOf returns a single literal for each TFeedPoolImage value.
 * FeedPoolImage hands that text to IconFromSvg. All macros are undefined after svgOf, so none of
 * them reaches code that follows.
 */
#include "settingsdialog/FeedPoolImages.h"

#include "newfeed/DialogImages.h"

#include <QByteArray>

namespace {

// The body is spliced between two literals, so every argument must itself be a string literal or a
// chain of them. FEED's fill and stroke arguments follow the same rule.
#define SVG(body) "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 16 16\">" body "</svg>"

// The feed symbol: a rounded square with a dot and two arcs.
#define FEED(fill, stroke)                                                                           \
    "<rect x='1.5' y='1.5' width='13' height='13' rx='3' fill='" fill "' stroke='" stroke "'/>"     \
    "<circle cx='5' cy='11' r='1.5' fill='#ffffff'/>"                                                \
    "<path d='M4 7.5a4.5 4.5 0 0 1 4.5 4.5M4 4.5a7.5 7.5 0 0 1 7.5 7.5' fill='none' stroke='#ffffff' " \
    "stroke-width='1.6'/>"

// A folder.
#define FOLDER "<path d='M1.5 3.5h5l1.5 1.5h6.5v8.5h-13z' fill='#e8c15a' stroke='#a07818'/>"
// A small plus and a small cross in the lower right corner.
#define PLUS "<path d='M12 8.5v7M8.5 12h7' stroke='#2a8a2a' stroke-width='2.2'/>"
#define CROSS "<path d='M9.5 9.5l5 5M14.5 9.5l-5 5' stroke='#c62828' stroke-width='2'/>"
// A screen with the ticker's two bands.
#define SCREEN "<rect x='1.5' y='2.5' width='13' height='11' fill='#ffffff' stroke='#5a5a5a'/>"
#define TOP_BAND "<rect x='2' y='3' width='12' height='3' fill='#2f6fb5'/>"
#define BOTTOM_BAND "<rect x='2' y='10' width='12' height='3' fill='#2f6fb5'/>"
// A tray with an arrow into it or out of it.
#define TRAY "<path d='M1.5 10.5v4h13v-4' fill='none' stroke='#5a5a5a' stroke-width='1.4'/>"

// The result points to a string literal, so it stays valid for the whole run and is never freed.
const char *svgOf(TFeedPoolImage image)
{
    switch (image) {
    case imgFeedHidden: return SVG(FEED("#a8a8a8", "#787878"));
    case imgFeedShown: return SVG(FEED("#f28c1e", "#b85f00"));
    case imgAdd: return SVG("<path d='M8 2v12M2 8h12' stroke='#2a8a2a' stroke-width='3'/>");
    case imgDelete: return SVG("<path d='M3 3l10 10M13 3L3 13' stroke='#c62828' stroke-width='2.6'/>");
    case imgNewCategory: return SVG(FOLDER PLUS);
    case imgDeleteCategory: return SVG(FOLDER CROSS);
    case imgImport: return SVG(TRAY "<path d='M8 1v9M4.5 6.5L8 10l3.5-3.5' fill='none' stroke='#2a8a2a' stroke-width='2'/>");
    case imgExport: return SVG(TRAY "<path d='M8 11V2M4.5 5.5L8 2l3.5 3.5' fill='none' stroke='#2f6fb5' stroke-width='2'/>");
    case imgCategories:
        // SVG paints later elements over earlier ones, so the lighter folder drawn first sits
        // behind FOLDER.
        return SVG("<path d='M3.5 1.5h4l1 1h6v7h-11z' fill='#f1d27c' stroke='#a07818'/>" FOLDER);
    case imgShow: return SVG(SCREEN TOP_BAND BOTTOM_BAND "<path d='M4 8h8' stroke='#9a9a9a'/>");
    case imgBottomBand: return SVG(SCREEN BOTTOM_BAND);
    case imgTopBand: return SVG(SCREEN TOP_BAND);
    case imgOptions:
        return SVG("<circle cx='3' cy='8' r='1.7' fill='#4a4a4a'/><circle cx='8' cy='8' r='1.7' fill='#4a4a4a'/>"
                   "<circle cx='13' cy='8' r='1.7' fill='#4a4a4a'/>");
    case imgNotShown: return SVG(SCREEN "<path d='M3 13L13 3' stroke='#c62828' stroke-width='2'/>");
    }
    // A value outside the enumeration, such as an integer 14 cast to TFeedPoolImage, falls through
    // the switch and gets a document with no shapes.
    return SVG("");
}

#undef SVG
#undef FEED
#undef FOLDER
#undef PLUS
#undef CROSS
#undef SCREEN
#undef TOP_BAND
#undef BOTTOM_BAND
#undef TRAY

} // namespace

QIcon FeedPoolImage(TFeedPoolImage image)
{
    // The QByteArray is built from the NUL-terminated literal, so the text handed on ends before
    // the terminator.
    return IconFromSvg(QByteArray(svgOf(image)));
}
