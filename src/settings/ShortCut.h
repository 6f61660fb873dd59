#pragma once
// TShortCut: a key with modifiers in 16 bits, as stored for the presentation-mode hot key: the
// Windows virtual key code in the low byte plus scShift, scCtrl and scAlt. 0 is no shortcut.
// Its text uses the German key names: "Strg+P", "Umsch+Alt+F5", "Strg+Entf".

#include <QKeyCombination>
#include <QString>

#include <cstdint>

using TShortCut = std::uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

// "" for 0 and for keys without a name.
QString ShortCutToText(TShortCut shortCut);
// Modifier prefixes and key names compared without regard to case; 0 for a text that names
// no shortcut.
TShortCut TextToShortCut(const QString &text);

// The same key as a Qt key combination, for key-sequence editors and the hot-key grab; no
// key (Qt::Key_unknown) when the virtual key has no counterpart.
QKeyCombination ShortCutToKeyCombination(TShortCut shortCut);
// 0 when the key has no virtual key code here.
TShortCut KeyCombinationToShortCut(QKeyCombination combination);
