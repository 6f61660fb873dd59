// The program's bar under sway, a Wayland compositor with the layer shell and XWayland, as a
// user of that desktop starts it: the bar docks as a layer surface and tiled windows start
// below it, the headlines scroll, and a click on one opens the item window. The test runs
// inside scripts/with-sway.sh; it looks at the desktop with swaymsg (the layout tree) and grim
// (the screen), and drives the seat's pointer with the project's virtual_pointer.

#include "DesktopTools.h"
#include "ProgramProcess.h"
#include "ScratchProfile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>

namespace {

constexpr int BarHeight = 50;

QString SessionRuntimeFile(const QString &name)
{
    return QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath(name);
}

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

// What the screen shows in `rect` now.
QImage Screenshot(const QRect &rect)
{
    const QString file = SessionRuntimeFile(QStringLiteral("shot.png"));
    QFile::remove(file);
    const QString geometry =
        QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
    e2e::Tool(QStringLiteral("grim"), {QStringLiteral("-g"), geometry, file});
    QImage image(file);
    // For a person to look at: STRANDLINE_SHOTS_DIR keeps each picture under a name of its own.
    if (const QString keep = qEnvironmentVariable("STRANDLINE_SHOTS_DIR"); !keep.isEmpty()) {
        static int count = 0;
        e2e::Tool(QStringLiteral("grim"), {QDir(keep).filePath(QStringLiteral("sway-e2e-%1.png").arg(++count))});
    }
    return image;
}

int DistinctColours(const QImage &image)
{
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

void Pointer(const QStringList &actions)
{
    QProcess pointer;
    pointer.start(QStringLiteral(STRANDLINE_VIRTUAL_POINTER), actions);
    ASSERT_TRUE(pointer.waitForFinished(10000));
    ASSERT_EQ(pointer.exitCode(), 0) << pointer.readAllStandardError().toStdString();
}

class SwayBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) << "run under scripts/with-sway.sh";
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "sway started without XWayland";
        ASSERT_TRUE(m_profile.IsValid());
        // The demo profile: three local feeds on two bands, the bar docked at the top, 50 high.
        QProcess demo;
        demo.start(QStringLiteral(STRANDLINE_SOURCE_DIR "/scripts/demo-profile.sh"),
                   {QDir(m_profile.Folder()).filePath(QStringLiteral("config"))});
        ASSERT_TRUE(demo.waitForFinished(10000));
        ASSERT_EQ(demo.exitCode(), 0);
        // The profile has a runtime folder of its own; the compositor's socket is named in full.
        m_profile.SetEnvironment(QStringLiteral("WAYLAND_DISPLAY"),
                                 SessionRuntimeFile(qEnvironmentVariable("WAYLAND_DISPLAY")));
        m_profile.SetEnvironment(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));

        // A terminal that sway tiles over the whole output until the bar takes its strip.
        m_terminal.start(QStringLiteral("xterm"), {});
        ASSERT_TRUE(e2e::WaitFor([] { return WindowRect(OfClass(QStringLiteral("XTerm"))).has_value(); }));
        ASSERT_EQ(WindowRect(OfClass(QStringLiteral("XTerm")))->top(), 0);
    }

    void TearDown() override
    {
        m_terminal.kill();
        m_terminal.waitForFinished();
    }

    ScratchProfile m_profile;
    QProcess m_terminal;
};

TEST_F(SwayBar, DocksAsALayerSurfaceScrollsAndAClickOpensTheItemWindow)
{
    ProgramProcess program(m_profile, QStringLiteral(STRANDLINE_PROGRAM));
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitForTrace([](const QStringList &trace) {
        return trace.filter(QStringLiteral("ticker top:")).size() > 0;
    }, 60000)) << program.Output().toStdString();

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
        return DistinctColours(first) > 20;
    })) << "the strip shows no bar";
    EXPECT_TRUE(e2e::WaitFor([&] { return Screenshot(strip) != first; }, 5000)) << "the headlines stand still";

    // A click on a headline of the top band finds its item and opens the item window.
    Pointer({QStringLiteral("move"), QStringLiteral("600"), QStringLiteral("12"), QStringLiteral("click")});
    ASSERT_TRUE(program.WaitForTrace([](const QStringList &trace) {
        return !trace.filter(QRegularExpression(QStringLiteral("^click top \\d+: .*\\| item "))).isEmpty();
    }, 20000)) << program.Output().toStdString();
    EXPECT_TRUE(e2e::WaitFor([] { return WindowRect(Named(QStringLiteral("frmMessage"))).has_value(); }));
    const std::optional<QRect> message = WindowRect(Named(QStringLiteral("frmMessage")));
    ASSERT_TRUE(message.has_value());
    EXPECT_GE(message->top(), BarHeight) << "the item window covers the bar: " << Describe(*message);
    Screenshot(QRect(0, 0, 1920, 1080));
}

} // namespace
