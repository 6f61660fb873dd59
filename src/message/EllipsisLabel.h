#pragma once
// TEllipsisLabel: a line of text without a background, in a font colour of its own, cut with an
// ellipsis at the end when it is wider than the label.

#include "colors/Color.h"

#include <QString>
#include <QWidget>

class TEllipsisLabel : public QWidget {
    Q_OBJECT
public:
    explicit TEllipsisLabel(const QString &caption, QWidget *parent = nullptr);

    const QString &Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    TColor FontColor() const { return m_fontColor; }
    void SetFontColor(TColor color);
    // The text as the label shows it at its width.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    TColor m_fontColor = clBlack;
};
