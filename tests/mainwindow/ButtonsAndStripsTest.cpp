// The button column and the resize strips as ApplySettings arranges them for each position, and
// the glyph colours from the background's brightness.

#include "MainWindowFixture.h"

#include "mainwindow/PaintBox.h"

#include <QAction>
#include <QMenu>
#include <QEnterEvent>

namespace {

using TAnchor = TGlyphButton::TAnchor;

// One expected arrangement of the button column for a position and auto-hide setting; hideAnchor
// and hideCaption are compared only when hideVisible is true, so the floating row's values for
// them are never checked.
struct ButtonCase {
    TAppBarEdge position;
    bool autoHide;
    QString menuCaption;
    TAnchor menuAnchor;
    TAnchor exitAnchor;
    bool hideVisible;
    TAnchor hideAnchor;
    QString hideCaption;
};

// Gives gtest a readable name for each parameter in failure output: the edge as its enum number,
// plus ", auto-hide" when that is set.
void PrintTo(const ButtonCase &c, std::ostream *out)
{
    *out << "edge " << int(c.position) << (c.autoHide ? ", auto-hide" : "");
}

class ButtonsPerPosition : public MainWindowTest, public ::testing::WithParamInterface<ButtonCase> {};

// The case is written into the fixture's settings before Show, so every check below sees the
// arrangement the window is first shown with.
TEST_P(ButtonsPerPosition, CaptionsAnchorsAndCheckMarks)
{
    const ButtonCase c = GetParam();
    settings.Position = c.position;
    settings.AutoHide = c.autoHide;
    TfrmMain &f = Show();

    EXPECT_EQ(f.btnMenu->Caption(), c.menuCaption);
    EXPECT_EQ(f.btnMenu->Anchor(), c.menuAnchor);
    EXPECT_EQ(f.btnExit->Anchor(), c.exitAnchor);
    EXPECT_EQ(f.btnHide->isVisibleTo(&f), c.hideVisible);
    if (c.hideVisible) {
        EXPECT_EQ(f.btnHide->Anchor(), c.hideAnchor);
        EXPECT_EQ(f.btnHide->Caption(), c.hideCaption);
    }
    // Exactly one of the three position items is checked, the one matching the position, and Edge
    // reports that same position.
    EXPECT_EQ(f.miTop->isChecked(), c.position == abeTop);
    EXPECT_EQ(f.miBottom->isChecked(), c.position == abeBottom);
    EXPECT_EQ(f.miFloat->isChecked(), c.position == abeFloat);
    EXPECT_EQ(f.Edge(), c.position);

    // Anchored 4 pixels from the panel's top or bottom edge.
    const int panelHeight = f.ButtonPanel->height();
    for (TGlyphButton *button : {f.btnMenu, f.btnExit, f.btnHide}) {
        // A top-anchored button sits at y 4 and any other at panelHeight - 4 - its height. For
        // example, a 40-pixel panel and a 16-pixel button give 20, which leaves the button's
        // bottom 4 pixels above the panel's. The tool tip names the button that failed.
        const int expectedTop = button->Anchor() == TAnchor::Top ? 4 : panelHeight - 4 - button->height();
        EXPECT_EQ(button->y(), expectedTop) << button->toolTip().toStdString();
    }
}

// Top and bottom mirror each other: menu and exit take the anchor opposite the hide button, the
// menu caption changes with the edge, and auto-hide changes only the hide caption. A floating bar
// shows no hide button.
INSTANTIATE_TEST_SUITE_P(, ButtonsPerPosition, ::testing::Values(
    ButtonCase{abeTop, false, "6", TAnchor::Bottom, TAnchor::Bottom, true, TAnchor::Top, "v"},
    ButtonCase{abeTop, true, "6", TAnchor::Bottom, TAnchor::Bottom, true, TAnchor::Top, "1"},
    ButtonCase{abeBottom, false, "5", TAnchor::Top, TAnchor::Top, true, TAnchor::Bottom, "v"},
    ButtonCase{abeBottom, true, "5", TAnchor::Top, TAnchor::Top, true, TAnchor::Bottom, "1"},
    ButtonCase{abeFloat, false, "6", TAnchor::Bottom, TAnchor::Bottom, false, TAnchor::Top, ""}));

TEST_F(MainWindowTest, AutoHideKeepsTheBarOnTopAndFixingIsOnlyOfferedWithoutIt)
{
    settings.AutoHide = true;
    TfrmMain &f = Show();
    EXPECT_TRUE(f.AlwaysOnTop());
    EXPECT_FALSE(f.miFixTicker->isEnabled());
    // Once the window is shown, the test changes the global Settings rather than the fixture's
    // settings and calls Apply, so the same window is rearranged without being shown again.
    Settings.AutoHide = false;
    Apply();
    EXPECT_FALSE(f.AlwaysOnTop());
    EXPECT_TRUE(f.miFixTicker->isEnabled());
    // The fixing item's check mark mirrors Settings.Fixed, whatever value it has.
    EXPECT_EQ(f.miFixTicker->isChecked(), Settings.Fixed);
}

TEST_F(MainWindowTest, WithoutButtonsTheColumnIsHiddenAndTheBarMayBeTenPixelsLow)
{
    settings.ShowButtons = false;
    TfrmMain &f = Show();
    EXPECT_FALSE(f.ButtonPanel->isVisibleTo(&f));
    EXPECT_EQ(f.MinHeight(), 10);
    // QRect::right() is left + width - 1, so a right of width - 1 means the ticker reaches the
    // window's last column.
    EXPECT_EQ(f.Ticker->geometry().right(), f.width() - 1);
    Settings.ShowButtons = true;
    Apply();
    EXPECT_EQ(f.MinHeight(), 40);
    // With buttons the ticker stops one pixel short of the panel's x, which leaves that column to
    // the buttons, and the bar can be no lower than 40.
    EXPECT_EQ(f.Ticker->geometry().right(), f.ButtonPanel->x() - 1);
}

TEST_F(MainWindowTest, SpeedUpButtonsShareThePanelHeightWithTheBottomBand)
{
    TfrmMain &f = Show();
    const int h = f.ButtonPanel->height();
    // Both speed-up buttons are 20 wide and split the panel height by integer division, so a
    // 41-pixel panel gives two halves of 20, at y 0 and y 20.
    EXPECT_EQ(f.btnSpeedUpTop->geometry(), QRect(0, 0, 20, h / 2));
    EXPECT_EQ(f.btnSpeedUpBottom->geometry(), QRect(0, h / 2, 20, h / 2));
    Settings.ShowSubTicker = false;
    Apply();
    // Without the sub-ticker the top button takes the whole height, the bottom one is hidden and
    // the ticker stops showing its bottom band.
    EXPECT_EQ(f.btnSpeedUpTop->geometry(), QRect(0, 0, 20, h));
    EXPECT_FALSE(f.btnSpeedUpBottom->isVisibleTo(&f));
    EXPECT_FALSE(f.Ticker->ShowTickerBottom());
}

// Expected glyph colours for a position and a vertical gradient from the top colour `from` to the
// bottom colour `to`.
struct GlyphColorCase {
    TAppBarEdge position;
    TColor from;
    TColor to;
    TColor speedUpTop, speedUpBottom, menuAndExit, hide;
};

// std::hex stays set on the stream, so both colours print in hexadecimal.
void PrintTo(const GlyphColorCase &c, std::ostream *out)
{
    *out << "edge " << int(c.position) << ", gradient " << std::hex << c.from << " to " << c.to;
}

class GlyphColors : public MainWindowTest, public ::testing::WithParamInterface<GlyphColorCase> {};

TEST_P(GlyphColors, AreTheContrastColourOfTheGradientEndBehindThem)
{
    const GlyphColorCase c = GetParam();
    settings.Position = c.position;
    settings.BgColorFrom = c.from;
    settings.BgColorTo = c.to;
    TfrmMain &f = Show();
    // Each glyph takes the contrast of the gradient end it is nearer. At the top, from white to
    // Dark, the top speed-up button and the top-anchored hide button are black over white. The
    // bottom speed-up button and the bottom-anchored menu and exit buttons are white over Dark.
    EXPECT_EQ(f.btnSpeedUpTop->FontColor(), c.speedUpTop);
    EXPECT_EQ(f.btnSpeedUpBottom->FontColor(), c.speedUpBottom);
    EXPECT_EQ(f.btnMenu->FontColor(), c.menuAndExit);
    EXPECT_EQ(f.btnExit->FontColor(), c.menuAndExit);
    EXPECT_EQ(f.btnHide->FontColor(), c.hide);

    // Hovering paints the glyph in $A56E3A; leaving gives it back the colour of the nearer end.
    for (TGlyphButton *button : {f.btnMenu, f.btnHide, f.btnSpeedUpTop}) {
        const TColor before = button->FontColor();
        // QEnterEvent takes local, scene and global positions; sendEvent delivers it
        // synchronously, so the colour can be read straight afterwards.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(button, &enter);
        EXPECT_EQ(button->FontColor(), TfrmMain::GlyphHoverColor);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
        // Leaving must restore exactly the colour read before entering.
        EXPECT_EQ(button->FontColor(), before);
    }
}

// Brightness here is the sum of the three channels: 37 + 67 + 148 = 252 gives white glyphs and 67
// + 124 + 188 = 379 gives black ones, so the switch lies between these two sums.
constexpr TColor Dark = RGBToColor(37, 67, 148);    // brightness 252
constexpr TColor Light = RGBToColor(67, 124, 188);  // brightness 379

// The second row shows that Light, unlike Dark, counts as bright: every glyph turns black, even
// those over the lower end.
INSTANTIATE_TEST_SUITE_P(, GlyphColors, ::testing::Values(
    GlyphColorCase{abeTop, clWhite, Dark, clBlack, clWhite, clWhite, clBlack},
    GlyphColorCase{abeTop, clWhite, Light, clBlack, clBlack, clBlack, clBlack},
    GlyphColorCase{abeBottom, Dark, clWhite, clWhite, clBlack, clWhite, clBlack},
    GlyphColorCase{abeBottom, clBlack, Light, clWhite, clBlack, clWhite, clBlack}));

// Floating, menu and exit buttons sit at the panel's bottom: the lower gradient end decides.
TEST_F(MainWindowTest, FloatingColoursMenuAndExitButtonsFromTheGradientEndAtTheirEdge)
{
    settings.BgColorFrom = clWhite;
    settings.BgColorTo = clBlack;
    TfrmMain &f = Show();
    // The ASSERT proves the glyph starts white, so the black seen after Apply comes from the new
    // position and colours.
    ASSERT_EQ(f.btnMenu->FontColor(), clWhite);
    Settings.Position = abeFloat;
    // With both ends white, no glyph can stay white.
    Settings.BgColorTo = clWhite;
    Apply();
    EXPECT_EQ(f.btnMenu->FontColor(), clBlack);
    EXPECT_EQ(f.btnExit->FontColor(), clBlack);
    EXPECT_EQ(f.btnSpeedUpBottom->FontColor(), clBlack);
}

// Which resize strips are expected for a position, Fixed and AutoHide; top and bottom are also
// compared with the window's ShowTopResizeGrip and ShowBottomResizeGrip.
struct StripCase {
    TAppBarEdge position;
    bool fixed;
    bool autoHide;
    bool top;
    bool bottom;
};

void PrintTo(const StripCase &c, std::ostream *out)
{
    *out << "edge " << int(c.position) << (c.fixed ? ", fixed" : "") << (c.autoHide ? ", auto-hide" : "");
}

class ResizeStrips : public MainWindowTest, public ::testing::WithParamInterface<StripCase> {};

TEST_P(ResizeStrips, FollowPositionFixedAndAutoHide)
{
    const StripCase c = GetParam();
    settings.Position = c.position;
    settings.Fixed = c.fixed;
    settings.AutoHide = c.autoHide;
    TfrmMain &f = Show();
    EXPECT_EQ(f.imgResizeTop->isVisibleTo(&f), c.top);
    EXPECT_EQ(f.imgResizeBottom->isVisibleTo(&f), c.bottom);
    EXPECT_EQ(f.ShowTopResizeGrip, c.top);
    EXPECT_EQ(f.ShowBottomResizeGrip, c.bottom);
    // Under auto-hide a shown strip keeps the arrow cursor rather than the vertical sizing one.
    const Qt::CursorShape cursor = c.autoHide ? Qt::ArrowCursor : Qt::SizeVerCursor;
    if (c.top) {
        EXPECT_EQ(f.imgResizeTop->cursor().shape(), cursor);
    }
    if (c.bottom) {
        EXPECT_EQ(f.imgResizeBottom->cursor().shape(), cursor);
        // The bottom strip covers the window's last 3 rows. The ticker's bottom row is height - 4,
        // the row just above the strip's top at height - 3.
        EXPECT_EQ(f.imgResizeBottom->geometry(), QRect(0, f.height() - 3, f.width(), 3));
        EXPECT_EQ(f.Ticker->geometry().bottom(), f.height() - 4);
    }
}

// A top bar can get only a bottom strip and a bottom bar only a top strip. Fixed alone removes the
// strip, but with auto-hide the top bar keeps its strip despite Fixed. A floating bar gets none.
INSTANTIATE_TEST_SUITE_P(, ResizeStrips, ::testing::Values(
    StripCase{abeTop, true, false, false, false},
    StripCase{abeTop, false, false, false, true},
    StripCase{abeTop, true, true, false, true},
    StripCase{abeBottom, false, false, true, false},
    StripCase{abeBottom, false, true, true, false},
    StripCase{abeFloat, false, false, false, false}));

TEST_F(MainWindowTest, TheContextMenuHoldsEveryEntryInOrder)
{
    TfrmMain &f = Show();
    QStringList texts;
    for (QAction *action : f.MainContextMenu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(texts, (QStringList{"Einstellungen ...", "Ticker-Position", "-", "Ticker anhalten", "Ticker fixieren (Höhe)",
                                  "-", "Extras", "-", "Über...", "Beenden"}));
    QStringList positions, extras;
    // The submenus are compared separately because the top-level list holds only their titles.
    for (QAction *action : f.miPosition->menu()->actions())
        positions << action->text();
    for (QAction *action : f.miExtras->menu()->actions())
        extras << action->text();
    EXPECT_EQ(positions, (QStringList{"Oben", "Unten", "Frei"}));
    EXPECT_EQ(extras, (QStringList{"Alle Feeds neu laden", "Verdeckte Anwendungen neu positionieren", "Cache-Ordner leeren"}));
    EXPECT_EQ(f.btnSpeedUpTop->toolTip(), QStringLiteral("Oberen Ticker vorlaufen lassen..."));
    EXPECT_EQ(f.btnHide->toolTip(), QStringLiteral("Ticker ausblenden"));
}

} // namespace
