// The main window filling the message window: a click on a headline shows its item, back and
// next step through the band, a band without items leads to the subscriptions, and applying
// the settings or losing the focus closes the window.

#include "MainWindowWithMessageFixture.h"

#include "message/EllipsisLabel.h"
#include "message/MessageBrowser.h"
#include "message/MessageForm.h"
#include "shell/ResourceLibrary.h"

#include <QAction>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>

namespace {

// Adds a choice of resource library and a single top-band subscription to the shared main-window
// fixture.
class MainWindowMessage : public MainWindowWithMessage {
protected:
    // The main window with its message window, the first refresh over.
    TfrmMain &ShowWith(const TResourceLibrary &library)
    {
        // Starts from the fixture's services and swaps in only the library, so everything else
        // stays as in the other tests.
        TMainWindowServices services = Services();
        services.Resources = &library;
        return ShowWithServices(services);
    }

    void SubscribeTop(const QStringList &titles)
    {
        TopFeeds = {subscriptionOf(QStringLiteral("Oben"), LocalFeed(QStringLiteral("oben.xml"), titles))};
    }

    // Loaded from STRANDLINE_DATA_RCC; the page checks depend on it loading, which the first test
    // asserts.
    TResourceLibrary shipped{QStringLiteral(STRANDLINE_DATA_RCC)};
};

TEST_F(MainWindowMessage, AClickShowsTheItemOnItsPageDockedBelowTheBar)
{
    ASSERT_TRUE(shipped.Loaded());
    SubscribeTop({"t1", "t2", "t3"});
    TfrmMain &f = ShowWith(shipped);
    ASSERT_EQ(f.TopItems().size(), 3);
    EXPECT_FALSE(frmMessage->isVisible());

    // The second of three headlines has a neighbour on each side, so back and next both become
    // enabled.
    f.TickerTickerTextClick(TTickerItem{BandTop, 1});
    ASSERT_TRUE(frmMessage->isVisible());
    const TFeedItem &item = f.TopItems()[1];
    EXPECT_EQ(frmMessage->CurrentFeedItem, item);
    EXPECT_EQ(frmMessage->CurrentTickerItem, (TTickerItem{BandTop, 1}));
    EXPECT_EQ(frmMessage->lblFrom->Caption(), item.Feed.Title);
    EXPECT_FALSE(frmMessage->imgRSS->pixmap().isNull());
    EXPECT_TRUE(frmMessage->lblBack->isEnabled());
    EXPECT_TRUE(frmMessage->lblNext->isEnabled());
    EXPECT_TRUE(frmMessage->wbBody->toPlainText().contains(QStringLiteral("t2")));
    EXPECT_TRUE(frmMessage->wbBody->toHtml().contains(QStringLiteral("http://example.org/t2")));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // When docked, the window is centred horizontally on the primary screen, with its top at the
    // bar's lower edge. For example, a screen 1280 wide at left 0 with MsgWidth 400 gives x = 640
    // - 200 = 440.
    EXPECT_EQ(frmMessage->pos(), QPoint(screen.left() + screen.width() / 2 - Settings.MsgWidth / 2, f.y() + f.height()));
    EXPECT_EQ(frmMessage->size(), QSize(Settings.MsgWidth, Settings.MsgHeight));
}

TEST_F(MainWindowMessage, NextAndBackStepThroughTheBandInTheOpenWindow)
{
    // Undocked, the window keeps wherever it is moved, which is what the position check after
    // stepping relies on.
    settings.MsgDock = false;
    SubscribeTop({"t1", "t2", "t3"});
    TfrmMain &f = ShowWith(shipped);
    f.TickerTickerTextClick(TTickerItem{BandTop, 0});
    EXPECT_FALSE(frmMessage->lblBack->isEnabled());
    frmMessage->move(33, 44);

    // From index 0, two clicks on next reach index 2, the last item, which disables next.
    QTest::mouseClick(frmMessage->lblNext, Qt::LeftButton);
    QTest::mouseClick(frmMessage->lblNext, Qt::LeftButton);
    EXPECT_EQ(frmMessage->CurrentTickerItem, (TTickerItem{BandTop, 2}));
    EXPECT_EQ(frmMessage->CurrentFeedItem.Title, QStringLiteral("t3"));
    EXPECT_TRUE(frmMessage->wbBody->toPlainText().contains(QStringLiteral("t3")));
    EXPECT_FALSE(frmMessage->lblNext->isEnabled());
    EXPECT_EQ(frmMessage->pos(), QPoint(33, 44));

    QTest::mouseClick(frmMessage->lblBack, Qt::LeftButton);
    EXPECT_EQ(frmMessage->CurrentFeedItem.Title, QStringLiteral("t2"));
}

TEST_F(MainWindowMessage, ClicksBesideTheTextsOrOutsideTheItemsChangeNothing)
{
    SubscribeTop({"t1"});
    TfrmMain &f = ShowWith(shipped);
    QSignalSpy settingsAsked(&f, &TfrmMain::SettingsDialogRequested);
    // A click beside the texts (BandNone) and one past the single item both leave the window
    // hidden and ask for no settings.
    f.TickerTickerTextClick(TTickerItem{BandNone, -1});
    f.TickerTickerTextClick(TTickerItem{BandTop, 1});
    EXPECT_FALSE(frmMessage->isVisible());

    f.TickerTickerTextClick(TTickerItem{BandTop, 0});
    // A later click beside the texts does not replace the item already shown.
    f.TickerTickerTextClick(TTickerItem{BandNone, 0});
    EXPECT_EQ(frmMessage->CurrentTickerItem, (TTickerItem{BandTop, 0}));
    EXPECT_TRUE(settingsAsked.isEmpty());
}

TEST_F(MainWindowMessage, TheNoticeOfABandWithoutItemsLeadsToTheFeedPageUnlessLockedDown)
{
    SubscribeTop({"t1"});
    TfrmMain &f = ShowWith(shipped);
    ASSERT_TRUE(f.BottomItems().isEmpty());
    QSignalSpy settingsAsked(&f, &TfrmMain::SettingsDialogRequested);
    // The bottom band has no items, so its notice asks for the settings dialog on "tsFeeds"
    // instead of opening a message.
    f.TickerTickerTextClick(TTickerItem{BandBottom, 0});
    ASSERT_EQ(settingsAsked.size(), 1);
    EXPECT_EQ(settingsAsked.at(0).at(0).toString(), QStringLiteral("tsFeeds"));
    EXPECT_FALSE(frmMessage->isVisible());

    // With Active set and ShowFeedConfig off, the request is suppressed; turning ShowFeedConfig
    // back on allows it again.
    Settings.Active = true;
    Settings.ShowFeedConfig = false;
    f.TickerTickerTextClick(TTickerItem{BandBottom, 0});
    EXPECT_EQ(settingsAsked.size(), 1);
    Settings.ShowFeedConfig = true;
    f.TickerTickerTextClick(TTickerItem{BandBottom, 0});
    EXPECT_EQ(settingsAsked.size(), 2);
}

TEST_F(MainWindowMessage, WithoutTheResourceLibraryThePageIsEmptyButTheHeaderIsFilled)
{
    // A library built from an empty path gives an empty item page, yet the header label and the
    // image are still filled.
    const TResourceLibrary none{QString()};
    SubscribeTop({"t1"});
    TfrmMain &f = ShowWith(none);
    EXPECT_EQ(f.BuildItemPage(f.TopItems()[0]), QString());
    f.TickerTickerTextClick(TTickerItem{BandTop, 0});
    ASSERT_TRUE(frmMessage->isVisible());
    EXPECT_EQ(frmMessage->wbBody->toPlainText(), QString());
    EXPECT_EQ(frmMessage->lblFrom->Caption(), f.TopItems()[0].Feed.Title);
    EXPECT_FALSE(frmMessage->imgRSS->pixmap().isNull());
}

TEST_F(MainWindowMessage, ApplyingTheSettingsClosesTheWindowAndSetsItsSwitches)
{
    SubscribeTop({"t1"});
    TfrmMain &f = ShowWith(shipped);
    f.TickerTickerTextClick(TTickerItem{BandTop, 0});
    ASSERT_TRUE(frmMessage->isVisible());

    Settings.MsgDock = false;
    Settings.MsgAlwaysOnTop = true;
    // Applying the settings closes the window and sets the dock and always-on-top menu checks from
    // the settings.
    Apply();
    EXPECT_FALSE(frmMessage->isVisible());
    EXPECT_FALSE(frmMessage->miDockWindow->isChecked());
    EXPECT_TRUE(frmMessage->miAlwaysOnTop->isChecked());

    // The bar changing its edge applies the settings too.
    f.TickerTickerTextClick(TTickerItem{BandTop, 0});
    f.miBottom->trigger();
    EXPECT_FALSE(frmMessage->isVisible());
}

TEST_F(MainWindowMessage, LosingTheFocusClosesTheWindowUnlessItStaysOpen)
{
    SubscribeTop({"t1"});
    TfrmMain &f = ShowWith(shipped);
    f.TickerTickerTextClick(TTickerItem{BandTop, 0});
    // Losing focus closes the window only while MsgAlwaysOnTop is false.
    Settings.MsgAlwaysOnTop = true;
    f.AppOnDeactivate();
    EXPECT_TRUE(frmMessage->isVisible());
    Settings.MsgAlwaysOnTop = false;
    f.AppOnDeactivate();
    EXPECT_FALSE(frmMessage->isVisible());
}

TEST_F(MainWindowMessage, LinksOpenNowhereWithoutABrowser)
{
    SubscribeTop({"t1"});
    TMainWindowServices services = Services();
    // With no browser, neither a double-click on a headline nor a link clicked in the page reaches
    // the fixture's browser. No modal box is left open either.
    services.Browser = nullptr;
    services.Resources = &shipped;
    ShowWithServices(services);
    frmMain->TickerTickerTextDblClick(TTickerItem{BandTop, 0});
    frmMain->TickerTickerTextClick(TTickerItem{BandTop, 0});
    emit frmMessage->wbBody->anchorClicked(QUrl(QStringLiteral("http://example.org/t1")));
    EXPECT_TRUE(browser.Urls().isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
