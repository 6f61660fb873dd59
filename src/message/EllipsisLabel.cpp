/*
 * Paints its caption left-aligned and vertically centred in its font colour, cut at the right to
 * the label's width. The setters repaint only when the value changes.
 */
#include "message/EllipsisLabel.h"

#include "colors/ResolvedColor.h"

#include <QPainter>

TEllipsisLabel::TEllipsisLabel(const QString &caption, QWidget *parent)
    : QWidget(parent), m_caption(caption)
{
}

void TEllipsisLabel::SetCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
}

void TEllipsisLabel::SetFontColor(TColor color)
{
    if (color == m_fontColor)
        return;
    m_fontColor = color;
    update();
}

QString TEllipsisLabel::ShownText() const
{
    // Uses the widget's current font and width, so the result changes when the label is resized.
    return fontMetrics().elidedText(m_caption, Qt::ElideRight, width());
}

void TEllipsisLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(ToQColor(m_fontColor));
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ShownText());
}
