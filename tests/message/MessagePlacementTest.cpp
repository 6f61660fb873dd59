// Where the message window opens with more than one monitor, on Qt's offscreen platform set up
// with three (ThreeMonitors.json, which lists them in the order of their names, as the platform
// does): Left (the primary one, 1920 x 1080), Right beside it and shorter (1280 x 1024) and Below
// under the primary one (1600 x 900), so that Left and Right differ in height and Left and Below
// are a stacked pair. Also: a drag that the window's hiding
// cuts short.

#include "MessageWindowFixture.h"

#include <QAction>

#include <climits>

namespace {

const bool threeMonitors = [] {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen:configfile=" STRANDLINE_SOURCE_DIR
                                                 "/tests/message/ThreeMonitors.json"));
    return true;
}();

const QRect Left(0, 0, 1920, 1080);
const QRect Right(1920, 0, 1280, 1024);
const QRect Below(0, 1080, 1600, 900);

class MessagePlacementTest : public MessageWindowTest {
protected:
    void SetUp() override
    {
        MessageWindowTest::SetUp();
        Settings.MsgWidth = 500;
        Settings.MsgHeight = 300;
    }

    // The bar docked at `edge` (abeTop or abeBottom) of `monitor`, or floating at `place`.
    void PutBar(TAppBarEdge edge, const QRect &monitor, const QRect &place = {})
    {
        Settings.Position = edge;
        if (edge == abeTop)
            bar.setGeometry(monitor.x(), monitor.y(), monitor.width(), BarHeight);
        else if (edge == abeBottom)
            bar.setGeometry(monitor.x(), monitor.y() + monitor.height() - BarHeight, monitor.width(), BarHeight);
        else
            bar.setGeometry(place);
    }

    void ShowAgain()
    {
        window.hide();
        window.show();
    }

    // Whether the window lies wholly on one monitor.
    bool OnOneMonitor() const
    {
        const QRect frame = window.geometry();
        return Left.contains(frame) || Right.contains(frame) || Below.contains(frame);
    }
};

TEST_F(MessagePlacementTest, TheOffscreenPlatformHasTheThreeMonitors)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 3);
    EXPECT_EQ(screens[0]->geometry(), Left);
    EXPECT_EQ(screens[1]->geometry(), Right);
    EXPECT_EQ(screens[2]->geometry(), Below);
    EXPECT_EQ(QGuiApplication::primaryScreen(), screens[0]);
}

TEST_F(MessagePlacementTest, ADockedWindowIsCentredOnTheBarsMonitorBesideTheBar)
{
    const struct {
        const char *Name;
        TAppBarEdge Edge;
        QRect Monitor;
        QPoint Expected;
    } cases[] = {
        {"top of the primary monitor", abeTop, Left, {710, 40}},
        {"bottom of the primary monitor", abeBottom, Left, {710, 740}},
        {"top of the shorter monitor", abeTop, Right, {2310, 40}},
        {"bottom of the shorter monitor", abeBottom, Right, {2310, 684}},
        {"top of the lower monitor", abeTop, Below, {550, 1120}},
        {"bottom of the lower monitor", abeBottom, Below, {550, 1640}},
    };
    Settings.MsgDock = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        PutBar(c.Edge, c.Monitor);
        ShowAgain();
        EXPECT_EQ(window.pos(), c.Expected);
        EXPECT_EQ(window.size(), QSize(500, 300));
        EXPECT_TRUE(c.Monitor.contains(window.geometry()));
    }

    // Beside a floating bar on the shorter monitor: centred on it, at the window's own height.
    PutBar(abeFloat, {}, QRect(2000, 500, 600, 40));
    window.move(100, 77);
    ShowAgain();
    EXPECT_EQ(window.pos(), QPoint(2310, 77));
    // Its height from the lower monitor would put it beside every screen: it comes onto the
    // bar's monitor.
    window.move(550, 1500);
    ShowAgain();
    EXPECT_EQ(window.pos(), QPoint(2310, 1024 - 300));
    EXPECT_TRUE(Right.contains(window.geometry()));
    // And from above the top.
    window.move(550, -900);
    ShowAgain();
    EXPECT_EQ(window.pos(), QPoint(2310, 0));
}

TEST_F(MessagePlacementTest, AWidthEditedBeyondTheMonitorIsCutToItAndTheCutWindowCentred)
{
    Settings.MsgDock = true;
    Settings.MsgWidth = 5000;
    for (const QRect &monitor : {Left, Right, Below}) {
        SCOPED_TRACE(monitor.x() * 10000 + monitor.y());
        PutBar(abeTop, monitor);
        ShowAgain();
        EXPECT_EQ(window.geometry(), QRect(monitor.x(), monitor.y() + BarHeight, monitor.width(), 300));
        // Sizing with the grip docks again with the width the window has.
        window.miDockWindow->setChecked(true);
        window.DockToBar();
        EXPECT_EQ(window.pos(), QPoint(monitor.x(), monitor.y() + BarHeight));
    }
}

TEST_F(MessagePlacementTest, AHeightEditedBeyondTheMonitorLeavesTheDockedBarFree)
{
    Settings.MsgDock = true;
    Settings.MsgHeight = 5000;
    const struct {
        const char *Name;
        TAppBarEdge Edge;
        QRect Monitor;
        QRect Expected;
    } cases[] = {
        {"top of the primary monitor", abeTop, Left, {710, 40, 500, 1040}},
        {"bottom of the primary monitor", abeBottom, Left, {710, 0, 500, 1040}},
        {"top of the lower monitor", abeTop, Below, {550, 1120, 500, 860}},
        {"bottom of the lower monitor", abeBottom, Below, {550, 1080, 500, 860}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        PutBar(c.Edge, c.Monitor);
        ShowAgain();
        EXPECT_EQ(window.geometry(), c.Expected);
        EXPECT_FALSE(window.geometry().intersects(bar.geometry()));
    }
}

TEST_F(MessagePlacementTest, AStoredPlaceOffEveryScreenComesBackOntoTheNearestOne)
{
    const struct {
        const char *Name;
        QPoint Stored;
        QPoint Expected;
    } cases[] = {
        {"on the primary monitor", {300, 200}, {300, 200}},
        {"across the primary and the shorter monitor", {1700, 500}, {1700, 500}},
        {"across the stacked pair", {100, 1000}, {100, 1000}},
        {"mostly beyond the right edge", {3100, 100}, {2800, 100}},
        {"above the top", {390, -400}, {390, 0}},
        {"below the shorter monitor", {2500, 900}, {2500, 774}},
        {"beside the lower monitor", {1700, 1500}, {1200, 1500}},
        {"far below on the left", {-5000, 5000}, {0, 1730}},
        {"far right", {9000, 300}, {2800, 300}},
        {"at the ends of the number range", {INT_MAX, INT_MIN}, {2800, 0}},
    };
    Settings.MsgDock = false;
    Settings.MsgWidth = 400;
    Settings.MsgHeight = 250;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Settings.MsgLeft = c.Stored.x();
        Settings.MsgTop = c.Stored.y();
        ShowAgain();
        EXPECT_EQ(window.pos(), c.Expected);
        EXPECT_EQ(window.size(), QSize(400, 250));
    }

    // A size beyond the nearest monitor is cut to it.
    Settings.MsgLeft = 3000;
    Settings.MsgTop = 500;
    Settings.MsgWidth = 2000;
    Settings.MsgHeight = 5000;
    ShowAgain();
    EXPECT_EQ(window.geometry(), Right);
}

TEST_F(MessagePlacementTest, UndockingThroughTheMenuKeepsTheDockedPlaceForTheNextShow)
{
    Settings.MsgDock = true;
    Settings.MsgLeft = 0;
    Settings.MsgTop = 0;
    PutBar(abeTop, Right);
    window.miDockWindow->setChecked(true);
    window.show();
    ASSERT_EQ(window.pos(), QPoint(2310, 40));

    window.miDockWindow->trigger();
    EXPECT_FALSE(Settings.MsgDock);
    EXPECT_EQ(window.pos(), QPoint(2310, 40));
    ShowAgain();
    EXPECT_EQ(window.pos(), QPoint(2310, 40));
}

TEST_F(MessagePlacementTest, HidingTheWindowInTheMiddleOfADragEndsTheDrag)
{
    Settings.MsgDock = false;
    Settings.MsgLeft = 100;
    Settings.MsgTop = 120;
    for (const bool sizing : {false, true}) {
        SCOPED_TRACE(sizing ? "sizing" : "moving");
        window.show();
        const QRect before = window.geometry();
        // On the window's own surface: the margin below the page.
        const QPoint from = sizing ? QPoint(before.width() - 5, before.height() - 5) : QPoint(100, before.height() - 10);
        QTest::mousePress(&window, Qt::LeftButton, {}, from);
        QTest::mouseMove(&window, from + QPoint(30, 20));
        ASSERT_TRUE(window.MovingOrSizing());
        ASSERT_NE(window.geometry(), before);
        const QRect reached = window.geometry();

        // The presentation hot key, or the settings applied, hide the window under the mouse.
        window.hide();
        EXPECT_FALSE(window.MovingOrSizing());
        EXPECT_EQ(QRect(Settings.MsgLeft, Settings.MsgTop, Settings.MsgWidth, Settings.MsgHeight), reached);

        // Shown again, the mouse moving over it no longer drags it, and a new press is honoured.
        window.show();
        EXPECT_EQ(window.geometry(), reached);
        const int margin = window.height() - 10;
        QTest::mouseMove(&window, QPoint(150, margin));
        QTest::mouseMove(&window, QPoint(170, margin + 2));
        QCoreApplication::processEvents();
        EXPECT_EQ(window.geometry(), reached);
        Drag(QPoint(100, margin), {10, 10});
        EXPECT_EQ(window.geometry(), reached.translated(10, 10));
        window.hide();
        Settings.MsgWidth = 500;
        Settings.MsgHeight = 300;
        Settings.MsgLeft = 100;
        Settings.MsgTop = 120;
    }
}

TEST_F(MessagePlacementTest, AMouseMovingWithoutTheButtonEndsADragWhoseReleaseWentElsewhere)
{
    Settings.MsgDock = false;
    Settings.MsgLeft = 100;
    Settings.MsgTop = 120;
    window.show();
    const QPoint from(100, window.height() - 10);
    QTest::mousePress(&window, Qt::LeftButton, {}, from);
    QTest::mouseMove(&window, from + QPoint(30, 20));
    ASSERT_TRUE(window.MovingOrSizing());
    const QRect reached = window.geometry();

    // The window was unmapped under the mouse and mapped again (another desktop shown and this
    // one again): the window system ended the grab and the release went to another window. The
    // mouse passing over the window no longer drags it.
    const QPoint over(200, window.height() - 10);
    QMouseEvent move(QEvent::MouseMove, QPointF(over), QPointF(window.mapToGlobal(over)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &move);
    EXPECT_FALSE(window.MovingOrSizing());
    EXPECT_EQ(window.geometry(), reached);
    EXPECT_EQ(QPoint(Settings.MsgLeft, Settings.MsgTop), reached.topLeft());
    QTest::mouseRelease(&window, Qt::LeftButton, {}, over);
}

} // namespace
