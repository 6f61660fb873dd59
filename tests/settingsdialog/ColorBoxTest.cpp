/*
 * Tests TColorBox, a combo box of named colours. Each value given to SetSelected must come back
 * from Selected and show under its German entry name. Values without a name, and clDefault, show
 * under "Benutzerdefiniert...", and clNone shows as "Keine Farbe" only when SetIncludeNone is on.
 * Swatches are checked by sampling one pixel of an entry's icon. System colours must follow the
 * application palette, ColorChanged must fire once per real change, and the custom entry opens a
 * QColorDialog whose accepted colour becomes the selection.
 */
#include "settingsdialog/ColorBox.h"

#include "colors/ColorNames.h"
#include "colors/ResolvedColor.h"

#include "ModalAnswers.h"
#include "PickEntry.h"

#include <QApplication>
#include <QColorDialog>
#include <QPalette>
#include <QSet>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The test treats these two values as system colours: a later test expects the clBtnFace swatch to
// follow the palette's Button colour.
constexpr TColor clBtnFace = TColor(0xFF00000F);
constexpr TColor clWindowText = TColor(0xFF000008);

// Renders the entry's icon at the box's icon size and reads the pixel at half the width and a
// third of the height as the swatch colour.
QColor swatchColour(const QComboBox &box, int row)
{
    const QImage picture = box.itemIcon(row).pixmap(box.iconSize()).toImage();
    return picture.pixelColor(picture.width() / 2, picture.height() / 3);
}

TEST(ColorBox, ShowsEveryValueUnderItsEntryAndKeepsIt)
{
    TColorBox from;
    TColorBox to;
    to.SetIncludeNone(true);
    const QString custom = QStringLiteral("Benutzerdefiniert...");
    const struct {
        TColor color;
        QString fromText;  // without "Keine Farbe"
        QString toText;    // with it
    } cases[] = {
        {clRed, QStringLiteral("Rot"), QStringLiteral("Rot")},
        {clWhite, QStringLiteral("Weiß"), QStringLiteral("Weiß")},
        {0xC0DCC0, QStringLiteral("Mintgrün"), QStringLiteral("Mintgrün")},
        {clBtnFace, QStringLiteral("Schaltfläche"), QStringLiteral("Schaltfläche")},
        {clWindowText, QStringLiteral("Fenstertext"), QStringLiteral("Fenstertext")},
        {12937777, custom, custom},
        {clDefault, custom, custom},
        {clNone, custom, QStringLiteral("Keine Farbe")},
        {clBlack, QStringLiteral("Schwarz"), QStringLiteral("Schwarz")},
    };
    // Both boxes get the same value. Only the clNone case shows different text, because `from` has
    // no "Keine Farbe" entry and falls back to the custom one.
    for (const auto &c : cases) {
        from.SetSelected(c.color);
        to.SetSelected(c.color);
        EXPECT_EQ(from.Selected(), c.color) << c.fromText.toStdString();
        EXPECT_EQ(to.Selected(), c.color) << c.toText.toStdString();
        EXPECT_EQ(from.currentText(), c.fromText);
        EXPECT_EQ(to.currentText(), c.toText);
    }
    EXPECT_EQ(from.findText(QStringLiteral("Keine Farbe")), -1);
    // A value shown as the custom entry is drawn as itself.
    from.SetSelected(12937777);
    // The custom entry's swatch is painted in the value itself, not in a fixed colour for the
    // entry.
    EXPECT_EQ(swatchColour(from, from.currentIndex()), QColor(49, 106, 197));
}

TEST(ColorBox, EveryEntryHasItsOwnNameAndASwatchOfItsColour)
{
    TColorBox box;
    box.SetIncludeNone(true);
    QSet<QString> names;
    int named = 0;
    // Every row with data must have a text that is non-empty, has no "cl" prefix and appears on no
    // other row.
    for (int row = 0; row < box.count(); ++row) {
        const QVariant value = box.itemData(row);
        if (!value.isValid())
            continue;  // a separator between the groups
        const QString text = box.itemText(row);
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(text.startsWith(QStringLiteral("cl"))) << text.toStdString();
        EXPECT_FALSE(names.contains(text)) << text.toStdString();
        names.insert(text);
        const TColor color = TColor(value.toInt());
        // Row 0 and the clNone entry are not counted. Every other entry must carry the name
        // ColorName gives its value and a swatch drawn in that value.
        if (row > 0 && color != clNone) {
            ++named;
            EXPECT_EQ(TColorBox::ColorName(color), text);
            EXPECT_EQ(swatchColour(box, row), ToQColor(color)) << text.toStdString();
        }
    }
    EXPECT_EQ(named, 16 + 4 + 30) << "standard, extended and system colours";
}

TEST(ColorBox, SystemColoursStaySystemColoursAndFollowThePalette)
{
    const QPalette original = QApplication::palette();
    TColorBox box;
    // The box keeps clBtnFace itself, not the RGB it stands for at that moment.
    box.SetSelected(clBtnFace);
    QPalette changed = original;
    changed.setColor(QPalette::Button, QColor(10, 200, 30));
    QApplication::setPalette(changed);
    // qWaitFor polls because the swatch is redrawn only after the palette change reaches the box.
    // Selected still returns clBtnFace afterwards.
    EXPECT_TRUE(QTest::qWaitFor([&] { return swatchColour(box, box.currentIndex()) == QColor(10, 200, 30); }));
    EXPECT_EQ(box.Selected(), clBtnFace);
    // Restores the application palette so that later tests in the same process draw with the
    // original.
    QApplication::setPalette(original);
}

TEST(ColorBox, ReportsEachChangeOnce)
{
    TColorBox box;
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QSignalSpy changes(&box, &TColorBox::ColorChanged);
    box.SetSelected(clBlack);  // already black
    box.SetSelected(clNavy);
    PickEntry(&box, QStringLiteral("Gelb"));
    PickEntry(&box, QStringLiteral("Gelb"));
    // Only two signals are expected: navy from SetSelected and yellow from the first pick. Setting
    // black on a box already showing black emits nothing, and neither does picking Gelb a second
    // time.
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes.at(0).at(0).value<TColor>(), clNavy);
    EXPECT_EQ(changes.at(1).at(0).value<TColor>(), clYellow);
    EXPECT_EQ(box.Selected(), clYellow);
}

TEST(ColorBox, TheCustomEntryTakesTheColourConfirmedInTheColourDialog)
{
    TColorBox box;
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    box.SetSelected(clGreen);
    QSignalSpy changes(&box, &TColorBox::ColorChanged);

    // The answer runs when PickEntry opens the colour dialog modally. It records the colour the
    // dialog starts at, sets another one and accepts.
    ModalAnswers answers;
    QColor offered;
    answers.answer([&](QWidget *modal) {
        auto *dialog = qobject_cast<QColorDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        offered = dialog->currentColor();
        dialog->setCurrentColor(QColor(49, 106, 197));
        dialog->accept();
    });
    PickEntry(&box, QStringLiteral("Benutzerdefiniert..."));
    // No answer left over means the dialog really opened and was handled.
    EXPECT_EQ(answers.pending(), 0);
    EXPECT_EQ(offered, QColor(0, 128, 0)) << "the dialog starts at the colour chosen";
    // The accepted colour becomes the value, and the entry shown stays the custom one.
    EXPECT_EQ(box.Selected(), 12937777);
    EXPECT_EQ(box.currentText(), QStringLiteral("Benutzerdefiniert..."));
    EXPECT_EQ(changes.size(), 1);

    // Cancelled: the colour and its entry stay.
    box.SetSelected(clMaroon);
    // This time the dialog is rejected. The earlier SetSelected(clMaroon) accounts for the second
    // signal; the rejection adds none and leaves the maroon entry selected.
    answers.answer([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    PickEntry(&box, QStringLiteral("Benutzerdefiniert..."));
    EXPECT_EQ(answers.pending(), 0);
    EXPECT_EQ(box.Selected(), clMaroon);
    EXPECT_EQ(box.currentText(), QStringLiteral("Kastanienbraun"));
    EXPECT_EQ(changes.size(), 2);
}

} // namespace
