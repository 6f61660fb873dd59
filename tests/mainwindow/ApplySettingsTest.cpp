// ApplySettings beyond the buttons: the update timer, the refresh asked for by FeedsChanged, the
// monitor, the position commands, presentation mode with its hot key, and the lock-down.

#include "MainWindowFixture.h"

#include "mainwindow/PaintBox.h"

#include <QAction>
#include <QSignalSpy>
#include <QTimer>

namespace {

// update is the text of the Update setting, interval is UpdateInterval in milliseconds, and active
// says whether the timer must be running with these settings.
struct TimerCase {
    const char *update;
    int interval;
    bool active;
};

// Lets gtest print a failing case by its Update value instead of raw bytes.
void PrintTo(const TimerCase &c, std::ostream *out) { *out << "Update=" << c.update; }

class UpdateTimer : public MainWindowTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(UpdateTimer, RunsUnlessFeedsLoadOnlyAtStart)
{
    const TimerCase c = GetParam();
    settings.Update = QString::fromLatin1(c.update);
    settings.UpdateInterval = c.interval;
    TfrmMain &f = Show();
    // With Start the timer stays stopped even though an interval is set; otherwise its interval
    // must equal UpdateInterval exactly.
    EXPECT_EQ(f.UpdateTimer->isActive(), c.active);
    if (c.active) {
        EXPECT_EQ(f.UpdateTimer->interval(), c.interval);
    }
}

INSTANTIATE_TEST_SUITE_P(, UpdateTimer, ::testing::Values(
    TimerCase{"Start", 900000, false},
    TimerCase{"Minute", 15 * 60000, true},
    TimerCase{"Hour", 2 * 3600000, true}));

TEST_F(MainWindowTest, ApplyingAnUnchangedIntervalKeepsTheCountdownAChangedOneRestartsIt)
{
    settings.Update = QStringLiteral("Minute");
    settings.UpdateInterval = 15 * 60000;
    TfrmMain &f = Show();
    const int interval = 15 * 60000;
    // Once some of the countdown has passed, applying the same interval must not start it anew.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.UpdateTimer->remainingTime() < interval - 20; }, 10'000));
    Apply();
    EXPECT_LT(f.UpdateTimer->remainingTime(), interval - 20);
    // More left than the old period allows: counted anew with the new one.
    Settings.UpdateInterval = 20 * 60000;
    Apply();
    EXPECT_GT(f.UpdateTimer->remainingTime(), interval);
    EXPECT_EQ(f.UpdateTimer->interval(), 20 * 60000);
    // Switching Update to Start stops the running timer.
    Settings.Update = QStringLiteral("Start");
    Apply();
    EXPECT_FALSE(f.UpdateTimer->isActive());
}

TEST_F(MainWindowTest, TheUpdateTimerRefreshes)
{
    TfrmMain &f = Show();
    // The spy is connected before the timer starts, so the refreshStarted emission cannot be
    // missed.
    QSignalSpy started(&f.Refresh(), &TFeedRefresh::refreshStarted);
    // A 1 ms interval makes the timer fire almost at once instead of after the configured period.
    f.UpdateTimer->setInterval(1);
    f.UpdateTimer->start();
    EXPECT_TRUE(started.wait(10'000));
}

TEST_F(MainWindowTest, FeedsChangedLoadsTheFeedsOnceAndIsCleared)
{
    TfrmMain &f = Show();
    EXPECT_FALSE(FeedsChanged);
    QSignalSpy started(&f.Refresh(), &TFeedRefresh::refreshStarted);
    // Apply without FeedsChanged starts no refresh.
    Apply();
    EXPECT_EQ(started.size(), 0);
    FeedsChanged = true;
    // With the flag set, the first Apply refreshes and clears it, so the second Apply finds it
    // false; the spy therefore counts a single start.
    Apply();
    Apply();
    EXPECT_FALSE(FeedsChanged);
    WaitForRefresh();
    EXPECT_EQ(started.size(), 1);
}

TEST_F(MainWindowTest, AMonitorBeyondTheMonitorsBecomesThePrimaryOneAndTheBarDocksThere)
{
    const TRect second{1920, 0, 3840, 1080};
    // Two monitors, with the one at index 1 as primary; Monitor 3 does not exist, so it is
    // replaced by the primary's index and written back to Settings.
    monitors = TMonitors{{Screen.ToQRect(), second.ToQRect()}, 1};
    settings.Monitor = 3;
    TfrmMain &f = Show();
    EXPECT_EQ(Settings.Monitor, 1);
    EXPECT_EQ(f.MonitorRect(), second);
    // Docked at the top of the second monitor: its full width, and the configured height down from
    // its top edge.
    EXPECT_EQ(f.WindowRect(), (TRect{1920, 0, 3840, settings.Height}));

    // Monitor 0 applied at run time moves the bar back to the first monitor.
    Settings.Monitor = 0;
    Apply();
    EXPECT_EQ(f.MonitorRect(), Screen);
    EXPECT_EQ(f.WindowRect(), (TRect{0, 0, 1920, settings.Height}));
}

// A monitor that goes while the program runs: the bar docks on the primary one, keeps its
// monitor's number, and goes back when that monitor returns; at either edge and auto-hidden.
TEST_F(MainWindowTest, TheBarsMonitorGoneItDocksOnThePrimaryOneAndBackWhenItReturns)
{
    const TRect second{1920, 0, 3200, 1024};
    struct Case {
        const char *name;
        TAppBarEdge edge;
        bool autoHide;
        TRect onPrimary, onSecond; // the bar's window
    };
    // The default height for monitor 0 on Screen, used to build the expected rectangles before any
    // window exists.
    const int h = MakeDefaultSettings(0, Screen.ToQRect()).Height;
    const Case cases[] = {
        {"top", abeTop, false, {0, 0, 1920, h}, {1920, 0, 3200, h}},
        {"bottom", abeBottom, false, {0, 1080 - h, 1920, 1080}, {1920, 1024 - h, 3200, 1024}},
        {"auto-hidden at the top", abeTop, true, {0, 0, 1920, h}, {1920, 0, 3200, h}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // both makes the first monitor primary (index 0) and includes the second.
        const TMonitors both{{Screen.ToQRect(), second.ToQRect()}, 0};
        monitors = both;
        // The fixture's monitor list and the shell's monitors are changed together at each step,
        // so both describe the same layout.
        shell.SetMonitors({Screen, second});
        settings.Monitor = 1;
        settings.Position = c.edge;
        settings.AutoHide = c.autoHide;
        // The pointer rests on the bar wherever it is: an auto-hidden bar stays shown.
        shell.SetCursorPos(c.onSecond.ToQRect().center());
        TfrmMain &f = Show();
        f.SetAutoHideVisible(true);
        ASSERT_EQ(f.MonitorRect(), second);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.WindowRect() == c.onSecond; }, 5000)) << ::testing::PrintToString(f.WindowRect());

        // The second monitor goes. The pointer is moved onto the bar's place on the primary before
        // the change is announced, so an auto-hidden bar stays shown after the move.
        monitors = TMonitors{{Screen.ToQRect()}, 0};
        shell.SetCursorPos(c.onPrimary.ToQRect().center());
        shell.SetMonitors({Screen});
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.WindowRect() == c.onPrimary; }, 5000)) << ::testing::PrintToString(f.WindowRect());
        EXPECT_EQ(f.MonitorRect(), Screen);
        // The stored monitor stays 1 while that monitor is missing, so the bar can return to it
        // later.
        EXPECT_EQ(Settings.Monitor, 1);
        EXPECT_EQ(f.Edge(), c.edge);

        monitors = both;
        shell.SetCursorPos(c.onSecond.ToQRect().center());
        shell.SetMonitors({Screen, second});
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.WindowRect() == c.onSecond; }, 5000)) << ::testing::PrintToString(f.WindowRect());
        EXPECT_EQ(f.MonitorRect(), second);
        // Each case destroys its window so the next one starts again with Show.
        frmMain.reset();
    }
}

// The monitors change while the bar runs (an output's size or scale changed, one went and came
// back): the bar docks on its monitor as it is now, on the primary one while its own is gone,
// and the stored monitor stays.
TEST_F(MainWindowTest, TheBarFollowsItsMonitorWhenTheMonitorsChange)
{
    const TRect second{1920, 0, 3840, 1080};
    monitors = TMonitors{{Screen.ToQRect(), second.ToQRect()}, 0};
    settings.Monitor = 1;
    TfrmMain &f = Show();
    ASSERT_EQ(f.WindowRect(), (TRect{1920, 0, 3840, settings.Height}));

    // Replaces the monitor list, tells the shell, and then processes events so the window has
    // handled the change before the checks.
    const auto change = [&](const std::vector<TRect> &rects) {
        monitors.Rects.clear();
        for (const TRect &rect : rects)
            monitors.Rects.push_back(rect.ToQRect());
        shell.SetMonitors(rects);
        QCoreApplication::processEvents();
    };
    // The second monitor shrinks to 960 by 540: the bar takes the new width and keeps its own
    // height.
    change({Screen, TRect{1920, 0, 2880, 540}});
    EXPECT_EQ(f.WindowRect(), (TRect{1920, 0, 2880, settings.Height}));
    change({Screen});
    EXPECT_EQ(f.WindowRect(), (TRect{0, 0, 1920, settings.Height}));
    EXPECT_EQ(Settings.Monitor, 1);
    change({Screen, second});
    EXPECT_EQ(f.WindowRect(), (TRect{1920, 0, 3840, settings.Height}));
}

// The same for a bar that is not docked with a strip: auto-hidden (hidden or shown), and in
// presentation mode (floating over the top of its monitor). A bar the user floated keeps its place.
struct MonitorChangeCase {
    const char *name;
    bool autoHide;
    bool shown;
    bool presentation;
    TAppBarEdge position;
};

void PrintTo(const MonitorChangeCase &c, std::ostream *out) { *out << c.name; }

class MonitorChange : public MainWindowTest, public ::testing::WithParamInterface<MonitorChangeCase> {};

TEST_P(MonitorChange, TheBarFollowsItsMonitorUnlessTheUserFloatedIt)
{
    const MonitorChangeCase c = GetParam();
    const TRect second{1920, 0, 3840, 1080};
    monitors = TMonitors{{Screen.ToQRect(), second.ToQRect()}, 0};
    settings.Monitor = 1;
    settings.AutoHide = c.autoHide;
    settings.PresentationMode = c.presentation;
    settings.Active = c.presentation; // the lock-down values, presentation mode among them
    settings.Position = c.position;
    settings.FloatLeft = 2000;
    settings.FloatTop = 300;
    settings.FloatWidth = 2600;
    // The float rectangle lies on the second monitor; FloatWidth and FloatHeight hold right and
    // bottom coordinates, as the first-floating test compares them with TRect fields.
    settings.FloatHeight = 300 + settings.Height;
    TfrmMain &f = Show();
    if (c.autoHide)
        f.SetAutoHideVisible(c.shown);
    // start is the bar's rectangle before any monitor change; every expected rectangle is derived
    // from it.
    const TRect start = f.WindowRect();
    if (c.presentation) {
        ASSERT_EQ(f.Edge(), abeFloat);
    }
    if (c.position != abeFloat) {
        ASSERT_EQ(start.Left, second.Left);
    }

    const auto change = [&](const std::vector<TRect> &rects) {
        monitors.Rects.clear();
        for (const TRect &rect : rects)
            monitors.Rects.push_back(rect.ToQRect());
        shell.SetMonitors(rects);
        QCoreApplication::processEvents();
    };
    // The bar's place on its monitor, moved to `monitor` and as wide as it.
    const auto on = [&](const TRect &monitor) {
        // A floated bar keeps its rectangle whatever the monitors do.
        if (c.position == abeFloat)
            return start;
        return TRect{monitor.Left, start.Top, monitor.Right, start.Bottom};
    };
    // The second monitor is narrowed, then removed, then restored; the stored Monitor must stay 1
    // throughout.
    change({Screen, TRect{1920, 0, 2880, 1080}});
    EXPECT_EQ(f.WindowRect(), on(TRect{1920, 0, 2880, 1080}));
    change({Screen});
    EXPECT_EQ(f.WindowRect(), on(Screen));
    EXPECT_EQ(Settings.Monitor, 1);
    change({Screen, second});
    EXPECT_EQ(f.WindowRect(), on(second));
    // Monitor changes must neither show nor hide an auto-hidden bar.
    if (c.autoHide) {
        EXPECT_EQ(f.AutoHideShown(), c.shown);
    }
}

INSTANTIATE_TEST_SUITE_P(, MonitorChange, ::testing::Values(
    MonitorChangeCase{"AutoHiddenHidden", true, false, false, abeTop},
    MonitorChangeCase{"AutoHiddenShown", true, true, false, abeTop},
    MonitorChangeCase{"AutoHiddenAtTheBottom", true, false, false, abeBottom},
    MonitorChangeCase{"PresentationMode", false, false, true, abeTop},
    MonitorChangeCase{"PresentationModeAtTheBottom", false, false, true, abeBottom},
    MonitorChangeCase{"Floating", false, false, false, abeFloat}),
    [](const ::testing::TestParamInfo<MonitorChangeCase> &info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, ChoosingTheCurrentPositionAgainDoesNothingAnotherOneDocksThere)
{
    TfrmMain &f = Show();
    ASSERT_EQ(f.Edge(), abeTop);
    // Recorded calls are cleared so the next check sees only what triggering miTop caused, which
    // must be nothing.
    shell.ClearCalls();
    f.miTop->trigger();
    EXPECT_TRUE(shell.Calls().empty());
    EXPECT_TRUE(f.miTop->isChecked());

    f.miBottom->trigger();
    EXPECT_EQ(Settings.Position, abeBottom);
    EXPECT_EQ(f.Edge(), abeBottom);
    EXPECT_EQ(f.WindowRect(), (TRect{0, 1080 - settings.Height, 1920, 1080}));
    // The menu button's caption follows the edge; at the bottom it is 5.
    EXPECT_EQ(f.btnMenu->Caption(), QStringLiteral("5"));

    f.miFloat->trigger();
    EXPECT_EQ(f.Edge(), abeFloat);
    EXPECT_TRUE(f.miFloat->isChecked());
}

TEST_F(MainWindowTest, FirstFloatingWithTheDefaultRectangleKeepsTheWindowsBounds)
{
    TfrmMain &f = Show();
    const TRect docked = f.WindowRect();
    // The first float takes over the docked bounds, both as the window's float rectangle and in
    // the four Float settings.
    f.miFloatClick();
    EXPECT_EQ(f.FloatRect(), docked);
    EXPECT_EQ((TRect{Settings.FloatLeft, Settings.FloatTop, Settings.FloatWidth, Settings.FloatHeight}), docked);
}

TEST_F(MainWindowTest, FixingTheTickerFlipsFixedAndTakesTheStripAway)
{
    settings.Fixed = false;
    TfrmMain &f = Show();
    // isVisibleTo checks visibility relative to the window, so the result does not depend on the
    // window being on screen.
    ASSERT_TRUE(f.imgResizeBottom->isVisibleTo(&f));
    f.miFixTicker->trigger();
    EXPECT_TRUE(Settings.Fixed);
    EXPECT_TRUE(f.miFixTicker->isChecked());
    EXPECT_FALSE(f.imgResizeBottom->isVisibleTo(&f));
}

class LockDown : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Active turns the lock-down values on; PMShortCut combines a modifier flag with the key's
        // character.
        settings.Active = true;
        settings.PMShortCut = scCtrl | 'P';
    }
};

TEST_F(LockDown, TheHotKeyWithIdentifierOneSwitchesPresentationModeOthersChangeNothing)
{
    TfrmMain &f = Show();
    const QKeyCombination ctrlP(Qt::ControlModifier, Qt::Key_P);
    // The presentation hot key is registered under identifier 1; count is checked first so that at
    // only runs when the entry exists.
    ASSERT_EQ(hotKeys.Registered().count(1), 1u);
    EXPECT_EQ(hotKeys.Registered().at(1), ctrlP);
    const TRect docked = f.WindowRect();

    // Identifier 2 is not the presentation hot key, so nothing changes.
    emit hotKeys.Activated(2);
    EXPECT_FALSE(Settings.PresentationMode);
    EXPECT_EQ(f.Edge(), abeTop);

    ASSERT_TRUE(hotKeys.Press(ctrlP));
    EXPECT_TRUE(Settings.PresentationMode);
    EXPECT_TRUE(f.RealPM());
    EXPECT_EQ(f.Edge(), abeFloat);
    // Presentation mode floats the bar over its docked place: same left and right edges, from the
    // monitor's top down by the configured height.
    EXPECT_EQ(f.FloatRect(), (TRect{docked.Left, 0, docked.Right, settings.Height}));
    EXPECT_EQ(f.WindowRect(), f.FloatRect());
    // No strip of the screen is kept while the bar floats over its place.
    EXPECT_FALSE(shell.State(f.winId()).Strip.has_value());

    ASSERT_TRUE(hotKeys.Press(ctrlP));
    EXPECT_FALSE(Settings.PresentationMode);
    EXPECT_EQ(f.Edge(), abeTop);

    // Destroying the window unregisters its hot keys.
    frmMain.reset();
    EXPECT_TRUE(hotKeys.Registered().empty());
}

TEST_F(LockDown, AClearedHotKeyIsGivenUpAndSwitchesNothing)
{
    TfrmMain &f = Show();
    const QKeyCombination ctrlP(Qt::ControlModifier, Qt::Key_P);
    ASSERT_EQ(hotKeys.Registered().count(1), 1u);

    // PMShortCut 0 means no shortcut: applying it unregisters identifier 1, and pressing Ctrl+P is
    // then not handled at all.
    Settings.PMShortCut = 0;
    ApplySettings(f);
    EXPECT_EQ(hotKeys.Registered().count(1), 0u);
    EXPECT_FALSE(hotKeys.Press(ctrlP));
    EXPECT_FALSE(Settings.PresentationMode);
    EXPECT_EQ(f.Edge(), abeTop);

    // A shortcut given again is registered again.
    Settings.PMShortCut = scCtrl | scShift | 'P';
    ApplySettings(f);
    ASSERT_EQ(hotKeys.Registered().count(1), 1u);
    EXPECT_EQ(hotKeys.Registered().at(1), QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_P));
}

TEST_F(LockDown, PresentationModeAtTheBottomFloatsOverTheBottomStrip)
{
    settings.Position = abeBottom;
    settings.PresentationMode = true;
    TfrmMain &f = Show();
    EXPECT_EQ(f.Edge(), abeFloat);
    // At the bottom edge the presentation bar covers the lower strip, from 1080 minus the height
    // down to 1080.
    EXPECT_EQ(f.FloatRect(), (TRect{0, 1080 - settings.Height, 1920, 1080}));
}

TEST_F(LockDown, TheHideButtonSlidesAPresentationBarOffAndTheButtonPanelBringsItBack)
{
    settings.PresentationMode = true;
    settings.PMAutoHide = true;
    TfrmMain &f = Show();
    EXPECT_EQ(f.btnHide->Caption(), QStringLiteral("v"));
    f.btnHideClick();
    // b is two border widths, the part of a hidden bar left on screen; hidden, the window spans b
    // minus its height to b, so a 40-pixel window with b of 4 lies from -36 to 4.
    const int b = 2 * shell.Metrics().BorderWidth;
    EXPECT_EQ(f.WindowRect(), (TRect{0, b - f.height(), 1920, b}));
    // The mouse entering the button panel slides the bar back to the top of the screen.
    f.ButtonPanelMouseEnter();
    EXPECT_EQ(f.WindowRect(), (TRect{0, 0, 1920, f.height()}));
}

TEST_F(LockDown, LogoExitMenuAndDesktopFollowTheLockDownValues)
{
    settings.ShowLogo = true;
    settings.LogoWidth = 90;
    settings.NoExit = true;
    settings.NoContextMenu = true;
    settings.HideDesktop = true;
    // A dock window, the desktop window and a normal window; HideDesktop must hide the first two
    // and leave the editor visible.
    const WId dock = windows.AddWindow({0, QStringLiteral("panel"), TRect{0, 1040, 1920, 1080}, TDesktopWindowType::Dock, true, false});
    const WId desktop = windows.AddWindow({0, QStringLiteral("desktop"), Screen, TDesktopWindowType::Desktop, true, false});
    const WId editor = windows.AddWindow({0, QStringLiteral("editor"), TRect{0, 0, 800, 600}, TDesktopWindowType::Normal, true, false});
    TfrmMain &f = Show();

    EXPECT_TRUE(f.LogoPanel->isVisibleTo(&f));
    EXPECT_TRUE(f.imgLogo->isVisibleTo(&f));
    EXPECT_EQ(f.LogoPanel->width(), 90);
    // The ticker starts just right of the 90-pixel logo panel.
    EXPECT_EQ(f.Ticker->x(), 90);
    EXPECT_FALSE(f.btnExit->isVisibleTo(&f));
    EXPECT_FALSE(f.miExit->isVisible());
    EXPECT_EQ(f.Ticker->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_FALSE(windows.Window(dock)->Visible);
    EXPECT_FALSE(windows.Window(desktop)->Visible);
    EXPECT_TRUE(windows.Window(editor)->Visible);

    // Destroying the window shows the hidden dock and desktop again.
    frmMain.reset();
    EXPECT_TRUE(windows.Window(dock)->Visible);
    EXPECT_TRUE(windows.Window(desktop)->Visible);
}

TEST_F(LockDown, TerminalCompatibilityLeavesTheDesktopAlone)
{
    settings.HideDesktop = true;
    settings.Terminal_Compatibility_Mode = true;
    const WId dock = windows.AddWindow({0, QStringLiteral("panel"), TRect{0, 1040, 1920, 1080}, TDesktopWindowType::Dock, true, false});
    // With terminal compatibility on, HideDesktop leaves the dock window visible.
    Show();
    EXPECT_TRUE(windows.Window(dock)->Visible);
}

TEST_F(MainWindowTest, WithoutLockDownTheLogoPanelHidesAfterTheRefreshAndExitStays)
{
    TfrmMain &f = Show();
    EXPECT_FALSE(f.LogoPanel->isVisibleTo(&f));
    EXPECT_EQ(f.Ticker->x(), 0);
    EXPECT_TRUE(f.btnExit->isVisibleTo(&f));
    // Without the lock-down, no hot key registration is even attempted.
    EXPECT_TRUE(hotKeys.RegisterCalls().empty());
}

} // namespace
