// Moving between edges and sizing: the handlers of the move/size loop and the bar's own loop
// driven by mouse events.

#include "AppBarFixture.h"

#include <QLabel>
#include <QMouseEvent>

// Drives the bar's own drag and size loop with synthetic mouse events sent straight to the bar.
class AppBarDragTest : public AppBarTest {
protected:
    void Mouse(QEvent::Type type, QPoint global, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        // Move events carry no button of their own; press and release name the left one, while
        // buttons gives the buttons held after the event.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        // The local position is mapped from the global one against the bar's current place.
        QMouseEvent event(type, bar->mapFromGlobal(QPointF(global)), QPointF(global), button, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(bar.get(), &event);
    }
    void Drag(QPoint from, std::initializer_list<QPoint> path)
    {
        Mouse(QEvent::MouseButtonPress, from);
        QPoint last = from;
        for (QPoint p : path) {
            Mouse(QEvent::MouseMove, p);
            last = p;
        }
        // The release falls where the last move went, with no button held.
        Mouse(QEvent::MouseButtonRelease, last, Qt::NoButton);
    }
};

TEST_F(AppBarDragTest, PullingAFullWidthBarOffCentresTheFloatSizeOnTheCursor)
{
    bar->SetEdge(abeTop);
    bar->WMEnterSizeMove();
    EXPECT_EQ(bar->Edge(), abeTop);
    // Dragged 468 pixels down from the top edge.
    TRect rect = bar->WindowRect().Offset(0, 468);
    bar->WMMoving(rect, QPoint(960, 500));
    // The float size of 400 x 40 is centred on the cursor's x and starts at its y: 960 - 200 =
    // 760, 500 + 40 = 540.
    EXPECT_EQ(rect, (TRect{760, 500, 1160, 540}));
    EXPECT_EQ(bar->DragEdge(), abeFloat);
    EXPECT_EQ(bar->Edge(), abeFloat); // while moving, Edge is the edge the bar would take
    // The edge from before the drag stays stored until the move ends.
    EXPECT_EQ(bar->StoredEdge(), abeTop);

    // Further moves keep the floating size.
    TRect next = rect.Offset(7, 3);
    bar->WMMoving(next, QPoint(967, 503));
    EXPECT_EQ(next, (TRect{767, 503, 1167, 543}));

    // The window's real geometry is what WMExitSizeMove takes as the dropped place.
    bar->setGeometry(next.ToQRect());
    bar->WMExitSizeMove();
    EXPECT_EQ(bar->Edge(), abeFloat);
    EXPECT_EQ(bar->DragEdge(), abeUnknown);
    EXPECT_EQ(bar->FloatRect(), (TRect{767, 503, 1167, 543}));
    EXPECT_EQ(bar->WindowRect(), (TRect{767, 503, 1167, 543}));
    // A floating bar holds no strip on the screen edge.
    EXPECT_FALSE(Strip().has_value());
}

TEST_F(AppBarDragTest, DroppedFloatingSizeKeepsTheBarsOwnSizeUnlessItFillsTheWorkArea)
{
    struct Case {
        TRect Dropped;
        TRect ExpectedFloat;
    };
    // A drop as wide or as tall as the work area keeps the stored 400 x 40 at the dropped
    // top-left: (50, 10) gives (50, 10, 450, 50).
    const Case cases[] = {
        {{30, 400, 630, 450}, {30, 400, 630, 450}},   // narrower than the work area: its own size
        {{0, 400, 1920, 432}, {0, 400, 400, 440}},    // as wide as the work area: the stored size
        {{50, 10, 300, 1080}, {50, 10, 450, 50}},     // as tall as the work area: the stored size
    };
    for (const Case &c : cases) {
        bar->SetFloatRect(TRect{100, 100, 500, 140});
        bar->SetEdge(abeBottom);
        bar->WMEnterSizeMove();
        // Holding Ctrl during the move makes the bar float.
        shell.SetCtrlDown(true);
        TRect rect = bar->WindowRect();
        bar->WMMoving(rect, QPoint(960, 1070));
        shell.SetCtrlDown(false);
        bar->setGeometry(c.Dropped.ToQRect());
        bar->WMExitSizeMove();
        EXPECT_EQ(bar->FloatRect(), c.ExpectedFloat);
        EXPECT_EQ(bar->Edge(), abeFloat);
    }
}

TEST_F(AppBarDragTest, SnapsToTheEdgeUnderTheCursorWhileDragging)
{
    bar->SetFlags({abfAllowTop, abfAllowBottom, abfAllowFloat});
    bar->SetEdge(abeTop);
    bar->WMEnterSizeMove();
    TRect rect = bar->WindowRect().Offset(100, 1000);
    // A cursor 5 pixels above the bottom snaps the bar to the bottom edge at full width: 1080 - 32
    // = 1048.
    bar->WMMoving(rect, QPoint(1060, 1075));
    EXPECT_EQ(rect, (TRect{0, 1048, 1920, 1080}));
    EXPECT_EQ(bar->Edge(), abeBottom);
    // The limits and the auto-hide place follow the edge under the cursor.
    EXPECT_EQ(bar->WMGetMinMaxInfo().MaxTrackSize.height(), 540);
    rect = rect.Offset(-1000, -500);
    bar->WMMoving(rect, QPoint(5, 540)); // left is not allowed: floating
    EXPECT_EQ(bar->Edge(), abeFloat);
    // Floating, the 400 x 40 rect is centred on x 5 and starts at y 540: 5 - 200 = -195.
    EXPECT_EQ(rect, (TRect{-195, 540, 205, 580}));
}

TEST_F(AppBarDragTest, DraggingWithTheMouseMovesTheBarToAnotherEdge)
{
    bar->SetEdge(abeTop);
    bar->show();
    Drag({960, 16}, {{960, 300}, {960, 600}, {960, 1075}});
    EXPECT_EQ(bar->Edge(), abeBottom);
    EXPECT_EQ(bar->DragEdge(), abeUnknown);
    EXPECT_EQ(bar->WindowRect(), (TRect{0, 1048, 1920, 1080}));
    ASSERT_TRUE(Strip().has_value());
    EXPECT_EQ(Strip()->Edge, unsigned(ABE_BOTTOM));
    // The bottom strip of 32 pixels is taken away from the work area.
    EXPECT_EQ(shell.PrimaryWorkArea(), (TRect{0, 0, 1920, 1048}));
}

TEST_F(AppBarDragTest, CtrlDragFloatsTheBarAndFloatOnlyFlagsKeepItFloating)
{
    bar->SetEdge(abeTop);
    bar->show();
    Mouse(QEvent::MouseButtonPress, {960, 16});
    shell.SetCtrlDown(true);
    Mouse(QEvent::MouseMove, {960, 10});
    Mouse(QEvent::MouseButtonRelease, {960, 10}, Qt::NoButton);
    shell.SetCtrlDown(false);
    EXPECT_EQ(bar->Edge(), abeFloat);
    // Centred on the cursor: 960 - 200 = 760, with the top at y 10.
    EXPECT_EQ(bar->FloatRect(), (TRect{760, 10, 1160, 50}));
    EXPECT_FALSE(Strip().has_value());

    bar->SetFlags({abfAllowFloat});
    // With floating the only allowed place, the bar follows the cursor's total move of (-500, -27)
    // without snapping, even past the screen's top.
    Drag({800, 30}, {{800, 20}, {300, 3}});
    EXPECT_EQ(bar->Edge(), abeFloat);
    EXPECT_EQ(bar->FloatRect(), (TRect{260, -17, 660, 23}));
    EXPECT_EQ(bar->WindowRect(), (TRect{260, -17, 660, 23}));
}

TEST_F(AppBarDragTest, DockedTopBarIsSizedOnlyAtItsLowerEdge)
{
    bar->SetEdge(abeTop);
    bar->show();

    Drag({960, 1}, {{960, 40}}); // the outer edge: nothing happens
    EXPECT_EQ(bar->WindowRect(), (TRect{0, 0, 1920, 32}));
    EXPECT_EQ(bar->Edge(), abeTop);

    Drag({960, 30}, {{960, 45}, {960, 48}}); // 32 + 18
    // The lower edge moved 18 pixels, so the dock size grows from 32 to 50, and the registered
    // strip grows with it.
    EXPECT_EQ(bar->HorzDockSize(), 50);
    EXPECT_EQ(bar->WindowRect(), (TRect{0, 0, 1920, 50}));
    EXPECT_EQ(Strip()->Rect, (TRect{0, 0, 1920, 50}));

    // A vertical step of 0 stops the lower edge from sizing the bar.
    bar->SetVertSizeInc(0);
    Drag({960, 48}, {{960, 80}});
    EXPECT_EQ(bar->HorzDockSize(), 50);
    EXPECT_EQ(bar->WindowRect(), (TRect{0, 0, 1920, 50}));
}

TEST_F(AppBarDragTest, SizingIsKeptWithinTheLimitsAndSteps)
{
    bar->SetMaxHorzDockSize(60);
    bar->SetMinHorzDockSize(20);
    bar->SetVertSizeInc(10);
    bar->SetEdge(abeTop);
    bar->show();
    shell.SetCursorPos({700, 31});
    // Sizing starts without a press, from the cursor at y 31.
    bar->BeginSizing(WMSZ_BOTTOM); // as from a resize strip of the owner
    Mouse(QEvent::MouseMove, {700, 200});
    // The move to y 200 is held at the maximum of 60.
    EXPECT_EQ(bar->WindowRect(), (TRect{0, 0, 1920, 60}));
    Mouse(QEvent::MouseMove, {700, 5});
    // A move above the bar is held at the minimum of 20.
    EXPECT_EQ(bar->WindowRect(), (TRect{0, 0, 1920, 20}));
    Mouse(QEvent::MouseMove, {700, 43});
    Mouse(QEvent::MouseButtonRelease, {700, 43}, Qt::NoButton);
    EXPECT_EQ(bar->HorzDockSize(), 40); // 44 snapped to 20 + 2 steps of 10
}

TEST_F(AppBarDragTest, FloatingFramelessBarIsSizedInStepsWithTheMouse)
{
    bar->SetOnlyFloating(false);
    bar->SetHorzSizeInc(10);
    bar->SetMinWidth(100);
    bar->SetEdge(abeFloat);
    bar->show();
    Drag({499, 120}, {{523, 120}}); // the right border: 400 + 24 -> 420
    EXPECT_EQ(bar->FloatRect(), (TRect{100, 100, 520, 140}));
    Drag({519, 120}, {{525, 121}}); // 426 -> 430
    // Widths go to the nearest step: 424 down to 420 and 426 up to 430.
    EXPECT_EQ(bar->FloatRect(), (TRect{100, 100, 530, 140}));
}

// --- What the bar asks the shell for the edge rules ----------------------------------------

TEST_F(AppBarDragTest, FloatingAreaIsTheWorkAreaWithoutTheBarStrips)
{
    bar->SetEdge(abeTop); // keeps 0..32
    // With the top strip in place, y 48 still proposes the top edge and y 49 proposes floating.
    EXPECT_EQ(bar->EdgeFromPoint(TAppBarFlags::All(), {960, 48}), abeTop);
    EXPECT_EQ(bar->EdgeFromPoint(TAppBarFlags::All(), {960, 49}), abeFloat);
    // An edge that is not allowed and no floating: the bar stays where it is.
    EXPECT_EQ(bar->EdgeFromPoint({abfAllowBottom}, {960, 5}), abeTop);
}

TEST_F(AppBarDragTest, CtrlProposesFloatingOnlyWhenAllowed)
{
    shell.SetCtrlDown(true);
    // With all flags allowed, Ctrl proposes floating even at the top edge.
    EXPECT_EQ(bar->ProposedEdge({960, 5}), abeFloat);
    bar->SetFlags({abfAllowTop, abfAllowBottom, abfAllowFloat});
    EXPECT_EQ(bar->ProposedEdge({960, 1075}), abeFloat);
    bar->SetFlags({abfAllowTop, abfAllowBottom});
    // Without floating allowed, Ctrl is ignored and the edge under the cursor wins.
    EXPECT_EQ(bar->ProposedEdge({960, 1075}), abeBottom);
    shell.SetCtrlDown(false);
    bar->SetFlags(TAppBarFlags::All());
    EXPECT_EQ(bar->ProposedEdge({960, 5}), abeTop);
}

TEST_F(AppBarDragTest, PressOnAChildDoesNotDragAndFramedWindowsLeaveSizingToTheWindowManager)
{
    bar->SetOnlyFloating(false);
    bar->SetEdge(abeFloat);
    auto *label = new QLabel("x", bar.get());
    label->setGeometry(50, 10, 40, 20);
    const TRect w = bar->WindowRect();
    // A point on the child label is client area, so a press there does not drag; empty client area
    // reports caption instead.
    EXPECT_EQ(bar->WMNCHitTest({w.Left + 60, w.Top + 15}, true), HTCLIENT);
    EXPECT_EQ(bar->WMNCHitTest({w.Left + 150, w.Top + 15}, true), HTCAPTION);
    EXPECT_EQ(bar->WMNCHitTest({w.Left - 5, w.Top + 15}, true), HTNOWHERE);
    // Tested with false, the window's left column reports a left sizing border.
    EXPECT_EQ(bar->WMNCHitTest({w.Left, w.Top + 15}, false), HTLEFT);

    bar->SetOnlyFloating(true);
    bar->SetEdge(abeFloat);
    EXPECT_EQ(bar->DefaultHitTest({w.Left, w.Top}), HTCLIENT);
    // With OnlyFloating the same border point reports client, and so does the default hit test at
    // the window's own corner.
    EXPECT_EQ(bar->WMNCHitTest({w.Left, w.Top + 15}, false), HTCLIENT);
    EXPECT_EQ(bar->DefaultHitTest({w.Left - 1, w.Top}), HTNOWHERE);
}

TEST_F(AppBarDragTest, ADragStartsWhereASlideWasGoing)
{
    bar->SetAutoHide(true);
    bar->SetEdge(abeTop);
    bar->show();
    bar->SetSlideEffect(true);
    bar->SetSlideTime(60000);
    bar->SetAutoHideVisible(true);
    // A slide time of 60000 keeps the slide running when the drag starts.
    ASSERT_TRUE(bar->Sliding());
    // The press lands on the bar as it will be; the drag moves it from there.
    Drag({960, 16}, {{960, 300}, {960, 1075}});
    // The drag ends the slide, and the bar docks at the bottom where the cursor was let go.
    EXPECT_FALSE(bar->Sliding());
    EXPECT_EQ(bar->Edge(), abeBottom);
    EXPECT_EQ(bar->WindowRect(), (TRect{0, 1048, 1920, 1080}));
}
