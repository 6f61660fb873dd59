/*
 * Converts between the settings font description and QFont, mapping each style bit to the matching
 * QFont flag. FromQFont takes the colour as a parameter because a QFont carries none.
 */
#include "settings/FontDescriptionQFont.h"

QFont ToQFont(const TFontDescription &font)
{
    QFont result(font.Name);
    // A size of 0 or less keeps QFont's default point size.
    if (font.Size > 0)
        result.setPointSize(font.Size);
    result.setBold(font.Style & fsBold);
    result.setItalic(font.Style & fsItalic);
    result.setUnderline(font.Style & fsUnderline);
    result.setStrikeOut(font.Style & fsStrikeOut);
    return result;
}

TFontDescription FromQFont(const QFont &font, TColor color)
{
    TFontStyles style = 0;
    if (font.bold())
        style |= fsBold;
    if (font.italic())
        style |= fsItalic;
    if (font.underline())
        style |= fsUnderline;
    if (font.strikeOut())
        style |= fsStrikeOut;
    return TFontDescription{font.family(), font.pointSize(), color, style};
}
