#pragma once
// TPaintBox: a control without a look of its own; its owner paints it (OnPaint) and hears of the
// mouse entering it and of presses on it. The main window's gradient panels, resize strips and
// logo image are paint boxes.

#include <QWidget>

#include <functional>

class QPainter;

class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget *parent = nullptr);

    std::function<void(QPainter &painter)> OnPaint;

signals:
    void MouseEnter();
    void MouseDown(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};
