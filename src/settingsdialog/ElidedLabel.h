#pragma once
// TElidedLabel: a one-line label that cuts its text with an ellipsis when the text is wider
// than the label, and reports clicks (for the link label of the feed information).

#include <QLabel>
#include <QString>

class TElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit TElidedLabel(QWidget *parent = nullptr);

    // The whole text; the label shows as much of it as fits.
    const QString &FullText() const { return m_fullText; }
    void SetFullText(const QString &text);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void Elide();

    QString m_fullText;
};
