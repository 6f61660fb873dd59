// The program's bar under phoc (Phosh's compositor, built on wlroots: the layer shell, XWayland,
// and every toplevel window maximised as on a phone), as a user of that desktop starts it: the bar
// docks as a layer surface and a maximised window starts below it, the headlines scroll, and a
// click on one opens the item window below the bar. The test runs inside scripts/with-phoc.sh;
// it looks at the windows through XWayland (xdotool, xwininfo), at the screen with grim, and
// drives the seat's pointer with the project's virtual_pointer.

#include "CompositorScreen.h"
#include "DesktopTools.h"
#include "ProgramProcess.h"
#include "ScratchProfile.h"
#include "SeatPointer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace {

using e2e::DistinctColours;
using e2e::KeepScreen;
using e2e::ShowsBar;
using e2e::UnevenPixelBlocks;
const auto Screenshot = e2e::Grab;

constexpr int BarHeight = 50;
// The output's scale, as scripts/with-phoc.sh --scale set it (the test is told by
// STRANDLINE_PHOC_SCALE); the output's mode is 1920 × 1080.
const int OutputScale = qEnvironmentVariableIntValue("STRANDLINE_PHOC_SCALE") == 2 ? 2 : 1;
const QRect Screen(0, 0, 1920 / OutputScale, 1080 / OutputScale);

// True when `image` shows mostly a terminal's white background.
bool ShowsTerminal(const QImage &image)
{
    return !image.isNull() && e2e::WhitePixels(image) * 10 > qint64(image.width()) * image.height() * 9;
}

class PhocBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) << "run under scripts/with-phoc.sh";
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "phoc started without XWayland";
        ASSERT_TRUE(e2e::UseDemoProfileInWaylandSession(m_profile));

        // A terminal, which phoc maximises over the whole output until the bar takes its strip.
        m_terminal.start(QStringLiteral("xterm"), {QStringLiteral("-class"), QStringLiteral("PhocTerm")});
        ASSERT_TRUE(e2e::WaitFor([&] {
            m_terminalWindow = e2e::Tool(QStringLiteral("xdotool"),
                                         {QStringLiteral("search"), QStringLiteral("--class"), QStringLiteral("PhocTerm")})
                                   .split(QLatin1Char('\n'))
                                   .value(0)
                                   .trimmed();
            return !m_terminalWindow.isEmpty();
        }));
        ASSERT_TRUE(TerminalBecomes(Screen));
        // The pointer away from every place a bar takes: where an earlier test left it, a bar
        // that appears under it stops its headlines.
        ASSERT_TRUE(Pointer({QStringLiteral("move"), QStringLiteral("100"), QStringLiteral("700")}))
            << Pointer.Error().toStdString();
    }

    void TearDown() override
    {
        m_terminal.kill();
        m_terminal.waitForFinished();
    }

    QRect TerminalRect() const { return e2e::ClientRect(m_terminalWindow); }

    // Waits until phoc has put the terminal at `expected`; on failure, says where it is.
    ::testing::AssertionResult TerminalBecomes(const QRect &expected) const
    {
        QRect terminal;
        if (e2e::WaitFor([&] { return (terminal = TerminalRect()) == expected; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "terminal at " << Describe(terminal);
    }

    // Starts the program and waits until its ticker runs.
    void StartProgram(std::optional<ProgramProcess> &program)
    {
        program.emplace(m_profile, QStringLiteral(STRANDLINE_PROGRAM));
        ASSERT_TRUE(program->Started());
        ASSERT_TRUE(program->WaitForHeadlines()) << program->Output().toStdString();
    }

    ScratchProfile m_profile;
    QProcess m_terminal;
    QString m_terminalWindow;
    SeatPointer Pointer{QStringLiteral(STRANDLINE_VIRTUAL_POINTER)};
};

TEST_F(PhocBar, DocksAsALayerSurfaceScrollsAndAClickOpensTheItemWindow)
{
    std::optional<ProgramProcess> program;
    StartProgram(program);

    // Docked: the maximised terminal now starts below the bar's strip.
    EXPECT_TRUE(TerminalBecomes(Screen.adjusted(0, BarHeight, 0, 0)));
    // The bar is no X window of the desktop's: phoc did not maximise it over the terminal.
    EXPECT_TRUE(e2e::Tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                      QStringLiteral("--class"), QStringLiteral("Strandline")})
                    .trimmed()
                    .isEmpty());

    // The bar's picture is on the strip, the terminal below it, and the headlines move.
    const QRect strip(0, 0, Screen.width(), BarHeight);
    QImage first;
    ASSERT_TRUE(e2e::WaitFor([&] {
        first = Screenshot(strip);
        return ShowsBar(first);
    })) << "the strip shows no bar";
    EXPECT_TRUE(e2e::WaitFor([&] { return ShowsTerminal(Screenshot(QRect(0, BarHeight + 200, 1920, 300))); }))
        << "no terminal below the bar";
    EXPECT_TRUE(e2e::WaitFor([&] { return Screenshot(strip) != first; }, 5000)) << "the headlines stand still";
    KeepScreen(QStringLiteral("phoc-docked"));

    // A click on a headline of the top band finds its item and opens the item window, centred
    // right below the bar.
    ASSERT_TRUE(Pointer({QStringLiteral("move"), QStringLiteral("600"), QStringLiteral("12"), QStringLiteral("click")}))
        << Pointer.Error().toStdString();
    ASSERT_TRUE(program->WaitForClickedItem()) << program->Output().toStdString();
    QRect placed;
    EXPECT_TRUE(e2e::ItemWindowCentredAt(BarHeight, Screen.width(), placed)) << "item window at " << Describe(placed);
    // On the screen too, above the terminal, and the terminal keeps its place below the bar.
    EXPECT_TRUE(e2e::WaitFor([&] { return DistinctColours(Screenshot(placed.adjusted(0, 0, 0, -placed.height() / 2))) > 20; }))
        << "the item window does not show";
    EXPECT_EQ(TerminalRect(), Screen.adjusted(0, BarHeight, 0, 0));
    KeepScreen(QStringLiteral("phoc-item-window"));

    // The program ends: its strip goes with it and phoc gives the terminal the whole output back.
    program->Terminate();
    ASSERT_TRUE(program->WaitForExit(20000));
    EXPECT_TRUE(TerminalBecomes(Screen));
}

// A right click on the bottom band opens the menu at the pointer, below the bar's strip (the
// compositor's top layer would cover it); its first entry opens the settings dialog, which phoc
// maximises as every window, below the bar.
TEST_F(PhocBar, TheMenuOpensBelowTheBarAndItsSettingsDialogShowsBelowTheBar)
{
    std::optional<ProgramProcess> program;
    StartProgram(program);
    ASSERT_TRUE(e2e::WaitFor([&] { return TerminalRect().top() == BarHeight; }));

    ASSERT_TRUE(Pointer({QStringLiteral("move"), QStringLiteral("1400"), QStringLiteral("37"), QStringLiteral("click"),
                         QStringLiteral("right")}))
        << Pointer.Error().toStdString();
    const QRect menuPlace(1400, BarHeight, 120, 40);
    EXPECT_TRUE(e2e::WaitFor([&] { return DistinctColours(Screenshot(menuPlace)) > 8; }, 5000))
        << "no menu below the bar at the pointer";
    // A menu's window, not one over the whole screen: a while after its first picture (the
    // compositor would make it larger only then), its window still starts at the pointer.
    QThread::msleep(1000);
    const QStringList shown = e2e::Tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                                     QStringLiteral("--class"), QStringLiteral("Strandline")})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(shown.size(), 1) << "the menu's window and no other";
    const QRect menu = e2e::ClientRect(shown.first());
    EXPECT_EQ(menu.topLeft(), menuPlace.topLeft()) << "menu at " << Describe(menu);
    EXPECT_LT(menu.width(), 600) << "menu at " << Describe(menu);
    EXPECT_TRUE(ShowsTerminal(Screenshot(QRect(200, 300, 800, 300)))) << "the menu covers the screen";
    KeepScreen(QStringLiteral("phoc-menu"));
    // Onto the entry as a hand moves: a few steps, then the click.
    ASSERT_TRUE(Pointer({QStringLiteral("move"), QStringLiteral("1440"), QString::number(BarHeight + 8),
                         QStringLiteral("wait"), QStringLiteral("200"), QStringLiteral("move"), QStringLiteral("1450"),
                         QString::number(BarHeight + 12), QStringLiteral("wait"), QStringLiteral("200"),
                         QStringLiteral("click")}))
        << Pointer.Error().toStdString();
    QString dialog;
    ASSERT_TRUE(e2e::WaitFor([&] {
        dialog = e2e::FindWindow(QStringLiteral("Einstellungen"));
        return !dialog.isEmpty();
    })) << "no settings dialog";
    QRect rect;
    EXPECT_TRUE(e2e::WaitFor([&] {
        rect = e2e::ClientRect(dialog);
        return rect.isValid() && rect.top() >= BarHeight && Screen.contains(rect);
    })) << "settings dialog at " << Describe(rect);
    // The bar stays on its strip above it, the dialog shows below.
    EXPECT_TRUE(e2e::WaitFor([&] { return ShowsBar(Screenshot(QRect(0, 0, Screen.width(), BarHeight))); }));
    EXPECT_TRUE(e2e::WaitFor([&] { return DistinctColours(Screenshot(rect.adjusted(0, 0, 0, -rect.height() / 2))) > 20; }))
        << "the settings dialog does not show";
    KeepScreen(QStringLiteral("phoc-settings"));

    // Its list boxes open their lists at the box, as lists, not over the whole screen: the
    // ticker's position on the first page. phoc shows the dialog centred beside the bar, which is
    // not quite where XWayland's coordinates have it: the pointer goes by the picture.
    const QPoint inTheBox(321, 143);
    const QPoint onTheScreen = QPoint((Screen.width() - rect.width()) / 2,
                                      BarHeight + (Screen.height() - BarHeight - rect.height()) / 2) + inTheBox;
    ASSERT_TRUE(Pointer({QStringLiteral("move"), QString::number(onTheScreen.x() - 20), QString::number(onTheScreen.y()),
                         QStringLiteral("wait"), QStringLiteral("300"), QStringLiteral("move"),
                         QString::number(onTheScreen.x()), QString::number(onTheScreen.y()), QStringLiteral("wait"),
                         QStringLiteral("300"), QStringLiteral("press"), QStringLiteral("left"), QStringLiteral("wait"),
                         QStringLiteral("150"), QStringLiteral("release"), QStringLiteral("left")}))
        << Pointer.Error().toStdString();
    QThread::msleep(1000);
    KeepScreen(QStringLiteral("phoc-settings-list"));
    QStringList lists;
    for (const QString &window : e2e::Tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                                       QStringLiteral("--class"), QStringLiteral("Strandline")})
                                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (window != dialog)
            lists << window;
    ASSERT_EQ(lists.size(), 1) << "no list at " << onTheScreen.x() << "," << onTheScreen.y() << " in the dialog at "
                               << Describe(rect);
    const QRect list = e2e::ClientRect(lists.first());
    EXPECT_TRUE(list.contains(onTheScreen) && list.width() < 300 && list.height() < 200) << "list at " << Describe(list);
}

// The bar as the profile places it: at the bottom edge (the maximised terminal ends above its
// strip), and floating (the terminal keeps the whole output, the bar stands at its stored place
// above it).
TEST_F(PhocBar, DocksAtTheBottomOrFloatsAsTheProfileSays)
{
    struct Case {
        const char *name;
        QMap<QString, QString> settings;
        QRect terminal; // where phoc maximises the terminal beside the bar
        QRect bar;      // where the bar shows
    };
    const Case cases[] = {
        {"bottom", {{QStringLiteral("Position"), QStringLiteral("Bottom")}}, Screen.adjusted(0, 0, 0, -BarHeight),
         QRect(0, Screen.height() - BarHeight, Screen.width(), BarHeight)},
        {"floating",
         {{QStringLiteral("Position"), QStringLiteral("Float")},
          {QStringLiteral("FloatLeft"), QStringLiteral("300")},
          {QStringLiteral("FloatTop"), QStringLiteral("400")},
          // The right and bottom edges.
          {QStringLiteral("FloatWidth"), QStringLiteral("1200")},
          {QStringLiteral("FloatHeight"), QStringLiteral("450")}},
         Screen, QRect(300, 400, 900, 50)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_profile.Write(c.settings);
        std::optional<ProgramProcess> program;
        StartProgram(program);
        QImage first;
        EXPECT_TRUE(e2e::WaitFor([&] {
            first = Screenshot(c.bar);
            return ShowsBar(first);
        })) << "no bar at " << Describe(c.bar);
        EXPECT_TRUE(TerminalBecomes(c.terminal));
        EXPECT_TRUE(e2e::WaitFor([&] { return Screenshot(c.bar) != first; }, 5000)) << "the headlines stand still";
        // Nothing of the bar outside its place.
        EXPECT_TRUE(e2e::WaitFor([&] { return ShowsTerminal(Screenshot(QRect(0, 100, 250, 250))); }));
        KeepScreen(QString::fromLatin1(c.name));
        program->Terminate();
        ASSERT_TRUE(program->WaitForExit(20000));
        EXPECT_TRUE(e2e::WaitFor([&] { return TerminalRect() == Screen; }));
    }
}

// Auto-hidden at the top: the bar keeps no strip (the terminal keeps the whole output), slides
// away but for a thin line when the pointer is elsewhere, and back when it reaches the edge.
TEST_F(PhocBar, AutoHiddenSlidesAwayAndBackAtTheEdge)
{
    m_profile.Write({{QStringLiteral("AutoHide"), QStringLiteral("1")}});
    std::optional<ProgramProcess> program;
    StartProgram(program);
    const QRect strip(0, 0, Screen.width(), BarHeight);
    const QRect belowTheLine(0, 4, Screen.width(), BarHeight - 4);

    const QStringList toTheEdge{QStringLiteral("move"), QStringLiteral("800"), QStringLiteral("0")};
    const QStringList away{QStringLiteral("move"), QStringLiteral("800"), QStringLiteral("600")};
    ASSERT_TRUE(Pointer(toTheEdge)) << Pointer.Error().toStdString();
    EXPECT_TRUE(e2e::WaitFor([&] { return ShowsBar(Screenshot(strip)); }, 10000)) << "the bar does not show";
    KeepScreen(QStringLiteral("phoc-auto-hide-shown"));
    ASSERT_TRUE(Pointer(away)) << Pointer.Error().toStdString();
    EXPECT_TRUE(e2e::WaitFor([&] {
        const QImage top = Screenshot(strip);
        // Gone but for its last rows at the edge, on which the pointer brings it back.
        return ShowsTerminal(top.copy(belowTheLine)) && !ShowsTerminal(top.copy(0, 0, Screen.width(), 1));
    }, 10000)) << "the bar did not slide away";
    EXPECT_EQ(TerminalRect(), Screen);
    KeepScreen(QStringLiteral("phoc-auto-hide-away"));

    ASSERT_TRUE(Pointer(toTheEdge)) << Pointer.Error().toStdString();
    EXPECT_TRUE(e2e::WaitFor([&] { return ShowsBar(Screenshot(strip)); }, 10000)) << "the bar did not come back";
    EXPECT_EQ(TerminalRect(), Screen);
}

// On an output that phoc scales by 2 (as on a phone's screen), the bar keeps its size in the
// layout, the maximised terminal starts below it, and its picture has a pixel for each of the
// screen's: text as sharp as the output can show it. A click still finds its headline.
TEST_F(PhocBar, SharpOnAnOutputScaledByTwo)
{
    if (OutputScale != 2)
        GTEST_SKIP() << "needs an output scaled by 2 (e2e_phoc_bar_scaled)";
    std::optional<ProgramProcess> program;
    StartProgram(program);
    EXPECT_TRUE(TerminalBecomes(Screen.adjusted(0, BarHeight, 0, 0)));

    // grim takes the strip at the output's pixels: 1920 × 100.
    QImage strip;
    ASSERT_TRUE(e2e::WaitFor([&] {
        strip = Screenshot(QRect(0, 0, Screen.width(), BarHeight));
        return ShowsBar(strip);
    })) << "the strip shows no bar";
    EXPECT_EQ(strip.size(), QSize(2 * Screen.width(), 2 * BarHeight));
    EXPECT_GT(UnevenPixelBlocks(strip), 1000) << "the bar's picture is enlarged, not drawn at the output's scale";
    // Its buttons at the right end of the output.
    EXPECT_GT(DistinctColours(Screenshot(QRect(Screen.width() - 40, 0, 40, BarHeight))), 8);
    KeepScreen(QStringLiteral("phoc-scaled"));

    // The pointer's coordinates span the output's mode: the place in the layout, doubled.
    ASSERT_TRUE(Pointer({QStringLiteral("move"), QStringLiteral("600"), QStringLiteral("24"), QStringLiteral("click")}))
        << Pointer.Error().toStdString();
    EXPECT_TRUE(program->WaitForClickedItem()) << program->Output().toStdString();
}

} // namespace
