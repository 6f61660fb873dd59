// End to end: the built program `strandline` on a real X server under openbox, fed by the
// scripted local HTTP server, for a user of its own (ScratchProfile). The checks look from
// outside: the bar's window and properties, a screenshot of its area, where openbox puts a
// maximised xterm, the settings file, the exit codes, and the program's trace on stderr (the
// lines handed to the ticker, the notification sound, the item a click found, the save).

#include "DesktopTools.h"
#include "ProgramProcess.h"
#include "ScratchProfile.h"
#include "http/HttpTestServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <optional>
#include <vector>

namespace {

using namespace e2e;
using testsupport::HttpTestServer;

const QString Program = QStringLiteral(STRANDLINE_PROGRAM);
const QRect Screen(0, 0, 1920, 1080);
constexpr int BarHeight = 50;
// The glyph buttons' column at the bar's right end.
constexpr int ButtonPanelWidth = 68;

// Start-up, a refresh, a window manager's reaction: generous bounds for a loaded machine.
constexpr int Patience = 60000;

const QString Monday = QStringLiteral("Mon, 06 May 2024 08:00:00 GMT");
const QString Tuesday = QStringLiteral("Tue, 07 May 2024 08:00:00 GMT");

// --- Feeds ----------------------------------------------------------------------------------

QString LinkOf(const QString &title)
{
    return QStringLiteral("http://news.example/") + QString(title).replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("-"));
}

QString Rss(const QStringList &titles)
{
    QString items;
    for (const QString &title : titles)
        items += QStringLiteral("<item><title>%1</title><link>%2</link></item>").arg(title, LinkOf(title));
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel>"
                          "<title>Test</title><link>http://news.example/</link>%1</channel></rss>").arg(items);
}

QJsonObject Feed(const QStringList &titles, const QString &lastModified, double delaySeconds = 0)
{
    QJsonObject route{{"body", Rss(titles)}, {"last_modified", lastModified}};
    if (delaySeconds > 0)
        route.insert("delay", delaySeconds);
    return route;
}

const QStringList NewsTitles{QStringLiteral("Hafen erweitert: neue Kaimauer für größere Schiffe"),
                             QStringLiteral("Stadtrat beschließt längere Öffnungszeiten der Bibliothek"),
                             QStringLiteral("Wetter: Sturmböen an der Küste erwartet")};
const QStringList TechTitles{QStringLiteral("Neuer Prozessor halbiert den Strombedarf"),
                             QStringLiteral("Glasfaser erreicht die letzten Dörfer im Landkreis")};
const QStringList SportTitles{QStringLiteral("Heimsieg im Derby nach spätem Ausgleich"),
                              QStringLiteral("Regatta auf der Förde bei Flaute abgesagt")};

// --- Profiles -------------------------------------------------------------------------------

using Values = QMap<QString, QString>;

// A bar docked at the top, 50 pixels high, of fixed height, both bands shown, refreshed only at
// start. The user's own design: black bands, headlines in pure red (top) and lime (bottom), so
// that a screenshot tells text from background.
Values BarProfile()
{
    Values values{
        {"Position", "Top"}, {"Monitor", "0"}, {"Height", QString::number(BarHeight)}, {"Fixed", "1"},
        {"AutoHide", "0"}, {"ShowSubTicker", "1"}, {"ShowButtons", "1"}, {"ShowTickerOnNotify", "0"},
        {"PlaySoundOnNotify", "0"}, {"SoundFile", "Standard"}, {"TopSpeed", "3"}, {"BottomSpeed", "3"},
        {"DrawingStyle", "0"}, {"FadeAlignment", "0"}, {"Style", "User"}, {"Update", "Start"},
        {"UpdateInterval", "0"}, {"Warnings", "0"},
    };
    for (const char *color : {"TopColorFrom", "TopColorTo", "BottomColorFrom", "BottomColorTo", "BgColorFrom", "BgColorTo"})
        values.insert(QStringLiteral("Appearance/") + color, "clBlack");
    const auto font = [&](const QString &name, const QString &color) {
        values.insert("Appearance/" + name + "Name", "DejaVu Sans");
        values.insert("Appearance/" + name + "Size", "12");
        values.insert("Appearance/" + name + "Color", color);
        values.insert("Appearance/" + name + "Style", "1");
    };
    font("TopFont", "clRed");
    font("TopHighlightFont", "clYellow");
    font("TopSeparatorFont", "clGray");
    font("BottomFont", "clLime");
    font("BottomHighlightFont", "clYellow");
    font("BottomSeparatorFont", "clGray");
    for (const char *band : {"Top", "Bottom"}) {
        values.insert(QStringLiteral("Appearance/%1HighlighterToken").arg(band), "#");
        values.insert(QStringLiteral("Appearance/%1Separator").arg(band), "+++");
    }
    return values;
}

enum class Band { Top = 1, Bottom = 2 };

void Subscribe(Values &values, const QString &title, const QString &url, Band band)
{
    const QString key = QStringLiteral("Feeds/") + title + QLatin1Char('/');
    values.insert(key + "URL", url);
    values.insert(key + "Category", "Test");
    values.insert(key + "Ticker", QString::number(int(band)));
    values.insert(key + "LimitType", "0");
    values.insert(key + "Limit", "0");
}

// --- Reading the trace ----------------------------------------------------------------------

// One refresh as the trace shows it: the lines each band got, and the sounds played after.
struct TracedRefresh {
    QStringList top;
    QStringList bottom;
    int sounds = 0;
    // The trace goes on after it (the next refresh has begun), so nothing more belongs to it.
    bool closed = false;
    qsizetype firstLine = 0;  // index of its first trace line
};

std::vector<TracedRefresh> Refreshes(const QStringList &trace)
{
    static const QRegularExpression bandLine(QStringLiteral("^ticker (top|bottom) (\\d+): (.*)$"));
    std::vector<TracedRefresh> refreshes;
    for (qsizetype i = 0; i < trace.size(); ++i) {
        const QString &line = trace[i];
        if (line.startsWith(QLatin1String("ticker top: "))) {
            if (!refreshes.empty())
                refreshes.back().closed = true;
            refreshes.push_back({});
            refreshes.back().firstLine = i;
        }
        if (refreshes.empty())
            continue;
        const auto match = bandLine.match(line);
        if (match.hasMatch())
            (match.captured(1) == QLatin1String("top") ? refreshes.back().top : refreshes.back().bottom).append(match.captured(3));
        else if (line.startsWith(QLatin1String("sound ")))
            ++refreshes.back().sounds;
    }
    return refreshes;
}

// The lines of the last refresh whose bottom band has been handed over; none before that.
std::optional<TracedRefresh> LastRefresh(const QStringList &trace)
{
    std::vector<TracedRefresh> refreshes = Refreshes(trace);
    const auto bottomHandedOver = [&](const TracedRefresh &refresh) {
        return std::any_of(trace.begin() + refresh.firstLine, trace.end(),
                           [](const QString &line) { return line.startsWith(QLatin1String("ticker bottom: ")); });
    };
    while (!refreshes.empty() && !bottomHandedOver(refreshes.back()))
        refreshes.pop_back();
    if (refreshes.empty())
        return std::nullopt;
    return refreshes.back();
}

// A traced ticker click: "click top 1: line <text> | item <title> | link <link>" or
// "click top 1: no item".
struct TracedClick {
    QString band;
    int index = -1;
    bool item = false;
    QString line;
    QString title;
    QString link;
    qsizetype traceLine = 0;
};

std::vector<TracedClick> Clicks(const QStringList &trace)
{
    static const QRegularExpression click(QStringLiteral("^click (\\w+) (-?\\d+): (.*)$"));
    static const QRegularExpression found(QStringLiteral("^line (.*) \\| item (.*) \\| link (.*)$"));
    std::vector<TracedClick> clicks;
    for (qsizetype i = 0; i < trace.size(); ++i) {
        const auto match = click.match(trace[i]);
        if (!match.hasMatch())
            continue;
        TracedClick c{match.captured(1), match.captured(2).toInt(), false, {}, {}, {}, i};
        const auto item = found.match(match.captured(3));
        if (item.hasMatch()) {
            c.item = true;
            c.line = item.captured(1);
            c.title = item.captured(2);
            c.link = item.captured(3);
        }
        clicks.push_back(c);
    }
    return clicks;
}

// --- Looking at the screen ------------------------------------------------------------------

QImage Screenshot(const QRect &area)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

int CountPixels(const QImage &image, const QRect &area, const std::function<bool(QRgb)> &wanted)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += wanted(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

bool IsRed(QRgb c) { return qRed(c) >= 200 && qGreen(c) <= 60 && qBlue(c) <= 60; }
bool IsLime(QRgb c) { return qGreen(c) >= 200 && qRed(c) <= 60 && qBlue(c) <= 60; }

// Headline pixels in both bands of a bar at `bar`: red in the top half of the ticker, lime in
// the bottom half (the ticker ends where the button column begins).
bool HeadlinesDrawn(const QRect &bar)
{
    const QImage shot = Screenshot(bar);
    const int tickerWidth = bar.width() - ButtonPanelWidth;
    const int half = bar.height() / 2;
    return CountPixels(shot, QRect(0, 0, tickerWidth, half), IsRed) >= 20
           && CountPixels(shot, QRect(0, half, tickerWidth, bar.height() - half), IsLime) >= 20;
}

std::vector<long> TopStrut(int height, int width)
{
    return {0, 0, height, 0, 0, 0, 0, 0, 0, width - 1, 0, 0};
}

// --- The fixture ----------------------------------------------------------------------------

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "run inside scripts/with-display.sh";
        ASSERT_TRUE(profile.IsValid());
        ASSERT_TRUE(server.isRunning());
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), Screen);
    }

    // Three feeds on two bands: news and technology on top, sport below.
    Values ThreeFeeds()
    {
        server.route("/news.xml", Feed(NewsTitles, Monday));
        server.route("/tech.xml", Feed(TechTitles, Monday));
        server.route("/sport.xml", Feed(SportTitles, Monday));
        Values values = BarProfile();
        Subscribe(values, "Nachrichten", server.url("/news.xml"), Band::Top);
        Subscribe(values, "Technik", server.url("/tech.xml"), Band::Top);
        Subscribe(values, "Sport", server.url("/sport.xml"), Band::Bottom);
        return values;
    }

    // True once the last refresh has handed the three feeds' titles to the ticker.
    static bool ShowsThreeFeeds(const QStringList &trace)
    {
        const std::optional<TracedRefresh> last = LastRefresh(trace);
        return last && last->top == NewsTitles + TechTitles && last->bottom == SportTitles;
    }

    // A program that has docked at the top and shown the three feeds: its bar's window.
    QString ExpectDockedWithThreeFeeds(ProgramProcess &program)
    {
        EXPECT_TRUE(program.Started());
        EXPECT_TRUE(program.WaitForTrace(ShowsThreeFeeds, Patience)) << program.Output().toStdString();
        const QString bar = program.Window();
        EXPECT_FALSE(bar.isEmpty()) << program.Output().toStdString();
        if (bar.isEmpty())
            return bar;
        const QRect expected(0, 0, Screen.width(), BarHeight);
        EXPECT_TRUE(WaitFor([&] { return Numbers(bar, "_NET_WM_STRUT_PARTIAL") == TopStrut(BarHeight, Screen.width()); }, Patience))
            << PropertyText(bar, "_NET_WM_STRUT_PARTIAL").toStdString();
        EXPECT_TRUE(WaitFor([&] { return ClientRect(bar) == expected; }, Patience)) << Describe(ClientRect(bar));
        EXPECT_TRUE(WaitFor([&] { return HeadlinesDrawn(expected); }, Patience)) << "no headline pixels in the bar";
        return bar;
    }

    ScratchProfile profile;
    HttpTestServer server;
};

// --- Docking, headlines, maximised windows --------------------------------------------------

TEST_F(ProgramTest, DocksAtTheTopShowsTheHeadlinesOfThreeFeedsAndMaximisedWindowsStayBelow)
{
    profile.Write(ThreeFeeds());
    ProgramProcess program(profile, Program);
    const QString bar = ExpectDockedWithThreeFeeds(program);
    ASSERT_FALSE(bar.isEmpty());
    EXPECT_TRUE(PropertyText(bar, "_NET_WM_WINDOW_TYPE").contains("_NET_WM_WINDOW_TYPE_DOCK"));

    MaximisedXterm xterm("strandline-xterm");
    const QRect below(0, BarHeight, Screen.width(), Screen.height() - BarHeight);
    EXPECT_EQ(xterm.FrameBecomes(below), below);
    EXPECT_TRUE(program.Running());
}

// In a Wayland session with XWayland (GNOME's, say) Qt would take its Wayland plugin wherever it
// is installed and a compositor answers; the bar must still dock through the X display.
TEST_F(ProgramTest, InAWaylandSessionWithAnXDisplayDocksThroughX11)
{
    const QString waylandPlugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqwayland-generic.so");
    ASSERT_TRUE(QFileInfo::exists(waylandPlugin)) << "Qt's Wayland plugin (qt6-wayland) is missing";
    const QString runtime = profile.Folder() + QStringLiteral("/runtime");
    HeadlessWayland compositor(runtime, QStringLiteral("strandline-wayland"));
    ASSERT_TRUE(compositor.Listening()) << compositor.Output().toStdString();
    profile.SetEnvironment(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("strandline-wayland"));
    profile.SetEnvironment(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    profile.Write(ThreeFeeds());

    ProgramProcess program(profile, Program);
    const QString bar = ExpectDockedWithThreeFeeds(program);
    ASSERT_FALSE(bar.isEmpty());
    MaximisedXterm xterm("strandline-xterm");
    const QRect below(0, BarHeight, Screen.width(), Screen.height() - BarHeight);
    EXPECT_EQ(xterm.FrameBecomes(below), below);
}

// --- Two monitors: a 3200 x 1080 screen split into 1920 x 1080 and 1280 x 1024 -------------

// The bar docked on the second monitor; that monitor removed, the bar docks on the one that is
// left (as wide as that one, its strip with it), and back on the second when it returns. The
// setting keeps naming the second monitor.
class ProgramTwoMonitors : public ProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "run inside scripts/with-display.sh";
        ASSERT_TRUE(profile.IsValid());
        ASSERT_TRUE(server.isRunning());
        Tool("xrandr", {"--setmonitor", "LEFT", "1920/508x1080/286+0+0", "screen"});
        AddRightMonitor();
    }
    static void AddRightMonitor() { Tool("xrandr", {"--setmonitor", "RIGHT", "1280/338x1024/271+1920+0", "none"}); }
};

TEST_F(ProgramTwoMonitors, TheBarsMonitorRemovedItDocksOnTheOtherAndGoesBackWhenItReturns)
{
    Values values = ThreeFeeds();
    values.insert("Monitor", "1");
    profile.Write(values);
    ProgramProcess program(profile, Program);
    ASSERT_TRUE(program.WaitForTrace(ShowsThreeFeeds, Patience)) << program.Output().toStdString();
    const QString bar = program.Window();
    ASSERT_FALSE(bar.isEmpty()) << program.Output().toStdString();
    const QRect onRight(1920, 0, 1280, BarHeight);
    const QRect onLeft(0, 0, 1920, BarHeight);
    const std::vector<long> rightStrut{0, 0, BarHeight, 0, 0, 0, 0, 0, 1920, 3199, 0, 0};
    EXPECT_TRUE(WaitFor([&] { return ClientRect(bar) == onRight; }, Patience)) << Describe(ClientRect(bar));
    EXPECT_EQ(Numbers(bar, "_NET_WM_STRUT_PARTIAL"), rightStrut);

    Tool("xrandr", {"--delmonitor", "RIGHT"});
    EXPECT_TRUE(WaitFor([&] { return ClientRect(bar) == onLeft; }, Patience)) << Describe(ClientRect(bar));
    EXPECT_TRUE(WaitFor([&] { return Numbers(bar, "_NET_WM_STRUT_PARTIAL") == TopStrut(BarHeight, 1920); }, Patience))
        << PropertyText(bar, "_NET_WM_STRUT_PARTIAL").toStdString();
    EXPECT_TRUE(WaitFor([&] { return HeadlinesDrawn(onLeft); }, Patience)) << "no headline pixels in the bar";

    AddRightMonitor();
    EXPECT_TRUE(WaitFor([&] { return ClientRect(bar) == onRight; }, Patience)) << Describe(ClientRect(bar));
    EXPECT_TRUE(WaitFor([&] { return Numbers(bar, "_NET_WM_STRUT_PARTIAL") == rightStrut; }, Patience))
        << PropertyText(bar, "_NET_WM_STRUT_PARTIAL").toStdString();
    EXPECT_TRUE(program.Running());
}

// --- Single instance ------------------------------------------------------------------------

TEST_F(ProgramTest, SecondStartEndsAtOnceWithExitCodeZeroAndLeavesOneBar)
{
    profile.Write(ThreeFeeds());
    ProgramProcess first(profile, Program);
    const QString bar = ExpectDockedWithThreeFeeds(first);
    ASSERT_FALSE(bar.isEmpty());
    const QString wmClass = PropertyText(bar, "WM_CLASS");
    ASSERT_TRUE(wmClass.contains("strandline", Qt::CaseInsensitive)) << wmClass.toStdString();

    ProgramProcess second(profile, Program);
    ASSERT_TRUE(second.Started());
    ASSERT_TRUE(second.WaitForExit(Patience));
    EXPECT_EQ(second.ExitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.ExitCode(), 0);
    // Silent: it neither loaded anything nor said anything.
    EXPECT_TRUE(second.Trace().isEmpty()) << second.Output().toStdString();

    EXPECT_TRUE(first.Running());
    QStringList bars;
    for (const QString &window : ClientWindows()) {
        if (PropertyText(window, "WM_CLASS") == wmClass)
            bars.append(window);
    }
    EXPECT_EQ(bars, QStringList{bar});
}

// A second start with an address hands it to the running copy, which opens the new feed dialog
// on its feed pages with the address, a web page's feed found. A later hand-over goes into the
// dialogs already open.
TEST_F(ProgramTest, AnAddressGivenToASecondStartOpensTheNewFeedDialogOfTheFirst)
{
    profile.Write(ThreeFeeds());
    server.route("/seite.html",
                 {{"headers", QJsonObject{{"Content-Type", "text/html; charset=utf-8"}}},
                  {"body", "<!DOCTYPE html><html><head><title>Hafenblatt</title><link rel=\"alternate\" "
                           "type=\"application/rss+xml\" title=\"Hafen\" href=\"/hafen.xml\"></head><body></body></html>"}});
    server.route("/hafen.xml", Feed(NewsTitles, Monday));
    ProgramProcess first(profile, Program);
    ASSERT_FALSE(ExpectDockedWithThreeFeeds(first).isEmpty());

    const auto handOver = [&](const QString &argument) {
        ProgramProcess second(profile, Program, {argument});
        EXPECT_TRUE(second.Started());
        EXPECT_TRUE(second.WaitForExit(Patience));
        EXPECT_EQ(second.ExitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.ExitCode(), 0) << second.Output().toStdString();
    };
    const auto traced = [&](const QString &line) {
        return first.WaitForTrace([&](const QStringList &trace) { return trace.contains(line); }, Patience);
    };
    const auto windowsNamed = [](const QString &title) {
        return Tool("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"}).split('\n', Qt::SkipEmptyParts).size();
    };

    handOver(server.url("/seite.html"));
    EXPECT_TRUE(traced("new feed address " + server.url("/hafen.xml") + " (found)")) << first.Output().toStdString();
    EXPECT_FALSE(FindWindow("Neuen RSS Feed anlegen").isEmpty());

    // With both dialogs open: the same dialogs take the next address.
    const QString other = server.url("/anderer.xml");
    handOver(QString(other).replace("http://", "feed://"));
    EXPECT_TRUE(traced("new feed address " + other)) << first.Output().toStdString();
    EXPECT_EQ(windowsNamed("Einstellungen"), 1);
    EXPECT_EQ(windowsNamed("Neuen RSS Feed anlegen"), 1);
    EXPECT_TRUE(first.Running());
}

// With no copy running, the program starts with the address: the bar, then the new feed dialog.
TEST_F(ProgramTest, AnAddressGivenAtTheFirstStartOpensTheNewFeedDialog)
{
    profile.Write(ThreeFeeds());
    QFile own(profile.Folder() + "/eigener feed.xml");
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write(Rss(SportTitles).toUtf8());
    own.close();
    // A path relative to where the program is started.
    ProgramProcess program(profile, Program, {"eigener feed.xml"});
    ASSERT_TRUE(program.Started());
    EXPECT_TRUE(program.WaitForTrace(ShowsThreeFeeds, Patience)) << program.Output().toStdString();
    EXPECT_TRUE(program.WaitForTrace(
        [&](const QStringList &trace) { return trace.contains("new feed address file://" + own.fileName()); }, Patience))
        << program.Output().toStdString();
    EXPECT_FALSE(FindWindow("Neuen RSS Feed anlegen").isEmpty());
}

// --- Timed refresh and notification sound ----------------------------------------------------

TEST_F(ProgramTest, TimedRefreshPlaysTheSoundOnlyAfterAFeedChanged)
{
    const QStringList before{QStringLiteral("Pegel steigt langsam")};
    const QStringList after{QStringLiteral("Pegel steigt langsam"), QStringLiteral("Deich hält dem Hochwasser stand")};
    const QStringList steady{QStringLiteral("Markt am Samstag wie gewohnt")};
    server.route("/river.xml", Feed(before, Monday));
    server.route("/market.xml", Feed(steady, Monday));
    Values values = BarProfile();
    Subscribe(values, "Fluss", server.url("/river.xml"), Band::Top);
    Subscribe(values, "Markt", server.url("/market.xml"), Band::Bottom);
    // The stored interval is taken as it is (the dialog's own floor is a minute under the
    // lock-down, 15 minutes without): a few seconds keep the test short.
    values.insert("Update", "Minute");
    values.insert("UpdateInterval", "3000");
    values.insert("PlaySoundOnNotify", "1");
    profile.Write(values);
    ProgramProcess program(profile, Program);
    ASSERT_TRUE(program.Started());

    // The first refresh finds both feeds new; the timed ones after it find nothing changed.
    const auto closedRefreshes = [&] {
        std::vector<TracedRefresh> closed;
        for (const TracedRefresh &refresh : Refreshes(program.Trace())) {
            if (refresh.closed)
                closed.push_back(refresh);
        }
        return closed;
    };
    ASSERT_TRUE(WaitFor([&] { return closedRefreshes().size() >= 3; }, 3 * Patience)) << program.Output().toStdString();
    std::vector<TracedRefresh> refreshes = closedRefreshes();
    EXPECT_EQ(refreshes[0].top, before);
    EXPECT_EQ(refreshes[0].bottom, steady);
    EXPECT_EQ(refreshes[0].sounds, 1);
    for (size_t i = 1; i < refreshes.size(); ++i) {
        EXPECT_EQ(refreshes[i].top, before) << "refresh " << i;
        EXPECT_EQ(refreshes[i].sounds, 0) << "refresh " << i;
    }
    EXPECT_TRUE(program.Trace().contains("sound Standard"));

    // One feed changes its date and its body: the next timed refresh brings it, with one sound,
    // and the refreshes after it are quiet again.
    const size_t unchanged = refreshes.size();
    server.route("/river.xml", Feed(after, Tuesday));
    const auto firstWithChange = [&]() -> std::optional<size_t> {
        const std::vector<TracedRefresh> all = closedRefreshes();
        for (size_t i = unchanged; i < all.size(); ++i) {
            if (all[i].top == after)
                return i;
        }
        return std::nullopt;
    };
    ASSERT_TRUE(WaitFor([&] {
        const std::optional<size_t> changed = firstWithChange();
        return changed && closedRefreshes().size() >= *changed + 3;
    }, 3 * Patience)) << program.Output().toStdString();
    refreshes = closedRefreshes();
    const size_t changed = *firstWithChange();
    for (size_t i = unchanged; i < refreshes.size(); ++i) {
        EXPECT_EQ(refreshes[i].top, i < changed ? before : after) << "refresh " << i;
        EXPECT_EQ(refreshes[i].bottom, steady) << "refresh " << i;
        EXPECT_EQ(refreshes[i].sounds, i == changed ? 1 : 0) << "refresh " << i;
    }
}

// A user's short interval against feeds and servers that ask to be asked less often: in 30 s of
// refreshes every 3 s, the plain feed is asked at each refresh, the others only as they allow.
TEST_F(ProgramTest, TimedRefreshLeavesAloneWhatHintsAndServersAskToWaitFor)
{
    const auto feedWith = [](const QString &title, const QString &channel) {
        return QJsonObject{{"body", QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel>"
                                                   "<title>Test</title>%1<item><title>%2</title></item></channel></rss>")
                                        .arg(channel, title)},
                           {"last_modified", Monday}};
    };
    const int hour = QDateTime::currentDateTimeUtc().time().hour();
    server.route("/plain.xml", feedWith("Ohne Hinweise", ""));
    server.route("/ttl.xml", feedWith("Mit ttl", "<ttl>60</ttl>"));
    server.route("/skip.xml", feedWith("Ausgelassen", QStringLiteral("<skipHours><hour>%1</hour><hour>%2</hour></skipHours>")
                                                          .arg(hour).arg((hour + 1) % 24)));
    server.route("/busy.xml", {{"status", 429}, {"head_status", 429}, {"headers", QJsonObject{{"Retry-After", "3600"}}}});
    server.route("/broken.xml", {{"status", 500}, {"head_status", 500}});
    Values values = BarProfile();
    Subscribe(values, "Ohne", server.url("/plain.xml"), Band::Top);
    Subscribe(values, "TTL", server.url("/ttl.xml"), Band::Top);
    Subscribe(values, "Skip", server.url("/skip.xml"), Band::Top);
    Subscribe(values, "Busy", server.url("/busy.xml"), Band::Bottom);
    Subscribe(values, "Kaputt", server.url("/broken.xml"), Band::Bottom);
    values.insert("Update", "Minute");
    values.insert("UpdateInterval", "3000");
    values.insert("Warnings", "0");
    profile.Write(values);
    ProgramProcess program(profile, Program);
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitForTrace([](const QStringList &trace) { return !Refreshes(trace).empty(); }, Patience));

    QThread::sleep(30);
    std::vector<TracedRefresh> refreshes = Refreshes(program.Trace());
    const auto requests = [&](const QString &path) { return server.count("HEAD", path) + server.count("GET", path); };
    std::cout << "refreshes " << refreshes.size() << "; requests: plain " << requests("/plain.xml") << ", ttl "
              << requests("/ttl.xml") << ", skipHours " << requests("/skip.xml") << ", 429 " << requests("/busy.xml")
              << ", failing " << requests("/broken.xml") << std::endl;
    ASSERT_GE(refreshes.size(), 8u);
    EXPECT_GE(server.count("HEAD", "/plain.xml"), int(refreshes.size()) - 1);
    EXPECT_EQ(requests("/ttl.xml"), 2) << "one HEAD and one GET at start";
    EXPECT_EQ(requests("/skip.xml"), 2);
    EXPECT_EQ(requests("/busy.xml"), 1);
    // Waits of 3, 6, 12 and 24 s after the failures at 0, 3, 9 and 21 s.
    EXPECT_GE(requests("/broken.xml"), 3);
    EXPECT_LE(requests("/broken.xml"), 5);
    // The feeds left alone keep their items (the bands list subscriptions in the store's order).
    QStringList expectedTop = refreshes[0].top;
    expectedTop.sort();
    EXPECT_EQ(expectedTop, (QStringList{"Ausgelassen", "Mit ttl", "Ohne Hinweise"}));
    for (const TracedRefresh &refresh : refreshes) {
        if (refresh.closed)
            EXPECT_EQ(refresh.top, refreshes[0].top);
    }
}

// --- Floating rectangle saved at the end and restored at the next start ----------------------

class FloatingBar : public ProgramTest {
protected:
    // A floating bar at (200, 150), 700 x 50, showing the three feeds.
    Values FloatingProfile()
    {
        Values values = ThreeFeeds();
        values.insert("Position", "Float");
        values.insert("FloatLeft", "200");
        values.insert("FloatTop", "150");
        values.insert("FloatWidth", "900");
        values.insert("FloatHeight", QString::number(150 + BarHeight));
        return values;
    }

    // The program's bar once it floats at `where`; empty if it does not get there.
    static QString FloatsAt(ProgramProcess &program, const QRect &where)
    {
        EXPECT_TRUE(program.WaitForTrace(ShowsThreeFeeds, Patience)) << program.Output().toStdString();
        const QString bar = program.Window();
        EXPECT_FALSE(bar.isEmpty()) << program.Output().toStdString();
        if (bar.isEmpty())
            return bar;
        EXPECT_TRUE(WaitFor([&] { return ClientRect(bar) == where; }, Patience)) << Describe(ClientRect(bar));
        EXPECT_TRUE(Numbers(bar, "_NET_WM_STRUT_PARTIAL").empty());
        return bar;
    }

    // Moves the bar by its window manager to (left, top); returns where it is then.
    static QRect MoveTo(const QString &bar, int left, int top, const QRect &from)
    {
        EXPECT_TRUE(Managed(bar));
        QRect moved;
        EXPECT_TRUE(WaitFor([&] {
            Tool("wmctrl", {"-i", "-r", bar, "-e", QStringLiteral("0,%1,%2,-1,-1").arg(left).arg(top)});
            return WaitFor([&] { return (moved = ClientRect(bar)) != from; }, 1000);
        }, Patience));
        // Settled: the same place twice in a row.
        WaitFor([&] {
            const QRect before = moved;
            QThread::msleep(200);
            return (moved = ClientRect(bar)) == before;
        }, Patience);
        return moved;
    }

    void ExpectStored(const QRect &where)
    {
        EXPECT_EQ(profile.Value("Position"), "Float");
        EXPECT_EQ(profile.Value("FloatLeft"), QString::number(where.left()));
        EXPECT_EQ(profile.Value("FloatTop"), QString::number(where.top()));
        EXPECT_EQ(profile.Value("FloatWidth"), QString::number(where.left() + where.width()));
        EXPECT_EQ(profile.Value("FloatHeight"), QString::number(where.top() + where.height()));
    }

    // Ends the program the way `close` does, then starts it again: the bar floats where it was.
    void ExpectRestoredAfter(const std::function<void(ProgramProcess &, const QString &)> &close)
    {
        profile.Write(FloatingProfile());
        const QRect start(200, 150, 700, BarHeight);
        QRect moved;
        {
            ProgramProcess program(profile, Program);
            const QString bar = FloatsAt(program, start);
            ASSERT_FALSE(bar.isEmpty());
            moved = MoveTo(bar, 420, 610, start);
            ASSERT_NE(moved, start);
            close(program, bar);
            ASSERT_TRUE(program.WaitForExit(Patience)) << program.Output().toStdString();
            EXPECT_EQ(program.ExitStatus(), QProcess::NormalExit);
            EXPECT_EQ(program.ExitCode(), 0);
            EXPECT_EQ(program.Trace().count("settings saved"), 1)
                << program.Output().toStdString();
        }
        ExpectStored(moved);

        ProgramProcess again(profile, Program);
        const QString bar = FloatsAt(again, moved);
        EXPECT_FALSE(bar.isEmpty());
    }
};

TEST_F(FloatingBar, SigtermSavesTheSettingsAndTheNextStartRestoresTheRectangle)
{
    ExpectRestoredAfter([](ProgramProcess &program, const QString &) { program.Terminate(); });
}

TEST_F(FloatingBar, ExitButtonSavesTheSettingsAndTheNextStartRestoresTheRectangle)
{
    ExpectRestoredAfter([](ProgramProcess &, const QString &bar) {
        // Floating, the exit button sits at the bottom of the button column, 48 pixels into it
        // and 4 pixels above the bar's bottom edge; it is 13 pixels square.
        const QRect client = ClientRect(bar);
        const QPoint exit(client.right() - ButtonPanelWidth + 48 + 7, client.bottom() - 4 - 6);
        Pointer({{"mousemove", QString::number(exit.x()), QString::number(exit.y())},
                 {"mousemove", QString::number(exit.x() + 1), QString::number(exit.y())},
                 {"click", "1"}});
    });
}

// --- The floating bar on the desktop ----------------------------------------------------------

// The program has no task-bar button of its own, floating as docked: openbox's window switcher
// (Alt+Tab) passes it over, and task bars and pagers read the same states.
TEST_F(FloatingBar, HasNoTaskBarPagerOrSwitcherEntry)
{
    profile.Write(FloatingProfile());
    ProgramProcess program(profile, Program);
    const QString bar = FloatsAt(program, QRect(200, 150, 700, BarHeight));
    ASSERT_FALSE(bar.isEmpty());
    ASSERT_TRUE(Managed(bar));
    EXPECT_TRUE(PropertyText(bar, "_NET_WM_WINDOW_TYPE").contains("_NET_WM_WINDOW_TYPE_NORMAL"));
    EXPECT_TRUE(WaitFor([&] {
        const QString state = PropertyText(bar, "_NET_WM_STATE");
        return state.contains("_NET_WM_STATE_SKIP_TASKBAR") && state.contains("_NET_WM_STATE_SKIP_PAGER");
    }, Patience)) << PropertyText(bar, "_NET_WM_STATE").toStdString();

    MaximisedXterm xterm("strandline-xterm");
    const QString terminal = FindWindow("strandline-xterm");
    ASSERT_FALSE(terminal.isEmpty());
    const auto activeWindow = [] { return Tool("xdotool", {"getactivewindow"}).trimmed().toLong(); };
    const long terminalId = terminal.toLong(nullptr, 0);
    ASSERT_TRUE(WaitFor([&] { return activeWindow() == terminalId; }, Patience));
    for (int i = 0; i < 2; ++i) {
        Pointer({{"key", "alt+Tab"}});
        QThread::msleep(500);
        EXPECT_NE(activeWindow(), bar.toLong(nullptr, 0)) << "Alt+Tab, " << i + 1 << ". time";
    }
}

// Moved by the window manager, then the settings applied (here by the presentation-mode hot key
// of the lock-down): the bar stays where it was moved, in presentation mode as without, and that
// place is the one saved.
TEST_F(FloatingBar, MovedThenSwitchedToPresentationModeByTheHotKeyStaysWhereItWasMoved)
{
    Values values = FloatingProfile();
    values.insert("Enterprise/Active", "1");
    values.insert("Enterprise/PMShortCut", "STRG+P");
    profile.Write(values);
    const QRect start(200, 150, 700, BarHeight);
    ProgramProcess program(profile, Program);
    const QString bar = FloatsAt(program, start);
    ASSERT_FALSE(bar.isEmpty());
    const QRect moved = MoveTo(bar, 420, 610, start);
    ASSERT_NE(moved, start);

    const auto switchedTo = [&](const char *state, int times) {
        return WaitFor([&] { return program.Trace().count(QStringLiteral("presentation mode ") + state) >= times; }, Patience);
    };
    const auto stays = [&] {
        // Settled: the same place twice in a row.
        QRect now = ClientRect(bar);
        WaitFor([&] {
            const QRect before = now;
            QThread::msleep(300);
            return (now = ClientRect(bar)) == before;
        }, Patience);
        return now;
    };
    Pointer({{"key", "ctrl+p"}});
    ASSERT_TRUE(switchedTo("on", 1)) << program.Output().toStdString();
    EXPECT_EQ(stays(), moved);
    Pointer({{"key", "ctrl+p"}});
    ASSERT_TRUE(switchedTo("off", 1)) << program.Output().toStdString();
    EXPECT_EQ(stays(), moved);

    program.Terminate();
    ASSERT_TRUE(program.WaitForExit(Patience));
    ExpectStored(moved);
}

// --- Without the resource library ------------------------------------------------------------

TEST_F(ProgramTest, StartsAndShowsTheFeedsWithoutDataRcc)
{
    // A copy of the program in a folder of its own: no Data.rcc beside it, no share/strandline
    // above it.
    QTemporaryDir install;
    ASSERT_TRUE(install.isValid());
    ASSERT_TRUE(QDir(install.path()).mkpath("bin"));
    const QString copy = install.filePath("bin/strandline");
    ASSERT_TRUE(QFile::copy(Program, copy));
    ASSERT_TRUE(QFile::setPermissions(copy, QFile::permissions(Program)));
    ASSERT_TRUE(QFileInfo::exists(QFileInfo(Program).dir().filePath("Data.rcc")))
        << "the built program has its Data.rcc; the copy must not";
    ASSERT_FALSE(QFileInfo::exists(install.filePath("bin/Data.rcc")));
    ASSERT_FALSE(QFileInfo::exists(install.filePath("share")));

    profile.Write(ThreeFeeds());
    ProgramProcess program(profile, copy);
    const QString bar = ExpectDockedWithThreeFeeds(program);
    EXPECT_FALSE(bar.isEmpty());
    EXPECT_TRUE(program.Running());
}

// --- A click while a slow feed is being refreshed --------------------------------------------

TEST_F(ProgramTest, ClickDuringARefreshOfASlowFeedFindsTheItemOfTheLineShown)
{
    // The slow feed comes first on the top band: while it is awaited, nothing of the new
    // refresh has reached the band. Every answer of it takes `slow` seconds (its first load
    // asks twice, date and document); the timer's period is longer than that first load, so
    // between two refreshes the ticker runs and draws the band's lines.
    const double slow = 12;
    const QStringList slowTitles{QStringLiteral("Langsame Meldung eins: Fähre fährt wieder nach Fahrplan"),
                                 QStringLiteral("Langsame Meldung zwei: Brücke wird im Sommer saniert")};
    server.route("/slow.xml", Feed(slowTitles, Monday, slow));
    server.route("/news.xml", Feed(NewsTitles, Monday));
    server.route("/sport.xml", Feed(SportTitles, Monday));
    Values values = BarProfile();
    Subscribe(values, "ALangsam", server.url("/slow.xml"), Band::Top);
    Subscribe(values, "BNachrichten", server.url("/news.xml"), Band::Top);
    Subscribe(values, "Sport", server.url("/sport.xml"), Band::Bottom);
    // One headline at a time, at the band's left edge: the click's place always holds a line.
    values.insert("DrawingStyle", "1");
    values.insert("FadeAlignment", "0");
    values.insert("Update", "Minute");
    values.insert("UpdateInterval", QString::number(int(4 * slow * 1000)));
    profile.Write(values);
    ProgramProcess program(profile, Program);
    ASSERT_TRUE(program.Started());
    const QString bar = program.Window();
    ASSERT_FALSE(bar.isEmpty()) << program.Output().toStdString();
    ASSERT_TRUE(WaitFor([&] { return ClientRect(bar) == QRect(0, 0, Screen.width(), BarHeight); }, Patience));
    // While feeds load, the logo panel with the progress display takes the bar's left end, 120
    // pixels: the ticker begins right of it.
    const QPoint onTopBand(120 + 40, BarHeight / 4);
    const auto click = [&] {
        Pointer({{"mousemove", QString::number(onTopBand.x()), QString::number(onTopBand.y())},
                 {"mousemove", QString::number(onTopBand.x() + 1), QString::number(onTopBand.y())},
                 {"click", "1"}});
    };

    // During the first refresh the band shows its placeholder, which has no item.
    const auto headRequests = [&] { return server.count("HEAD", "/slow.xml"); };
    ASSERT_TRUE(WaitFor([&] { return headRequests() == 1; }, Patience));
    click();
    ASSERT_TRUE(program.WaitForTrace([](const QStringList &trace) { return !Clicks(trace).empty(); }, Patience))
        << program.Output().toStdString();
    const TracedClick first = Clicks(program.Trace()).front();
    EXPECT_FALSE(first.item) << program.Trace().join('\n').toStdString();
    // A click that met the placeholder line leads to the subscriptions: the settings dialog
    // opens, modal, and is closed again so that the bar takes the next click.
    if (first.band != QLatin1String("none")) {
        const auto settingsShown = [] {
            return Tool("xdotool", {"search", "--onlyvisible", "--name", "^Einstellungen$"}).trimmed();
        };
        ASSERT_TRUE(WaitFor([&] { return !settingsShown().isEmpty(); }, Patience)) << program.Output().toStdString();
        Tool("wmctrl", {"-i", "-c", settingsShown().split('\n').value(0)});
        ASSERT_TRUE(WaitFor([&] { return settingsShown().isEmpty(); }, Patience));
    }

    const QStringList firstLines = slowTitles + NewsTitles;
    ASSERT_TRUE(program.WaitForTrace([&](const QStringList &trace) {
        const std::optional<TracedRefresh> last = LastRefresh(trace);
        return last && last->top == firstLines;
    }, 3 * Patience)) << program.Output().toStdString();

    // The news change meanwhile; the timed refresh asks the slow feed first and waits for it.
    const QStringList newNews{QStringLiteral("Neu: Hafenfest verschoben")};
    server.route("/news.xml", Feed(newNews, Tuesday));
    ASSERT_TRUE(WaitFor([&] { return headRequests() == 2; }, 3 * Patience)) << program.Output().toStdString();
    click();
    ASSERT_TRUE(program.WaitForTrace([](const QStringList &trace) { return Clicks(trace).size() == 2; }, Patience))
        << program.Output().toStdString();

    // The click found the item of the line the band showed, from the refresh before.
    const QStringList trace = program.Trace();
    const TracedClick found = Clicks(trace).back();
    ASSERT_TRUE(found.item) << trace.join('\n').toStdString();
    EXPECT_EQ(found.band, "top");
    EXPECT_EQ(found.title, found.line);
    EXPECT_EQ(found.link, LinkOf(found.title));
    ASSERT_GE(found.index, 0);
    ASSERT_LT(found.index, firstLines.size());
    EXPECT_EQ(found.line, firstLines[found.index]);
    // ... and it came while the refresh was still waiting for the slow feed.
    ASSERT_TRUE(program.WaitForTrace([&](const QStringList &t) {
        const std::optional<TracedRefresh> last = LastRefresh(t);
        return last && last->top == slowTitles + newNews;
    }, 3 * Patience)) << program.Output().toStdString();
    const std::vector<TracedRefresh> refreshes = Refreshes(program.Trace());
    ASSERT_GE(refreshes.size(), 2u);
    EXPECT_LT(found.traceLine, refreshes[1].firstLine) << program.Trace().join('\n').toStdString();
}

// --- A screen scaled by 2 -------------------------------------------------------------------

// The program with QT_SCALE_FACTOR=2 on the 1920 x 1080 screen: 960 x 540 logical pixels. Its
// bar, 50 logical pixels high, takes 100 device pixels; one headline fades in at the top band's
// left edge, so that a click's place is known.
TEST_F(ProgramTest, ScaledByTwoKeepsItsDeviceHeightAndAClickFindsTheHeadlineUnderThePointer)
{
    const QString headline = NewsTitles[0];
    server.route("/news.xml", Feed({headline}, Monday));
    server.route("/sport.xml", Feed(SportTitles, Monday));
    Values values = BarProfile();
    Subscribe(values, "Nachrichten", server.url("/news.xml"), Band::Top);
    Subscribe(values, "Sport", server.url("/sport.xml"), Band::Bottom);
    values.insert("DrawingStyle", "1");
    values.insert("FadeAlignment", "0");
    profile.Write(values);
    profile.SetEnvironment("QT_SCALE_FACTOR", "2");
    ProgramProcess program(profile, Program);
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitForTrace([&](const QStringList &trace) {
        const std::optional<TracedRefresh> last = LastRefresh(trace);
        return last && last->top == QStringList{headline} && last->bottom == SportTitles;
    }, Patience)) << program.Output().toStdString();
    const QString bar = program.Window();
    ASSERT_FALSE(bar.isEmpty()) << program.Output().toStdString();

    const int deviceHeight = 2 * BarHeight;
    EXPECT_TRUE(WaitFor([&] { return Numbers(bar, "_NET_WM_STRUT_PARTIAL") == TopStrut(deviceHeight, Screen.width()); }, Patience))
        << PropertyText(bar, "_NET_WM_STRUT_PARTIAL").toStdString();
    EXPECT_TRUE(WaitFor([&] { return ClientRect(bar) == QRect(0, 0, Screen.width(), deviceHeight); }, Patience))
        << Describe(ClientRect(bar));
    MaximisedXterm xterm("strandline-xterm");
    const QRect below(0, deviceHeight, Screen.width(), Screen.height() - deviceHeight);
    EXPECT_EQ(xterm.FrameBecomes(below), below);

    // The headline's columns in the top band, once it has faded in: the text on black.
    const QRect topBand(0, 0, Screen.width() - 2 * ButtonPanelWidth, deviceHeight / 2);
    int first = -1, last = -1;
    ASSERT_TRUE(WaitFor([&] {
        const QImage shot = Screenshot(topBand);
        first = last = -1;
        for (int x = 0; x < shot.width(); ++x)
            if (CountPixels(shot, QRect(x, 0, 1, shot.height()), IsRed) > 0) {
                first = first < 0 ? x : first;
                last = x;
            }
        return first >= 0 && last - first > 200;
    }, Patience)) << "the headline did not show";

    const auto clickAt = [&](int x) {
        const QString y = QString::number(deviceHeight / 4);
        Pointer({{"mousemove", QString::number(x), y}, {"mousemove", QString::number(x + 1), y}, {"click", "1"}});
    };
    // On the headline: its item. Right of its end, where twice its logical width would still
    // reach: nothing.
    clickAt((first + last) / 2);
    ASSERT_TRUE(program.WaitForTrace([](const QStringList &trace) { return Clicks(trace).size() == 1; }, Patience))
        << program.Output().toStdString();
    clickAt(last + 40);
    ASSERT_TRUE(program.WaitForTrace([](const QStringList &trace) { return Clicks(trace).size() == 2; }, Patience))
        << program.Output().toStdString();
    const std::vector<TracedClick> clicks = Clicks(program.Trace());
    ASSERT_TRUE(clicks[0].item) << program.Trace().join('\n').toStdString();
    EXPECT_EQ(clicks[0].band, "top");
    EXPECT_EQ(clicks[0].line, headline);
    EXPECT_EQ(clicks[0].title, headline);
    EXPECT_EQ(clicks[0].link, LinkOf(headline));
    EXPECT_FALSE(clicks[1].item) << program.Trace().join('\n').toStdString();
}

} // namespace
