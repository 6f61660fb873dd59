#pragma once
// TTicker: the control that shows one or two bands of headlines, scrolling from right to left or
// fading one after another. It owns its text lists, fonts, off-screen frame (Buffer) and its draw
// thread; frames are drawn on the main thread whenever the draw thread hands one over.
//
// Band properties come in pairs (Top..., Bottom...). Setters that change the picture call
// Redraw, which shows the last frame again while the ticker is stopped; a running ticker shows
// every change with its next frame anyway. A left click or double click reports the text under
// the mouse cursor through OnTickerTextClick / OnTickerTextDblClick.

#include "ticker/FrameClock.h"
#include "ticker/TickerBand.h"
#include "ticker/TickerRenderer.h"
#include "ticker/TickerTypes.h"

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>

class TDrawThread;

class TTicker : public QWidget {
    Q_OBJECT

public:
    explicit TTicker(QWidget *parent = nullptr);
    ~TTicker() override;

    // --- Published properties ------------------------------------------------------------
    // A new list takes the band's texts out of HitAreas until the next frame draws them: the
    // picture on screen still shows the old texts, whose indexes the new list does not keep.
    const QStringList &TopText() const { return Top().Text; }
    void SetTopText(const QStringList &lines) { SetText(BandTop, lines); }
    const QStringList &BottomText() const { return Bottom().Text; }
    void SetBottomText(const QStringList &lines) { SetText(BandBottom, lines); }

    bool ShowTickerBottom() const { return m_state.ShowTickerBottom; }
    void SetShowTickerBottom(bool show);

    int TopSpeed() const { return Top().Speed; }
    void SetTopSpeed(int speed) { Top().Speed = std::max(speed, 1); }
    int BottomSpeed() const { return Bottom().Speed; }
    void SetBottomSpeed(int speed) { Bottom().Speed = std::max(speed, 1); }

    TColor TopColorFrom() const { return Top().ColorFrom; }
    void SetTopColorFrom(TColor color) { SetAndRedraw(Top().ColorFrom, color); }
    TColor TopColorTo() const { return Top().ColorTo; }
    void SetTopColorTo(TColor color) { SetAndRedraw(Top().ColorTo, color); }
    TColor BottomColorFrom() const { return Bottom().ColorFrom; }
    void SetBottomColorFrom(TColor color) { SetAndRedraw(Bottom().ColorFrom, color); }
    TColor BottomColorTo() const { return Bottom().ColorTo; }
    void SetBottomColorTo(TColor color) { SetAndRedraw(Bottom().ColorTo, color); }

    // Fonts are copied into the control's own; the caller's are never shared.
    const TTickerFont &TopFont() const { return Top().Font; }
    void SetTopFont(const TTickerFont &font) { SetAndRedraw(Top().Font, font); }
    const TTickerFont &TopHighlighterFont() const { return Top().HighlighterFont; }
    void SetTopHighlighterFont(const TTickerFont &font) { SetAndRedraw(Top().HighlighterFont, font); }
    const TTickerFont &TopSeparatorFont() const { return Top().SeparatorFont; }
    void SetTopSeparatorFont(const TTickerFont &font) { SetAndRedraw(Top().SeparatorFont, font); }
    const TTickerFont &BottomFont() const { return Bottom().Font; }
    void SetBottomFont(const TTickerFont &font) { SetAndRedraw(Bottom().Font, font); }
    const TTickerFont &BottomHighlighterFont() const { return Bottom().HighlighterFont; }
    void SetBottomHighlighterFont(const TTickerFont &font) { SetAndRedraw(Bottom().HighlighterFont, font); }
    const TTickerFont &BottomSeparatorFont() const { return Bottom().SeparatorFont; }
    void SetBottomSeparatorFont(const TTickerFont &font) { SetAndRedraw(Bottom().SeparatorFont, font); }

    const QString &TopHighlighterToken() const { return Top().HighlighterToken; }
    void SetTopHighlighterToken(const QString &token) { Top().HighlighterToken = token; }
    const QString &BottomHighlighterToken() const { return Bottom().HighlighterToken; }
    void SetBottomHighlighterToken(const QString &token) { Bottom().HighlighterToken = token; }

    const QString &TopSeparator() const { return Top().Separator; }
    void SetTopSeparator(const QString &separator) { SetAndRedraw(Top().Separator, separator); }
    const QString &BottomSeparator() const { return Bottom().Separator; }
    void SetBottomSeparator(const QString &separator) { SetAndRedraw(Bottom().Separator, separator); }

    int TopSeparatorSpace() const { return Top().SeparatorSpace; }
    void SetTopSeparatorSpace(int pixels) { SetAndRedraw(Top().SeparatorSpace, std::max(pixels, 0)); }
    int BottomSeparatorSpace() const { return Bottom().SeparatorSpace; }
    void SetBottomSeparatorSpace(int pixels) { SetAndRedraw(Bottom().SeparatorSpace, std::max(pixels, 0)); }

    TAlignment TopFadeAlignment() const { return Top().FadeAlignment; }
    void SetTopFadeAlignment(TAlignment alignment) { Top().FadeAlignment = alignment; }
    TAlignment BottomFadeAlignment() const { return Bottom().FadeAlignment; }
    void SetBottomFadeAlignment(TAlignment alignment) { Bottom().FadeAlignment = alignment; }

    // The sign of a fade interval is also the band's current fade direction.
    int TopFadeInterval() const { return Top().FadeInterval; }
    void SetTopFadeInterval(int interval) { Top().FadeInterval = interval; }
    int BottomFadeInterval() const { return Bottom().FadeInterval; }
    void SetBottomFadeInterval(int interval) { Bottom().FadeInterval = interval; }

    int TopFadeTime() const { return Top().FadeTime; }
    void SetTopFadeTime(int time) { Top().FadeTime = time; }
    int BottomFadeTime() const { return Bottom().FadeTime; }
    void SetBottomFadeTime(int time) { Bottom().FadeTime = time; }

    int TopFadeEdgeSpace() const { return Top().FadeEdgeSpace; }
    void SetTopFadeEdgeSpace(int pixels) { Top().FadeEdgeSpace = pixels; }
    int BottomFadeEdgeSpace() const { return Bottom().FadeEdgeSpace; }
    void SetBottomFadeEdgeSpace(int pixels) { Bottom().FadeEdgeSpace = pixels; }

    // Writing the style, even the current one, restarts both bands at their first text.
    TDrawingStyle DrawingStyle() const { return m_state.DrawingStyle; }
    void SetDrawingStyle(TDrawingStyle style);

    // --- Public state -----------------------------------------------------------------------
    bool Running() const { return m_running; }

    bool TopSpeedUp() const { return Top().SpeedUp; }
    void SetTopSpeedUp(bool on) { Top().SpeedUp = on; }
    bool BottomSpeedUp() const { return Bottom().SpeedUp; }
    void SetBottomSpeedUp(bool on) { Bottom().SpeedUp = on; }

    // Scroll offsets are in the device pixels of the frames (logical pixels times the device pixel
    // ratio); fade values are no pixels.
    int TopPosition() const { return Top().Position; }
    void SetTopPosition(int position) { Top().Position = position; }
    int TopIndex() const { return Top().Index; }
    void SetTopIndex(int index) { Top().Index = index; }
    int BottomPosition() const { return Bottom().Position; }
    void SetBottomPosition(int position) { Bottom().Position = position; }
    int BottomIndex() const { return Bottom().Index; }
    void SetBottomIndex(int index) { Bottom().Index = index; }

    // Advanced by the draw thread before every frame: 0..10000, then 0 again.
    int FrameCounter() const { return m_clock.FrameCounter(); }
    void SetFrameCounter(int value) { m_clock.SetFrameCounter(value); }

    // The last frame drawn, as shown on screen: in the device pixels of the screen, its device
    // pixel ratio that of the control.
    const QImage &Buffer() const { return m_buffer; }
    // One entry per text drawn in the last frame, in drawing order, in the control's logical
    // pixels (those of clicks and of its geometry).
    const TTickerHitAreas &HitAreas() const { return m_state.HitAreas; }
    // Set while the ticker is stopped; the draw thread parks while it is set.
    bool PausedFlag() const { return m_clock.Paused(); }

    // --- Operations ---------------------------------------------------------------------------
    // Where the mouse pointer is on the screen, asked when a click is to find its item (the
    // cursor's position unless set: a bar shown by its shell on a surface of its own knows it
    // from there).
    void SetCursorPosition(std::function<QPoint()> position) { m_cursorPosition = std::move(position); }
    // Where the rows a new frame changed go (in the control's logical pixels): to update() unless
    // set; a bar shown by its shell on a surface of its own shows them there without a paint of
    // the whole bar.
    void SetFrameSink(std::function<void(const QRegion &)> sink) { m_frameSink = std::move(sink); }
    // The device pixels per logical pixel the frames are drawn at: the control's screen's unless
    // set (a bar shown by its shell on a surface of its own is drawn at that surface's scale).
    void SetFrameRatio(std::function<qreal()> ratio) { m_frameRatio = std::move(ratio); }
    // The frame ratio changed: a stopped ticker draws its lines again at the new one, a running
    // one takes it with its next frame.
    void FrameRatioChanged();

    void Start();
    void Stop();

    // Draws the next frame into Buffer and shows it (nothing while stopped or hidden).
    void DrawFrame();
    qreal FrameRatio() const { return m_frameRatio ? m_frameRatio() : devicePixelRatioF(); }
    // Shows the last frame again while stopped, at the control's current size.
    void Redraw();
    // Width or line height of text in one of a band's fonts (band 0 top, 1 bottom).
    int MeasureText(const QString &text, TMeasure measure, TFontKind kind, int band) const;

signals:
    void OnTickerTextClick(TTickerItem Item);
    void OnTickerTextDblClick(TTickerItem Item);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // One frame of the current lines while stopped; before the first frame the control shows its
    // backgrounds only, as before a Start.
    void DrawStill();
    void Render();

    TTickerBand &Top() { return m_state.Bands[0]; }
    const TTickerBand &Top() const { return m_state.Bands[0]; }
    TTickerBand &Bottom() { return m_state.Bands[1]; }
    const TTickerBand &Bottom() const { return m_state.Bands[1]; }

    template <typename T>
    void SetAndRedraw(T &field, const T &value)
    {
        field = value;
        Redraw();
    }
    void ResizeBuffer();
    void SetText(std::uint8_t band, const QStringList &lines);
    TTickerItem ItemUnderCursor() const;

    std::function<QPoint()> m_cursorPosition;
    std::function<void(const QRegion &)> m_frameSink;
    std::function<qreal()> m_frameRatio;

    TTickerState m_state;
    TTickerRenderer m_renderer;
    QImage m_buffer;
    QImage m_nextFrame;  // the frame being drawn; swapped with m_buffer when done
    bool m_running = false;
    bool m_hasFrame = false;  // a frame was drawn since construction
    TFrameClock m_clock{*this};
    std::unique_ptr<TDrawThread> m_thread;  // last: started once everything it reads exists
};
