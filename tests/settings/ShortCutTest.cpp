/*
 * Checks conversions between a TShortCut and its German key text, and between a TShortCut and a
 * QKeyCombination. A TShortCut is built by OR-ing the scShift, scCtrl and scAlt flags with a key
 * code. Each table is checked in both directions where the mapping is one-to-one. Reading text is
 * case-blind, and anything that names no known key reads as 0.
 */
#include "settings/ShortCut.h"

#include <gtest/gtest.h>

namespace {

TEST(ShortCut, TextsInBothDirections)
{
    // Each row must hold in both directions, so every text is the exact form ShortCutToText
    // writes, with modifiers in the order Umsch, Strg, Alt.
    const struct {
        TShortCut shortCut;
        const char *text;  // as written
    } cases[] = {
        {scCtrl | 'P', "Strg+P"},
        {scShift | scCtrl | scAlt | 'Z', "Umsch+Strg+Alt+Z"},
        {scAlt | '7', "Alt+7"},
        {scCtrl | 112, "Strg+F1"},
        {135, "F24"},
        {scCtrl | 46, "Strg+Entf"},
        {scShift | 36, "Umsch+Pos1"},
        {scCtrl | 33, "Strg+Bild auf"},
        {8, "Rück"},
        {0, ""},
    };
    // The row with 0 and "" shows that no shortcut writes as empty text and empty text reads back
    // as 0.
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(ShortCutToText(c.shortCut), text) << c.text;
        EXPECT_EQ(TextToShortCut(text), c.shortCut) << c.text;
    }
}

TEST(ShortCut, ReadingIgnoresCaseAndRefusesWhatNamesNoKey)
{
    const struct {
        const char *text;
        TShortCut shortCut;
    } cases[] = {
        {"STRG+P", 16464}, {"strg+umsch+p", scCtrl | scShift | 'P'}, {"alt+entf", scAlt | 46},
        {"Ctrl+P", 0}, {"Strg+", 0}, {"Strg+PP", 0}, {"Strg P", 0}, {"+", 0}, {"F25", 0}, {"", 0},
    };
    // English names, a missing or doubled key, a space instead of '+', and F25 past the last key
    // all give 0, not a partial result.
    for (const auto &c : cases)
        EXPECT_EQ(TextToShortCut(QString::fromUtf8(c.text)), c.shortCut) << c.text;
}

TEST(ShortCut, KeyCombinationsMapBothWays)
{
    // Round trips for a letter, a function key with two modifiers, an arrow-style code with Ctrl
    // and a bare digit.
    const TShortCut shortCuts[] = {scCtrl | 'P', scShift | scAlt | 116, TShortCut(scCtrl | 40), TShortCut('0')};
    for (TShortCut shortCut : shortCuts)
        EXPECT_EQ(KeyCombinationToShortCut(ShortCutToKeyCombination(shortCut)), shortCut) << shortCut;
    EXPECT_EQ(ShortCutToKeyCombination(scCtrl | 'P'), QKeyCombination(Qt::ControlModifier, Qt::Key_P));
    // A Qt key with no TShortCut equivalent maps to 0.
    EXPECT_EQ(KeyCombinationToShortCut(QKeyCombination(Qt::ControlModifier, Qt::Key_Eacute)), 0);
}

} // namespace
