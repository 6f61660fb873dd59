// The message window on its own: its frame and colours, moving and sizing with the mouse,
// docking, the back and next buttons, links, the context menu, saving and the remote images of
// its page.

#include "../support/FileDialogName.h"
#include "MessageWindowFixture.h"

#include "colors/ResolvedColor.h"
#include "http/HttpTestServer.h"
#include "message/EllipsisLabel.h"
#include "message/FeedSymbol.h"
#include "message/OpenInExternalBrowser.h"

#include <QAction>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace testsupport;

namespace {

void SendMouseMove(QWidget &widget, QPoint pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, widget.mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

TEST_F(MessageWindowTest, TheHeaderTakesTheContrastColourOfTheTopColourAndTheHoverColourUnderTheMouse)
{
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
        Settings.BgColorTo = ~c.from & 0xFFFFFF;
        window.hide();
        window.show();
        EXPECT_EQ(window.lblFrom->FontColor(), c.text) << c.from;
        for (TGlyphButton *button : {window.lblBack, window.lblNext, window.lblMenu, window.lblExit})
            EXPECT_EQ(button->FontColor(), c.text) << c.from << " " << button->toolTip().toStdString();
    }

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
    Settings.BgColorFrom = RGBToColor(200, 40, 40);
    Settings.BgColorTo = RGBToColor(40, 40, 200);
    window.show();
    const int w = window.width();
    const int h = window.height();

    const QRegion shape = window.mask();
    for (const QPoint cut : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(w - 1, 0), QPoint(w - 1, h - 1), QPoint(0, h - 2)})
        EXPECT_FALSE(shape.contains(cut)) << cut.x() << "," << cut.y();
    for (const QPoint kept : {QPoint(2, 0), QPoint(1, 1), QPoint(0, 2), QPoint(w - 2, h - 2), QPoint(w / 2, h / 2)})
        EXPECT_TRUE(shape.contains(kept)) << kept.x() << "," << kept.y();

    QImage image = window.grab().toImage();
    const QRgb grey = qRgb(128, 128, 128);
    EXPECT_EQ(image.pixel(w / 2, 0), grey);
    EXPECT_EQ(image.pixel(w / 2, h - 1), grey);
    EXPECT_EQ(image.pixel(0, h / 2), grey);
    EXPECT_EQ(image.pixel(w - 2, 1), grey);
    // Inside the border the gradient runs from the top colour to the bottom colour.
    const auto near = [](QRgb pixel, QRgb colour) {
        return std::abs(qRed(pixel) - qRed(colour)) <= 2 && std::abs(qGreen(pixel) - qGreen(colour)) <= 2
            && std::abs(qBlue(pixel) - qBlue(colour)) <= 2;
    };
    EXPECT_TRUE(near(image.pixel(w / 2, 1), qRgb(200, 40, 40))) << std::hex << image.pixel(w / 2, 1);
    EXPECT_TRUE(near(image.pixel(w / 2, h - 2), qRgb(40, 40, 200))) << std::hex << image.pixel(w / 2, h - 2);
    EXPECT_TRUE(near(image.pixel(2, h / 2), qRgb(120, 40, 120))) << std::hex << image.pixel(2, h / 2);
    // A dot: black, with white to its lower right.
    EXPECT_EQ(image.pixel(w - 8, h - 16), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(w - 7, h - 15), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(w - 6, h - 15), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(w - 6, h - 14), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(w - 16, h - 8), qRgb(0, 0, 0));

    Settings.NoResizeGrip = true;
    image = window.grab().toImage();
    EXPECT_NE(image.pixel(w - 8, h - 16), qRgb(0, 0, 0));
    EXPECT_NE(image.pixel(w - 6, h - 15), qRgb(255, 255, 255));
}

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
    QPoint Corner(int right, int bottom) const { return {window.width() - right, window.height() - bottom}; }
};

TEST_F(UndockedWindow, APressInTheLowerRightSixteenPixelsSizesOnePixelFurtherMoves)
{
    ASSERT_EQ(window.pos(), QPoint(100, 120));
    ASSERT_EQ(window.size(), QSize(400, 250));

    Drag(Corner(15, 15), {40, 30});
    EXPECT_EQ(window.size(), QSize(440, 280));
    EXPECT_EQ(window.pos(), QPoint(100, 120));
    EXPECT_EQ(QSize(Settings.MsgWidth, Settings.MsgHeight), QSize(440, 280));

    Drag(Corner(16, 15), {20, 10});
    EXPECT_EQ(window.pos(), QPoint(120, 130));
    EXPECT_EQ(window.size(), QSize(440, 280));
    EXPECT_EQ(QPoint(Settings.MsgLeft, Settings.MsgTop), QPoint(120, 130));

    Drag(Corner(15, 16), {-20, -10});
    EXPECT_EQ(window.pos(), QPoint(100, 120));
    EXPECT_EQ(window.size(), QSize(440, 280));

    // lblFrom's own coordinates never reach the grip.
    Drag(window.lblFrom, {window.lblFrom->width() - 1, window.lblFrom->height() - 1}, {5, 6});
    EXPECT_EQ(window.pos(), QPoint(105, 126));
    EXPECT_EQ(window.size(), QSize(440, 280));
}

TEST_F(UndockedWindow, TheGripKeepsTheMinimumSizeAndTheNextShowUsesTheSizeReached)
{
    Drag(Corner(2, 2), {-1000, -1000});
    EXPECT_EQ(window.size(), QSize(TfrmMessage::MinWidth, TfrmMessage::MinHeight));
    EXPECT_EQ(QSize(Settings.MsgWidth, Settings.MsgHeight), QSize(260, 150));

    Drag(Corner(2, 2), {90, 60});
    window.hide();
    window.resize(400, 200);
    window.show();
    EXPECT_EQ(window.size(), QSize(350, 210));
}

TEST_F(UndockedWindow, ASizeEditedBeyondTheScreensIsCutToThem)
{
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
    SendMouseMove(window, Corner(15, 15));
    EXPECT_EQ(window.cursor().shape(), Qt::SizeFDiagCursor);
    SendMouseMove(window, Corner(16, 15));
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);

    Settings.NoResizeGrip = true;
    SendMouseMove(window, Corner(2, 2));
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
    Drag(Corner(2, 2), {10, 10});
    EXPECT_EQ(window.pos(), QPoint(110, 130));
    EXPECT_EQ(window.size(), QSize(400, 250));
}

TEST_F(UndockedWindow, AMovedWindowSnapsToTheWorkAreaWithinTenPixels)
{
    const QRect area = window.screen()->availableGeometry();
    Drag(Corner(100, 100), area.topLeft() - window.pos() + QPoint(8, 10));
    EXPECT_EQ(window.pos(), area.topLeft());
    Drag(Corner(100, 100), QPoint(11, 30));
    EXPECT_EQ(window.pos(), area.topLeft() + QPoint(11, 30));
}

TEST_F(MessageWindowTest, ADockedWindowSitsAtTheBarCannotBeDraggedAndDocksAgainAfterSizing)
{
    Settings.MsgDock = true;
    Settings.MsgLeft = 7;
    Settings.MsgTop = 9;

    Settings.Position = abeTop;
    window.show();
    EXPECT_EQ(window.pos(), QPoint(DockedLeft(500), BarHeight));
    Drag(QPoint(100, 100), {30, 30});
    EXPECT_EQ(window.pos(), QPoint(DockedLeft(500), BarHeight));
    EXPECT_EQ(QPoint(Settings.MsgLeft, Settings.MsgTop), QPoint(7, 9));
    window.hide();

    // At the bottom the window's lower edge stays on the bar's upper edge.
    Settings.Position = abeBottom;
    bar.move(bar.x(), Screen().bottom() + 1 - BarHeight);
    window.show();
    EXPECT_EQ(window.pos(), QPoint(DockedLeft(500), bar.y() - 300));
    Drag(QPoint(window.width() - 3, window.height() - 3), {20, 40});
    EXPECT_EQ(window.size(), QSize(520, 340));
    EXPECT_EQ(window.pos(), QPoint(DockedLeft(520), bar.y() - 340));
    window.hide();

    // Beside a floating bar only the left edge changes.
    Settings.Position = abeFloat;
    window.move(3, 77);
    window.show();
    EXPECT_EQ(window.pos(), QPoint(DockedLeft(520), 77));
}

TEST_F(MessageWindowTest, TheDockSwitchDocksAtOnceAndTheWindowKeepsItsPlaceWhileShown)
{
    Settings.MsgDock = false;
    Settings.MsgLeft = 30;
    Settings.MsgTop = 200;
    window.show();
    EXPECT_EQ(window.pos(), QPoint(30, 200));

    window.miDockWindow->trigger();
    EXPECT_TRUE(Settings.MsgDock);
    EXPECT_EQ(window.pos(), QPoint(DockedLeft(500), BarHeight));

    // Showing another item in the open window leaves it where it is.
    window.move(12, 300);
    window.ShowItem(TTickerItem{BandTop, 1}, TFeedItem{}, QString());
    EXPECT_EQ(window.pos(), QPoint(12, 300));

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
    window.SetButtonState(TTickerItem{BandNone, 4});
    EXPECT_TRUE(window.lblBack->isEnabled());
    EXPECT_TRUE(window.lblNext->isEnabled());
}

TEST_F(MessageWindowTest, BackAndNextAskForTheNeighbourAndStayAtTheEnds)
{
    QSignalSpy requested(&window, &TfrmMessage::ItemRequested);
    window.show();
    window.CurrentTickerItem = TTickerItem{BandTop, 1};
    window.SetButtonState(window.CurrentTickerItem);

    QTest::mouseClick(window.lblNext, Qt::LeftButton);
    ASSERT_EQ(requested.size(), 1);
    EXPECT_EQ(requested.at(0).at(0).value<TTickerItem>(), (TTickerItem{BandTop, 2}));

    // At the last line the handler, should it run, shows the same item again.
    window.lblNextClick();
    EXPECT_EQ(requested.at(1).at(0).value<TTickerItem>(), (TTickerItem{BandTop, 2}));

    QTest::mouseClick(window.lblBack, Qt::LeftButton);
    EXPECT_EQ(requested.at(2).at(0).value<TTickerItem>(), (TTickerItem{BandTop, 1}));

    // A disabled button ignores the click.
    window.CurrentTickerItem = TTickerItem{BandTop, 0};
    window.SetButtonState(window.CurrentTickerItem);
    QTest::mouseClick(window.lblBack, Qt::LeftButton);
    EXPECT_EQ(requested.size(), 3);
    window.lblBackClick();
    EXPECT_EQ(requested.at(3).at(0).value<TTickerItem>(), (TTickerItem{BandTop, 0}));
}

TEST_F(MessageWindowTest, ShowingAnItemFillsTheHeaderTheFieldsAndTheSymbolOfItsKind)
{
    TFeedItem item;
    item.Title = QStringLiteral("Folge 12");
    item.Feed.Title = QStringLiteral("Ein Kanal mit einem sehr langen Namen, der nicht in die Kopfzeile passt");
    item.Feed.Kind = TFeedKind::fkPodcast;
    window.ShowItem(TTickerItem{BandTop, 2}, item, QStringLiteral("<p>Seite</p>"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.lblFrom->Caption(), item.Feed.Title);
    EXPECT_TRUE(window.lblFrom->ShownText().endsWith(QChar(0x2026)));
    EXPECT_EQ(window.CurrentFeedItem, item);
    EXPECT_EQ(window.CurrentTickerItem, (TTickerItem{BandTop, 2}));
    EXPECT_EQ(window.imgRSS->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              FeedSymbol(TFeedKind::fkPodcast));
    EXPECT_EQ(window.wbBody->toPlainText(), QStringLiteral("Seite"));
    EXPECT_FALSE(window.lblNext->isEnabled());

    item.Feed.Kind = TFeedKind::fkUnknown;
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
    for (const TFeedKind kind : {TFeedKind::fkRSS, TFeedKind::fkPodcast}) {
        const QImage symbol = FeedSymbol(kind, 2);
        ASSERT_EQ(symbol.size(), QSize(32, 32));
        EXPECT_EQ(symbol.devicePixelRatio(), 2);
        EXPECT_NE(symbol, FeedSymbol(kind).scaled(32, 32));
        int mixed = 0;
        for (int y = 0; y < 32; y += 2)
            for (int x = 0; x < 32; x += 2) {
                const QRgb p = symbol.pixel(x, y);
                mixed += (symbol.pixel(x + 1, y) != p || symbol.pixel(x, y + 1) != p || symbol.pixel(x + 1, y + 1) != p) ? 1 : 0;
            }
        EXPECT_GT(mixed, 30) << int(kind);
    }
    EXPECT_TRUE(FeedSymbol(TFeedKind::fkUnknown, 2).isNull());
}

TEST_F(MessageWindowTest, WebMailAndNewsLinksGoToTheBrowserOthersOpenInside)
{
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
    for (const QString &link : external + QStringList{insideUrl})
        page += QStringLiteral("<p><a href=\"%1\">Verweis</a></p>").arg(link);
    window.ShowItem(TTickerItem{BandTop, 0}, TFeedItem{}, page);

    for (const QString &link : external) {
        const std::optional<QPoint> at = LinkPosition(*window.wbBody, link);
        ASSERT_TRUE(at) << link.toStdString();
        QTest::mouseClick(window.wbBody->viewport(), Qt::LeftButton, {}, *at);
    }
    EXPECT_EQ(browser.Urls(), external);

    const std::optional<QPoint> at = LinkPosition(*window.wbBody, insideUrl);
    ASSERT_TRUE(at);
    QTest::mouseClick(window.wbBody->viewport(), Qt::LeftButton, {}, *at);
    EXPECT_EQ(browser.Urls().size(), external.size());
    EXPECT_EQ(window.wbBody->toPlainText(), QStringLiteral("Innen angekommen"));
}

TEST_F(MessageWindowTest, ABrowserThatCannotStartIsReportedWithItsNumberAndTheUrl)
{
    const QString url = QStringLiteral("http://example.org/?q=\"x\"");
    browser.SetResult(TBrowserLaunch{TBrowserLaunch::TVia::BrowserCommand, 2});
    std::optional<TSeenBox> box = BoxOpenedBy([&] { OpenInExternalBrowser(&browser, &window, url); });
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Title, QStringLiteral("Fehler"));
    EXPECT_EQ(box->Text, QStringLiteral("Fehler Nr. 2 beim Aufruf von \"%1\" über den externen Browser.").arg(url));
    EXPECT_EQ(box->Buttons, QStringList{QStringLiteral("Abbrechen")});
    EXPECT_EQ(browser.Urls(), QStringList{QStringLiteral("http://example.org/?q=%22x%22")});

    browser.SetResult(TBrowserLaunch{TBrowserLaunch::TVia::DesktopOpen, 4});
    box = BoxOpenedBy([&] { OpenInExternalBrowser(&browser, &window, QStringLiteral("mailto:a@example.org")); });
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Text, QStringLiteral("Fehler Nr. 4 beim Aufruf (via Shell) von \"mailto:a@example.org\" über den externen Browser."));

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
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), viewport->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(viewport, &event);
    };
    requestMenu();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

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
    EXPECT_EQ(window.SaveHTMLDialog->windowTitle(), QStringLiteral("Speichern als HTML-Datei"));
    EXPECT_EQ(window.SaveHTMLDialog->nameFilters(),
              (QStringList{QStringLiteral("HTML-Dateien (*.htm *.html)"), QStringLiteral("Alle Dateien (*.*)")}));

    QTemporaryDir dir;
    // Answers the dialog once it is open: a name without extension, or cancel.
    const auto answer = [&](const QString &name) {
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

    EXPECT_TRUE(answer(QStringLiteral("seite")));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.pos(), QPoint(50, 60));
    QFile saved(dir.filePath(QStringLiteral("seite.html")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(saved.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("Seiteninhalt")));
    EXPECT_TRUE(html.contains(QStringLiteral("Gespeichert")));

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
    EXPECT_EQ(entries, (QStringList{"Kopieren", "Speichern unter...", "-", "Fenster andocken", "Immer im Vordergrund", "-", "Schließen"}));
    QStringList copies;
    for (QAction *action : window.miCopy->menu()->actions())
        copies << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(copies, (QStringList{"Alles", "-", "Titel", "Datum && Uhrzeit", "Nachrichtentext", "Link"}));

    Settings.HideSaveAsMenu = true;
    window.show();
    EXPECT_FALSE(window.miSaveHTML->isVisible());
    window.hide();
    Settings.HideSaveAsMenu = false;
    window.show();
    EXPECT_TRUE(window.miSaveHTML->isVisible());

    window.miClose->trigger();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.MenuPopupPosition(), window.lblMenu->mapToGlobal(QPoint(0, 13)));
}

// A one-coloured picture of `size` as PNG bytes.
QByteArray Png(QSize size)
{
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
    server.route(QStringLiteral("/bild.png"), {{"body", QString::fromLatin1(png)}, {"body_latin1", true}, {"delay", 0.3}});
    server.route(QStringLiteral("/fehlt.png"), {{"status", 404}});
    const QUrl found(server.url(QStringLiteral("/bild.png")));
    const QUrl missing(server.url(QStringLiteral("/fehlt.png")));
    const QString page = QStringLiteral("<p>Vorher</p><img src=\"%1\"><img src=\"%2\"><p>Nachher</p>").arg(found.toString(), missing.toString());

    QSignalSpy loaded(window.wbBody, &TMessageBrowser::ImageLoaded);
    window.ShowItem(TTickerItem{BandTop, 0}, TFeedItem{}, page);
    QCoreApplication::processEvents();
    // The page is there before its images.
    EXPECT_EQ(window.wbBody->toPlainText().left(6), QStringLiteral("Vorher"));
    EXPECT_TRUE(window.wbBody->LoadingImages());
    const qreal heightBefore = window.wbBody->document()->size().height();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.size() == 2; }, 20'000));
    // The page is laid out anew: the image's line is now as tall as the image (23 pixels).
    EXPECT_GT(window.wbBody->document()->size().height(), heightBefore + 5);

    EXPECT_EQ(window.wbBody->RemoteImage(found).size(), QSize(37, 23));
    EXPECT_EQ(window.wbBody->document()->resource(QTextDocument::ImageResource, found).value<QImage>().size(), QSize(37, 23));
    EXPECT_TRUE(window.wbBody->RemoteImage(missing).isNull());

    // The next page with the same images takes them as they are.
    window.ShowItem(TTickerItem{BandTop, 1}, TFeedItem{}, page);
    window.wbBody->grab();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.wbBody->LoadingImages());
    EXPECT_EQ(server.count(QStringLiteral("GET"), QStringLiteral("/bild.png")), 1);
    EXPECT_EQ(server.count(QStringLiteral("GET"), QStringLiteral("/fehlt.png")), 1);
}

TEST_F(MessageWindowTest, APageFetchesABoundedNumberOfRemoteImages)
{
    HttpTestServer server;
    ASSERT_TRUE(server.isRunning());
    const QByteArray png = Png(QSize(3, 3));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.wbBody->LoadingImages(); }, 20'000));
    EXPECT_EQ(loaded.size(), TMessageBrowser::MaxImagesPerPage);
    int requests = 0;
    for (int i = 0; i < asked; ++i)
        requests += server.count(QStringLiteral("GET"), QStringLiteral("/bild%1.png").arg(i));
    EXPECT_EQ(requests, TMessageBrowser::MaxImagesPerPage);

    // The next page may fetch again.
    window.ShowItem(TTickerItem{BandTop, 1}, TFeedItem{},
                    QStringLiteral("<img src=\"%1\">").arg(server.url(QStringLiteral("/bild%1.png").arg(asked - 1))));
    window.wbBody->grab();
    EXPECT_TRUE(QTest::qWaitFor([&] { return loaded.size() == TMessageBrowser::MaxImagesPerPage + 1; }, 20'000));
}

TEST_F(MessageWindowTest, LocalFilesThatAreNoPlainFilesAreNeitherShownNorFollowed)
{
    // A pipe nobody writes to would block the reader for good, a device would never end.
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("rohr"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString picture = dir.filePath(QStringLiteral("bild.png"));
    QImage image(5, 7, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture, "PNG"));

    const QString page = QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"file:///dev/zero\"></head><body><p>Vorher</p>"
                                        "<img src=\"file://%1\"><img src=\"file:///dev/zero\"><img src=\"/dev/zero\">"
                                        "<img src=\"file://%2\"><p><a href=\"file:///dev/zero\">Null</a></p></body></html>")
                             .arg(pipe, picture);
    window.ShowItem(TTickerItem{BandTop, 0}, TFeedItem{}, page);
    window.wbBody->grab();
    EXPECT_TRUE(window.wbBody->toPlainText().startsWith(QStringLiteral("Vorher")));
    // A plain local picture is still shown.
    const QVariant shown = window.wbBody->document()->resource(QTextDocument::ImageResource,
                                                               QUrl(QStringLiteral("file://") + picture));
    EXPECT_EQ(shown.value<QImage>().size(), QSize(5, 7));

    const std::optional<QPoint> at = LinkPosition(*window.wbBody, QStringLiteral("file:///dev/zero"));
    ASSERT_TRUE(at);
    QTest::mouseClick(window.wbBody->viewport(), Qt::LeftButton, {}, *at);
    EXPECT_TRUE(browser.Urls().isEmpty());
    EXPECT_TRUE(window.wbBody->toPlainText().startsWith(QStringLiteral("Vorher")));
}

} // namespace
