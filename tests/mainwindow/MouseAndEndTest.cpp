// The bar under the mouse (speed-up buttons, the ticker's hover and edge, the resize strip) and
// the end of a run (the floating rectangle kept, the settings saved once, nothing written for a
// window never shown).

#include "MainWindowFixture.h"

#include "mainwindow/PaintBox.h"

#include <QSignalSpy>

namespace {

// Pressing one speed-up button must set only its own band's flag: after the top press TopSpeedUp
// is true and BottomSpeedUp stays false, and the right-button press below shows that any mouse
// button works.
TEST_F(MainWindowTest, HoldingASpeedUpButtonSpeedsUpItsBandUntilTheMouseIsReleasedAnywhere)
{
    TfrmMain &f = Show();
    QTest::mousePress(f.btnSpeedUpTop, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(f.Ticker->TopSpeedUp());
    EXPECT_FALSE(f.Ticker->BottomSpeedUp());
    // Released outside the button: the release still reaches the pressed button.
    QTest::mouseRelease(f.btnSpeedUpTop, Qt::LeftButton, {}, QPoint(-30, 40));
    EXPECT_FALSE(f.Ticker->TopSpeedUp());

    QTest::mousePress(f.btnSpeedUpBottom, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(f.Ticker->BottomSpeedUp());
    EXPECT_FALSE(f.Ticker->TopSpeedUp());
    QTest::mouseRelease(f.btnSpeedUpBottom, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_FALSE(f.Ticker->BottomSpeedUp());
}

TEST_F(MainWindowTest, TheMouseOverTheTickerStopsItAndSlidesAHiddenBarIn)
{
    settings.AutoHide = true;
    TfrmMain &f = Show();
    f.SetAutoHideVisible(false);
    // With BorderHeight b and bar height h the hidden top is 2b - h, so the bar's bottom edge ends
    // 2b below the screen top; for b = 2 and h = 60 that is -56.
    const int hiddenTop = 2 * shell.Metrics().BorderHeight - f.height();
    ASSERT_EQ(f.WindowRect().Top, hiddenTop);
    ASSERT_TRUE(f.Ticker->Running());

    // A move without buttons over the ticker reaches the bar's hit test.
    QTest::mouseMove(f.Ticker, QPoint(200, f.Ticker->height() - 1));
    // The slide-in is waited for rather than checked at once; Top 0 means the bar stands fully on
    // screen again, and only after that does the ticker stop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.WindowRect().Top == 0; }, 5'000));
    EXPECT_TRUE(f.AutoHideShown());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.Ticker->Running(); }, 5'000));
}

TEST_F(MainWindowTest, TheResizeStripSizesTheDockedBarAndTheNewHeightIsTheSetting)
{
    settings.Fixed = false;
    TfrmMain &f = Show();
    ASSERT_TRUE(f.imgResizeBottom->isVisibleTo(&f));
    // The strip's point in global coordinates is also given to the shell double as the cursor
    // position, so the cursor the shell reports and the press event agree.
    const QPoint start = f.imgResizeBottom->mapToGlobal(QPoint(100, 1));
    shell.SetCursorPos(start);
    QTest::mousePress(f.imgResizeBottom, Qt::LeftButton, {}, QPoint(100, 1));
    // The move and release go to the window itself, not the strip, 20 pixels below the press, as a
    // drag that leaves the strip would.
    QTest::mouseMove(&f, f.mapFromGlobal(start + QPoint(0, 20)));
    QTest::mouseRelease(&f, Qt::LeftButton, {}, f.mapFromGlobal(start + QPoint(0, 20)));
    // Settings is the program's own copy, filled from the fixture's settings by LoadSettings; the
    // fixture's copy keeps the old height, so settings.Height + 20 is the expected new value.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Settings.Height == settings.Height + 20; }, 5'000));
    EXPECT_EQ(f.height(), settings.Height + 20);
    EXPECT_EQ(f.HorzDockSize(), settings.Height + 20);
}

TEST_F(MainWindowTest, WithAutoHideTheResizeStripDoesNothing)
{
    settings.Fixed = false;
    settings.AutoHide = true;
    TfrmMain &f = Show();
    f.SetAutoHideVisible(true);
    const QPoint start = f.imgResizeBottom->mapToGlobal(QPoint(100, 1));
    shell.SetCursorPos(start);
    QTest::mousePress(f.imgResizeBottom, Qt::LeftButton, {}, QPoint(100, 1));
    QTest::mouseMove(&f, f.mapFromGlobal(start + QPoint(0, 20)));
    QTest::mouseRelease(&f, Qt::LeftButton, {}, f.mapFromGlobal(start + QPoint(0, 20)));
    // Any queued work from the drag runs here, so the unchanged height below shows that with
    // AutoHide the drag was ignored, not merely delayed.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.height(), settings.Height);
    EXPECT_EQ(Settings.Height, settings.Height);
}

TEST_F(MainWindowTest, ClosingAFloatingBarKeepsItsRectangleAndSavesOnce)
{
    settings.Position = abeFloat;
    settings.FloatLeft = 100;
    settings.FloatTop = 200;
    settings.FloatWidth = 900;
    settings.FloatHeight = 260;
    TfrmMain &f = Show();
    EXPECT_EQ(f.WindowRect(), (TRect{100, 200, 900, 260}));
    QSignalSpy closed(&f, &TfrmMain::Closed);
    // The rectangle is changed after showing, so the saved values can only come from the bar's
    // current state, not from the starting settings.
    f.SetFloatRect(TRect{50, 60, 700, 120});
    f.btnExitClick();
    // Both the exit button and close run, yet exactly one Closed signal and one save must follow.
    f.close();
    EXPECT_EQ(closed.size(), 1);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ((TRect{Settings.FloatLeft, Settings.FloatTop, Settings.FloatWidth, Settings.FloatHeight}),
              (TRect{50, 60, 700, 120}));
}

TEST_F(MainWindowTest, AWindowNeverShownWritesNoSettings)
{
    // Constructed but never shown: close still emits Closed once, but saves must stay at 0.
    frmMain = std::make_unique<TfrmMain>(Services());
    QSignalSpy closed(frmMain.get(), &TfrmMain::Closed);
    frmMain->close();
    EXPECT_EQ(closed.size(), 1);
    EXPECT_EQ(saves, 0);
}

} // namespace
