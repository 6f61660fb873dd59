/*
 * Converts the 16-bit shortcut between its German text, its virtual key code and Qt's key
 * combination. Keys are named in three ways, checked in turn. Letters and digits are their own
 * codes, F1 to F24 are computed from their range, and the other keys come from a fixed table that
 * also holds the Qt key. Modifier bits map through a second table in writing order, so text always
 * comes out as Umsch, Strg, Alt. Parsing text reverses naming by trying every code.
 */
#include "settings/ShortCut.h"

#include <array>
#include <optional>

namespace {

// One key known by a word: its virtual key code, its German name and the Qt key for the same key.
struct NamedKey {
    std::uint8_t virtualKey;
    const char *name;  // UTF-8
    Qt::Key qtKey;
};

// Keys whose names are words; letters, digits and function keys are named by themselves.
const std::array<NamedKey, 15> NamedKeys = {{
    {8, "Rück", Qt::Key_Backspace}, {9, "Tab", Qt::Key_Tab}, {13, "Eingabe", Qt::Key_Return},
    {27, "Esc", Qt::Key_Escape}, {32, "Leer", Qt::Key_Space}, {33, "Bild auf", Qt::Key_PageUp},
    {34, "Bild ab", Qt::Key_PageDown}, {35, "Ende", Qt::Key_End}, {36, "Pos1", Qt::Key_Home},
    {37, "Links", Qt::Key_Left}, {38, "Auf", Qt::Key_Up}, {39, "Rechts", Qt::Key_Right},
    {40, "Ab", Qt::Key_Down}, {45, "Einfg", Qt::Key_Insert}, {46, "Entf", Qt::Key_Delete},
}};

// The function key codes are consecutive, so code 116 is named "F" followed by 116 - 112 + 1 = 5.
constexpr int VkF1 = 112;
constexpr int VkF24 = 135;

struct Modifier {
    const char *prefix;
    TShortCut flag;
    Qt::KeyboardModifier qtModifier;
};

// In writing order.
constexpr std::array<Modifier, 3> Modifiers = {{
    {"Umsch+", scShift, Qt::ShiftModifier},
    {"Strg+", scCtrl, Qt::ControlModifier},
    {"Alt+", scAlt, Qt::AltModifier},
}};

// The virtual key codes of digits and capital letters equal their ASCII codes, so P is 80.
bool isLetterOrDigit(int vk)
{
    return (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z');
}

QString keyName(int vk)
{
    if (isLetterOrDigit(vk))
        return QString(QChar(vk));
    if (vk >= VkF1 && vk <= VkF24)
        return QStringLiteral("F%1").arg(vk - VkF1 + 1);
    for (const NamedKey &key : NamedKeys) {
        if (key.virtualKey == vk)
            return QString::fromUtf8(key.name);
    }
    return QString();
}

std::optional<int> virtualKeyNamed(const QString &name)
{
    // The first code whose name matches wins. For "p", P at 80 matches before 112, which is named
    // F1.
    for (int vk = 1; vk < 256; ++vk) {
        const QString candidate = keyName(vk);
        if (!candidate.isEmpty() && candidate.compare(name, Qt::CaseInsensitive) == 0)
            return vk;
    }
    return std::nullopt;
}

} // namespace

QString ShortCutToText(TShortCut shortCut)
{
    // A key that has no name gives empty text even when modifier bits are set. 0 also gives empty
    // text, since code 0 has no name.
    const QString key = keyName(shortCut & 0xFF);
    if (key.isEmpty())
        return QString();
    QString text;
    for (const Modifier &modifier : Modifiers) {
        if (shortCut & modifier.flag)
            text += QString::fromUtf8(modifier.prefix);
    }
    return text + key;
}

TShortCut TextToShortCut(const QString &text)
{
    TShortCut modifiers = 0;
    QString rest = text;
    bool stripped = true;
    // Passes repeat until one strips nothing, so modifiers parse in any order. "Alt+Strg+X" loses
    // "Alt+" in the first pass, "Strg+" in the second, and stops after the third.
    while (stripped) {
        stripped = false;
        for (const Modifier &modifier : Modifiers) {
            const QString prefix = QString::fromUtf8(modifier.prefix);
            // A lone "+" is the plus key, not a modifier without key.
            if (rest.size() > prefix.size() && rest.startsWith(prefix, Qt::CaseInsensitive)) {
                modifiers |= modifier.flag;
                rest = rest.mid(prefix.size());
                stripped = true;
            }
        }
    }
    const std::optional<int> vk = virtualKeyNamed(rest);
    // An unknown key name gives 0 and drops any modifiers already parsed.
    return vk ? TShortCut(modifiers | *vk) : TShortCut(0);
}

QKeyCombination ShortCutToKeyCombination(TShortCut shortCut)
{
    const int vk = shortCut & 0xFF;
    Qt::Key key = Qt::Key_unknown;
    if (isLetterOrDigit(vk))
        key = Qt::Key(vk);
    else if (vk >= VkF1 && vk <= VkF24)
        key = Qt::Key(Qt::Key_F1 + (vk - VkF1));
    // The table codes 8 to 46 lie outside the digit, letter and function ranges, so at most one
    // branch sets the key.
    for (const NamedKey &named : NamedKeys) {
        if (named.virtualKey == vk)
            key = named.qtKey;
    }
    Qt::KeyboardModifiers qtModifiers;
    for (const Modifier &modifier : Modifiers) {
        if (shortCut & modifier.flag)
            qtModifiers |= modifier.qtModifier;
    }
    return QKeyCombination(qtModifiers, key);
}

TShortCut KeyCombinationToShortCut(QKeyCombination combination)
{
    const int key = combination.key();
    int vk = 0;
    // Qt's codes for digits and capital letters are the same ASCII values, so the key itself
    // serves as the virtual key.
    if (isLetterOrDigit(key))
        vk = key;
    else if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        vk = VkF1 + (key - Qt::Key_F1);
    for (const NamedKey &named : NamedKeys) {
        if (named.qtKey == key)
            vk = named.virtualKey;
    }
    // A key with no code here gives 0, which means no shortcut whatever modifiers are held.
    if (vk == 0)
        return 0;
    TShortCut shortCut = TShortCut(vk);
    for (const Modifier &modifier : Modifiers) {
        if (combination.keyboardModifiers() & modifier.qtModifier)
            shortCut |= modifier.flag;
    }
    return shortCut;
}
