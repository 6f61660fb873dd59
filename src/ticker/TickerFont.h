#pragma once
// A font as the ticker keeps it: face, size and style in a QFont, plus the text colour.

#include "colors/Color.h"

#include <QFont>

struct TTickerFont {
    QFont Font;
    TColor Color = clBlack;

    friend bool operator==(const TTickerFont &a, const TTickerFont &b)
    {
        return a.Color == b.Color && a.Font == b.Font;
    }
};
