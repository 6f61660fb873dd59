#pragma once
// The main window on the platform's doubles: the in-memory desktop shell, sound player, hot keys
// and window list, with monitors and settings the test chooses. The tests run on Qt's offscreen
// platform (no window manager moves the bar behind their back); feeds come from local files or
// the real HTTP test server.

#include "platform/fakes/FakeAppBarShell.h"
#include "platform/fakes/FakeDesktopWindows.h"
#include "platform/fakes/FakeExternalBrowser.h"
#include "platform/fakes/FakeGlobalHotKey.h"
#include "platform/fakes/FakeSoundPlayer.h"
#include "settings/Settings.h"
#include "settings/Subscriptions.h"
#include "mainwindow/ApplySettings.h"
#include "shell/FeedRefresh.h"
#include "message/GlyphButton.h"
#include "mainwindow/MainWindow.h"
#include "ticker/Ticker.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

inline void PrintTo(const TRect &r, std::ostream *os)
{
    *os << "TRect(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

inline QString rssWith(const QStringList &titles, const QString &linkBase = QStringLiteral("http://example.org/"))
{
    QString items;
    for (const QString &title : titles)
        items += QStringLiteral("<item><title>%1</title><link>%2%1</link></item>").arg(title, linkBase);
    return QStringLiteral("<rss version=\"2.0\"><channel><title>C</title>%1</channel></rss>").arg(items);
}

inline TFeed subscriptionOf(const QString &title, const QString &link)
{
    TFeed feed;
    feed.Title = title;
    feed.Link = link;
    return feed;
}

// Every ticker line of `band` with the title of the item behind it, when the band has items.
inline bool ItemsMatchLines(const TfrmMain &f, int band)
{
    const TFeedItems &items = band == 0 ? f.TopItems() : f.BottomItems();
    const QStringList &lines = band == 0 ? f.Ticker->TopText() : f.Ticker->BottomText();
    if (items.isEmpty())
        return true;
    if (items.size() != lines.size())
        return false;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].Title != lines[i])
            return false;
    return true;
}

class MainWindowTest : public ::testing::Test {
protected:
    static constexpr TRect Screen{0, 0, 1920, 1080};

    void SetUp() override
    {
        TAppBarMetrics metrics;
        metrics.DragFullWindows = false;  // no slide animation: every placement at once
        shell.SetMetrics(metrics);
        Subscriptions = TSubscriptions();
        FeedsChanged = false;
        settings = MakeDefaultSettings(0, Screen.ToQRect());
        settings.Update = QStringLiteral("Start");
        settings.Warnings = false;
    }

    void TearDown() override
    {
        frmMain.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Subscriptions = TSubscriptions();
    }

    TMainWindowServices Services()
    {
        TMainWindowServices services;
        services.Shell = &shell;
        services.Sound = &sound;
        services.HotKeys = &hotKeys;
        services.Windows = &windows;
        services.Browser = &browser;
        services.Resources = resources;
        services.Monitors = [this] { return monitors; };
        services.LoadSettings = [this] { Settings = settings; };
        services.SaveSettings = [this] { ++saves; };
        return services;
    }

    // The main window shown with `settings`, its first refresh over.
    TfrmMain &Show()
    {
        frmMain = std::make_unique<TfrmMain>(Services());
        frmMain->Refresh().setCacheFolder(cacheFolder.path() + QLatin1Char('/'));
        frmMain->show();
        WaitForRefresh();
        return *frmMain;
    }

    void WaitForRefresh()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !frmMain->Refresh().isRunning(); }, 30'000));
        QCoreApplication::processEvents();
    }

    // Settings changed by the test reach the window.
    void Apply() { ApplySettings(*frmMain); }

    QString LocalFeed(const QString &name, const QStringList &titles)
    {
        QFile file(cacheFolder.filePath(name));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(rssWith(titles).toUtf8());
        return QStringLiteral("file://") + file.fileName();
    }

    FakeAppBarShell shell;
    FakeSoundPlayer sound;
    FakeGlobalHotKey hotKeys;
    FakeDesktopWindows windows;
    FakeExternalBrowser browser;
    const TResourceLibrary *resources = nullptr;
    TMonitors monitors{{Screen.ToQRect()}, 0};
    TSettings settings;
    int saves = 0;
    QTemporaryDir cacheFolder;
    std::unique_ptr<TfrmMain> frmMain;
};
