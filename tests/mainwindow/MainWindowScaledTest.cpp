// The main window on a screen scaled by 2 (QT_SCALE_FACTOR, see tests/support/ScaleFactorTwo.cpp):
// its gradient panels, its logo and its glyph buttons are drawn at the screen's device pixels.

#include "MainWindowFixture.h"
#include "../support/MixedBlocks.h"

#include "mainwindow/PaintBox.h"
#include "shell/ResourceLibrary.h"

namespace {

TEST_F(MainWindowTest, OnAScreenScaledByTwoPanelsLogoAndButtonsHaveDevicePixels)
{
    ASSERT_EQ(qApp->devicePixelRatio(), 2);
    TResourceLibrary library(QStringLiteral(STRANDLINE_DATA_RCC));
    ASSERT_TRUE(library.Loaded());
    resources = &library;
    settings.Active = true;  // the lock-down values, the logo among them, count
    settings.ShowLogo = true;
    settings.LogoWidth = 90;
    settings.BgColorFrom = RGBToColor(0, 0, 0);
    settings.BgColorTo = RGBToColor(0, 0, 250);
    TfrmMain &f = Show();
    ASSERT_TRUE(f.imgLogo->isVisibleTo(&f));

    // The button column's gradient takes a new colour on every device line.
    const QImage panel = f.pbButtonPanel->grab().toImage();
    ASSERT_EQ(panel.size(), f.pbButtonPanel->size() * 2);
    EXPECT_EQ(panel.pixel(2, 0), qRgb(0, 0, 0));
    EXPECT_EQ(panel.pixel(2, panel.height() - 1), qRgb(0, 0, 250));
    for (int y = 1; y < panel.height(); ++y)
        ASSERT_GT(qBlue(panel.pixel(2, y)), qBlue(panel.pixel(2, y - 1))) << "device line " << y;

    // The logo is the library's drawing made for the panel's device size, shown pixel for pixel.
    const QImage shown = f.imgLogo->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QSize device = f.imgLogo->size() * 2;
    const QImage drawing = library.Logo(device).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), device);
    const QPoint corner((device.width() - drawing.width()) / 2, (device.height() - drawing.height()) / 2);
    int opaque = 0, same = 0;
    for (int y = 0; y < drawing.height(); ++y)
        for (int x = 0; x < drawing.width(); ++x) {
            const QRgb p = drawing.pixel(x, y);
            if (qAlpha(p) != 255)
                continue;
            ++opaque;
            same += shown.pixel(corner + QPoint(x, y)) == (p | 0xFF000000) ? 1 : 0;
        }
    EXPECT_GT(opaque, 500);
    EXPECT_GT(same, opaque * 9 / 10);

    // The glyph buttons are vector symbols: their edges fall between device pixels.
    EXPECT_GT(MixedBlocks(f.btnExit->grab().toImage()), 5);
}

} // namespace
