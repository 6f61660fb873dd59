// The message window on its own: its frame and colours, moving and sizing with the mouse,
// docking, the back and next buttons, links, the context menu, saving, the remote images of its
// page, how large it shows them and which local files it reads (none but the program's own).

#include "../support/FileDialogName.h"
#include "MessageWindowFixture.h"

#include "colors/ResolvedColor.h"
#include "http/HttpTestServer.h"
#include "message/EllipsisLabel.h"
#include "message/FeedSymbol.h"
#include "message/ItemPage.h"
#include "message/OpenInExternalBrowser.h"
#include "shell/ResourceLibrary.h"

#include <QAction>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QResource>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testsupport;

namespace {

// Sends a move with no button held straight to the widget, with its global position mapped from
// the same point. Nothing is pressed first, so a handler that tells hovering from dragging sees
// only hovering.
void SendMouseMove(QWidget &widget, QPoint pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, widget.mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

// The ticker's three top lines and one bottom line come from the fixture; only the top colour is
// varied here, and the header's text colour is read back from each glyph button.
TEST_F(MessageWindowTest, TheHeaderTakesTheContrastColourOfTheTopColourAndTheHoverColourUnderTheMouse)
{
    // Each case pairs a top colour with the text colour expected on it. The two middle cases sit
    // on either side of the switch: a brightness of 255 still gives white text, 256 already gives
    // black.
    const struct {
        TColor from;
        TColor text;
    } cases[] = {
        {clBlack, clWhite},
        {RGBToColor(255, 0, 0), clWhite},   // brightness 255
        {RGBToColor(128, 128, 0), clBlack}, // brightness 256
        {clWhite, clBlack},
    };
    for (const auto &c : cases) {
        Settings.BgColorFrom = c.from;
        // The bottom colour is the bitwise complement of the top one, kept to 24 bits, so the two
        // always differ strongly. Had the bottom colour any say in the header's text colour, the
        // expectations would fail.
        Settings.BgColorTo = ~c.from & 0xFFFFFF;
        // Hide and show again between cases: the expectations are only checked after a fresh show,
        // which is when the new colours are taken up.
        window.hide();
        window.show();
        EXPECT_EQ(window.lblFrom->FontColor(), c.text) << c.from;
        // All four glyph buttons of the header must follow the same rule as the From label, so
        // each is checked against the one expected colour.
        for (TGlyphButton *button : {window.lblBack, window.lblNext, window.lblMenu, window.lblExit})
            EXPECT_EQ(button->FontColor(), c.text) << c.from << " " << button->toolTip().toStdString();
    }

    // An enter event sent straight to the exit button stands for the mouse arriving over it. The
    // button then takes the fixed hover colour, and the leave event below must give back the
    // contrast colour.
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), window.lblExit->mapToGlobal(QPointF(3, 3)));
    QApplication::sendEvent(window.lblExit, &enter);
    EXPECT_EQ(window.lblExit->FontColor(), TfrmMessage::HoverColor);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(window.lblExit, &leave);
    // The button sits in the upper part of the window: the top colour decides.
    EXPECT_EQ(window.lblExit->FontColor(), ContrastFontColor(Settings.BgColorFrom));
}

TEST_F(MessageWindowTest, TheFrameIsARoundedGradientWithAGreyBorderAndTheGripDots)
{
    // Strong red and blue ends make the halfway colour of the gradient easy to predict and check.
    Settings.BgColorFrom = RGBToColor(200, 40, 40);
    Settings.BgColorTo = RGBToColor(40, 40, 200);
    window.show();
    const int w = window.width();
    const int h = window.height();

    // The mask decides which pixels belong to the window. Two lists follow: corner points the
    // rounding must cut away, and points just inside them, plus the centre, that must stay.
    const QRegion shape = window.mask();
    for (const QPoint cut : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(w - 1, 0), QPoint(w - 1, h - 1), QPoint(0, h - 2)})
        EXPECT_FALSE(shape.contains(cut)) << cut.x() << "," << cut.y();
    for (const QPoint kept : {QPoint(2, 0), QPoint(1, 1), QPoint(0, 2), QPoint(w - 2, h - 2), QPoint(w / 2, h / 2)})
        EXPECT_TRUE(shape.contains(kept)) << kept.x() << "," << kept.y();

    // The widget is rendered into an image so single pixels of the border, the gradient and the
    // grip can be read back.
    QImage image = window.grab().toImage();
    const QRgb grey = qRgb(128, 128, 128);
    EXPECT_EQ(image.pixel(w / 2, 0), grey);
    EXPECT_EQ(image.pixel(w / 2, h - 1), grey);
    EXPECT_EQ(image.pixel(0, h / 2), grey);
    // Mid-grey forms the outer row and column. At the top-right it lies one pixel in, where the
    // rounded corner turns.
    EXPECT_EQ(image.pixel(w - 2, 1), grey);
    // Inside the border the gradient runs from the top colour to the bottom colour.
    const auto near = [](QRgb pixel, QRgb colour) {
        return std::abs(qRed(pixel) - qRed(colour)) <= 2 && std::abs(qGreen(pixel) - qGreen(colour)) <= 2
            && std::abs(qBlue(pixel) - qBlue(colour)) <= 2;
    };
    // Each colour check allows two steps per channel, since rounding in the gradient's
    // interpolation may shift a channel a little.
    EXPECT_TRUE(near(image.pixel(w / 2, 1), qRgb(200, 40, 40))) << std::hex << image.pixel(w / 2, 1);
    EXPECT_TRUE(near(image.pixel(w / 2, h - 2), qRgb(40, 40, 200))) << std::hex << image.pixel(w / 2, h - 2);
    // Halfway down, the gradient is halfway between its ends: red (200 + 40) / 2 = 120, green
    // stays at 40, blue (40 + 200) / 2 = 120.
    EXPECT_TRUE(near(image.pixel(2, h / 2), qRgb(120, 40, 120))) << std::hex << image.pixel(2, h / 2);
    // A dot: black, with white to its lower right.
    EXPECT_EQ(image.pixel(w - 8, h - 16), qRgb(0, 0, 0));
    // One grip dot seen near the lower-right corner: black pixels at the dot with white diagonally
    // below and to the right. A second dot is checked eight pixels further left.
    EXPECT_EQ(image.pixel(w - 7, h - 15), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(w - 6, h - 15), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(w - 6, h - 14), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(w - 16, h - 8), qRgb(0, 0, 0));

    // The setting is changed while the window stays shown, and a fresh grab already lacks the
    // dots. The grip is therefore decided when painting, not on show.
    Settings.NoResizeGrip = true;
    image = window.grab().toImage();
    EXPECT_NE(image.pixel(w - 8, h - 16), qRgb(0, 0, 0));
    EXPECT_NE(image.pixel(w - 6, h - 15), qRgb(255, 255, 255));
}

// Every test on this fixture starts with a free-standing 400 x 250 window at (100, 120) that is
// already shown.
class UndockedWindow : public MessageWindowTest {
protected:
    void SetUp() override
    {
        MessageWindowTest::SetUp();
        Settings.MsgDock = false;
        Settings.MsgLeft = 100;
        Settings.MsgTop = 120;
        Settings.MsgWidth = 400;
        Settings.MsgHeight = 250;
        window.show();
    }
    // A point in window coordinates, `right` pixels in from the right edge and `bottom` pixels up
    // from the lower edge. The tests below show that Corner(15, 15) still starts sizing, while one
    // pixel more in either direction starts a move.
    QPoint Corner(int right, int bottom) const { return {window.width() - right, window.height() - bottom}; }
};

TEST_F(UndockedWindow, APressInTheLowerRightSixteenPixelsSizesOnePixelFurtherMoves)
{
    ASSERT_EQ(window.pos(), QPoint(100, 120));
    ASSERT_EQ(window.size(), QSize(400, 250));

    // Sizing from the grip keeps the top-left corner. A drag by (40, 30) gives 400 + 40 = 440 by
    // 250 + 30 = 280, and the settings take the new size at once.
    Drag(Corner(15, 15), {40, 30});
    EXPECT_EQ(window.size(), QSize(440, 280));
    EXPECT_EQ(window.pos(), QPoint(100, 120));
    EXPECT_EQ(QSize(Settings.MsgWidth, Settings.MsgHeight), QSize(440, 280));

    // One pixel to the left of the grip the same kind of drag moves the window instead: 100 + 20 =
    // 120 and 120 + 10 = 130. The stored place follows and the size stays.
    Drag(Corner(16, 15), {20, 10});
    EXPECT_EQ(window.pos(), QPoint(120, 130));
    EXPECT_EQ(window.size(), QSize(440, 280));
    EXPECT_EQ(QPoint(Settings.MsgLeft, Settings.MsgTop), QPoint(120, 130));

    // One pixel above the grip is also a move, here back to (100, 120).
    Drag(Corner(15, 16), {-20, -10});
    EXPECT_EQ(window.pos(), QPoint(100, 120));
    EXPECT_EQ(window.size(), QSize(440, 280));

    // lblFrom's own coordinates never reach the grip.
    Drag(window.lblFrom, {window.lblFrom->width() - 1, window.lblFrom->height() - 1}, {5, 6});
    // The press lands on the label's own lower-right corner, yet the window moves by (5, 6) from
    // (100, 120) to (105, 126) without changing size.
    EXPECT_EQ(window.pos(), QPoint(105, 126));
    EXPECT_EQ(window.size(), QSize(440, 280));
}

TEST_F(UndockedWindow, TheGripKeepsTheMinimumSizeAndTheNextShowUsesTheSizeReached)
{
    // A drag far past the top-left stops at the minimum size, and the stored size is that minimum,
    // 260 x 150.
    Drag(Corner(2, 2), {-1000, -1000});
    EXPECT_EQ(window.size(), QSize(TfrmMessage::MinWidth, TfrmMessage::MinHeight));
    EXPECT_EQ(QSize(Settings.MsgWidth, Settings.MsgHeight), QSize(260, 150));

    // From 260 x 150, growing by (90, 60) reaches 350 x 210. Resizing the hidden widget to 400 x
    // 200 is then ignored, since showing takes the size from the settings.
    Drag(Corner(2, 2), {90, 60});
    window.hide();
    window.resize(400, 200);
    window.show();
    EXPECT_EQ(window.size(), QSize(350, 210));
}

TEST_F(UndockedWindow, ASizeEditedBeyondTheScreensIsCutToThem)
{
    // The virtual size of the primary screen is the whole desktop. Widths and heights up to two
    // thousand million, and negative ones down to minus that, are given to check that the result
    // lands on the desktop's size or on the minimum size.
    const QSize desktop = QGuiApplication::primaryScreen()->virtualSize();
    window.hide();
    Settings.MsgWidth = 2'000'000'000;
    Settings.MsgHeight = 1'000'000;
    window.show();
    EXPECT_EQ(window.size(), desktop);

    window.hide();
    Settings.MsgWidth = -70;
    Settings.MsgHeight = -2'000'000'000;
    window.show();
    EXPECT_EQ(window.size(), QSize(TfrmMessage::MinWidth, TfrmMessage::MinHeight));
}

TEST_F(UndockedWindow, TheCursorShowsTheGripUnlessItIsLockedAway)
{
    // Hovering at Corner(15, 15) shows the diagonal sizing cursor. One pixel further in, at
    // Corner(16, 15), the cursor is the plain arrow again.
    SendMouseMove(window, Corner(15, 15));
    EXPECT_EQ(window.cursor().shape(), Qt::SizeFDiagCursor);
    SendMouseMove(window, Corner(16, 15));
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);

    // With the grip turned off, even two pixels from the corner the cursor stays an arrow, and a
    // drag there moves the window by (10, 10) instead of sizing it.
    Settings.NoResizeGrip = true;
    SendMouseMove(window, Corner(2, 2));
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
    Drag(Corner(2, 2), {10, 10});
    EXPECT_EQ(window.pos(), QPoint(110, 130));
    EXPECT_EQ(window.size(), QSize(400, 250));
}

TEST_F(UndockedWindow, AMovedWindowSnapsToTheWorkAreaWithinTenPixels)
{
    // The first drag lands the window 8 pixels right of and 10 below the work area's top-left
    // corner, and it snaps onto that corner. Ten pixels still snap. The second drag starts from
    // the corner and ends 11 pixels off it, which is kept as it is. Corner(100, 100) keeps the
    // press away from the grip.
    const QRect area = window.screen()->availableGeometry();
    Drag(Corner(100, 100), area.topLeft() - window.pos() + QPoint(8, 10));
    EXPECT_EQ(window.pos(), area.topLeft());
    Drag(Corner(100, 100), QPoint(11, 30));
    EXPECT_EQ(window.pos(), area.topLeft() + QPoint(11, 30));
}

TEST_F(MessageWindowTest, ADockedWindowSitsAtTheBarCannotBeDraggedAndDocksAgainAfterSizing)
{
    // The stored place (7, 9) is set only to show that docking ignores it and that a drag does not
    // overwrite it.
    Settings.MsgDock = true;
    Settings.MsgLeft = 7;
    Settings.MsgTop = 9;

    Settings.Position = abeTop;
    window.show();
    // Docked under the top bar, the window is centred on the primary screen at half its 500 width,
    // and its top edge meets the bar's lower edge at 40.
    EXPECT_EQ(window.pos(), QPoint(DockedLeft(500), BarHeight));
    // A drag on a docked window neither moves it nor changes the stored free place.
    Drag(QPoint(100, 100), {30, 30});
    EXPECT_EQ(window.pos(), QPoint(DockedLeft(500), BarHeight));
    EXPECT_EQ(QPoint(Settings.MsgLeft, Settings.MsgTop), QPoint(7, 9));
    window.hide();

    // At the bottom the window's lower edge stays on the bar's upper edge.
    Settings.Position = abeBottom;
    // On a screen starting at y 0, bottom() + 1 is the screen's height, so the bar's lower edge
    // ends on the screen's lower edge.
    bar.move(bar.x(), Screen().bottom() + 1 - BarHeight);
    window.show();
    EXPECT_EQ(window.pos(), QPoint(DockedLeft(500), bar.y() - 300));
    // Sizing a docked window from the grip docks it again: it grows by (20, 40) to 520 x 340, is
    // centred anew for 520, and its top moves up so the bottom still touches the bar.
    Drag(QPoint(window.width() - 3, window.height() - 3), {20, 40});
    EXPECT_EQ(window.size(), QSize(520, 340));
    EXPECT_EQ(window.pos(), QPoint(DockedLeft(520), bar.y() - 340));
    window.hide();

    // Beside a floating bar only the left edge changes.
    Settings.Position = abeFloat;
    // Next to a floating bar the window keeps the y it was given (77), and only its x is centred.
    window.move(3, 77);
    window.show();
    EXPECT_EQ(window.pos(), QPoint(DockedLeft(520), 77));
}

TEST_F(MessageWindowTest, TheDockSwitchDocksAtOnceAndTheWindowKeepsItsPlaceWhileShown)
{
    // The window starts free at (30, 200), so moving to the docked place shows that the switch
    // acted.
    Settings.MsgDock = false;
    Settings.MsgLeft = 30;
    Settings.MsgTop = 200;
    window.show();
    EXPECT_EQ(window.pos(), QPoint(30, 200));

    // The menu switch stores the new setting and places the window at once, without a new show.
    window.miDockWindow->trigger();
    EXPECT_TRUE(Settings.MsgDock);
    EXPECT_EQ(window.pos(), QPoint(DockedLeft(500), BarHeight));

    // Showing another item in the open window leaves it where it is.
    window.move(12, 300);
    // ShowItem on a window that is already open keeps the place it was moved to.
    window.ShowItem(TTickerItem{BandTop, 1}, TFeedItem{}, QString());
    EXPECT_EQ(window.pos(), QPoint(12, 300));

    // With always-on-top switched on, losing focus leaves the window open. Switched off again, the
    // same call hides it.
    window.miAlwaysOnTop->trigger();
    EXPECT_TRUE(Settings.MsgAlwaysOnTop);
    window.CloseOnDeactivate();
    EXPECT_TRUE(window.isVisible());
    window.miAlwaysOnTop->trigger();
    window.CloseOnDeactivate();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MessageWindowTest, BackAndNextAreEnabledInsideTheBandOnly)
{
    // The fixture's ticker has three top lines and one bottom line. Back is off at index 0 and
    // next is off at the last index; with a single line both are off.
    const struct {
        TTickerItem item;
        bool back;
        bool next;
    } cases[] = {
        {{BandTop, 0}, false, true},
        {{BandTop, 1}, true, true},
        {{BandTop, 2}, true, false},
        {{BandBottom, 0}, false, false}, // a single line
    };
    for (const auto &c : cases) {
        window.SetButtonState(c.item);
        EXPECT_EQ(window.lblBack->isEnabled(), c.back) << int(c.item.Band) << "/" << c.item.Index;
        EXPECT_EQ(window.lblNext->isEnabled(), c.next) << int(c.item.Band) << "/" << c.item.Index;
    }
    // Any other band leaves next as it is.
    window.SetButtonState(TTickerItem{BandTop, 0});
    // After a top item at index 0 both buttons are on. An item of no band with index 4 then turns
    // back on and leaves next as it was.
    window.SetButtonState(TTickerItem{BandNone, 4});
    EXPECT_TRUE(window.lblBack->isEnabled());
    EXPECT_TRUE(window.lblNext->isEnabled());
}

TEST_F(MessageWindowTest, BackAndNextAskForTheNeighbourAndStayAtTheEnds)
{
    // The spy records every ItemRequested in order; each entry's first argument is the requested
    // ticker item.
    QSignalSpy requested(&window, &TfrmMessage::ItemRequested);
    window.show();
    // Index 1 of three lines, so both buttons are enabled before the clicks.
    window.CurrentTickerItem = TTickerItem{BandTop, 1};
    window.SetButtonState(window.CurrentTickerItem);

    QTest::mouseClick(window.lblNext, Qt::LeftButton);
    ASSERT_EQ(requested.size(), 1);
    EXPECT_EQ(requested.at(0).at(0).value<TTickerItem>(), (TTickerItem{BandTop, 2}));

    // At the last line the handler, should it run, shows the same item again.
    window.lblNextClick();
    // The handler is called directly here, as the button at the last line is disabled. The back
    // click that follows asks for index 1, not 0, so the earlier requests already moved the
    // current item along.
    EXPECT_EQ(requested.at(1).at(0).value<TTickerItem>(), (TTickerItem{BandTop, 2}));

    QTest::mouseClick(window.lblBack, Qt::LeftButton);
    EXPECT_EQ(requested.at(2).at(0).value<TTickerItem>(), (TTickerItem{BandTop, 1}));

    // A disabled button ignores the click.
    window.CurrentTickerItem = TTickerItem{BandTop, 0};
    // At index 0 back is disabled, so a mouse click reaches nothing and the count stays at three.
    // Only the handler called directly asks, and it asks for index 0 itself.
    window.SetButtonState(window.CurrentTickerItem);
    QTest::mouseClick(window.lblBack, Qt::LeftButton);
    EXPECT_EQ(requested.size(), 3);
    window.lblBackClick();
    EXPECT_EQ(requested.at(3).at(0).value<TTickerItem>(), (TTickerItem{BandTop, 0}));
}

TEST_F(MessageWindowTest, ShowingAnItemFillsTheHeaderTheFieldsAndTheSymbolOfItsKind)
{
    TFeedItem item;
    // The feed title is far longer than the header, so the label must cut it off.
    item.Title = QStringLiteral("Folge 12");
    item.Feed.Title = QStringLiteral("Ein Kanal mit einem sehr langen Namen, der nicht in die Kopfzeile passt");
    item.Feed.Kind = TFeedKind::fkPodcast;
    window.ShowItem(TTickerItem{BandTop, 2}, item, QStringLiteral("<p>Seite</p>"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.lblFrom->Caption(), item.Feed.Title);
    // The label keeps the whole title as its caption but displays a shortened form ending in the
    // ellipsis character.
    EXPECT_TRUE(window.lblFrom->ShownText().endsWith(QChar(0x2026)));
    EXPECT_EQ(window.CurrentFeedItem, item);
    EXPECT_EQ(window.CurrentTickerItem, (TTickerItem{BandTop, 2}));
    EXPECT_EQ(window.imgRSS->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              FeedSymbol(TFeedKind::fkPodcast));
    EXPECT_EQ(window.wbBody->toPlainText(), QStringLiteral("Seite"));
    // Index 2 is the last of the three top lines, so next is off after showing it.
    EXPECT_FALSE(window.lblNext->isEnabled());

    item.Feed.Kind = TFeedKind::fkUnknown;
    // An unknown kind shows no symbol at all; an Atom feed shares the RSS symbol.
    window.ShowItem(TTickerItem{BandTop, 0}, item, QString());
    EXPECT_TRUE(window.imgRSS->pixmap().isNull());
    item.Feed.Kind = TFeedKind::fkAtom;
    window.ShowItem(TTickerItem{BandTop, 0}, item, QString());
    EXPECT_EQ(window.imgRSS->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              FeedSymbol(TFeedKind::fkRSS));
}

// For a screen scaled by 2 the symbols are drawn at twice their size, not doubled: 32 x 32 device
// pixels for the 16 x 16 of the header, with edges between device pixels.
TEST(FeedSymbol, AtDevicePixelRatioTwoIsDrawnAtDevicePixels)
{
    // Each symbol drawn at ratio 2 must be 32 x 32 device pixels and must differ from the 16 x 16
    // symbol scaled up.
    for (const TFeedKind kind : {TFeedKind::fkRSS, TFeedKind::fkPodcast}) {
        const QImage symbol = FeedSymbol(kind, 2);
        ASSERT_EQ(symbol.size(), QSize(32, 32));
        EXPECT_EQ(symbol.devicePixelRatio(), 2);
        EXPECT_NE(symbol, FeedSymbol(kind).scaled(32, 32));
        // Counts the 2 x 2 blocks whose four pixels are not all the same. A plain doubling makes
        // every block one colour, so the count would be 0; more than 30 of the 256 blocks shows
        // edges drawn at single device pixels.
        int mixed = 0;
        for (int y = 0; y < 32; y += 2)
            for (int x = 0; x < 32; x += 2) {
                const QRgb p = symbol.pixel(x, y);
                mixed += (symbol.pixel(x + 1, y) != p || symbol.pixel(x, y + 1) != p || symbol.pixel(x + 1, y + 1) != p) ? 1 : 0;
            }
        EXPECT_GT(mixed, 30) << int(kind);
    }
    // An unknown kind gives a null image at ratio 2 as well.
    EXPECT_TRUE(FeedSymbol(TFeedKind::fkUnknown, 2).isNull());
}

TEST_F(MessageWindowTest, WebMailAndNewsLinksGoToTheBrowserLocalOnesOpenNothing)
{
    // A real local page exists at the link targets, so the check below shows that following such a
    // link would have changed the text.
    QTemporaryDir dir;
    const QString insidePath = dir.filePath(QStringLiteral("innen.html"));
    QFile inside(insidePath);
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.write("<p>Innen angekommen</p>");
    inside.close();
    const QString insideUrl = QStringLiteral("file://") + insidePath;

    const QStringList external = {QStringLiteral("http://example.org/a"), QStringLiteral("https://example.org/b"),
                                  QStringLiteral("ftp://example.org/c"), QStringLiteral("news://news.example.org/d"),
                                  QStringLiteral("mailto:leser@example.org")};
    QString page;
    // The page holds the external links, then three forms of the same local file (file URL,
    // absolute path, relative name), then a jump link with forty lines before its target.
    for (const QString &link : external + QStringList{insideUrl, insidePath, QStringLiteral("innen.html")})
        page += QStringLiteral("<p><a href=\"%1\">Verweis</a></p>").arg(link);
    page += QStringLiteral("<p><a href=\"#unten\">Sprung</a></p>");
    for (int i = 0; i < 40; ++i)
        page += QStringLiteral("<p>Zeile %1</p>").arg(i);
    page += QStringLiteral("<p><a name=\"unten\"></a>Unten</p>");
    window.ShowItem(TTickerItem{BandTop, 0}, TFeedItem{}, page);
    // The text before any click, to compare with after clicks on the local links.
    const QString shown = window.wbBody->toPlainText();

    for (const QString &link : external) {
        const std::optional<QPoint> at = LinkPosition(*window.wbBody, link);
        ASSERT_TRUE(at) << link.toStdString();
        // Each external link is clicked at the centre of its text, and the browser double must
        // receive the addresses in the same order.
        QTest::mouseClick(window.wbBody->viewport(), Qt::LeftButton, {}, *at);
    }
    EXPECT_EQ(browser.Urls(), external);

    // A local file, however named, is neither shown in the window nor handed on.
    for (const QString &link : {insideUrl, insidePath, QStringLiteral("innen.html")}) {
        const std::optional<QPoint> at = LinkPosition(*window.wbBody, link);
        ASSERT_TRUE(at) << link.toStdString();
        QTest::mouseClick(window.wbBody->viewport(), Qt::LeftButton, {}, *at);
        // After each local click the text is unchanged and the view has no source, so the file was
        // not loaded. The browser count below shows it was not passed on either.
        EXPECT_EQ(window.wbBody->toPlainText(), shown) << link.toStdString();
        EXPECT_TRUE(window.wbBody->source().isEmpty()) << window.wbBody->source().toString().toStdString();
    }
    EXPECT_EQ(browser.Urls().size(), external.size());

    // A jump inside the page still works.
    window.wbBody->resize(300, 100);
    // The view was shrunk to 300 x 100 just before this, so the forty lines overflow and the jump
    // has to scroll.
    const std::optional<QPoint> jump = LinkPosition(*window.wbBody, QStringLiteral("#unten"));
    ASSERT_TRUE(jump);
    QTest::mouseClick(window.wbBody->viewport(), Qt::LeftButton, {}, *jump);
    EXPECT_GT(window.wbBody->verticalScrollBar()->value(), 0);
}

TEST_F(MessageWindowTest, ABrowserThatCannotStartIsReportedWithItsNumberAndTheUrl)
{
    // The address contains quotes: the message repeats it as given, while the browser receives the
    // quotes percent-encoded as %22.
    const QString url = QStringLiteral("http://example.org/?q=\"x\"");
    // The double reports a failed launch through the browser command with error number 2; the
    // message must give that number.
    browser.SetResult(TBrowserLaunch{TBrowserLaunch::TVia::BrowserCommand, 2});
    std::optional<TSeenBox> box = BoxOpenedBy([&] { OpenInExternalBrowser(&browser, &window, url); });
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Title, QStringLiteral("Fehler"));
    EXPECT_EQ(box->Text, QStringLiteral("Fehler Nr. 2 beim Aufruf von \"%1\" über den externen Browser.").arg(url));
    EXPECT_EQ(box->Buttons, QStringList{QStringLiteral("Abbrechen")});
    EXPECT_EQ(browser.Urls(), QStringList{QStringLiteral("http://example.org/?q=%22x%22")});

    // A failure while opening through the desktop adds the words about the shell to the message.
    browser.SetResult(TBrowserLaunch{TBrowserLaunch::TVia::DesktopOpen, 4});
    box = BoxOpenedBy([&] { OpenInExternalBrowser(&browser, &window, QStringLiteral("mailto:a@example.org")); });
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Text, QStringLiteral("Fehler Nr. 4 beim Aufruf (via Shell) von \"mailto:a@example.org\" über den externen Browser."));

    // A default-made result counts as a launch that went fine, so no box opens.
    browser.SetResult(TBrowserLaunch{});
    EXPECT_FALSE(BoxOpenedBy([&] { OpenInExternalBrowser(&browser, &window, QStringLiteral("http://example.org/")); }));
    // Without a browser nothing starts and nothing is said.
    EXPECT_FALSE(BoxOpenedBy([&] { OpenInExternalBrowser(nullptr, &window, QStringLiteral("http://example.org/")); }));
}

TEST_F(MessageWindowTest, TheContextMenuAppearsOnlyOverSelectedText)
{
    window.ShowItem(TTickerItem{BandTop, 0}, TFeedItem{}, QStringLiteral("<p>Ein Text zum Markieren</p>"));
    QWidget *viewport = window.wbBody->viewport();
    const auto requestMenu = [viewport] {
        // The menu request comes from the mouse at a point inside the text, sent straight to the
        // viewport.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), viewport->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(viewport, &event);
    };
    requestMenu();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // Only with text selected does a popup menu open. It is closed so that no popup lingers into
    // later tests.
    window.wbBody->selectAll();
    requestMenu();
    QWidget *menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr);
    menu->close();
}

TEST_F(MessageWindowTest, SaveAsHidesTheWindowForItsDialogAndShowsItAgainInItsPlace)
{
    Settings.MsgDock = false;
    Settings.MsgLeft = 50;
    Settings.MsgTop = 60;
    TFeedItem item;
    item.Title = QStringLiteral("Gespeichert");
    window.ShowItem(TTickerItem{BandTop, 0}, item, QStringLiteral("<h1>Gespeichert</h1><p>Seiteninhalt</p>"));
    // The save dialog's title and name filters are checked right after ShowItem, before it is ever
    // opened.
    EXPECT_EQ(window.SaveHTMLDialog->windowTitle(), QStringLiteral("Speichern als HTML-Datei"));
    EXPECT_EQ(window.SaveHTMLDialog->nameFilters(),
              (QStringList{QStringLiteral("HTML-Dateien (*.htm *.html)"), QStringLiteral("Alle Dateien (*.*)")}));

    QTemporaryDir dir;
    // Answers the dialog once it is open: a name without extension, or cancel.
    const auto answer = [&](const QString &name) {
        // The timer keeps polling every 10 ms while miSaveHTMLClick runs, and it only acts once
        // the dialog is visible. At that point it notes whether the message window was hidden,
        // then types a name and accepts, or cancels if the name is empty.
        bool sawHidden = false;
        QTimer watcher;
        watcher.setInterval(10);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (!window.SaveHTMLDialog->isVisible())
                return;
            sawHidden = !window.isVisible();
            if (name.isEmpty()) {
                window.SaveHTMLDialog->reject();
            } else {
                EnterFileName(*window.SaveHTMLDialog, dir.filePath(name));
                QMetaObject::invokeMethod(window.SaveHTMLDialog, "accept");
            }
        });
        watcher.start();
        window.miSaveHTMLClick();
        return sawHidden;
    };

    // The name is given without extension and the file arrives as seite.html. Afterwards the
    // window is shown again at its place (50, 60).
    EXPECT_TRUE(answer(QStringLiteral("seite")));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.pos(), QPoint(50, 60));
    QFile saved(dir.filePath(QStringLiteral("seite.html")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(saved.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("Seiteninhalt")));
    EXPECT_TRUE(html.contains(QStringLiteral("Gespeichert")));

    // Cancelling also hides the window for the dialog and brings it back, and no second file is
    // written.
    EXPECT_TRUE(answer(QString()));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.pos(), QPoint(50, 60));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("seite.html")});
}

TEST_F(MessageWindowTest, TheMenuHasEveryEntryAndHidesSaveAsUnderTheLockDown)
{
    QStringList entries;
    for (QAction *action : window.MessageMenu->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    // The double ampersand in the copy submenu is Qt's spelling of a literal ampersand in an
    // action text.
    EXPECT_EQ(entries, (QStringList{"Kopieren", "Speichern unter...", "-", "Fenster andocken", "Immer im Vordergrund", "-", "Schließen"}));
    QStringList copies;
    for (QAction *action : window.miCopy->menu()->actions())
        copies << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(copies, (QStringList{"Alles", "-", "Titel", "Datum && Uhrzeit", "Nachrichtentext", "Link"}));

    // Whether save-as is visible is decided on show, so each setting is followed by a hide and a
    // show.
    Settings.HideSaveAsMenu = true;
    window.show();
    EXPECT_FALSE(window.miSaveHTML->isVisible());
    window.hide();
    Settings.HideSaveAsMenu = false;
    window.show();
    EXPECT_TRUE(window.miSaveHTML->isVisible());

    window.miClose->trigger();
    EXPECT_FALSE(window.isVisible());
    // The test expects the menu to open at the point (0, 13) of the menu label, mapped to global
    // coordinates.
    EXPECT_EQ(window.MenuPopupPosition(), window.lblMenu->mapToGlobal(QPoint(0, 13)));
}

// A one-coloured picture of `size` as PNG bytes.
QByteArray Png(QSize size)
{
    // The picture is saved as PNG into a byte array through a buffer, without touching a file.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

TEST_F(MessageWindowTest, RemoteImagesArriveWithoutBlockingAndFailuresAreNotFetchedAgain)
{
    HttpTestServer server;
    ASSERT_TRUE(server.isRunning());
    const QByteArray png = Png(QSize(37, 23));
    // The body is handed over as Latin-1 text together with a flag, so each byte of the PNG comes
    // through as one character. The 0.3 s delay keeps the image away while the page is first
    // checked.
    server.route(QStringLiteral("/bild.png"), {{"body", QString::fromLatin1(png)}, {"body_latin1", true}, {"delay", 0.3}});
    server.route(QStringLiteral("/fehlt.png"), {{"status", 404}});
    const QUrl found(server.url(QStringLiteral("/bild.png")));
    const QUrl missing(server.url(QStringLiteral("/fehlt.png")));
    const QString page = QStringLiteral("<p>Vorher</p><img src=\"%1\"><img src=\"%2\"><p>Nachher</p>").arg(found.toString(), missing.toString());

    QSignalSpy loaded(window.wbBody, &TMessageBrowser::ImageLoaded);
    window.ShowItem(TTickerItem{BandTop, 0}, TFeedItem{}, page);
    // One pass of events after ShowItem: the text must already be there while the image is still
    // on its way.
    QCoreApplication::processEvents();
    // The page is there before its images.
    EXPECT_EQ(window.wbBody->toPlainText().left(6), QStringLiteral("Vorher"));
    EXPECT_TRUE(window.wbBody->LoadingImages());
    const qreal heightBefore = window.wbBody->document()->size().height();
    // Two signals are awaited, the found image and the missing one, so a failed fetch reports too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.size() == 2; }, 20'000));
    // The page is laid out anew: the image's line is now as tall as the image (23 pixels).
    EXPECT_GT(window.wbBody->document()->size().height(), heightBefore + 5);

    EXPECT_EQ(window.wbBody->RemoteImage(found).size(), QSize(37, 23));
    EXPECT_EQ(window.wbBody->document()->resource(QTextDocument::ImageResource, found).value<QImage>().size(), QSize(37, 23));
    EXPECT_TRUE(window.wbBody->RemoteImage(missing).isNull());

    // The next page with the same images takes them as they are.
    window.ShowItem(TTickerItem{BandTop, 1}, TFeedItem{}, page);
    // The second page names the same two addresses, and nothing loads: the server counts exactly
    // one GET for each, so the 404 is not asked for again.
    window.wbBody->grab();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.wbBody->LoadingImages());
    EXPECT_EQ(server.count(QStringLiteral("GET"), QStringLiteral("/bild.png")), 1);
    EXPECT_EQ(server.count(QStringLiteral("GET"), QStringLiteral("/fehlt.png")), 1);
}

// The images of the page by the address it names them with, as the page lays them out.
QHash<QString, QTextImageFormat> PageImages(const QTextDocument &document)
{
    // Collects the image formats of every fragment, keyed by the name the page uses. If a name
    // appears twice, the later one is kept.
    QHash<QString, QTextImageFormat> images;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                images.insert(it.fragment().charFormat().toImageFormat().name(), it.fragment().charFormat().toImageFormat());
        }
    }
    return images;
}

TEST_F(MessageWindowTest, LargeImagesFitThePageWidthAndTheChannelImageIsAThumbnail)
{
    HttpTestServer server;
    ASSERT_TRUE(server.isRunning());
    // Registers a PNG of the given size at `path` and returns its address on the server.
    const auto serve = [&server](const QString &path, QSize size) {
        server.route(path, {{"body", QString::fromLatin1(Png(size))}, {"body_latin1", true}});
        return server.url(path);
    };
    TFeedItem item;
    item.Title = QStringLiteral("Ein kurzer Titel");
    item.Link = QStringLiteral("http://example.org/");
    item.Feed.Title = QStringLiteral("Kanal");
    // Podcast cover art, as channels give it.
    item.Feed.ImageUrl = serve(QStringLiteral("/kanal.png"), QSize(1400, 1400));
    // The wide picture is 600 x 150, four times as wide as high. The small one is 40 x 20 but the
    // page asks for a width of 3000: it must still keep its 2 : 1 ratio and stay inside the page.
    item.Description = QStringLiteral("<p>Text</p><img src=\"%1\"><p><img src=\"%2\" width=\"3000\"></p>")
                           .arg(serve(QStringLiteral("/breit.png"), QSize(600, 150)), serve(QStringLiteral("/klein.png"), QSize(40, 20)));
    const TResourceLibrary library{QStringLiteral(STRANDLINE_DATA_RCC)};
    ASSERT_TRUE(library.Loaded());
    Settings.MsgWidth = 500;
    Settings.MsgHeight = 400;

    QSignalSpy loaded(window.wbBody, &TMessageBrowser::ImageLoaded);
    window.ShowItem(TTickerItem{BandTop, 0}, item, BuildItemPage(item, library.Template(), ProgramItemPageContext()));
    window.wbBody->grab();
    // Three images (channel, wide and small) must report before the layout is checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.size() == 3; }, 20'000));
    TMessageBrowser &view = *window.wbBody;
    // The page fits when the horizontal scroll bar has nothing to scroll and the document is no
    // wider than the viewport.
    const auto fitsThePage = [&] {
        view.grab();
        EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
        EXPECT_LE(view.document()->size().width(), view.viewport()->width());
    };
    ASSERT_LE(view.viewport()->width(), 500);
    fitsThePage();

    QHash<QString, QTextImageFormat> images = PageImages(*view.document());
    const QTextImageFormat channel = images.value(item.Feed.ImageUrl);
    // The channel picture of 1400 x 1400 becomes a square no larger than the thumbnail side.
    EXPECT_LE(channel.width(), TMessageBrowser::MaxThumbnailSide);
    EXPECT_EQ(channel.width(), channel.height());
    const QTextImageFormat wide = images.value(server.url(QStringLiteral("/breit.png")));
    EXPECT_LT(wide.width(), view.viewport()->width());
    EXPECT_NEAR(wide.width() / wide.height(), 4.0, 0.1);
    const QTextImageFormat stretched = images.value(server.url(QStringLiteral("/klein.png")));
    EXPECT_LT(stretched.width(), view.viewport()->width());
    EXPECT_NEAR(stretched.width() / stretched.height(), 2.0, 0.1);
    // The title keeps its room beside the channel image: one line.
    const QString text = view.toPlainText();
    // The title counts as one line when the cursor at its first and at its last character has the
    // same top edge.
    QTextCursor title(view.document());
    title.setPosition(int(text.indexOf(item.Title)));
    const int titleTop = view.cursorRect(title).top();
    title.setPosition(int(text.indexOf(item.Title) + item.Title.size()));
    EXPECT_EQ(view.cursorRect(title).top(), titleTop);

    // A wider window shows the wide image as large as it is, a narrower one fits it again.
    window.resize(760, window.height());
    // At 760 wide the wide picture, 600 wide, needs no width of its own. The format read again has
    // no width property, so its own size is used.
    images = PageImages(*view.document());
    // (No width of its own: the picture's.)
    EXPECT_FALSE(images.value(server.url(QStringLiteral("/breit.png"))).hasProperty(QTextFormat::ImageWidth));
    EXPECT_LE(images.value(item.Feed.ImageUrl).width(), TMessageBrowser::MaxThumbnailSide);
    fitsThePage();
    // At 300 wide it is fitted again, narrower than 300.
    window.resize(300, window.height());
    fitsThePage();
    EXPECT_LT(PageImages(*view.document()).value(server.url(QStringLiteral("/breit.png"))).width(), 300);
}

TEST_F(MessageWindowTest, APageFetchesABoundedNumberOfRemoteImages)
{
    HttpTestServer server;
    ASSERT_TRUE(server.isRunning());
    const QByteArray png = Png(QSize(3, 3));
    // Eight more images than a page may fetch, each at its own address, so each request can be
    // counted apart.
    const int asked = TMessageBrowser::MaxImagesPerPage + 8;
    QString page = QStringLiteral("<p>Viele Bilder</p>");
    for (int i = 0; i < asked; ++i) {
        const QString path = QStringLiteral("/bild%1.png").arg(i);
        server.route(path, {{"body", QString::fromLatin1(png)}, {"body_latin1", true}});
        page += QStringLiteral("<img src=\"%1\">").arg(server.url(path));
    }

    QSignalSpy loaded(window.wbBody, &TMessageBrowser::ImageLoaded);
    window.ShowItem(TTickerItem{BandTop, 0}, TFeedItem{}, page);
    window.wbBody->grab();
    // The wait ends when nothing is loading any more. By then exactly the limit has loaded, and
    // the server saw no more requests than that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.wbBody->LoadingImages(); }, 20'000));
    EXPECT_EQ(loaded.size(), TMessageBrowser::MaxImagesPerPage);
    int requests = 0;
    for (int i = 0; i < asked; ++i)
        requests += server.count(QStringLiteral("GET"), QStringLiteral("/bild%1.png").arg(i));
    EXPECT_EQ(requests, TMessageBrowser::MaxImagesPerPage);

    // The next page may fetch again.
    window.ShowItem(TTickerItem{BandTop, 1}, TFeedItem{},
                    QStringLiteral("<img src=\"%1\">").arg(server.url(QStringLiteral("/bild%1.png").arg(asked - 1))));
    // A new page has a fresh allowance, so its single image loads even though the last page used
    // up the limit.
    window.wbBody->grab();
    EXPECT_TRUE(QTest::qWaitFor([&] { return loaded.size() == TMessageBrowser::MaxImagesPerPage + 1; }, 20'000));
}

// The names of the files opened in a folder (not below it) while it is watched.
class TOpenedFiles {
public:
    // A non-blocking inotify descriptor watches opens and reads of entries directly in the folder;
    // inotify does not follow into subfolders. The watch must succeed for the later checks to mean
    // anything.
    explicit TOpenedFiles(const QString &folder)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN | IN_ACCESS), 0);
    }
    // The descriptor belongs to this object alone, so copying is deleted and the destructor closes
    // it.
    ~TOpenedFiles() { ::close(m_fd); }
    TOpenedFiles(const TOpenedFiles &) = delete;
    TOpenedFiles &operator=(const TOpenedFiles &) = delete;

    QStringList Names()
    {
        // The buffer is aligned for inotify_event so its bytes can be read as events.
        alignas(inotify_event) char buffer[8192];
        // Reading stops when read returns 0 or less, which on a non-blocking descriptor happens as
        // soon as no event is waiting.
        for (ssize_t length; (length = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (char *p = buffer; p < buffer + length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(p);
                const QString name = event->len > 0 ? QString::fromUtf8(event->name) : QString();
                // Events about subfolders and nameless ones (about the watched folder itself) are
                // skipped, and each name is kept once. The list builds up across calls.
                if (!(event->mask & IN_ISDIR) && !name.isEmpty() && !m_names.contains(name))
                    m_names << name;
                // Each event is its fixed header plus len bytes of name.
                p += sizeof(inotify_event) + event->len;
            }
        }
        return m_names;
    }

private:
    int m_fd;
    QStringList m_names;
};

// A picture file of `size` at `path`.
void WritePicture(const QString &path, QSize size)
{
    // A fatal assertion in a void helper returns from the helper only, so callers go on after a
    // failed save.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path, "PNG"));
}

TEST_F(MessageWindowTest, APageReadsNoLocalFileButTheProgramsOwn)
{
    QTemporaryDir dir;
    // A named pipe: opening it for reading would wait for a writer, so a page that read it would
    // hang.
    const QString pipe = dir.filePath(QStringLiteral("rohr"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    WritePicture(dir.filePath(QStringLiteral("bild.png")), QSize(5, 7));
    // A large library, as a page may name one from /usr/lib many times over.
    QFile library(dir.filePath(QStringLiteral("libgross.so")));
    ASSERT_TRUE(library.open(QIODevice::WriteOnly));
    // Resizing an empty file to 4 MiB makes a large file without writing its content; the page
    // names it sixty times.
    ASSERT_TRUE(library.resize(4 * 1024 * 1024));
    library.close();
    QFile style(dir.filePath(QStringLiteral("stil.css")));
    ASSERT_TRUE(style.open(QIODevice::WriteOnly));
    style.write("p { color: red }");
    style.close();
    QFile hostname(dir.filePath(QStringLiteral("hostname")));
    ASSERT_TRUE(hostname.open(QIODevice::WriteOnly));
    hostname.write("geheimer-rechner\n");
    hostname.close();
    // The program's own folder, with a picture of its own and one that leads out of it.
    QTemporaryDir own;
    // The own folder holds a real picture and a symbolic link to the picture in the other folder.
    WritePicture(own.filePath(QStringLiteral("eigen.png")), QSize(9, 4));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("bild.png")), own.filePath(QStringLiteral("hinaus.png"))));
    // The program's resources are registered so qrc:/LOGO and :/LOGO can be found.
    ASSERT_TRUE(QResource::registerResource(QStringLiteral(STRANDLINE_DATA_RCC)));
    window.wbBody->SetOwnFolder(own.path());

    // Relative names would be read from the working folder.
    const QString workingFolder = QDir::currentPath();
    // The working folder becomes the watched folder, so any relative name the page read would show
    // up as an open there.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // The watch starts only after all files were written, so only what the page itself does is
    // recorded.
    TOpenedFiles opened(dir.path());
    QString page = QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"file://%1/stil.css\">"
                                  "<link rel=\"stylesheet\" href=\"stil.css\"></head><body><p>Vorher</p>")
                       .arg(dir.path());
    // Sixty distinct addresses of the same large file, each with its own query string, so none is
    // taken as a repeat.
    for (int i = 0; i < 60; ++i)
        page += QStringLiteral("<img src=\"%1/libgross.so?%2\">").arg(dir.path()).arg(i);
    // Every spelling of a local name: file URLs, absolute and relative paths, the pipe, /dev/zero,
    // and the link out of the own folder. The markers %1 and %2 are replaced with the two folder
    // paths by hand, since one template can hold either.
    for (const QString &name : {QStringLiteral("file://%1/bild.png"), QStringLiteral("%1/bild.png"), QStringLiteral("bild.png"),
                                QStringLiteral("./bild.png"), QStringLiteral("file:bild.png"), QStringLiteral("file://%1/rohr"),
                                QStringLiteral("file:///dev/zero"), QStringLiteral("/dev/zero"), QStringLiteral("file://%2/hinaus.png")})
        page += QStringLiteral("<img src=\"%1\">").arg(QString(name).replace(QLatin1String("%1"), dir.path()).replace(QLatin1String("%2"), own.path()));
    // Pictures the view may read: one in the own folder and the resource logo in two spellings.
    page += QStringLiteral("<img src=\"file://%1/eigen.png\"><img src=\"qrc:/LOGO\"><img src=\":/LOGO\">").arg(own.path());
    page += QStringLiteral("<p><a href=\"%1/hostname\">Rechner</a></p></body></html>").arg(dir.path());
    window.ShowItem(TTickerItem{BandTop, 0}, TFeedItem{}, page);
    window.wbBody->grab();
    const QString shown = window.wbBody->toPlainText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Vorher")));

    // A link to a local file is clicked: the text stays the same and nothing goes to the browser.
    const std::optional<QPoint> at = LinkPosition(*window.wbBody, dir.filePath(QStringLiteral("hostname")));
    ASSERT_TRUE(at);
    QTest::mouseClick(window.wbBody->viewport(), Qt::LeftButton, {}, *at);
    EXPECT_EQ(window.wbBody->toPlainText(), shown);
    EXPECT_TRUE(browser.Urls().isEmpty());
    // The next page starts afresh: its relative names are not looked up beside the last one.
    window.ShowItem(TTickerItem{BandTop, 1}, TFeedItem{}, QStringLiteral("<p>Danach</p><img src=\"hostname\"><img src=\"bild.png\">"));
    // A second page names files relative to the working folder; it must not reach them either.
    window.wbBody->grab();
    // The working folder is restored before the opens are checked, so a failed check leaves the
    // rest of the run unaffected.
    ASSERT_TRUE(QDir::setCurrent(workingFolder));

    EXPECT_EQ(opened.Names(), QStringList());
    // The program's own files are shown.
    window.ShowItem(TTickerItem{BandTop, 0}, TFeedItem{}, page);
    // The first page is shown again and its own pictures are read back from the document.
    window.wbBody->grab();
    // A resource can come as a pixmap, an image or raw bytes; each is turned into the size of the
    // picture.
    const auto resource = [&](const QString &name) {
        const QVariant data = window.wbBody->document()->resource(QTextDocument::ImageResource, QUrl(name));
        if (data.userType() == QMetaType::QPixmap)
            return data.value<QPixmap>().size();
        return data.userType() == QMetaType::QImage ? data.value<QImage>().size() : QImage::fromData(data.toByteArray()).size();
    };
    EXPECT_EQ(resource(QStringLiteral("file://") + own.filePath(QStringLiteral("eigen.png"))), QSize(9, 4));
    EXPECT_FALSE(resource(QStringLiteral("qrc:/LOGO")).isEmpty());
    // The link inside the own folder points to the 5 x 7 picture outside it, yet is shown as 1 x
    // 1. Since no open is seen in that folder, the target was never read.
    EXPECT_EQ(resource(QStringLiteral("file://") + own.filePath(QStringLiteral("hinaus.png"))), QSize(1, 1));
    EXPECT_EQ(opened.Names(), QStringList());
    QResource::unregisterResource(QStringLiteral(STRANDLINE_DATA_RCC));
}

// A picture given in the page's own "data:" address, `size` large.
QString DataPicture(QSize size, const QString &type = QStringLiteral("image/png;base64"))
{
    // The PNG is base64-encoded into a data address; `type` sets the part before the comma.
    return QStringLiteral("data:%1,%2").arg(type, QString::fromLatin1(Png(size).toBase64()));
}

// The size of the picture the page shows for `name`.
QSize ShownPictureSize(const QTextDocument &document, const QString &name)
{
    // Takes whatever the document holds under `name`, a pixmap, an image or raw bytes, and returns
    // its size.
    const QVariant data = document.resource(QTextDocument::ImageResource, QUrl(name));
    if (data.userType() == QMetaType::QPixmap)
        return data.value<QPixmap>().size();
    return data.userType() == QMetaType::QImage ? data.value<QImage>().size() : QImage::fromData(data.toByteArray()).size();
}

TEST_F(MessageWindowTest, PicturesInTheAddressesOfThePageKeepTheBoundsOfRemoteOnes)
{
    // Two decoded pictures of the largest side are the most a page takes (see below). tooWide is
    // one pixel past that side, and must be refused on its side alone.
    const QString small = DataPicture(QSize(30, 20));
    const QString tooWide = DataPicture(QSize(TMessageBrowser::MaxImageSide + 1, 1));
    const QString largest = DataPicture(QSize(TMessageBrowser::MaxImageSide, TMessageBrowser::MaxImageSide));
    // Data that is no picture, named like a file in the working folder: shown as nothing, the
    // file never read.
    QTemporaryDir dir;
    // A folder named "data:text" with a real 33 x 17 picture named "plain,x" inside it. If the
    // data address were read as a relative file name, that picture would appear and the watch on
    // the subfolder would see it opened.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("data:text")));
    WritePicture(dir.filePath(QStringLiteral("data:text/plain,x")), QSize(33, 17));
    const QString noPicture = QStringLiteral("data:text/plain,x");
    QString page = QStringLiteral("<p>Bilder</p><img src='%1'><img src='%2'><img src='%3'>").arg(small, tooWide, noPicture);
    // More than a page decodes.
    for (int i = 0; i < TMessageBrowser::MaxImagesPerPage; ++i)
        page += QStringLiteral("<img src='%1#%2'>").arg(small).arg(i);

    // The working folder is the temporary one only while the page is built; it is restored before
    // anything is checked.
    const QString workingFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    TOpenedFiles opened(dir.filePath(QStringLiteral("data:text")));
    window.ShowItem(TTickerItem{BandTop, 0}, TFeedItem{}, page);
    window.wbBody->grab();
    ASSERT_TRUE(QDir::setCurrent(workingFolder));
    EXPECT_EQ(opened.Names(), QStringList());

    const QTextDocument &document = *window.wbBody->document();
    EXPECT_EQ(ShownPictureSize(document, small), QSize(30, 20));
    // Refused pictures, too wide or not a picture at all, are shown as 1 x 1.
    EXPECT_EQ(ShownPictureSize(document, tooWide), QSize(1, 1));
    EXPECT_EQ(ShownPictureSize(document, noPicture), QSize(1, 1));
    // Of the numbered copies only the limit minus 3 are shown. The small, the too wide and the
    // non-picture address ahead of them used the other three, so failed decodes count against the
    // allowance too.
    int shown = 0;
    for (int i = 0; i < TMessageBrowser::MaxImagesPerPage; ++i)
        shown += ShownPictureSize(document, small + QStringLiteral("#%1").arg(i)) == QSize(30, 20) ? 1 : 0;
    EXPECT_EQ(shown, TMessageBrowser::MaxImagesPerPage - 3);

    // Three of the largest side: the third is beyond what a page may decode.
    page = QString();
    // Three pictures of the largest side, far fewer than the count limit. The first two are
    // decoded and the third is shown as 1 x 1, so the page's limit also covers the amount decoded.
    for (int i = 0; i < 3; ++i)
        page += QStringLiteral("<img src='%1#%2'>").arg(largest).arg(i);
    window.ShowItem(TTickerItem{BandTop, 1}, TFeedItem{}, page);
    window.wbBody->grab();
    const QSize side(TMessageBrowser::MaxImageSide, TMessageBrowser::MaxImageSide);
    EXPECT_EQ(ShownPictureSize(*window.wbBody->document(), largest + QStringLiteral("#0")), side);
    EXPECT_EQ(ShownPictureSize(*window.wbBody->document(), largest + QStringLiteral("#1")), side);
    EXPECT_EQ(ShownPictureSize(*window.wbBody->document(), largest + QStringLiteral("#2")), QSize(1, 1));

    // The next page decodes afresh.
    window.ShowItem(TTickerItem{BandTop, 1}, TFeedItem{}, QStringLiteral("<img src='%1#neu'>").arg(largest));
    // A new page decodes a picture of the largest side again, so the amount is counted per page.
    window.wbBody->grab();
    EXPECT_EQ(ShownPictureSize(*window.wbBody->document(), largest + QStringLiteral("#neu")), side);
}

TEST_F(MessageWindowTest, TheRemotePicturesOfAPageTakeBoundedMemory)
{
    HttpTestServer server;
    ASSERT_TRUE(server.isRunning());
    // The served pictures have the largest side allowed, so each alone is accepted.
    const QByteArray png = Png(QSize(TMessageBrowser::MaxImageSide, TMessageBrowser::MaxImageSide));
    QString page;
    for (int i = 0; i < 3; ++i) {
        const QString path = QStringLiteral("/gross%1.png").arg(i);
        // Delays of 0, 0.2 and 0.4 s let the pictures arrive one after another, so the third to
        // arrive is the one that exceeds the page's amount.
        server.route(path, {{"body", QString::fromLatin1(png)}, {"body_latin1", true}, {"delay", 0.2 * i}});
        page += QStringLiteral("<img src='%1'>").arg(server.url(path));
    }
    QSignalSpy loaded(window.wbBody, &TMessageBrowser::ImageLoaded);
    window.ShowItem(TTickerItem{BandTop, 0}, TFeedItem{}, page);
    window.wbBody->grab();
    // All three report, the third included, but only the first two are kept at full size.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.size() == 3; }, 30'000));
    const QSize side(TMessageBrowser::MaxImageSide, TMessageBrowser::MaxImageSide);
    const QTextDocument &document = *window.wbBody->document();
    EXPECT_EQ(ShownPictureSize(document, server.url(QStringLiteral("/gross0.png"))), side);
    EXPECT_EQ(ShownPictureSize(document, server.url(QStringLiteral("/gross1.png"))), side);
    EXPECT_EQ(ShownPictureSize(document, server.url(QStringLiteral("/gross2.png"))), QSize(1, 1));
}

TEST_F(MessageWindowTest, EveryPageStartsFromACleanBase)
{
    QTemporaryDir dir;
    WritePicture(dir.filePath(QStringLiteral("bild.png")), QSize(5, 7));
    QFile earlier(dir.filePath(QStringLiteral("seite.html")));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("<p>Eine Datei</p>");
    earlier.close();
    // However the view came to show a file before (one of the program's own here, so that it is
    // read),
    window.wbBody->SetOwnFolder(dir.path());
    // The own folder is the temporary one, so setSource really reads the earlier page; the text
    // check proves it was shown.
    window.show();
    window.wbBody->setSource(QUrl::fromLocalFile(earlier.fileName()));
    ASSERT_EQ(window.wbBody->toPlainText(), QStringLiteral("Eine Datei"));

    // The watch starts after that earlier read, so only opens caused by the new page count.
    TOpenedFiles opened(dir.path());
    window.ShowItem(TTickerItem{BandTop, 0}, TFeedItem{}, QStringLiteral("<p>Neu</p><img src=\"bild.png\"><a href=\"bild.png\">Bild</a>"));
    window.wbBody->grab();
    const QString shown = window.wbBody->toPlainText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Neu"))) << shown.toStdString();
    // After ShowItem the source is the blank page, and the document has no base and no document
    // URL. The relative "bild.png" beside the earlier file therefore cannot be found through it.
    EXPECT_EQ(window.wbBody->source(), TMessageBrowser::BlankPage());
    EXPECT_TRUE(window.wbBody->document()->baseUrl().isEmpty());
    EXPECT_TRUE(window.wbBody->document()->metaInformation(QTextDocument::DocumentUrl).isEmpty());
    const std::optional<QPoint> at = LinkPosition(*window.wbBody, QStringLiteral("bild.png"));
    ASSERT_TRUE(at);
    // Clicking the relative link changes nothing, and the folder sees no open from the image or
    // the link.
    QTest::mouseClick(window.wbBody->viewport(), Qt::LeftButton, {}, *at);
    EXPECT_EQ(window.wbBody->toPlainText(), shown);
    EXPECT_EQ(opened.Names(), QStringList());
}

} // namespace
