#pragma once
// TGlyphButton: the main window's small symbol buttons. Each shows one symbol, named by the
// caption it would have in the Windows symbol fonts ("7" fast-forward, "6" and "5" triangles
// down and up, "r" a cross, "1" and "v" the auto-hide pin loose and pinned), drawn as a vector
// shape in the font colour. The owner colours it on entering and leaving and places it; the
// button records at which edge of its panel it is anchored.

#include "colors/Color.h"

#include <QString>
#include <QWidget>

class TGlyphButton : public QWidget {
    Q_OBJECT
public:
    enum class TAnchor { Top, Bottom };

    TGlyphButton(const QString &caption, const QString &hint, QWidget *parent = nullptr);

    const QString &Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    TColor FontColor() const { return m_fontColor; }
    void SetFontColor(TColor color);
    TAnchor Anchor() const { return m_anchor; }
    void SetAnchor(TAnchor anchor) { m_anchor = anchor; }

signals:
    void MouseEnter();
    void MouseLeave();
    void MouseDown(Qt::MouseButton button);
    void MouseUp(Qt::MouseButton button);
    // A left press and release over the button.
    void Click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_caption;
    TColor m_fontColor = clBlack;
    TAnchor m_anchor = TAnchor::Top;
};
