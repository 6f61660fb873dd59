/*
 * Paints a sample text in a chosen font, centred in the panel on a chosen background colour. It
 * repaints whenever either value changes. SetPreviewFont always repaints and emits FontChanged,
 * while SetBackgroundColor ignores a colour equal to the current one.
 */
#include "settingsdialog/FontPreviewPanel.h"

#include "colors/ResolvedColor.h"
#include "settings/FontDescriptionQFont.h"

#include <QPainter>

TFontPreviewPanel::TFontPreviewPanel(QWidget *parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The minimum height and the fixed vertical policy keep the panel one text row high, while the
    // layout can widen it.
    setMinimumHeight(28);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString TFontPreviewPanel::SampleText()
{
    return QStringLiteral("AaBbYyZz");
}

void TFontPreviewPanel::SetPreviewFont(const TFontDescription &font)
{
    m_font = font;
    update();
    // This is emitted even when the new font equals the old one, so receivers must cope with
    // repeats.
    emit FontChanged();
}

void TFontPreviewPanel::SetBackgroundColor(TColor color)
{
    if (color == m_background)
        return;
    m_background = color;
    update();
}

void TFontPreviewPanel::paintEvent(QPaintEvent *event)
{
    {
        // The painter lives in its own block, so it is finished before QFrame::paintEvent draws
        // the sunken frame over the filled contents.
        QPainter p(this);
        const QRect inside = contentsRect();
        p.fillRect(inside, ToQColor(m_background));
        // The clip keeps a large font's glyphs inside contentsRect, off the frame's border.
        p.setClipRect(inside);
        p.setFont(ToQFont(m_font));
        p.setPen(ToQColor(m_font.Color));
        p.drawText(inside, Qt::AlignCenter | Qt::TextSingleLine, SampleText());
    }
    QFrame::paintEvent(event);
}
