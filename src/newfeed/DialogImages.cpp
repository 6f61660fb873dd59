/*
 * Builds the dialogs' button icons from SVG text. IconFromSvg draws one drawing into square
 * transparent pixmaps of several sizes and gathers them in one QIcon; each image function hands it
 * its own drawing.
 */
#include "newfeed/DialogImages.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

QIcon IconFromSvg(QByteArrayView svg)
{
    // The renderer is built once and reused for every size.
    QSvgRenderer renderer(QByteArray(svg.data(), svg.size()));
    QIcon icon;
    // Five sizes give five pixmaps in the icon, so QIcon can take the one nearest the size it is
    // asked for.
    for (int size : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        // A new QPixmap's contents are undefined. Filling it first keeps the parts the drawing
        // leaves uncovered transparent.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        // With no target rectangle the renderer scales the whole drawing to the full pixmap, so
        // the same drawing fills 16 and 64 pixels alike.
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon PasteImage()
{
    return IconFromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16">
  <rect x="2.5" y="2.5" width="11" height="13" rx="1" fill="#c8955a" stroke="#7a5228"/>
  <rect x="4.5" y="4.5" width="7" height="9.5" fill="#ffffff" stroke="#8a8a8a"/>
  <rect x="5.5" y="1" width="5" height="3" rx="1" fill="#9a9a9a" stroke="#555555"/>
  <path d="M6 7h4M6 9h4M6 11h3" stroke="#4a6fa5" stroke-width="1"/>
</svg>)");
}

QIcon OpenLocalImage()
{
    return IconFromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16">
  <path d="M1.5 3.5h5l1.5 1.5h6.5v9h-13z" fill="#e8c15a" stroke="#a07818"/>
  <path d="M1.5 14.5l2.5-7h11.5l-2.5 7z" fill="#f6d87a" stroke="#a07818"/>
</svg>)");
}

QIcon ExtractTitleImage()
{
    return IconFromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16">
  <path d="M2.5 1.5h7l3 3v10h-10z" fill="#ffffff" stroke="#6a6a6a"/>
  <path d="M9.5 1.5v3h3" fill="none" stroke="#6a6a6a"/>
  <path d="M4 7h6M4 9h6M4 11h4" stroke="#b0b0b0"/>
  <rect x="3.5" y="3.5" width="5" height="2" fill="#f08a24"/>
  <path d="M10 12.5h4.5M12.5 10.5l2 2-2 2" fill="none" stroke="#2a7a2a" stroke-width="1.4"/>
</svg>)");
}
