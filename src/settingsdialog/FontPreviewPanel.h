#pragma once
// TFontPreviewPanel: a sunken panel showing "AaBbYyZz" in a font (face, size, style and colour),
// centred on a background colour of its owner's choice. Its font is the value it carries: every
// new font is reported, also one equal to the last.

#include "colors/Color.h"
#include "settings/FontDescription.h"

#include <QFrame>

class TFontPreviewPanel : public QFrame {
    Q_OBJECT
public:
    explicit TFontPreviewPanel(QWidget *parent = nullptr);

    const TFontDescription &PreviewFont() const { return m_font; }
    void SetPreviewFont(const TFontDescription &font);

    TColor BackgroundColor() const { return m_background; }
    void SetBackgroundColor(TColor color);

    static QString SampleText();

signals:
    void FontChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TFontDescription m_font;
    TColor m_background = clWhite;
};
