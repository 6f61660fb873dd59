#pragma once
// TMessageMoveSizeLoop: moving a window without a frame by its surface and sizing it by its lower
// right corner with the mouse, as the system's own loops do for framed windows. Started on a left
// press, it follows the mouse until the left button is released, the window is hidden, or the
// mouse moves without the button (its release went elsewhere). A moved
// window snaps to the edges of its screen's work area within 10 pixels; a sized window keeps its
// minimum size.

#include <QObject>
#include <QPoint>
#include <QRect>

class QWidget;

class TMessageMoveSizeLoop : public QObject {
    Q_OBJECT
public:
    enum class TKind { None, Move, Size };

    static constexpr int SnapDistance = 10;

    explicit TMessageMoveSizeLoop(QWidget &window);

    TKind Kind() const { return m_kind; }
    bool Running() const { return m_kind != TKind::None; }

    // Starts moving or sizing with the mouse at `cursor` (screen coordinates).
    void Begin(TKind kind, QPoint cursor);

signals:
    // The loop ended with the release of the button, because the window was hidden, or because
    // the mouse moved without the button.
    void Finished(TMessageMoveSizeLoop::TKind kind);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Follow(QPoint cursor);
    void End();
    QPoint Snapped(QPoint topLeft) const;

    QWidget &m_window;
    TKind m_kind = TKind::None;
    QPoint m_anchor;  // the cursor at the start
    QRect m_start;    // the window at the start
};
