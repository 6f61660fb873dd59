// The refresh as the bar shows it, against the real HTTP test server: the items behind the lines,
// the progress display, the menu commands, the ticker's stop and start, the notification, and
// ending the program while an error box of the refresh is open.

#include "MainWindowFixture.h"

#include "http/HttpTestServer.h"
#include "mainwindow/PaintBox.h"

#include <QAction>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTimer>

using namespace testsupport;

namespace {

// These values go to the server as the feed's last-modified time; serving a path again with
// Tuesday instead of Monday makes the next refresh find a newer feed.
const char Monday[] = "Mon, 01 Jan 2024 10:00:00 GMT";
const char Tuesday[] = "Tue, 02 Jan 2024 10:00:00 GMT";

class RefreshInTheBar : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(server.isRunning());
    }

    // The delay in seconds holds back the server's answer; tests call Serve again for the same
    // path to change what the next refresh gets.
    void Serve(const QString &path, const QStringList &titles, const char *lastModified, double delay = 0)
    {
        server.route(path, {{"body", rssWith(titles)}, {"last_modified", lastModified}, {"delay", delay}});
    }

    // One subscription per band, so a full refresh loads exactly two feeds.
    void Subscribe(const QString &topPath, const QString &bottomPath)
    {
        TopFeeds = {subscriptionOf(QStringLiteral("Oben"), server.url(topPath))};
        BottomFeeds = {subscriptionOf(QStringLiteral("Unten"), server.url(bottomPath))};
    }

    static QStringList Titles(const TFeedItems &items)
    {
        QStringList titles;
        for (const TFeedItem &item : items)
            titles << item.Title;
        return titles;
    }

    HttpTestServer server;
};

TEST_F(RefreshInTheBar, TheItemsAlwaysMatchTheTickersLinesDuringAndAfterARefresh)
{
    Serve("/top", {"t1", "t2", "t3"}, Monday);
    Serve("/bottom", {"b1"}, Monday);
    Subscribe("/top", "/bottom");
    TfrmMain &f = Show();
    ASSERT_EQ(f.Ticker->TopText(), (QStringList{"t1", "t2", "t3"}));
    ASSERT_EQ(Titles(f.TopItems()), (QStringList{"t1", "t2", "t3"}));
    // Waiting until the ticker has hit areas means there are old areas on screen that could still
    // be found after the new top lines arrive.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.Ticker->HitAreas().empty(); }, 10'000));

    Serve("/top", {"n1"}, Tuesday);
    // The bottom feed answers half a second late, so for a while the top band holds its new lines
    // while the bottom still shows the old ones.
    Serve("/bottom", {"m1", "m2"}, Tuesday, 0.5);
    int mismatches = 0;
    int checks = 0;
    bool staleTopAreas = false;
    bool newTopLinesClickable = false;
    // Every 2 ms the watcher compares items and lines in both bands; each tick that finds either
    // band out of step counts as a mismatch.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        ++checks;
        if (!ItemsMatchLines(f, 0) || !ItemsMatchLines(f, 1))
            ++mismatches;
    });
    // Runs when a band finishes loading; only the top band is checked here, since the slow bottom
    // band ends with the refresh.
    QObject::connect(&f.Refresh(), &TFeedRefresh::bandLoaded, [&](TBand band) {
        // The stopped ticker shows the new lines at once: every text a click can find is one of
        // them, none is left over from the old picture.
        if (band != TBand::Top)
            return;
        const QStringList lines = f.Ticker->TopText();
        for (const TTickerHitArea &area : f.Ticker->HitAreas()) {
            if (area.Band != BandTop)
                continue;
            // An area counts as fresh only if its index lies within the new lines and its width
            // equals the measured normal-font width of that line; an old area with Index 1 fails,
            // because the new top band has a single line.
            const bool fresh = area.Index >= 0 && area.Index < lines.size() &&
                               area.Right - area.Left == f.Ticker->MeasureText(lines[area.Index], TMeasure::Width, fkNormal, 0);
            staleTopAreas = staleTopAreas || !fresh;
            newTopLinesClickable = true;
        }
    });
    watcher.start(2);
    f.miLoadFeeds->trigger();

    // These checks run straight after trigger, with no event processing in between, so the ticker
    // stop, the disabled menu items and the progress display are all set up within the trigger
    // call.
    EXPECT_FALSE(f.Ticker->Running());
    EXPECT_FALSE(f.miLoadFeeds->isEnabled());
    EXPECT_FALSE(f.miClearCache->isEnabled());
    EXPECT_TRUE(f.LogoPanel->isVisibleTo(&f));
    EXPECT_TRUE(f.lblLoad->isVisibleTo(&f));
    EXPECT_EQ(f.lblLoad->text(), QStringLiteral("Lade Feeds ..."));
    // The maximum 2 is the count of subscribed feeds, one per band; the value 2 at the end shows
    // both were counted.
    EXPECT_EQ(f.ProgressBar->maximum(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.Ticker->TopText() == QStringList{"n1"}; }, 10'000));
    // The top band has its new lines while the slow bottom feed still loads.
    EXPECT_TRUE(f.Refresh().isRunning());
    EXPECT_EQ(f.Ticker->BottomText(), QStringList{"b1"});
    EXPECT_EQ(Titles(f.BottomItems()), QStringList{"b1"});
    WaitForRefresh();
    watcher.stop();

    EXPECT_GT(checks, 5);
    EXPECT_EQ(mismatches, 0);
    EXPECT_FALSE(staleTopAreas);
    EXPECT_TRUE(newTopLinesClickable) << "the new lines stand on screen while the refresh goes on";
    EXPECT_EQ(Titles(f.TopItems()), QStringList{"n1"});
    EXPECT_EQ(Titles(f.BottomItems()), (QStringList{"m1", "m2"}));
    EXPECT_EQ(f.Ticker->BottomText(), (QStringList{"m1", "m2"}));
    EXPECT_TRUE(f.Ticker->Running());
    EXPECT_TRUE(f.miLoadFeeds->isEnabled());
    EXPECT_TRUE(f.miClearCache->isEnabled());
    EXPECT_FALSE(f.LogoPanel->isVisibleTo(&f));
    EXPECT_EQ(f.ProgressBar->value(), 2);
}

// Under the lock-down the first refresh, which runs while the settings are applied, shows its
// progress like any other; its end shows the logo panel as ShowLogo says.
class LockDownFirstRefresh : public RefreshInTheBar, public ::testing::WithParamInterface<bool> {};

TEST_P(LockDownFirstRefresh, ShowsItsProgressAndThenTheLogoPanelAsShowLogoSays)
{
    // The parameter is ShowLogo; the lock-down itself is on in both runs.
    const bool showLogo = GetParam();
    settings.Active = true;
    settings.ShowLogo = showLogo;
    settings.LogoWidth = 120;
    Serve("/top", {"t1"}, Monday, 1.0);
    Serve("/bottom", {"b1"}, Monday);
    Subscribe("/top", "/bottom");
    // The window is built by hand instead of through Show, so the checks can run while the first
    // refresh, held up by the top feed's one-second delay, is still going.
    frmMain = std::make_unique<TfrmMain>(Services());
    TfrmMain &f = *frmMain;
    f.Refresh().setCacheFolder(cacheFolder.path() + QLatin1Char('/'));
    f.show();
    // Showing the window is what started the first refresh.
    ASSERT_TRUE(f.Refresh().isRunning());
    QCoreApplication::processEvents();

    EXPECT_TRUE(f.LogoPanel->isVisibleTo(&f));
    EXPECT_TRUE(f.ProgressBar->isVisibleTo(&f));
    EXPECT_TRUE(f.lblLoad->isVisibleTo(&f));
    EXPECT_FALSE(f.imgLogo->isVisibleTo(&f)) << "the logo is drawn over the progress display";
    EXPECT_EQ(f.ProgressBar->maximum(), 2);
    // Settings applied again during the refresh leave its display alone.
    ApplySettings(f);
    EXPECT_TRUE(f.LogoPanel->isVisibleTo(&f));
    EXPECT_TRUE(f.ProgressBar->isVisibleTo(&f));
    EXPECT_FALSE(f.imgLogo->isVisibleTo(&f));

    WaitForRefresh();
    EXPECT_EQ(f.LogoPanel->isVisibleTo(&f), showLogo);
    EXPECT_EQ(f.imgLogo->isVisibleTo(&f), showLogo);
    EXPECT_FALSE(f.ProgressBar->isVisibleTo(&f));
    EXPECT_FALSE(f.lblLoad->isVisibleTo(&f));
    // With the logo the ticker starts right of the 120-pixel logo panel, otherwise at the left
    // edge.
    EXPECT_EQ(f.Ticker->x(), showLogo ? 120 : 0);

    // Applied after the refresh, the lock-down's panel holds.
    ApplySettings(f);
    EXPECT_EQ(f.LogoPanel->isVisibleTo(&f), showLogo);
    EXPECT_EQ(f.imgLogo->isVisibleTo(&f), showLogo);
}

INSTANTIATE_TEST_SUITE_P(, LockDownFirstRefresh, ::testing::Values(false, true));

TEST_F(RefreshInTheBar, TheTimerLeavesAFeedWithinItsTtlAloneButTheMenuCommandAsksIt)
{
    QString body = rssWith({"t1"});
    // A ttl element of 60 is put into the channel just before the first item; the bottom feed has
    // none.
    body.insert(body.indexOf("<item>"), "<ttl>60</ttl>");
    server.route("/ttl", {{"body", body}, {"last_modified", Monday}});
    Serve("/bottom", {"b1"}, Monday);
    TopFeeds = {subscriptionOf(QStringLiteral("Mit ttl"), server.url("/ttl"))};
    BottomFeeds = {subscriptionOf(QStringLiteral("Ohne ttl"), server.url("/bottom"))};
    TfrmMain &f = Show();
    // The first refresh asked the ttl feed once with HEAD; this count is the baseline for the two
    // later refreshes.
    ASSERT_EQ(server.count("HEAD", "/ttl"), 1);

    // The timer path skips the feed still within its ttl but asks the other one again, making two
    // HEAD requests on /bottom.
    f.UpdateTimerTimer();
    WaitForRefresh();
    EXPECT_EQ(server.count("HEAD", "/ttl"), 1) << "within its ttl";
    EXPECT_EQ(server.count("HEAD", "/bottom"), 2);
    EXPECT_EQ(f.Ticker->TopText(), QStringList{"t1"}) << "the cached items stay";

    // The menu command ignores the ttl, so /ttl gets its second HEAD request.
    f.miLoadFeedsClick();
    WaitForRefresh();
    EXPECT_EQ(server.count("HEAD", "/ttl"), 2) << "\"Alle Feeds neu laden\" asks every feed";
}

// changed says whether the server serves newer feeds; showOnNotify, playOnNotify and soundFile go
// into the settings; revealed and played are the expected outcome.
struct NotifyCase {
    bool changed;
    bool showOnNotify;
    bool playOnNotify;
    const char *soundFile;
    bool revealed;
    QStringList played;
};

// Gives each case a readable name in the test output instead of raw bytes.
void PrintTo(const NotifyCase &c, std::ostream *out)
{
    *out << (c.changed ? "changed" : "unchanged") << (c.showOnNotify ? ", reveal" : "")
         << (c.playOnNotify ? ", sound " : "") << (c.playOnNotify ? c.soundFile : "");
}

class Notification : public RefreshInTheBar, public ::testing::WithParamInterface<NotifyCase> {};

TEST_P(Notification, OnlyAChangedFeedRevealsTheBarAndPlaysTheSoundOnce)
{
    const NotifyCase c = GetParam();
    settings.AutoHide = true;
    settings.ShowTickerOnNotify = c.showOnNotify;
    settings.PlaySoundOnNotify = c.playOnNotify;
    settings.SoundFile = QString::fromLatin1(c.soundFile);
    Serve("/top", {"t1"}, Monday);
    Serve("/bottom", {"b1"}, Monday);
    Subscribe("/top", "/bottom");
    TfrmMain &f = Show();
    f.SetAutoHideVisible(false);
    ASSERT_FALSE(f.AutoHideShown());
    // Sounds from the first refresh are dropped, so only this refresh's notification is counted.
    sound.Clear();

    if (c.changed) {
        Serve("/top", {"t2"}, Tuesday);
        Serve("/bottom", {"b2"}, Tuesday);
    }
    f.miLoadFeedsClick();
    WaitForRefresh();
    EXPECT_EQ(f.AutoHideShown(), c.revealed);
    EXPECT_EQ(sound.Played(), c.played);
}

// Traced: unchanged feeds reveal nothing and play nothing; changed feeds with both options reveal
// the bar and play "Standard" once though both bands changed; without reveal only the file is
// played; without sound the bar is shown and nothing plays.
INSTANTIATE_TEST_SUITE_P(, Notification, ::testing::Values(
    NotifyCase{false, true, true, "Standard", false, {}},
    NotifyCase{true, true, true, "Standard", true, {"Standard"}},
    NotifyCase{true, false, true, "/tmp/klingel.wav", false, {"/tmp/klingel.wav"}},
    NotifyCase{true, true, false, "Standard", true, {}}));

TEST_F(RefreshInTheBar, AStoppedTickerStaysStoppedAfterTheRefreshAndUnderTheMouse)
{
    Serve("/top", {"t1"}, Monday);
    Serve("/bottom", {"b1"}, Monday);
    Subscribe("/top", "/bottom");
    TfrmMain &f = Show();
    ASSERT_TRUE(f.Ticker->Running());

    // The same command toggles: this trigger stops the ticker, the later one starts it again.
    f.miStopTicker->trigger();
    EXPECT_FALSE(f.Ticker->Running());
    f.miLoadFeedsClick();
    WaitForRefresh();
    EXPECT_FALSE(f.Ticker->Running());
    // Enter and leave must not restart a ticker the menu stopped.
    f.TickerMouseEnter();
    f.TickerMouseLeave();
    EXPECT_FALSE(f.Ticker->Running());

    f.miStopTicker->trigger();
    EXPECT_TRUE(f.Ticker->Running());
    f.TickerMouseEnter();
    EXPECT_FALSE(f.Ticker->Running());
    f.TickerMouseLeave();
    EXPECT_TRUE(f.Ticker->Running());

    // Leaving the ticker during a refresh does not start it before the refresh ends.
    Serve("/top", {"t1"}, Monday, 0.5);
    f.miLoadFeedsClick();
    f.TickerMouseEnter();
    f.TickerMouseLeave();
    EXPECT_FALSE(f.Ticker->Running());
    WaitForRefresh();
    EXPECT_TRUE(f.Ticker->Running());
}

TEST_F(RefreshInTheBar, BandsWithoutSubscriptionsOrItemsShowTheirPlaceholderWithoutItems)
{
    // The only top feed answers 404 and the bottom band has no subscription, so each band shows
    // its own placeholder line and holds no items.
    server.route("/missing", {{"status", 404}});
    TopFeeds = {subscriptionOf(QStringLiteral("Kaputt"), server.url("/missing"))};
    TfrmMain &f = Show();
    EXPECT_EQ(f.Ticker->TopText(), QStringList{TFeedRefresh::NoItemsText()});
    EXPECT_EQ(f.Ticker->BottomText(), QStringList{TFeedRefresh::NoFeedsText()});
    EXPECT_TRUE(f.TopItems().isEmpty());
    EXPECT_TRUE(f.BottomItems().isEmpty());
}

TEST_F(RefreshInTheBar, ADoubleClickOpensTheLinkOfItsItemOnlyAndReportsNothing)
{
    Serve("/top", {"t1", "t2"}, Monday);
    Serve("/bottom", {"b1"}, Monday);
    Subscribe("/top", "/bottom");
    TfrmMain &f = Show();
    // Sets the result the browser double gives back for each open, so the click handler has a
    // launch result to act on.
    browser.SetResult(TBrowserLaunch{TBrowserLaunch::TVia::DesktopOpen, 3});
    // Top index 1 is the item t2, whose link rssWith built as the base link plus the title; bottom
    // index 5 lies past the single bottom item and BandNone names no item, so only one URL opens
    // and no box appears.
    f.TickerTickerTextDblClick(TTickerItem{BandTop, 1});
    f.TickerTickerTextDblClick(TTickerItem{BandBottom, 5});
    f.TickerTickerTextDblClick(TTickerItem{BandNone, -1});
    EXPECT_EQ(browser.Urls(), QStringList{QStringLiteral("http://example.org/t2")});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Ends the program (or destroys the window) as soon as the refresh's error box is open.
class QuitDuringErrorBox : public RefreshInTheBar, public ::testing::WithParamInterface<bool> {};

TEST_P(QuitDuringErrorBox, EndsCleanly)
{
    const bool destroyWindow = GetParam();
    // With warnings on, a failed feed opens an error box titled "Fehler".
    settings.Warnings = true;
    server.route("/missing", {{"status", 404}});
    server.route("/missing2", {{"status", 404}});
    // Two failing feeds: if the refresh went on after the program ended, the second failure would
    // open a second box.
    TopFeeds = {subscriptionOf(QStringLiteral("A"), server.url("/missing")),
                subscriptionOf(QStringLiteral("B"), server.url("/missing2"))};
    frmMain = std::make_unique<TfrmMain>(Services());
    QSignalSpy closed(frmMain.get(), &TfrmMain::Closed);
    // The guarded pointer becomes null once the refresh object is deleted, which the end of the
    // test checks.
    QPointer<TFeedRefresh> refresh(&frmMain->Refresh());
    int boxes = 0;
    QTimer watcher;
    // Polls every 5 ms for a modal message box and, the first time one is seen, ends the program
    // or destroys the window; once frmMain is gone the check stops acting.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !frmMain)
            return;
        ++boxes;
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Fehler"));
        if (destroyWindow)
            frmMain.reset();
        else
            frmMain->miExitClick();
    });
    watcher.start(5);
    frmMain->show();

    // Done once a box has been seen and no modal widget remains, meaning the box has closed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes > 0 && !QApplication::activeModalWidget(); }, 20'000));
    // Only on the exit path is the window still there: it must have closed once, saved once, and
    // let its refresh finish.
    if (!destroyWindow) {
        EXPECT_EQ(closed.size(), 1);
        EXPECT_EQ(saves, 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !frmMain->Refresh().isRunning(); }, 20'000));
    }
    QCoreApplication::processEvents();
    // No second box once the program ends.
    EXPECT_EQ(boxes, 1);
    frmMain.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Whichever way the run ended, the refresh object is deleted once the window and the deferred
    // deletions are gone.
    EXPECT_TRUE(refresh.isNull());
}

INSTANTIATE_TEST_SUITE_P(, QuitDuringErrorBox, ::testing::Values(false, true));

} // namespace

