/*
 * Draws one of a few vector symbols, chosen by its caption, centred and at most 13 pixels square,
 * engraved when the button is disabled. Mouse entry, leave, press and release become signals, and
 * Click follows only a left release inside the button. The setters repaint only on change, and a
 * caption that is not listed draws nothing.
 */
#include "message/GlyphButton.h"

#include "colors/ResolvedColor.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// A closed path, so that the brush fills the whole triangle.
QPainterPath triangle(QPointF a, QPointF b, QPointF c)
{
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    path.closeSubpath();
    return path;
}

// Two triangles pointing right, side by side.
void drawFastForward(QPainter &p, const QRectF &box)
{
    // Height is 0.8 of the box and each triangle 0.7 of that wide; the pair spans 2w starting w
    // left of the centre, so it is centred. In a 13 box h is 10.4 and w is 7.28.
    const qreal h = box.height() * 0.8;
    const qreal w = h * 0.7;
    const QPointF start(box.center().x() - w, box.center().y() - h / 2);
    for (int i = 0; i < 2; ++i) {
        const qreal left = start.x() + i * w;
        p.drawPath(triangle({left, start.y()}, {left + w, box.center().y()}, {left, start.y() + h}));
    }
}

void drawTriangle(QPainter &p, const QRectF &box, bool down)
{
    // In a 13 box the triangle is 10.4 wide and 5.2 tall, centred; for down the point lies below
    // the base, otherwise above it.
    const qreal w = box.width() * 0.8;
    const qreal h = w * 0.5;
    const qreal left = box.center().x() - w / 2;
    const qreal top = box.center().y() - h / 2;
    if (down)
        p.drawPath(triangle({left, top}, {left + w, top}, {box.center().x(), top + h}));
    else
        p.drawPath(triangle({left, top + h}, {left + w, top + h}, {box.center().x(), top}));
}

void drawSideTriangle(QPainter &p, const QRectF &box, bool right)
{
    // In a 13 box the triangle is 9.1 tall and about 5 wide; for right the point is on the right.
    const qreal h = box.height() * 0.7;
    const qreal w = h * 0.55;
    const qreal left = box.center().x() - w / 2;
    const qreal top = box.center().y() - h / 2;
    if (right)
        p.drawPath(triangle({left, top}, {left + w, box.center().y()}, {left, top + h}));
    else
        p.drawPath(triangle({left + w, top}, {left, box.center().y()}, {left + w, top + h}));
}

void drawCross(QPainter &p, const QRectF &box)
{
    // Inset by a fifth on each side. The lines take the brush colour DrawSymbol set, at a width of
    // at least 1.5: a 13 box gives 13 / 6.5 = 2.
    const QRectF r = box.adjusted(box.width() * 0.2, box.height() * 0.2, -box.width() * 0.2, -box.height() * 0.2);
    QPen pen(p.brush().color(), std::max<qreal>(1.5, box.width() / 6.5), Qt::SolidLine, Qt::SquareCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

// A drawing pin seen from the side: head, collar and needle. Pinned, the needle points down
// (the bar stays); loose, the pin lies on its side (the bar slides away).
void drawPin(QPainter &p, const QRectF &box, bool pinned)
{
    // save and restore keep the translation and rotation from reaching whatever is drawn next,
    // such as the grey copy over the light one.
    p.save();
    p.translate(box.center());
    if (!pinned)
        p.rotate(90);
    // The shapes lie around the origin, which is now the box centre, so the rotation turns them in
    // place.
    const qreal s = std::min(box.width(), box.height());
    const QColor color = p.brush().color();
    p.drawRect(QRectF(-s * 0.2, -s * 0.45, s * 0.4, s * 0.4));       // head
    p.drawRect(QRectF(-s * 0.35, -s * 0.08, s * 0.7, s * 0.14));     // collar
    // The needle is a line and needs a pen; the head and collar are filled with the brush and have
    // no outline.
    p.setPen(QPen(color, std::max<qreal>(1.0, s / 10)));
    p.drawLine(QPointF(0, s * 0.06), QPointF(0, s * 0.48));          // needle
    p.restore();
}

} // namespace

TGlyphButton::TGlyphButton(const QString &caption, const QString &hint, QWidget *parent)
    : QWidget(parent), m_caption(caption)
{
    setToolTip(hint);
}

void TGlyphButton::SetCaption(const QString &caption)
{
    // An unchanged caption causes no repaint.
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
}

void TGlyphButton::SetFontColor(TColor color)
{
    if (color == m_fontColor)
        return;
    m_fontColor = color;
    update();
}

void TGlyphButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The symbols are 13 pixels tall at most, centred in the button.
    const qreal side = std::min<qreal>({13.0, qreal(width()), qreal(height())});
    // Centred in the button: in a 20 by 17 button the 13 box starts at (3.5, 2).
    const QRectF box(QPointF((width() - side) / 2, (height() - side) / 2), QSizeF(side, side));
    if (isEnabled()) {
        DrawSymbol(p, box, ToQColor(m_fontColor));
        return;
    }
    // Engraved, as the system draws disabled text: a light copy one pixel down and right, the
    // grey symbol above it.
    DrawSymbol(p, box.translated(1, 1), QColor(255, 255, 255));
    // Drawn second so that the grey lies on top, leaving only the light edge showing below and to
    // the right.
    DrawSymbol(p, box, QColor(128, 128, 128));
}

void TGlyphButton::DrawSymbol(QPainter &p, const QRectF &box, const QColor &color) const
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // Captions are compared as whole strings; a caption not listed here draws nothing, but the
    // button still reacts to the mouse.
    if (m_caption == QLatin1String("7"))
        drawFastForward(p, box);
    else if (m_caption == QLatin1String("6"))
        drawTriangle(p, box, true);
    else if (m_caption == QLatin1String("5"))
        drawTriangle(p, box, false);
    else if (m_caption == QLatin1String("r"))
        drawCross(p, box);
    else if (m_caption == QLatin1String("v"))
        drawPin(p, box, true);
    else if (m_caption == QLatin1String("1"))
        drawPin(p, box, false);
    else if (m_caption == QLatin1String("3"))
        drawSideTriangle(p, box, false);
    else if (m_caption == QLatin1String("4"))
        drawSideTriangle(p, box, true);
    p.restore();
}

void TGlyphButton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    emit MouseEnter();
}

void TGlyphButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    emit MouseLeave();
}

void TGlyphButton::mousePressEvent(QMouseEvent *event)
{
    // Accepting keeps the press from passing on to the parent, so this button also gets the
    // matching release.
    event->accept();
    emit MouseDown(event->button());
}

// The release reaches the pressed button wherever the mouse is by then.
void TGlyphButton::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    emit MouseUp(event->button());
    // A left release after the mouse left the button gives MouseUp but no Click, so dragging off
    // cancels a press.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}
