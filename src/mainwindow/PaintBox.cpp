/*
 * Hands each repaint to the owner's OnPaint with a painter on the box, and passes mouse entry and
 * presses on as signals.
 */
#include "mainwindow/PaintBox.h"

#include <QMouseEvent>
#include <QPainter>

TPaintBox::TPaintBox(QWidget *parent) : QWidget(parent)
{
}

void TPaintBox::paintEvent(QPaintEvent *)
{
    // With no callback set, the box draws nothing.
    if (!OnPaint)
        return;
    QPainter painter(this);
    OnPaint(painter);
}

void TPaintBox::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    emit MouseEnter();
}

void TPaintBox::mousePressEvent(QMouseEvent *event)
{
    emit MouseDown(event->button());
    event->accept();
}
