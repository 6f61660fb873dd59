/*
 * Paints the feed-kind symbols with antialiasing onto fresh transparent images sized for the
 * device pixel ratio, drawing in 16-unit logical coordinates; FeedSymbol picks the picture by
 * kind.
 */
#include "message/FeedSymbol.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

QImage transparentImage(qreal devicePixelRatio)
{
    // Rounded up so that a fractional ratio still covers all 16 logical units: at 1.5 the side is
    // 24 pixels, at 1.3 it is 20.8, rounded to 21.
    const int side = int(std::ceil(FeedSymbolSize * devicePixelRatio));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set on the image, the painter works in logical units and the image reports
    // its logical size.
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    return image;
}

// An orange rounded square with a dot in its lower left corner and two arcs around it.
QImage feedSymbol(qreal devicePixelRatio)
{
    QImage image = transparentImage(devicePixelRatio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient orange(0, 0, FeedSymbolSize, FeedSymbolSize);
    orange.setColorAt(0, QColor(0xF9, 0xA1, 0x3A));
    orange.setColorAt(1, QColor(0xE2, 0x6A, 0x12));
    p.setPen(QPen(QColor(0xC4, 0x5A, 0x0E), 1));
    p.setBrush(orange);
    // The half-pixel offset puts the 1-wide border on pixel centres; the square spans 0.5 to 15.5,
    // inside the 16 units.
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);

    const QPointF corner(4.2, 11.8);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(corner, 1.6, 1.6);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 1.9, Qt::SolidLine, Qt::FlatCap));
    // Qt measures arcs in sixteenths of a degree from the right, counter-clockwise, so 0 to 90*16
    // is the quarter from right to top, curving around the dot.
    for (const qreal radius : {5.4, 9.0})
        p.drawArc(QRectF(corner.x() - radius, corner.y() - radius, 2 * radius, 2 * radius), 0, 90 * 16);
    return image;
}

// A dark loudspeaker facing right with two sound waves.
QImage loudspeakerSymbol(qreal devicePixelRatio)
{
    QImage image = transparentImage(devicePixelRatio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath speaker;
    speaker.moveTo(1.5, 5.5);
    speaker.lineTo(4.5, 5.5);
    speaker.lineTo(8.5, 2);
    speaker.lineTo(8.5, 14);
    speaker.lineTo(4.5, 10.5);
    speaker.lineTo(1.5, 10.5);
    speaker.closeSubpath();
    p.setPen(QPen(QColor(0x1F, 0x29, 0x33), 1));
    p.setBrush(QColor(0x4A, 0x5A, 0x6C));
    p.drawPath(speaker);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x24, 0x63, 0xB0), 1.4, Qt::SolidLine, Qt::RoundCap));
    const QPointF centre(8.5, 8);
    // Starting at -50 degrees with a 100-degree span gives arcs from 50 below to 50 above the
    // right-hand side, opening away from the speaker's cone.
    for (const qreal radius : {3.0, 5.8})
        p.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), -50 * 16, 100 * 16);
    return image;
}

} // namespace

QImage FeedSymbol(TFeedKind kind, qreal devicePixelRatio)
{
    switch (kind) {
    case TFeedKind::fkRSS:
    case TFeedKind::fkAtom:
    case TFeedKind::fkRDF:
        return feedSymbol(devicePixelRatio);
    case TFeedKind::fkPodcast:
        return loudspeakerSymbol(devicePixelRatio);
    // fkUnknown leaves the switch and falls to the null image below.
    case TFeedKind::fkUnknown:
        break;
    }
    return QImage();
}
