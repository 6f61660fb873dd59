// The floating bar: its place after the window manager moved it, its glyph colours, presentation
// mode over it, the position menu's check marks, and its entry in the task bar.

#include "MainWindowFixture.h"

#include <QAction>

namespace {

constexpr TRect Start{300, 400, 1000, 460};

class FloatingBar : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        settings.Position = abeFloat;
        settings.FloatLeft = Start.Left;
        settings.FloatTop = Start.Top;
        settings.FloatWidth = Start.Right;
        settings.FloatHeight = Start.Bottom;
    }

    // The window manager moves the bar (its frame, dragged by the user, or a rule of its own).
    static TRect MovedByTheWindowManager(TfrmMain &f, QPoint to)
    {
        f.move(to);
        QCoreApplication::processEvents();
        return f.WindowRect();
    }

    static TRect StoredFloatRect()
    {
        return TRect{Settings.FloatLeft, Settings.FloatTop, Settings.FloatWidth, Settings.FloatHeight};
    }
};

// --- Moved, then applied ------------------------------------------------------------------------

struct ApplyPath {
    const char *name;
    bool lockDown;
    std::function<void(TfrmMain &, FakeGlobalHotKey &)> apply;
};

void PrintTo(const ApplyPath &p, std::ostream *out) { *out << p.name; }

class MovedThenApplied : public FloatingBar, public ::testing::WithParamInterface<ApplyPath> {};

TEST_P(MovedThenApplied, TheBarStaysWhereItWasMoved)
{
    settings.Active = GetParam().lockDown;
    settings.PMShortCut = scCtrl | 'P';
    TfrmMain &f = Show();
    ASSERT_EQ(f.WindowRect(), Start);
    const TRect moved = MovedByTheWindowManager(f, QPoint(520, 610));
    ASSERT_NE(moved, Start);
    ASSERT_EQ(moved.Width(), Start.Width());

    GetParam().apply(f, hotKeys);
    EXPECT_EQ(f.WindowRect(), moved);
    EXPECT_EQ(f.FloatRect(), moved);
    EXPECT_EQ(StoredFloatRect(), moved);
}

INSTANTIATE_TEST_SUITE_P(, MovedThenApplied, ::testing::Values(
    // "OK" and "Übernehmen" of the settings dialog.
    ApplyPath{"ApplySettings", false, [](TfrmMain &f, FakeGlobalHotKey &) { ApplySettings(f); }},
    ApplyPath{"FixTicker", false, [](TfrmMain &f, FakeGlobalHotKey &) { f.miFixTicker->trigger(); }},
    ApplyPath{"PresentationHotKey", true, [](TfrmMain &, FakeGlobalHotKey &keys) {
        ASSERT_TRUE(keys.Press(QKeyCombination(Qt::ControlModifier, Qt::Key_P)));
        ASSERT_TRUE(Settings.PresentationMode);
    }}));

// Docked at an edge and floating again, by the menu or by the settings dialog, with or without
// presentation mode: the bar comes back to the place it was moved to.
struct DockPath {
    const char *name;
    bool presentationMode;
    bool byMenu;
};

void PrintTo(const DockPath &p, std::ostream *out) { *out << p.name; }

class MovedDockedFloating : public FloatingBar, public ::testing::WithParamInterface<DockPath> {};

TEST_P(MovedDockedFloating, TheBarFloatsAgainWhereItWasMoved)
{
    settings.Active = GetParam().presentationMode;
    settings.PresentationMode = GetParam().presentationMode;
    TfrmMain &f = Show();
    const TRect moved = MovedByTheWindowManager(f, QPoint(520, 610));
    ASSERT_NE(moved, Start);
    for (TAppBarEdge edge : {abeTop, abeBottom}) {
        const auto toPosition = [&](TAppBarEdge position, QAction *item) {
            if (GetParam().byMenu) {
                item->trigger();
            } else {
                Settings.Position = position;
                ApplySettings(f);
            }
            QCoreApplication::processEvents();
        };
        toPosition(edge, edge == abeTop ? f.miTop : f.miBottom);
        ASSERT_EQ(Settings.Position, edge);
        EXPECT_NE(f.WindowRect(), moved) << int(edge);
        toPosition(abeFloat, f.miFloat);
        EXPECT_EQ(f.WindowRect(), moved) << int(edge);
        EXPECT_EQ(StoredFloatRect(), moved) << int(edge);
    }
}

INSTANTIATE_TEST_SUITE_P(, MovedDockedFloating, ::testing::Values(
    DockPath{"Menu", false, true}, DockPath{"Dialog", false, false},
    DockPath{"MenuInPresentationMode", true, true}, DockPath{"DialogInPresentationMode", true, false}));

TEST_F(FloatingBar, AMoveReachesTheSettingsAtOnce)
{
    TfrmMain &f = Show();
    const TRect moved = MovedByTheWindowManager(f, QPoint(40, 50));
    EXPECT_EQ(StoredFloatRect(), moved);
}

// --- Glyph colours --------------------------------------------------------------------------------

TEST_F(FloatingBar, MenuAndExitButtonsTakeTheContrastOfTheGradientAtTheirEdge)
{
    // The design "Schwarz": black from top to bottom.
    settings.BgColorFrom = clBlack;
    settings.BgColorTo = clBlack;
    TfrmMain &f = Show();
    EXPECT_EQ(f.btnMenu->FontColor(), clWhite);
    EXPECT_EQ(f.btnExit->FontColor(), clWhite);

    // Both sit at the panel's bottom: the lower end of the gradient decides.
    Settings.BgColorFrom = clBlack;
    Settings.BgColorTo = clWhite;
    Apply();
    EXPECT_EQ(f.btnMenu->FontColor(), clBlack);
    EXPECT_EQ(f.btnExit->FontColor(), clBlack);
    // As after the mouse passed over them.
    EXPECT_EQ(f.btnMenu->FontColor(), f.GlyphColorAt(*f.btnMenu));
    EXPECT_EQ(f.btnExit->FontColor(), f.GlyphColorAt(*f.btnExit));
}

// --- Presentation mode --------------------------------------------------------------------------

class FloatingLockDown : public FloatingBar {
protected:
    void SetUp() override
    {
        FloatingBar::SetUp();
        settings.Active = true;
        settings.PMShortCut = scCtrl | 'P';
    }
    const QKeyCombination ctrlP{Qt::ControlModifier, Qt::Key_P};
};

TEST_F(FloatingLockDown, PresentationModeLeavesAFloatingBarWhereItIs)
{
    TfrmMain &f = Show();
    ASSERT_TRUE(hotKeys.Press(ctrlP));
    ASSERT_TRUE(Settings.PresentationMode);
    EXPECT_TRUE(f.RealPM());
    EXPECT_EQ(f.Edge(), abeFloat);
    EXPECT_EQ(f.WindowRect(), Start);
    EXPECT_EQ(StoredFloatRect(), Start);
    EXPECT_TRUE(f.miFloat->isChecked());

    // Neither the mouse over the buttons nor leaving presentation mode moves it.
    f.ButtonPanelMouseEnter();
    EXPECT_EQ(f.WindowRect(), Start);
    ASSERT_TRUE(hotKeys.Press(ctrlP));
    EXPECT_EQ(f.WindowRect(), Start);
    EXPECT_EQ(StoredFloatRect(), Start);
}

TEST_F(FloatingLockDown, AFloatingBarStartedInPresentationModeStaysAtItsPlace)
{
    settings.PresentationMode = true;
    TfrmMain &f = Show();
    EXPECT_EQ(f.WindowRect(), Start);
    f.close();
    EXPECT_EQ(StoredFloatRect(), Start);
}

// In presentation mode a docked bar floats over its place; the menu shows the position setting.
TEST_F(FloatingLockDown, ThePositionMenuFollowsThePositionSettingInPresentationMode)
{
    settings.Position = abeTop;
    settings.PresentationMode = true;
    TfrmMain &f = Show();
    ASSERT_EQ(f.Edge(), abeFloat);
    EXPECT_TRUE(f.miTop->isChecked());

    f.miTop->trigger();
    EXPECT_EQ(Settings.Position, abeTop);
    EXPECT_TRUE(f.miTop->isChecked());

    f.miFloat->trigger();
    EXPECT_EQ(Settings.Position, abeFloat);
    EXPECT_TRUE(f.miFloat->isChecked());
    EXPECT_EQ(f.WindowRect(), Start);
}

// --- Task bar -------------------------------------------------------------------------------------

struct TaskbarCase {
    TAppBarEdge position;
};

void PrintTo(const TaskbarCase &c, std::ostream *out) { *out << "edge " << int(c.position); }

class TaskbarEntry : public FloatingBar, public ::testing::WithParamInterface<TaskbarCase> {};

TEST_P(TaskbarEntry, TheBarHasNoneInAnyPosition)
{
    settings.Position = GetParam().position;
    TfrmMain &f = Show();
    EXPECT_EQ(shell.State(f.winId()).TaskbarEntry, std::optional<bool>(false));
    for (QAction *position : {f.miTop, f.miFloat, f.miBottom, f.miFloat}) {
        position->trigger();
        EXPECT_EQ(shell.State(f.winId()).TaskbarEntry, std::optional<bool>(false)) << position->text().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(, TaskbarEntry, ::testing::Values(TaskbarCase{abeTop}, TaskbarCase{abeBottom}, TaskbarCase{abeFloat}));

} // namespace
