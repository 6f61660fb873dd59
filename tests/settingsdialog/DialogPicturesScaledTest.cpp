// The dialogs' own pictures on a screen scaled by 2 (QT_SCALE_FACTOR, see
// tests/support/ScaleFactorTwo.cpp): drawn at the device pixels they are shown with.

#include "../support/MixedBlocks.h"

#include "newfeed/DialogImages.h"
#include "settingsdialog/ColorBox.h"
#include "settingsdialog/FeedPoolImages.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

TEST(DialogPicturesScaled, ColourSwatchesHaveTheScreensDevicePixels)
{
    // The whole test depends on the process running at a device pixel ratio of exactly 2; at any
    // other ratio the doubled sizes checked below would not hold.
    ASSERT_EQ(qApp->devicePixelRatio(), 2);
    TColorBox box;
    box.SetIncludeNone(true);
    const QSize logical = box.iconSize();
    int swatches = 0;
    for (int row = 0; row < box.count(); ++row) {
        const QIcon icon = box.itemIcon(row);
        // Entries without an icon are skipped and not counted, so the count of more than 16 covers
        // only entries that actually carry a swatch.
        if (icon.isNull())
            continue;
        ++swatches;
        // Each swatch is asked for at its logical icon size and ratio 2.0, so a 16x16 icon size
        // must give a 32x32 pixmap whose device-independent size is still 16x16.
        const QPixmap shown = icon.pixmap(logical, 2.0);
        ASSERT_EQ(shown.size(), logical * 2) << box.itemText(row).toStdString();
        ASSERT_EQ(shown.deviceIndependentSize().toSize(), logical);
    }
    EXPECT_GT(swatches, 16);

    // "Keine Farbe" is struck through by a line whose edges fall between device pixels.
    const int none = box.findText(QStringLiteral("Keine Farbe"));
    ASSERT_GE(none, 0);
    // The entry is looked up by its German text, so this check only works while the German
    // interface is active.
    EXPECT_GT(MixedBlocks(box.itemIcon(none).pixmap(logical, 2.0).toImage()), 10);
}

TEST(DialogPicturesScaled, VectorPicturesAreRenderedForTheScreenNotEnlarged)
{
    const struct {
        const char *name;
        QIcon icon;
    } pictures[] = {
        {"paste", PasteImage()},
        {"open local", OpenLocalImage()},
        {"extract title", ExtractTitleImage()},
        {"feed shown", FeedPoolImage(imgFeedShown)},
        {"options", FeedPoolImage(imgOptions)},
    };
    for (const auto &picture : pictures)
        for (qreal ratio : {1.0, 1.5, 2.0, 3.0}) {
            // Names both the picture and the ratio, so a failing size check says which of the 20
            // combinations broke.
            SCOPED_TRACE(testing::Message() << picture.name << " at " << ratio);
            const QPixmap shown = picture.icon.pixmap(QSize(16, 16), ratio);
            // The size must be exactly 16 times the ratio on each side, e.g. 24x24 at 1.5 and
            // 48x48 at 3.0.
            EXPECT_EQ(shown.size(), QSize(16, 16) * ratio);
            if (ratio == 2.0) {
                // Only the 2x rendering is also measured with MixedBlocks, against a lower
                // threshold than the struck-through swatch.
                EXPECT_GT(MixedBlocks(shown.toImage()), 5);
            }
        }
}

} // namespace
