// End to end: the built program speaks the desktop's language. Started for the same scratch user
// first on an English desktop, then on a German one, it shows its notice in the bar, its error
// box and its settings dialog in that language (the notice read from its trace, the window
// titles from the X server), and the values it stores keep the names the other language reads.

#include "DesktopTools.h"
#include "ProgramProcess.h"
#include "ScratchProfile.h"
#include "http/HttpTestServer.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace e2e;
using testsupport::HttpTestServer;

const QString Program = QStringLiteral(STRANDLINE_PROGRAM);
constexpr int BarHeight = 50;
constexpr int Patience = 60000;

struct Desktop {
    const char *lang;
    QString errorTitle;
    QString notice;  // the bar's notice when the one feed has no items
    QString settingsTitle;
};

TEST(ProgramLanguage, EnglishThenGermanDesktopShowTheirTextsAndKeepTheStoredNames)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "run inside scripts/with-display.sh";
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ScratchProfile profile;
    HttpTestServer server;
    ASSERT_TRUE(profile.IsValid());
    ASSERT_TRUE(server.isRunning());

    // One band that fades its notice in at the centre; the one feed is not there, and errors are
    // reported in a box.
    const QMap<QString, QString> values{
        {"Position", "Top"}, {"Monitor", "0"}, {"Height", QString::number(BarHeight)}, {"Fixed", "1"},
        {"AutoHide", "0"}, {"ShowSubTicker", "0"}, {"ShowButtons", "1"}, {"ShowTickerOnNotify", "0"},
        {"PlaySoundOnNotify", "0"}, {"SoundFile", "Standard"}, {"DrawingStyle", "1"}, {"FadeAlignment", "2"},
        {"Update", "Start"}, {"UpdateInterval", "0"}, {"Warnings", "1"},
        {"Feeds/Hafen/URL", server.url("/missing.xml")}, {"Feeds/Hafen/Category", "Allgemein"},
        {"Feeds/Hafen/Ticker", "1"}, {"Feeds/Hafen/LimitType", "0"}, {"Feeds/Hafen/Limit", "0"},
    };
    profile.Write(values);

    const Desktop desktops[] = {
        {"en_US.UTF-8", "Error", "No news are available at the moment!", "Settings"},
        {"de_DE.UTF-8", "Fehler", "Es sind zurzeit keine Nachrichten verfügbar!", "Einstellungen"},
    };
    for (const Desktop &desktop : desktops) {
        SCOPED_TRACE(desktop.lang);
        profile.SetEnvironment(QStringLiteral("LANG"), QString::fromLatin1(desktop.lang));
        ProgramProcess program(profile, Program);
        ASSERT_TRUE(program.Started());

        // The refresh reports the missing feed in an error box; closed, the bar shows its notice.
        const QString box = FindWindow(desktop.errorTitle);
        ASSERT_FALSE(box.isEmpty()) << program.Output().toStdString();
        Tool("wmctrl", {"-i", "-c", box});
        const QString noticeLine = QStringLiteral(": ") + desktop.notice;
        EXPECT_TRUE(program.WaitForTrace([&](const QStringList &trace) {
            return std::any_of(trace.begin(), trace.end(), [&](const QString &line) {
                return line.startsWith(QLatin1String("ticker top ")) && line.endsWith(noticeLine);
            });
        }, Patience)) << program.Output().toStdString();

        // A click on the notice opens the settings dialog.
        ASSERT_FALSE(program.Window().isEmpty());
        Tool("xdotool", {"mousemove", QString::number(screen.width() / 2), QString::number(BarHeight / 2), "click", "1"});
        EXPECT_FALSE(FindWindow(desktop.settingsTitle).isEmpty()) << program.Output().toStdString();

        program.Terminate();
        ASSERT_TRUE(program.WaitForExit(Patience));
        EXPECT_EQ(program.ExitCode(), 0);
        // Saved at the end, as the other language reads them.
        EXPECT_EQ(profile.Value(QStringLiteral("Feeds/Hafen/Category")), QStringLiteral("Allgemein"));
        EXPECT_EQ(profile.Value(QStringLiteral("SoundFile")), QStringLiteral("Standard"));
        EXPECT_TRUE(program.Output().contains(QLatin1String("settings saved"))) << program.Output().toStdString();
    }
}

} // namespace
