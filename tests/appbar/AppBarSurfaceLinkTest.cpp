// The bar on a shell's own surface: its picture goes to the shell with the rows that changed,
// and the shell's pointer events come back as Qt's mouse events.

#include "appbar/AppBarSurfaceLink.h"
#include "platform/NullAppBarShell.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A shell that shows the bar itself, recording what it is given.
class SurfaceShell : public NullAppBarShell {
public:
    bool ShowsBarSurface() const override { return true; }
    void PlaceBarWindow(WId, const TRect &rect) override { Placed = rect; }
    void PresentBar(WId, const QImage &image, const QRegion &changed) override
    {
        Image = image;
        Changed.push_back(changed);
    }
    void SetBarCursor(WId, Qt::CursorShape shape) override { Cursors.push_back(shape); }

    void Send(WId window, TBarPointerEvent::Kind kind, QPointF position, Qt::MouseButton button = Qt::NoButton,
              Qt::MouseButtons buttons = {})
    {
        emit BarPointer(window, {kind, position, button, buttons});
    }

    TRect Placed;
    QImage Image;
    std::vector<QRegion> Changed;
    std::vector<Qt::CursorShape> Cursors;
};

// A child of the bar that writes down the events it gets and paints itself in its colour.
class Recorder : public QWidget {
public:
    using QWidget::QWidget;
    QStringList Events;
    QColor Colour = Qt::red;

protected:
    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Enter: Events << QStringLiteral("enter"); break;
        case QEvent::Leave: Events << QStringLiteral("leave"); break;
        case QEvent::MouseMove:
            Events << QStringLiteral("move %1").arg(static_cast<QMouseEvent *>(event)->position().x());
            break;
        case QEvent::MouseButtonPress: Events << Button(event, QStringLiteral("press")); break;
        case QEvent::MouseButtonRelease: Events << Button(event, QStringLiteral("release")); break;
        case QEvent::MouseButtonDblClick: Events << Button(event, QStringLiteral("double")); break;
        case QEvent::ContextMenu: Events << QStringLiteral("menu"); break;
        default: break;
        }
        return QWidget::event(event);
    }
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Colour); }

private:
    static QString Button(QEvent *event, const QString &what)
    {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        return what + (mouse->button() == Qt::RightButton ? QStringLiteral(" right") : QStringLiteral(" left"));
    }
};

class AppBarSurfaceLinkTest : public ::testing::Test {
protected:
    AppBarSurfaceLinkTest()
    {
        bar.resize(400, 50);
        child = new Recorder(&bar);
        child->setGeometry(100, 10, 50, 20);
        child->setMouseTracking(true);
        link = new TAppBarSurfaceLink(bar, shell);
        bar.show();
        link->Place(TRect{0, 0, 400, 50});
        QCoreApplication::processEvents();
    }

    SurfaceShell shell;
    QWidget bar;
    Recorder *child = nullptr;
    TAppBarSurfaceLink *link = nullptr;
};

} // namespace

TEST(AppBarSurfaceLinkRows, ChangedRowsAreTheRunsOfRowsThatDiffer)
{
    QImage before(10, 8, QImage::Format_RGB32);
    before.fill(Qt::white);
    const auto with = [&](std::initializer_list<int> rows) {
        QImage image = before;
        for (int y : rows)
            image.setPixel(3, y, qRgb(0, 0, 0));
        return image;
    };
    struct Case {
        const char *name;
        QImage after;
        QRegion expected;
    };
    const Case cases[] = {
        {"same picture", before, QRegion()},
        {"one row", with({2}), QRegion(0, 2, 10, 1)},
        {"two runs", with({0, 1, 5}), QRegion(0, 0, 10, 2) + QRegion(0, 5, 10, 1)},
        {"the last row", with({7}), QRegion(0, 7, 10, 1)},
        {"another size", QImage(10, 9, QImage::Format_RGB32), QRegion(0, 0, 10, 9)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TAppBarSurfaceLink::ChangedRows(before, c.after), c.expected) << c.name;
}

TEST_F(AppBarSurfaceLinkTest, BarStaysOffScreenAndItsPictureGoesToTheShellWithTheChangedRows)
{
    EXPECT_TRUE(bar.testAttribute(Qt::WA_DontShowOnScreen));
    EXPECT_EQ(shell.Placed, (TRect{0, 0, 400, 50}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shell.Changed.empty(); }));
    EXPECT_EQ(shell.Image.size(), QSize(400, 50));
    EXPECT_EQ(shell.Changed.back(), QRegion(0, 0, 400, 50));
    EXPECT_EQ(QColor(shell.Image.pixel(120, 20)), QColor(Qt::red));

    // The child repaints in another colour: only its rows change.
    shell.Changed.clear();
    child->Colour = Qt::blue;
    child->update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shell.Changed.empty(); }));
    EXPECT_EQ(shell.Changed.back(), QRegion(0, 10, 400, 20));
    EXPECT_EQ(QColor(shell.Image.pixel(120, 20)), QColor(Qt::blue));
}

TEST_F(AppBarSurfaceLinkTest, ChildHandingOverWhatItChangedShowsOnlyThatPartOfTheBar)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shell.Changed.empty(); }));
    QCoreApplication::processEvents();
    shell.Changed.clear();
    // The child's upper half changed; the rest of the bar is not rendered again (its lower half,
    // repainted blue too if it were, stays red).
    child->Colour = Qt::blue;
    link->ShowChanged(*child, QRegion(0, 0, 50, 10));
    ASSERT_EQ(shell.Changed.size(), 1u);
    EXPECT_EQ(shell.Changed.back(), QRegion(0, 10, 400, 10));
    EXPECT_EQ(QColor(shell.Image.pixel(120, 12)), QColor(Qt::blue));
    EXPECT_EQ(QColor(shell.Image.pixel(120, 25)), QColor(Qt::red));
    EXPECT_EQ(QColor(shell.Image.pixel(20, 12)), QColor(shell.Image.pixel(20, 40))) << "the bar's own background";
    QCoreApplication::processEvents();
    EXPECT_EQ(shell.Changed.size(), 1u) << "no render of the whole bar follows";

    // A bar of a new size has no picture yet to change: the whole bar is rendered.
    bar.resize(300, 50);
    link->ShowChanged(*child, QRegion(0, 0, 50, 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell.Image.width() == 300; }));
    EXPECT_EQ(shell.Changed.back(), QRegion(0, 0, 300, 50));
    EXPECT_EQ(QColor(shell.Image.pixel(120, 25)), QColor(Qt::blue));
}

TEST_F(AppBarSurfaceLinkTest, PointerTakesTheShapeOfTheWidgetUnderIt)
{
    const WId window = bar.winId();
    child->setCursor(Qt::SizeVerCursor);
    shell.Send(window, TBarPointerEvent::Enter, {10, 15});
    shell.Send(window, TBarPointerEvent::Motion, {110, 15});
    shell.Send(window, TBarPointerEvent::Motion, {112, 15}); // the same shape: nothing new
    // Held on the child, the pointer keeps its shape outside it.
    shell.Send(window, TBarPointerEvent::Press, {112, 15}, Qt::LeftButton, Qt::LeftButton);
    shell.Send(window, TBarPointerEvent::Motion, {300, 15}, Qt::NoButton, Qt::LeftButton);
    shell.Send(window, TBarPointerEvent::Release, {300, 15}, Qt::LeftButton);
    // The bar's own shape changes under a resting pointer; after a leave, the next enter asks
    // for the image anew.
    bar.setCursor(Qt::SizeHorCursor);
    shell.Send(window, TBarPointerEvent::Leave, {300, 15});
    shell.Send(window, TBarPointerEvent::Enter, {300, 15});
    EXPECT_EQ(shell.Cursors, (std::vector<Qt::CursorShape>{Qt::ArrowCursor, Qt::SizeVerCursor, Qt::ArrowCursor,
                                                           Qt::SizeHorCursor, Qt::SizeHorCursor}));
}

TEST_F(AppBarSurfaceLinkTest, PointerEventsBecomeTheMouseEventsQtWouldDeliver)
{
    const WId window = bar.winId();
    shell.Send(window, TBarPointerEvent::Enter, {110, 15});
    shell.Send(window, TBarPointerEvent::Motion, {112, 15});
    shell.Send(window, TBarPointerEvent::Press, {112, 15}, Qt::LeftButton, Qt::LeftButton);
    shell.Send(window, TBarPointerEvent::Release, {112, 15}, Qt::LeftButton);
    shell.Send(window, TBarPointerEvent::Press, {112, 15}, Qt::LeftButton, Qt::LeftButton);
    shell.Send(window, TBarPointerEvent::Release, {112, 15}, Qt::LeftButton);
    shell.Send(window, TBarPointerEvent::Press, {112, 15}, Qt::RightButton, Qt::RightButton);
    shell.Send(window, TBarPointerEvent::Release, {112, 15}, Qt::RightButton);
    shell.Send(window, TBarPointerEvent::Motion, {300, 15});
    // Another window's events are not this bar's.
    shell.Send(window + 1, TBarPointerEvent::Press, {112, 15}, Qt::LeftButton, Qt::LeftButton);

    EXPECT_EQ(child->Events, (QStringList{
        "enter", "move 10", "move 12",
        "press left", "release left", "double left", "release left",
        "press right", "menu", "release right",
        "leave"}));
}
