#include "settingsdialog/ElidedLabel.h"

#include <QMouseEvent>

TElidedLabel::TElidedLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void TElidedLabel::SetFullText(const QString &text)
{
    m_fullText = text;
    Elide();
}

QSize TElidedLabel::minimumSizeHint() const
{
    // Any width will do: the text is cut to it.
    return {0, QLabel::minimumSizeHint().height()};
}

QSize TElidedLabel::sizeHint() const
{
    return {0, QLabel::sizeHint().height()};
}

void TElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    Elide();
}

void TElidedLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void TElidedLabel::Elide()
{
    // One line: line breaks of a channel's text would otherwise start a second one.
    QString line = m_fullText;
    line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    setText(fontMetrics().elidedText(line, Qt::ElideRight, contentsRect().width()));
}
