// The program's bar under sway, a Wayland compositor with the layer shell and XWayland, as a
// user of that desktop starts it: the bar docks as a layer surface and tiled windows start
// below it, the headlines scroll, and a click on one opens the item window. The test runs
// inside scripts/with-sway.sh; it looks at the desktop with swaymsg (the layout tree) and grim
// (the screen), and drives the seat's pointer with the project's virtual_pointer.

#include "CompositorScreen.h"
#include "DesktopTools.h"
#include "HarnessProcess.h"
#include "ProgramProcess.h"
#include "ScratchProfile.h"
#include "SeatPointer.h"

#include <QDir>
#include <QFile>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace {

using e2e::DistinctColours;
using e2e::SessionRuntimeFile;
using e2e::ShowsBar;
using e2e::UnevenPixelBlocks;

constexpr int BarHeight = 50;

// The first node of sway's layout tree (windows, floating ones included) that `match` accepts.
std::optional<QJsonObject> FindNode(const QJsonObject &node, const std::function<bool(const QJsonObject &)> &match)
{
    if (match(node))
        return node;
    for (const char *children : {"nodes", "floating_nodes"})
        for (const QJsonValue &child : node.value(QLatin1String(children)).toArray())
            if (auto found = FindNode(child.toObject(), match))
                return found;
    return std::nullopt;
}

std::optional<QRect> WindowRect(const std::function<bool(const QJsonObject &)> &match)
{
    const QJsonObject tree =
        QJsonDocument::fromJson(e2e::Tool(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_tree")})
                                    .toUtf8())
            .object();
    const auto node = FindNode(tree, [&](const QJsonObject &n) {
        const QString type = n.value(QLatin1String("type")).toString();
        return (type == QLatin1String("con") || type == QLatin1String("floating_con")) && match(n);
    });
    if (!node)
        return std::nullopt;
    const QJsonObject r = node->value(QLatin1String("rect")).toObject();
    return QRect(r.value(QLatin1String("x")).toInt(), r.value(QLatin1String("y")).toInt(),
                 r.value(QLatin1String("width")).toInt(), r.value(QLatin1String("height")).toInt());
}

// True when sway floats the first window `match` accepts (a floating_con), false when it tiles
// it or has none.
bool Floats(const std::function<bool(const QJsonObject &)> &match)
{
    const QJsonObject tree =
        QJsonDocument::fromJson(e2e::Tool(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_tree")})
                                    .toUtf8())
            .object();
    const auto node = FindNode(tree, [&](const QJsonObject &n) {
        const QString type = n.value(QLatin1String("type")).toString();
        return (type == QLatin1String("con") || type == QLatin1String("floating_con")) && match(n);
    });
    return node && node->value(QLatin1String("type")).toString() == QLatin1String("floating_con");
}

// The top of the first workspace's area: what the panels at the top edge leave (-1 if unknown).
int UsableTop()
{
    const QJsonArray workspaces =
        QJsonDocument::fromJson(
            e2e::Tool(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_workspaces")}).toUtf8())
            .array();
    return workspaces.isEmpty()
        ? -1
        : workspaces.first().toObject().value(QLatin1String("rect")).toObject().value(QLatin1String("y")).toInt();
}

std::function<bool(const QJsonObject &)> OfClass(const QString &windowClass)
{
    return [windowClass](const QJsonObject &n) {
        return n.value(QLatin1String("window_properties")).toObject().value(QLatin1String("class")).toString()
            == windowClass;
    };
}

std::function<bool(const QJsonObject &)> Named(const QString &name)
{
    return [name](const QJsonObject &n) { return n.value(QLatin1String("name")).toString() == name; };
}

// What the screen shows in `rect` now; for a person to look at, STRANDLINE_SHOTS_DIR keeps the
// whole screen of each under a name of its own.
QImage Screenshot(const QRect &rect)
{
    const QImage image = e2e::Grab(rect);
    static int count = 0;
    e2e::KeepScreen(QStringLiteral("sway-e2e-%1").arg(++count));
    return image;
}

// `condition` comes true within a few seconds and still holds a second later: a state the
// program settles in, not one it passes through.
bool Settles(const std::function<bool()> &condition)
{
    if (!e2e::WaitFor(condition, 5000))
        return false;
    QThread::msleep(1000);
    return condition();
}

QString Sway(const QStringList &command)
{
    return e2e::Tool(QStringLiteral("swaymsg"), command);
}

// The outputs' names: HEADLESS-1 ..., or X11-1 ... with the outputs on an X server (with-sway.sh
// --outputs-on-x11).
std::set<QString> OutputNames()
{
    std::set<QString> names;
    const QJsonArray outputs =
        QJsonDocument::fromJson(Sway({QStringLiteral("-t"), QStringLiteral("get_outputs")}).toUtf8()).array();
    for (const QJsonValue &output : outputs)
        names.insert(output.toObject().value(QLatin1String("name")).toString());
    return names;
}

// A new output of sway's with `rect` in the layout; its name.
QString PlugOutput(const QRect &rect)
{
    const std::set<QString> before = OutputNames();
    Sway({QStringLiteral("create_output")});
    QString name;
    e2e::WaitFor([&] {
        for (const QString &n : OutputNames())
            if (!before.count(n))
                name = n;
        return !name.isEmpty();
    });
    Sway({QStringLiteral("output"), name, QStringLiteral("mode"),
          QStringLiteral("%1x%2").arg(rect.width()).arg(rect.height()), QStringLiteral("position"),
          QString::number(rect.x()), QString::number(rect.y())});
    return name;
}

// The output taken away as when its cable is pulled: its window on the X server closed.
void UnplugOutput(const QString &name)
{
    QProcess wmctrl;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("SWAY_OUTPUTS_DISPLAY"));
    wmctrl.setProcessEnvironment(environment);
    wmctrl.start(QStringLiteral("wmctrl"), {QStringLiteral("-F"), QStringLiteral("-c"), QStringLiteral("wlroots - ") + name});
    wmctrl.waitForFinished(10000);
    e2e::WaitFor([&] { return !OutputNames().count(name); });
}

// The pointer's actions that press the left button at the path's first point, move it along
// the path a step at a time and release it at the last.
QStringList DragAlong(const QList<QPoint> &path)
{
    QStringList actions{QStringLiteral("move"), QString::number(path.first().x()), QString::number(path.first().y()),
                        QStringLiteral("wait"), QStringLiteral("100"), QStringLiteral("press"), QStringLiteral("left")};
    for (const QPoint &p : path.mid(1))
        actions << QStringLiteral("wait") << QStringLiteral("100") << QStringLiteral("move") << QString::number(p.x())
                << QString::number(p.y());
    actions << QStringLiteral("wait") << QStringLiteral("100") << QStringLiteral("release") << QStringLiteral("left");
    return actions;
}

// The seat's pointer (and keyboard) for the whole test; a refused action fails the test.
class SwayPointer {
public:
    void operator()(const QStringList &actions)
    {
        ASSERT_TRUE(m_seat(actions)) << m_seat.Error().toStdString();
    }

private:
    SeatPointer m_seat{QStringLiteral(STRANDLINE_VIRTUAL_POINTER)};
};

class SwayBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) << "run under scripts/with-sway.sh";
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "sway started without XWayland";
        ASSERT_TRUE(e2e::UseDemoProfileInWaylandSession(m_profile));

        // A terminal that sway tiles over the whole output (but for a panel of sway's own) until
        // the bar takes its strip.
        m_terminal.start(QStringLiteral("xterm"), {});
        ASSERT_TRUE(e2e::WaitFor([] { return WindowRect(OfClass(QStringLiteral("XTerm"))).has_value(); }));
        ASSERT_TRUE(e2e::WaitFor([] { return WindowRect(OfClass(QStringLiteral("XTerm")))->top() == UsableTop(); }));
    }

    void TearDown() override
    {
        m_terminal.kill();
        m_terminal.waitForFinished();
    }

    // A second output at `rect` with a terminal (class SecondTerm) tiled over it; its name, or
    // empty when the terminal did not get there.
    QString PlugSecondOutputWithATerminal(const QRect &rect, QProcess &terminal)
    {
        const QString output = PlugOutput(rect);
        Sway({QStringLiteral("focus"), QStringLiteral("output"), output});
        terminal.start(QStringLiteral("xterm"), {QStringLiteral("-class"), QStringLiteral("SecondTerm")});
        return e2e::WaitFor([&] { return WindowRect(OfClass(QStringLiteral("SecondTerm"))) == rect; }) ? output
                                                                                                        : QString();
    }

    ScratchProfile m_profile;
    QProcess m_terminal;
    SwayPointer Pointer;
};

TEST_F(SwayBar, DocksAsALayerSurfaceScrollsAndAClickOpensTheItemWindow)
{
    ProgramProcess program(m_profile, QStringLiteral(STRANDLINE_PROGRAM));
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitForHeadlines()) << program.Output().toStdString();

    // Docked: the tiled terminal now starts below the bar's strip, and the bar is no window of
    // the layout.
    EXPECT_TRUE(e2e::WaitFor([] { return WindowRect(OfClass(QStringLiteral("XTerm")))->top() == BarHeight; }))
        << "terminal at " << Describe(*WindowRect(OfClass(QStringLiteral("XTerm"))));
    EXPECT_FALSE(WindowRect(OfClass(QStringLiteral("Strandline"))).has_value());

    // The bar's picture is on the strip, and the headlines move.
    const QRect strip(0, 0, 1920, BarHeight);
    QImage first;
    ASSERT_TRUE(e2e::WaitFor([&] {
        first = Screenshot(strip);
        return ShowsBar(first);
    })) << "the strip shows no bar";
    EXPECT_TRUE(e2e::WaitFor([&] { return Screenshot(strip) != first; }, 5000)) << "the headlines stand still";

    // A click on a headline of the top band finds its item and opens the item window.
    Pointer({QStringLiteral("move"), QStringLiteral("600"), QStringLiteral("12"), QStringLiteral("click")});
    ASSERT_TRUE(program.WaitForClickedItem()) << program.Output().toStdString();
    // The item window stands centred right below the bar, placed by itself: sway would centre
    // it on the screen.
    QRect placed;
    EXPECT_TRUE(e2e::ItemWindowCentredAt(BarHeight, 1920, placed)) << "item window at " << Describe(placed);
    Screenshot(QRect(0, 0, 1920, 1080));

    // A right click on the bottom band opens the menu at the pointer, but below the bar's strip
    // (the compositor's top layer would cover it); its first entry opens the settings dialog.
    Pointer({QStringLiteral("move"), QStringLiteral("1400"), QStringLiteral("37"), QStringLiteral("click"),
             QStringLiteral("right")});
    const QRect menuPlace(1400, BarHeight, 120, 40);
    EXPECT_TRUE(e2e::WaitFor([&] { return DistinctColours(Screenshot(menuPlace)) > 8; }, 5000))
        << "no menu below the bar at the pointer";
    // Onto the entry as a hand moves: a few steps, then the click.
    Pointer({QStringLiteral("move"), QStringLiteral("1440"), QString::number(BarHeight + 8), QStringLiteral("wait"),
             QStringLiteral("200"), QStringLiteral("move"), QStringLiteral("1450"), QString::number(BarHeight + 12),
             QStringLiteral("wait"), QStringLiteral("200"), QStringLiteral("click")});
    EXPECT_TRUE(e2e::WaitFor([] { return WindowRect(Named(QStringLiteral("Einstellungen"))).has_value(); }))
        << "no settings dialog";
    Screenshot(QRect(0, 0, 1920, 1080));
}

// The bar as the profile places it: at the bottom edge (the terminal ends above its strip), and
// floating (the terminal keeps the whole output, the bar stands at its stored place above it).
TEST_F(SwayBar, DocksAtTheBottomOrFloatsAsTheProfileSays)
{
    struct Case {
        const char *name;
        QMap<QString, QString> settings;
        QRect terminal; // where sway tiles the terminal beside the bar
        QRect bar;      // where the bar shows
    };
    const Case cases[] = {
        {"bottom", {{QStringLiteral("Position"), QStringLiteral("Bottom")}}, QRect(0, 0, 1920, 1080 - BarHeight),
         QRect(0, 1080 - BarHeight, 1920, BarHeight)},
        {"floating",
         {{QStringLiteral("Position"), QStringLiteral("Float")},
          {QStringLiteral("FloatLeft"), QStringLiteral("300")},
          {QStringLiteral("FloatTop"), QStringLiteral("400")},
          // The right and bottom edges.
          {QStringLiteral("FloatWidth"), QStringLiteral("1200")},
          {QStringLiteral("FloatHeight"), QStringLiteral("450")}},
         QRect(0, 0, 1920, 1080), QRect(300, 400, 900, 50)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_profile.Write(c.settings);
        ProgramProcess program(m_profile, QStringLiteral(STRANDLINE_PROGRAM));
        ASSERT_TRUE(program.Started());
        ASSERT_TRUE(program.WaitForHeadlines()) << program.Output().toStdString();
        QRect terminal;
        EXPECT_TRUE(e2e::WaitFor([&] {
            terminal = *WindowRect(OfClass(QStringLiteral("XTerm")));
            return terminal == c.terminal;
        })) << "terminal at " << Describe(terminal);
        QImage first;
        EXPECT_TRUE(e2e::WaitFor([&] {
            first = Screenshot(c.bar);
            return ShowsBar(first);
        })) << "no bar at " << Describe(c.bar);
        EXPECT_TRUE(e2e::WaitFor([&] { return Screenshot(c.bar) != first; }, 5000)) << "the headlines stand still";
        Screenshot(QRect(0, 0, 1920, 1080));
        program.Terminate();
        ASSERT_TRUE(program.WaitForExit(20000));
        // The terminal gets the whole output back.
        EXPECT_TRUE(e2e::WaitFor([] { return WindowRect(OfClass(QStringLiteral("XTerm")))->height() == 1080; }));
    }
}

// Auto-hidden at the top: the bar keeps no strip (the terminal keeps the whole output), slides
// away but for a thin line when the pointer is elsewhere, and back when it reaches the edge.
TEST_F(SwayBar, AutoHiddenSlidesAwayAndBackAtTheEdge)
{
    m_profile.Write({{QStringLiteral("AutoHide"), QStringLiteral("1")}});
    ProgramProcess program(m_profile, QStringLiteral(STRANDLINE_PROGRAM));
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitForHeadlines()) << program.Output().toStdString();
    const QRect strip(0, 0, 1920, BarHeight);
    const QRect belowTheLine(0, 4, 1920, BarHeight - 4);

    const QStringList toTheEdge{QStringLiteral("move"), QStringLiteral("800"), QStringLiteral("0")};
    const QStringList away{QStringLiteral("move"), QStringLiteral("800"), QStringLiteral("600")};
    Pointer(toTheEdge);
    EXPECT_TRUE(e2e::WaitFor([&] { return ShowsBar(Screenshot(strip)); }, 10000)) << "the bar does not show";
    Pointer(away);
    EXPECT_TRUE(e2e::WaitFor([&] {
        const QImage top = Screenshot(strip);
        // Gone but for its last rows at the edge, on which the pointer brings it back.
        return !ShowsBar(top.copy(belowTheLine)) && QColor(top.pixel(960, 0)) != QColor(Qt::white);
    }, 10000)) << "the bar did not slide away";
    EXPECT_EQ(WindowRect(OfClass(QStringLiteral("XTerm")))->top(), 0);

    Pointer(toTheEdge);
    EXPECT_TRUE(e2e::WaitFor([&] { return ShowsBar(Screenshot(strip)); }, 10000)) << "the bar did not come back";
    EXPECT_EQ(WindowRect(OfClass(QStringLiteral("XTerm")))->top(), 0);
}

// Auto-hidden, the bar keeps no strip, yet the compositor places its surface beside another bar's
// strip at the side: the bar takes the length it is given there, and the whole edge again once
// that bar is gone; when its output changes its size, the bar follows it. Its buttons stay at
// the right end of the screen throughout.
TEST_F(SwayBar, AutoHiddenTakesTheLengthTheSideBarAndTheOutputLeave)
{
    m_profile.Write({{QStringLiteral("AutoHide"), QStringLiteral("1")}});
    ProgramProcess program(m_profile, QStringLiteral(STRANDLINE_PROGRAM));
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitForHeadlines()) << program.Output().toStdString();
    Pointer({QStringLiteral("move"), QStringLiteral("800"), QStringLiteral("0")});
    const QRect buttons(1920 - 40, 0, 40, BarHeight);
    // Shown, once it has slid all the way in: its buttons stand still.
    QImage before;
    ASSERT_TRUE(Settles([&] {
        const QImage shot = Screenshot(buttons);
        const bool still = shot == before;
        before = shot;
        return still && DistinctColours(before) > 8 && ShowsBar(Screenshot(QRect(0, 0, 1920, BarHeight)));
    })) << "the bar does not show";

    auto side = std::make_unique<e2e::Harness>(
        QStringLiteral("strandline-side"),
        QStringList{QStringLiteral("QT_QPA_PLATFORM=xcb"),
                    QStringLiteral("WAYLAND_DISPLAY=") + SessionRuntimeFile(qEnvironmentVariable("WAYLAND_DISPLAY"))});
    ASSERT_TRUE(side->Send(QStringLiteral("show")).startsWith(QLatin1String("ok")));
    const QString docked = side->Send(QStringLiteral("edge 0"));
    ASSERT_TRUE(docked.startsWith(QLatin1String("ok 0 0 0 "))) << docked.toStdString();
    const int sideWidth = docked.split(QLatin1Char(' ')).value(4).toInt();
    ASSERT_GT(sideWidth, 0);
    ASSERT_TRUE(e2e::WaitFor([&] { return WindowRect(OfClass(QStringLiteral("XTerm")))->left() == sideWidth; }));
    EXPECT_TRUE(e2e::WaitFor([&] { return Screenshot(buttons) == before; }, 5000))
        << "the bar's right end is off the screen";
    Screenshot(QRect(0, 0, 1920, 1080));

    side.reset();
    ASSERT_TRUE(e2e::WaitFor([&] { return WindowRect(OfClass(QStringLiteral("XTerm")))->left() == 0; }));
    EXPECT_TRUE(e2e::WaitFor([&] {
        return ShowsBar(Screenshot(QRect(0, 0, sideWidth, BarHeight))) && Screenshot(buttons) == before;
    }, 5000)) << "the bar does not take the whole edge back";

    const auto outputMode = [](const QString &mode) {
        e2e::Tool(QStringLiteral("swaymsg"), {QStringLiteral("output"), QStringLiteral("HEADLESS-1"),
                                              QStringLiteral("mode"), mode});
    };
    // The next test finds the output as the session started it.
    const struct Restore {
        std::function<void(const QString &)> outputMode;
        ~Restore() { outputMode(QStringLiteral("1920x1080")); }
    } restoreMode{outputMode};
    outputMode(QStringLiteral("1280x720"));
    ASSERT_TRUE(e2e::WaitFor([] { return WindowRect(OfClass(QStringLiteral("XTerm"))) == QRect(0, 0, 1280, 720); }));
    Pointer({QStringLiteral("move"), QStringLiteral("600"), QStringLiteral("400"), QStringLiteral("wait"),
             QStringLiteral("500"), QStringLiteral("move"), QStringLiteral("600"), QStringLiteral("0")});
    EXPECT_TRUE(e2e::WaitFor([&] { return Screenshot(QRect(1280 - 40, 0, 40, BarHeight)) == before; }, 10000))
        << "the bar keeps the length of the larger output";
    Screenshot(QRect(0, 0, 1280, 720));
}

// Not fixed, the bar docked at the top has a resize strip along its lower edge: dragged down,
// the bar grows, and its strip with it (the tiled terminal starts lower).
TEST_F(SwayBar, ResizeStripMakesTheDockedBarTaller)
{
    m_profile.Write({{QStringLiteral("Fixed"), QStringLiteral("0")}});
    ProgramProcess program(m_profile, QStringLiteral(STRANDLINE_PROGRAM));
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitForHeadlines()) << program.Output().toStdString();
    ASSERT_TRUE(e2e::WaitFor([] { return WindowRect(OfClass(QStringLiteral("XTerm")))->top() == BarHeight; }));

    const QString strip = QString::number(BarHeight - 2);
    Pointer({QStringLiteral("move"), QStringLiteral("960"), strip, QStringLiteral("wait"), QStringLiteral("100")});
    Screenshot(QRect(900, 0, 120, 100)); // the pointer's image on the strip, for a person to look at
    Pointer({QStringLiteral("press"), QStringLiteral("left"), QStringLiteral("wait"), QStringLiteral("100"),
             QStringLiteral("move"), QStringLiteral("960"), QStringLiteral("70"), QStringLiteral("wait"),
             QStringLiteral("100"), QStringLiteral("move"), QStringLiteral("960"), QStringLiteral("90"),
             QStringLiteral("wait"), QStringLiteral("100"), QStringLiteral("release"), QStringLiteral("left")});
    QRect terminal;
    EXPECT_TRUE(e2e::WaitFor([&] {
        terminal = *WindowRect(OfClass(QStringLiteral("XTerm")));
        return terminal.top() >= 80 && terminal.top() <= 100;
    })) << "terminal at " << Describe(terminal);
    EXPECT_TRUE(e2e::WaitFor([&] { return ShowsBar(Screenshot(QRect(0, 0, 1920, terminal.top()))); }))
        << "the bar does not fill its taller strip";
    Screenshot(QRect(0, 0, 1920, 1080));
}

// Beside sway's own panel at the top (scripts/with-sway.sh --swaybar top, which the test is told by
// STRANDLINE_SWAYBAR): the compositor stacks the two strips, the newest surface, the bar's, at the
// edge (where the bar itself places it) and the panel right below it; the tiled terminal starts
// below both, and a click on the bar finds its headline.
TEST_F(SwayBar, StacksBelowSwaysOwnPanel)
{
    if (qEnvironmentVariable("STRANDLINE_SWAYBAR") != QLatin1String("top"))
        GTEST_SKIP() << "needs sway's panel at the top (e2e_sway_bar_beside_swaybar)";
    int panel = 0;
    ASSERT_TRUE(e2e::WaitFor([&] { return (panel = UsableTop()) > 0; })) << "no panel of sway's";
    ASSERT_LT(panel, 40);

    ProgramProcess program(m_profile, QStringLiteral(STRANDLINE_PROGRAM));
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitForHeadlines()) << program.Output().toStdString();
    QRect terminal;
    EXPECT_TRUE(e2e::WaitFor([&] {
        terminal = *WindowRect(OfClass(QStringLiteral("XTerm")));
        return terminal.top() == panel + BarHeight;
    })) << "terminal at " << Describe(terminal) << ", panel " << panel;
    EXPECT_TRUE(e2e::WaitFor([&] { return ShowsBar(Screenshot(QRect(0, 0, 1920, BarHeight))); }))
        << "no bar at the edge";
    // The panel keeps its strip, in its black (neither the bar's blue nor the terminal's white).
    const QImage strip = Screenshot(QRect(0, BarHeight, 1920, panel));
    EXPECT_LT(qGray(strip.pixel(960, panel / 2)), 40) << "no panel below the bar";
    Screenshot(QRect(0, 0, 1920, 1080));

    Pointer({QStringLiteral("move"), QStringLiteral("600"), QStringLiteral("12"), QStringLiteral("click")});
    EXPECT_TRUE(program.WaitForClickedItem()) << program.Output().toStdString();
}

// Another bar docked at the side after the program's: sway arranges the newest surface first, so
// the program's surface keeps only what that bar leaves of the top edge, and the bar takes that
// length, its buttons at the right end of the screen as before.
TEST_F(SwayBar, TakesTheLengthTheCompositorGives)
{
    ProgramProcess program(m_profile, QStringLiteral(STRANDLINE_PROGRAM));
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitForHeadlines()) << program.Output().toStdString();
    ASSERT_TRUE(e2e::WaitFor([] { return WindowRect(OfClass(QStringLiteral("XTerm")))->top() == BarHeight; }));
    const QRect buttons(1920 - 40, 0, 40, BarHeight);
    QImage before;
    ASSERT_TRUE(e2e::WaitFor([&] {
        before = Screenshot(buttons);
        return DistinctColours(before) > 8;
    }));

    e2e::Harness side(QStringLiteral("strandline-side"),
                      {QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("WAYLAND_DISPLAY=") +
                                                                  SessionRuntimeFile(qEnvironmentVariable("WAYLAND_DISPLAY"))});
    ASSERT_TRUE(side.Send(QStringLiteral("show")).startsWith(QLatin1String("ok")));
    const QString docked = side.Send(QStringLiteral("edge 0"));
    ASSERT_TRUE(docked.startsWith(QLatin1String("ok 0 0 0 "))) << docked.toStdString();
    const int sideWidth = docked.split(QLatin1Char(' ')).value(4).toInt();
    ASSERT_GT(sideWidth, 0);
    QRect terminal;
    ASSERT_TRUE(e2e::WaitFor([&] {
        terminal = *WindowRect(OfClass(QStringLiteral("XTerm")));
        return terminal == QRect(sideWidth, BarHeight, 1920 - sideWidth, 1080 - BarHeight);
    })) << "terminal at " << Describe(terminal);
    // The side bar's strip runs up to the top of the screen; the bar starts beside it.
    EXPECT_TRUE(e2e::WaitFor([&] { return !ShowsBar(Screenshot(QRect(0, 0, sideWidth, BarHeight))); }));
    EXPECT_TRUE(e2e::WaitFor([&] { return Screenshot(buttons) == before; }, 5000))
        << "the bar's right end is off the screen";
    Screenshot(QRect(0, 0, 1920, 1080));
}

// The bar's own move loop on the layer surface (the harness's bar, which has free area to take
// it by; the program's bar is covered by its ticker and buttons): dragged from the top edge to the
// bottom one and back, it docks there with its strip. The pointer's places come from the surface the shell
// placed: a Wayland client is not told its own.
TEST_F(SwayBar, DraggedBetweenEdges)
{
    e2e::Harness bar(QStringLiteral("strandline-bar"),
                     {QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("WAYLAND_DISPLAY=") +
                                                                 SessionRuntimeFile(qEnvironmentVariable("WAYLAND_DISPLAY"))});
    ASSERT_TRUE(bar.Send(QStringLiteral("show")).startsWith(QLatin1String("ok")));
    bar.Send(QStringLiteral("float 200 150 700 190"));
    ASSERT_EQ(bar.Send(QStringLiteral("edge 1")), QStringLiteral("ok 1 0 0 1920 32 0 0"));
    ASSERT_TRUE(e2e::WaitFor([] { return WindowRect(OfClass(QStringLiteral("XTerm")))->top() == 32; }));

    const auto drag = [&](const QList<QPoint> &path) { Pointer(DragAlong(path)); };
    drag({{960, 16}, {960, 300}, {960, 700}, {960, 1075}});
    EXPECT_TRUE(e2e::WaitFor([&] { return bar.Send(QStringLiteral("state")) == QLatin1String("ok 3 0 1048 1920 1080 0 0"); }))
        << bar.Send(QStringLiteral("state")).toStdString();
    QRect terminal;
    EXPECT_TRUE(e2e::WaitFor([&] {
        terminal = *WindowRect(OfClass(QStringLiteral("XTerm")));
        return terminal == QRect(0, 0, 1920, 1048);
    })) << "terminal at " << Describe(terminal);
    Screenshot(QRect(0, 0, 1920, 1080));

    // Back up through the middle of the screen, where it floats on the way, to the top edge,
    // which takes it where it is let go.
    drag({{960, 1064}, {900, 1000}, {850, 450}, {800, 300}, {800, 4}});
    EXPECT_TRUE(e2e::WaitFor([&] { return bar.Send(QStringLiteral("state")) == QLatin1String("ok 1 0 0 1920 32 0 0"); }))
        << bar.Send(QStringLiteral("state")).toStdString();
    EXPECT_TRUE(e2e::WaitFor([&] {
        terminal = *WindowRect(OfClass(QStringLiteral("XTerm")));
        return terminal == QRect(0, 32, 1920, 1048);
    })) << "terminal at " << Describe(terminal);
}

// Dragged along its edge with Ctrl held (the seat's keyboard), the docked bar floats where the
// move loop puts it: its float size, centred under the pointer where the bar was pulled off its
// edge, and moved on with it from there; the terminal's strip is gone. (Without Ctrl the bar
// would stay docked: the pointer never leaves the edge's band.) Whether the keyboard was with an
// X window (the terminal, through XWayland) or with a Wayland one.
TEST_F(SwayBar, DraggedWithCtrlHeldItFloats)
{
    for (const bool waylandWindow : {false, true}) {
        SCOPED_TRACE(waylandWindow ? "a Wayland window had the keyboard" : "an X window had the keyboard");
        QProcess other;
        if (waylandWindow) {
            other.start(QStringLiteral("weston-flower"), {});
            ASSERT_TRUE(e2e::WaitFor([] {
                return WindowRect([](const QJsonObject &n) {
                           return n.value(QLatin1String("app_id")).toString().contains(QLatin1String("flower"))
                               && n.value(QLatin1String("focused")).toBool();
                       }).has_value();
            })) << "no Wayland window with the keyboard";
        }
        e2e::Harness bar(QStringLiteral("strandline-bar"),
                         {QStringLiteral("QT_QPA_PLATFORM=xcb"),
                          QStringLiteral("WAYLAND_DISPLAY=") + SessionRuntimeFile(qEnvironmentVariable("WAYLAND_DISPLAY"))});
        ASSERT_TRUE(bar.Send(QStringLiteral("show")).startsWith(QLatin1String("ok")));
        bar.Send(QStringLiteral("float 200 150 700 190"));
        ASSERT_EQ(bar.Send(QStringLiteral("edge 1")), QStringLiteral("ok 1 0 0 1920 32 0 0"));
        ASSERT_TRUE(e2e::WaitFor([] { return WindowRect(OfClass(QStringLiteral("XTerm")))->top() == 32; }));

        Pointer({QStringLiteral("key-down"), QStringLiteral("ctrl")});
        Pointer(DragAlong({{960, 16}, {600, 8}, {700, 10}}));
        Pointer({QStringLiteral("key-up"), QStringLiteral("ctrl")});
        // Pulled off at (600, 8): 500 x 40 from (350, 8); then 100 to the right and 2 down.
        EXPECT_TRUE(e2e::WaitFor([&] { return bar.Send(QStringLiteral("state")) == QLatin1String("ok 5 450 10 950 50 0 0"); }))
            << bar.Send(QStringLiteral("state")).toStdString();
        QRect terminal;
        EXPECT_TRUE(e2e::WaitFor([&] {
            terminal = *WindowRect(OfClass(QStringLiteral("XTerm")));
            return terminal.top() == 0 && terminal.height() == 1080;
        })) << "terminal at " << Describe(terminal);
        Screenshot(QRect(0, 0, 1920, 1080));
        if (waylandWindow) {
            other.kill();
            other.waitForFinished();
        }
    }
}

// On an output the compositor scales by 2, the bar keeps its size in the layout and its picture
// has a pixel for each of the screen's: text as sharp as the output can show it. A click still
// finds its headline.
TEST_F(SwayBar, SharpOnAnOutputScaledByTwo)
{
    e2e::Tool(QStringLiteral("swaymsg"), {QStringLiteral("output"), QStringLiteral("HEADLESS-1"),
                                          QStringLiteral("scale"), QStringLiteral("2")});
    ASSERT_TRUE(e2e::WaitFor([] { return WindowRect(OfClass(QStringLiteral("XTerm"))) == QRect(0, 0, 960, 540); }));
    ProgramProcess program(m_profile, QStringLiteral(STRANDLINE_PROGRAM));
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitForHeadlines()) << program.Output().toStdString();
    QRect terminal;
    EXPECT_TRUE(e2e::WaitFor([&] {
        terminal = *WindowRect(OfClass(QStringLiteral("XTerm")));
        return terminal == QRect(0, BarHeight, 960, 540 - BarHeight);
    })) << "terminal at " << Describe(terminal);

    // grim takes the strip at the output's pixels: 1920 × 100.
    QImage strip;
    ASSERT_TRUE(e2e::WaitFor([&] {
        strip = Screenshot(QRect(0, 0, 960, BarHeight));
        return ShowsBar(strip);
    })) << "the strip shows no bar";
    EXPECT_EQ(strip.size(), QSize(1920, 2 * BarHeight));
    EXPECT_GT(UnevenPixelBlocks(strip), 1000) << "the bar's picture is enlarged, not drawn at the output's scale";

    // The pointer's coordinates span the output's mode (1920 × 1080): the place in the layout,
    // doubled.
    Pointer({QStringLiteral("move"), QStringLiteral("600"), QStringLiteral("24"), QStringLiteral("click")});
    EXPECT_TRUE(program.WaitForClickedItem()) << program.Output().toStdString();
    Screenshot(QRect(0, 0, 960, 540));

    // Back to a scale of 1 while it runs: the bar spans the output's full width again, drawn at 1.
    e2e::Tool(QStringLiteral("swaymsg"), {QStringLiteral("output"), QStringLiteral("HEADLESS-1"),
                                          QStringLiteral("scale"), QStringLiteral("1")});
    EXPECT_TRUE(e2e::WaitFor([&] {
        terminal = *WindowRect(OfClass(QStringLiteral("XTerm")));
        return terminal == QRect(0, BarHeight, 1920, 1080 - BarHeight);
    })) << "terminal at " << Describe(terminal);
    EXPECT_TRUE(e2e::WaitFor([&] {
        strip = Screenshot(QRect(0, 0, 1920, BarHeight));
        return strip.size() == QSize(1920, BarHeight) && ShowsBar(strip);
    })) << "the strip shows no bar";
    // Its buttons at the right end of the output, not in the middle.
    EXPECT_TRUE(e2e::WaitFor([&] { return DistinctColours(Screenshot(QRect(1920 - 40, 0, 40, BarHeight))) > 8; }))
        << "the bar keeps the length it had at a scale of 2";
    Screenshot(QRect(0, 0, 1920, 1080));
}

// The height of the pointer's image (its black outline) in `box` of the layout, in the layout's
// pixels, on an output of `scale` (grim takes the box at the output's pixels).
int PointerHeight(const QRect &box, int scale)
{
    const QImage image = Screenshot(box);
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) < 50) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
    return top < 0 ? 0 : (bottom - top + scale) / scale;
}

// Over the bar the pointer keeps the size the theme gives it, on an output the compositor scales
// by 3 (for which the theme has no image of three times the size) as at 1, and after the output's
// scale changed under the resting pointer.
TEST_F(SwayBar, PointerKeepsItsSizeOverTheBarAtEveryScale)
{
    ProgramProcess program(m_profile, QStringLiteral(STRANDLINE_PROGRAM));
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitForHeadlines()) << program.Output().toStdString();
    ASSERT_TRUE(e2e::WaitFor([] { return WindowRect(OfClass(QStringLiteral("XTerm")))->top() == BarHeight; }));
    const auto scaleBy = [](int scale) {
        e2e::Tool(QStringLiteral("swaymsg"), {QStringLiteral("output"), QStringLiteral("HEADLESS-1"),
                                              QStringLiteral("scale"), QString::number(scale)});
    };
    // The next test finds the output at its scale of 1.
    const struct Restore {
        std::function<void(int)> scaleBy;
        ~Restore() { scaleBy(1); }
    } restoreScale{scaleBy};
    // Over the ticker (no black in the bar's picture there), to the bar's lower edge: what other
    // windows show below it is none of the test's.
    const QRect box(296, 8, 80, BarHeight - 8);
    Pointer({QStringLiteral("move"), QStringLiteral("300"), QStringLiteral("12"), QStringLiteral("wait"),
             QStringLiteral("300")});
    int atOne = 0;
    ASSERT_TRUE(Settles([&] { return (atOne = PointerHeight(box, 1)) > 8; })) << "no pointer over the bar";
    ASSERT_LT(atOne, 40);

    scaleBy(3);
    ASSERT_TRUE(e2e::WaitFor([] { return WindowRect(OfClass(QStringLiteral("XTerm"))) == QRect(0, BarHeight, 640, 360 - BarHeight); }));
    // The pointer's coordinates span the output's mode: the place in the layout, tripled. It
    // enters the bar anew from the terminal.
    Pointer({QStringLiteral("move"), QStringLiteral("900"), QStringLiteral("600"), QStringLiteral("wait"),
             QStringLiteral("300"), QStringLiteral("move"), QStringLiteral("900"), QStringLiteral("36"),
             QStringLiteral("wait"), QStringLiteral("500")});
    // Until the program sets it, the pointer keeps the image it had; once set, it stays.
    int atThree = 0;
    const auto sizedAtThree = [&] {
        atThree = PointerHeight(box, 3);
        return atThree > atOne / 2 && atThree * 2 <= atOne * 3;
    };
    EXPECT_TRUE(Settles(sizedAtThree))
        << "pointer " << atThree << " high at a scale of 3, " << atOne << " at 1";

    // Back to 1 while the pointer rests over the bar.
    scaleBy(1);
    ASSERT_TRUE(e2e::WaitFor([] { return WindowRect(OfClass(QStringLiteral("XTerm"))) == QRect(0, BarHeight, 1920, 1080 - BarHeight); }));
    int again = 0;
    const auto sizedAtOne = [&] {
        again = PointerHeight(box, 1);
        return again > atOne / 2 && again * 10 <= atOne * 12;
    };
    EXPECT_TRUE(Settles(sizedAtOne))
        << "pointer " << again << " high after the scale went back to 1, " << atOne << " before";
}

// Qt scaled by 2 on an output the compositor does not scale (QT_SCALE_FACTOR, as a user sets it
// for the program's windows on XWayland): as under X11, the bar is twice as high in the screen's
// pixels; it spans the whole edge with its buttons at the right end, a click finds the headline
// under the pointer, and the item window stands right below the bar.
TEST_F(SwayBar, QtScaledByTwoSpansTheEdgeAndTakesTwiceItsHeight)
{
    m_profile.SetEnvironment(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    // Not where the previous test left the pointer, on the bar's strip: a bar that appears under
    // the pointer stops its headlines as under a hovering hand, and the click below finds none.
    Pointer({QStringLiteral("move"), QStringLiteral("100"), QStringLiteral("700")});
    ProgramProcess program(m_profile, QStringLiteral(STRANDLINE_PROGRAM));
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitForHeadlines()) << program.Output().toStdString();
    const int height = 2 * BarHeight;
    QRect terminal;
    EXPECT_TRUE(e2e::WaitFor([&] {
        terminal = *WindowRect(OfClass(QStringLiteral("XTerm")));
        return terminal == QRect(0, height, 1920, 1080 - height);
    })) << "terminal at " << Describe(terminal);
    EXPECT_TRUE(e2e::WaitFor([&] { return ShowsBar(Screenshot(QRect(0, 0, 1920, height))); }))
        << "the strip shows no bar";
    const QRect buttons(1920 - 80, 0, 80, height);
    EXPECT_TRUE(e2e::WaitFor([&] { return DistinctColours(Screenshot(buttons)) > 8; })) << "no buttons at the right end";
    Pointer({QStringLiteral("move"), QStringLiteral("1200"), QStringLiteral("24"), QStringLiteral("click")});
    EXPECT_TRUE(program.WaitForClickedItem()) << program.Output().toStdString();
    QRect placed;
    EXPECT_TRUE(e2e::ItemWindowCentredAt(height, 1920, placed)) << "item window at " << Describe(placed);
    Screenshot(QRect(0, 0, 1920, 1080));
}

// A second monitor is another output: with "Monitor" naming it, the bar docks there, and the
// windows of the first output keep all of theirs.
TEST_F(SwayBar, DocksOnTheOutputThatMonitorNames)
{
    const QRect second(1920, 0, 1280, 1024);
    QProcess terminal;
    const QString output = PlugSecondOutputWithATerminal(second, terminal);
    ASSERT_FALSE(output.isEmpty());
    m_profile.Write({{QStringLiteral("Monitor"), QStringLiteral("1")}});
    ProgramProcess program(m_profile, QStringLiteral(STRANDLINE_PROGRAM));
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitForHeadlines()) << program.Output().toStdString();
    QRect rect;
    EXPECT_TRUE(e2e::WaitFor([&] {
        rect = *WindowRect(OfClass(QStringLiteral("SecondTerm")));
        return rect == second.adjusted(0, BarHeight, 0, 0);
    })) << "terminal on the second output at " << Describe(rect);
    EXPECT_TRUE(e2e::WaitFor([] { return ShowsBar(Screenshot(QRect(1920, 0, 1280, BarHeight))); }));
    EXPECT_EQ(WindowRect(OfClass(QStringLiteral("XTerm")))->top(), 0);
    Screenshot(QRect(0, 0, 3200, 1080));
    terminal.kill();
    terminal.waitForFinished();
}


// Outputs that come and go (with-sway.sh --outputs-on-x11: headless outputs cannot be taken away).
// The bar's output unplugged, the program runs on and the bar docks on the output that is left,
// as wide as that one (the tiled terminal there starts below its strip, the strip shows the bar
// to its right end); an output plugged again where the bar's was takes the bar back, the other
// output its whole area.
TEST_F(SwayBar, ItsOutputUnpluggedTheBarDocksOnTheOneLeftAndGoesBackWhenOneReturns)
{
    if (qEnvironmentVariableIsEmpty("SWAY_OUTPUTS_DISPLAY"))
        GTEST_SKIP() << "needs outputs that can be unplugged (e2e_sway_bar_outputs)";
    const QRect second(1920, 0, 1280, 1024);
    QProcess terminal;
    const QString output = PlugSecondOutputWithATerminal(second, terminal);
    ASSERT_FALSE(output.isEmpty());
    m_profile.Write({{QStringLiteral("Monitor"), QStringLiteral("1")}});
    ProgramProcess program(m_profile, QStringLiteral(STRANDLINE_PROGRAM));
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitForHeadlines()) << program.Output().toStdString();
    ASSERT_TRUE(e2e::WaitFor([&] {
        return WindowRect(OfClass(QStringLiteral("SecondTerm"))) == second.adjusted(0, BarHeight, 0, 0);
    }));

    const std::set<QString> first = OutputNames();
    UnplugOutput(output);
    ASSERT_EQ(OutputNames().size(), first.size() - 1);
    QRect rect;
    EXPECT_TRUE(e2e::WaitFor([&] {
        rect = *WindowRect(OfClass(QStringLiteral("XTerm")));
        return rect == QRect(0, BarHeight, 1920, 1080 - BarHeight);
    })) << "terminal at " << Describe(rect);
    EXPECT_TRUE(e2e::WaitFor([] { return ShowsBar(Screenshot(QRect(0, 0, 1920, BarHeight))); }));
    // The bar's right end (its buttons) at the output's right edge, not where the narrower
    // output's bar ended.
    EXPECT_TRUE(e2e::WaitFor([] { return ShowsBar(Screenshot(QRect(1300, 0, 620, BarHeight))); }))
        << "the bar does not reach the output's right edge";
    EXPECT_TRUE(program.Running());
    Screenshot(QRect(0, 0, 1920, 1080));

    const QString again = PlugOutput(second);
    EXPECT_TRUE(e2e::WaitFor([&] {
        rect = *WindowRect(OfClass(QStringLiteral("XTerm")));
        return rect == QRect(0, 0, 1920, 1080);
    })) << "terminal at " << Describe(rect);
    EXPECT_TRUE(e2e::WaitFor([&] { return ShowsBar(Screenshot(QRect(second.topLeft(), QSize(1280, BarHeight)))); }))
        << "the bar is not back on the output plugged in again";
    EXPECT_TRUE(program.Running());
    Screenshot(QRect(0, 0, 3200, 1080));
    terminal.kill();
    terminal.waitForFinished();
    UnplugOutput(again);
}

// The only output unplugged, and another one plugged in: the program runs on, and the bar docks
// there.
TEST_F(SwayBar, TheOnlyOutputUnpluggedAndAnotherPluggedInTheBarDocksThere)
{
    if (qEnvironmentVariableIsEmpty("SWAY_OUTPUTS_DISPLAY"))
        GTEST_SKIP() << "needs outputs that can be unplugged (e2e_sway_bar_outputs)";
    ProgramProcess program(m_profile, QStringLiteral(STRANDLINE_PROGRAM));
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitForHeadlines()) << program.Output().toStdString();
    ASSERT_TRUE(e2e::WaitFor([] { return WindowRect(OfClass(QStringLiteral("XTerm")))->top() == BarHeight; }));

    for (const QString &output : OutputNames())
        UnplugOutput(output);
    ASSERT_TRUE(OutputNames().empty());
    // A while without any output.
    e2e::WaitFor([] { return false; }, 2000);
    EXPECT_TRUE(program.Running());

    const QRect other(0, 0, 1600, 900);
    PlugOutput(other);
    QRect rect;
    EXPECT_TRUE(e2e::WaitFor([&] {
        rect = *WindowRect(OfClass(QStringLiteral("XTerm")));
        return rect == other.adjusted(0, BarHeight, 0, 0);
    })) << "terminal at " << Describe(rect);
    EXPECT_TRUE(e2e::WaitFor([&] { return ShowsBar(Screenshot(QRect(0, 0, other.width(), BarHeight))); }));
    EXPECT_TRUE(e2e::WaitFor([&] { return ShowsBar(Screenshot(QRect(other.width() - 300, 0, 300, BarHeight))); }))
        << "the bar does not reach the output's right edge";
    EXPECT_TRUE(program.Running());
    Screenshot(other);
}


// Without XWayland (with-sway.sh --no-xwayland) the program's other windows are Qt's Wayland
// windows, which sway tiles beside anything else on the workspace unless they have a parent or a
// fixed size: the settings dialog (fixed) and the new feed dialog (its child) float, and so does
// the item window, which the user sizes.
TEST(SwayWithoutXWayland, TheItemWindowAndTheDialogsFloat)
{
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs sway without XWayland (e2e_sway_bar_no_xwayland)";
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) << "run under scripts/with-sway.sh";
    ScratchProfile profile;
    ASSERT_TRUE(e2e::UseDemoProfileInWaylandSession(profile));
    SwayPointer pointer;
    const auto started = [](ProgramProcess &program) {
        return program.Started() && program.WaitForHeadlines();
    };

    {
        // Started with an address: the bar, then the settings dialog at its feed pages and in it
        // the new feed dialog (no other window of the program's to stand beside).
        ProgramProcess program(profile, QStringLiteral(STRANDLINE_PROGRAM),
                               {QStringLiteral(STRANDLINE_SOURCE_DIR "/resources/demo/sport.xml")});
        ASSERT_TRUE(started(program)) << program.Output().toStdString();
        const auto settings = Named(QStringLiteral("Einstellungen"));
        const auto newFeed = Named(QStringLiteral("Neuen RSS Feed anlegen"));
        ASSERT_TRUE(e2e::WaitFor([&] { return WindowRect(settings) && WindowRect(newFeed); }))
            << "no dialogs: " << program.Output().toStdString();
        EXPECT_TRUE(e2e::WaitFor([&] { return Floats(settings); })) << "the settings dialog is tiled";
        EXPECT_TRUE(e2e::WaitFor([&] { return Floats(newFeed); })) << "the new feed dialog is tiled";
        e2e::WaitFor([] { return false; }, 500);
        Screenshot(QRect(0, 0, 1920, 1080));
    }

    ProgramProcess program(profile, QStringLiteral(STRANDLINE_PROGRAM));
    ASSERT_TRUE(started(program)) << program.Output().toStdString();
    ASSERT_TRUE(e2e::WaitFor([] { return ShowsBar(Screenshot(QRect(0, 0, 1920, BarHeight))); }));
    pointer({QStringLiteral("move"), QStringLiteral("600"), QStringLiteral("12"), QStringLiteral("click")});
    const auto message = Named(QStringLiteral("frmMessage"));
    ASSERT_TRUE(e2e::WaitFor([&] { return WindowRect(message).has_value(); })) << "no item window";
    EXPECT_TRUE(e2e::WaitFor([&] { return Floats(message); })) << "the item window is tiled";
    Screenshot(QRect(0, 0, 1920, 1080));
    // Its size is not fixed for that: the compositor sizes it as asked.
    Sway({QStringLiteral("[title=\"frmMessage\"]"), QStringLiteral("resize"), QStringLiteral("set"),
          QStringLiteral("800"), QStringLiteral("px"), QStringLiteral("500"), QStringLiteral("px")});
    QRect rect;
    EXPECT_TRUE(e2e::WaitFor([&] {
        rect = WindowRect(message).value_or(QRect());
        return rect.size() == QSize(800, 500);
    })) << "item window at " << Describe(rect);
    // And the window fills that size (its lower right corner is no empty desktop).
    EXPECT_TRUE(e2e::WaitFor([&] {
        const QImage screen = Screenshot(QRect(0, 0, 1920, 1080));
        return screen.pixel(rect.right() - 20, rect.bottom() - 3) != screen.pixel(1900, 1070);
    })) << "the item window does not fill its new size";
}

} // namespace
