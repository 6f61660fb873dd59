#include "mainwindow/PopupWindows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

TPopupWindows::TPopupWindows(QObject *parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

TPopupWindows::~TPopupWindows()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool TPopupWindows::eventFilter(QObject *watched, QEvent *event)
{
    // A pop-up is polished before it is first shown, while it has no native window yet: the hint
    // set now is part of the window Qt creates.
    if (event->type() == QEvent::Polish && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->windowType() == Qt::Popup && !widget->testAttribute(Qt::WA_WState_Created))
            widget->setWindowFlag(Qt::FramelessWindowHint);
    }
    return false;
}
