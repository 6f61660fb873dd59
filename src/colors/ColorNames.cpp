/*
 * Converts colours to and from their text form through one table of 52 identifiers. ColorToString
 * looks the value up in the table and otherwise writes "$" with eight hex digits. StringToColor
 * looks the text up by name, ignoring case, and otherwise parses it as a number.
 */
#include "colors/ColorNames.h"

#include <array>
#include <limits>

namespace {

struct ColorIdentifier {
    const char *name;
    TColor value;
};

// System colours carry their index under the 0xFF high byte, as SystemColorBase does: system(15)
// is 0xFF00000F.
constexpr TColor system(int index)
{
    return TColor(0xFF000000u + std::uint32_t(index));
}

// In writing order: where two identifiers share a value, the first one is written.
constexpr std::array<ColorIdentifier, 52> Identifiers = {{
    {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen}, {"clOlive", clOlive},
    {"clNavy", clNavy}, {"clPurple", clPurple}, {"clTeal", clTeal}, {"clGray", clGray},
    {"clSilver", clSilver}, {"clRed", clRed}, {"clLime", clLime}, {"clYellow", clYellow},
    {"clBlue", clBlue}, {"clFuchsia", clFuchsia}, {"clAqua", clAqua}, {"clWhite", clWhite},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
    {"clActiveBorder", system(10)}, {"clActiveCaption", system(2)}, {"clAppWorkSpace", system(12)},
    {"clBackground", system(1)}, {"clBtnFace", system(15)}, {"clBtnHighlight", system(20)},
    {"clBtnShadow", system(16)}, {"clBtnText", system(18)}, {"clCaptionText", system(9)},
    {"clDefault", clDefault},
    {"clGradientActiveCaption", system(27)}, {"clGradientInactiveCaption", system(28)},
    {"clGrayText", system(17)}, {"clHighlight", system(13)}, {"clHighlightText", system(14)},
    {"clHotLight", system(26)}, {"clInactiveBorder", system(11)}, {"clInactiveCaption", system(3)},
    {"clInactiveCaptionText", system(19)}, {"clInfoBk", system(24)}, {"clInfoText", system(23)},
    {"clMenu", system(4)}, {"clMenuBar", system(30)}, {"clMenuHighlight", system(29)},
    {"clMenuText", system(7)},
    {"clNone", clNone},
    {"clScrollBar", system(0)}, {"cl3DDkShadow", system(21)}, {"cl3DLight", system(22)},
    {"clWindow", system(5)}, {"clWindowFrame", system(6)}, {"clWindowText", system(8)},
}};

// Surrounding whitespace is dropped first; "$" or a case-insensitive "0x" selects hexadecimal,
// anything else is read as decimal. For example "$FF0000" gives 16711680, clBlue.
std::optional<TColor> parseNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    qlonglong value = 0;
    if (trimmed.startsWith(u'$'))
        value = trimmed.mid(1).toLongLong(&ok, 16);
    else if (trimmed.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
        value = trimmed.mid(2).toLongLong(&ok, 16);
    else
        value = trimmed.toLongLong(&ok, 10);
    // Signed and unsigned 32-bit spellings of the same value are both accepted.
    if (!ok || value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    // The value is wrapped through 32 unsigned bits, so -1, 4294967295 and $FFFFFFFF all give the
    // same TColor.
    return TColor(std::uint32_t(value));
}

} // namespace

QString ColorToString(TColor color)
{
    // Table order decides: for a value with two identifiers, the earlier entry is written.
    for (const ColorIdentifier &identifier : Identifiers) {
        if (identifier.value == color)
            return QString::fromLatin1(identifier.name);
    }
    // Written as unsigned with zero padding to eight digits, so a negative value without a name
    // still fits: 0x123456 gives "$00123456".
    return QStringLiteral("$%1").arg(std::uint32_t(color), 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<TColor> StringToColor(const QString &text)
{
    for (const ColorIdentifier &identifier : Identifiers) {
        // Names are tried before numbers and are compared untrimmed, so " clRed" matches no name
        // and then fails parseNumber too, giving no value.
        if (text.compare(QLatin1String(identifier.name), Qt::CaseInsensitive) == 0)
            return identifier.value;
    }
    return parseNumber(text);
}
