#pragma once
// TGlyphButton: the small symbol buttons of the message window's header and of the main
// window's button column. Each shows one symbol, named by the caption it would have in the
// Windows symbol fonts ("7" fast-forward, "6", "5", "3" and "4" triangles down, up, left and
// right, "r" a cross, "1" and "v" the auto-hide pin loose and pinned), drawn as a vector shape in
// the font colour; a disabled button shows it engraved in grey and ignores the mouse buttons. The
// owner colours it on entering and leaving and places it; the button records at which edge of its
// panel it is anchored.

#include "colors/Color.h"

#include <QString>
#include <QWidget>

class QColor;
class QPainter;
class QRectF;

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
    void DrawSymbol(QPainter &p, const QRectF &box, const QColor &color) const;

    QString m_caption;
    TColor m_fontColor = clBlack;
    TAnchor m_anchor = TAnchor::Top;
};
