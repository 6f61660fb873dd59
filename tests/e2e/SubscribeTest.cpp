// End to end: a user subscribes to a feed through the dialogs and sees it scroll. The program's
// windows run in this process, made and joined as the program makes them (TProgramWindows), on
// a real X server under openbox with the desktop's real bar shell; the feed comes from the
// scripted HTTP server. The user's steps are real: the click on the empty band goes through
// the X server (xdotool), the dialogs are driven with QTest on their widgets, and what the bar
// shows is read back from the screen.

#include "DesktopTools.h"
#include "ModalAnswers.h"
#include "http/HttpTestServer.h"
#include "mainwindow/ProgramWindows.h"
#include "newfeed/NewFeedForm.h"
#include "platform/AppBarShell.h"
#include "platform/desktop/DesktopPlatform.h"
#include "settings/ProgramSettings.h"
#include "settings/Settings.h"
#include "settings/Subscriptions.h"
#include "settingsdialog/FeedPages.h"
#include "shell/FeedRefresh.h"
#include "ticker/Ticker.h"
#include "ui_FeedPages.h"
#include "ui_NewFeedForm.h"
#include "ui_SettingsDialog.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using testsupport::HttpTestServer;

// A user of its own: settings, designs and cache in a scratch folder.
const QTemporaryDir &ScratchHome()
{
    static QTemporaryDir home;
    return home;
}

const bool isolated = [] {
    const QTemporaryDir &home = ScratchHome();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral("cache"))));
    return true;
}();

constexpr int Patience = 60000;

const QString ChannelTitle = QStringLiteral("Küstenwache");
const QStringList Headlines{QStringLiteral("Seenotretter bergen Segler vor Helgoland"),
                            QStringLiteral("Leuchtfeuer am Nordkap wieder in Betrieb"),
                            QStringLiteral("Fischkutter laufen wegen Sturm nicht aus")};

QString Rss()
{
    QString items;
    for (const QString &title : Headlines)
        items += QStringLiteral("<item><title>%1</title><link>http://news.example/%2</link></item>")
                     .arg(title)
                     .arg(items.size());
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel>"
                          "<title>%1\r\n</title><link>http://news.example/</link>%2</channel></rss>")
        .arg(ChannelTitle, items);
}

QStringList TitlesOf(const TFeedItems &items)
{
    QStringList titles;
    for (const TFeedItem &item : items)
        titles << item.Title;
    return titles;
}

// A point on the text of the top band, in screen coordinates; none while it has none.
std::optional<QPoint> TopBandText(const TTicker &ticker)
{
    for (const TTickerHitArea &area : ticker.HitAreas()) {
        if (area.Band != BandTop || area.Right - area.Left < 40)
            continue;
        const int left = std::max(area.Left, 0) + 10;
        if (left >= std::min(area.Right, ticker.width()) - 10)
            continue;
        return ticker.mapToGlobal(QPoint(left, (area.Top + area.Bottom) / 2));
    }
    return std::nullopt;
}

// The band's strip as the screen shows it.
QImage Screenshot(const QRect &rect)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height()).toImage();
}

// Clicks `action` in the menu that `open` pops up, as the mouse would.
void ClickInNextPopup(QAction *action)
{
    QTimer::singleShot(0, [action] {
        QMenu *menu = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            return menu && menu->isVisible() && !menu->actionGeometry(action).isEmpty();
        }, Patience));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    });
}

TEST(Subscribe, AFeedSubscribedByItsAddressAndPutOnTheTopBandScrollsAfterOk)
{
    HttpTestServer server;
    ASSERT_TRUE(server.isRunning());
    server.route(QStringLiteral("/kueste"), QJsonObject{{"body", Rss()}, {"last_modified", "Mon, 06 May 2024 08:00:00 GMT"}});
    const QString address = server.url(QStringLiteral("/kueste"));

    TMainWindowServices services;
    services.Shell = CreateAppBarShell(QCoreApplication::instance());
    TProgramWindows windows(services);
    TfrmMain &frmMain = windows.frmMain();
    TfrmSettings &frmSettings = windows.frmSettings();
    frmMain.show();

    // A first start: no subscriptions, the bands show their notice.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frmMain.FormShown() && !frmMain.Refresh().isRunning(); }, Patience));
    ASSERT_TRUE(FeedPool.isEmpty());
    std::optional<QPoint> notice;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (notice = TopBandText(*frmMain.Ticker)).has_value(); }, Patience));

    // The dialogs, answered in the order they open: the settings dialog at its feed pages, and
    // in it the new feed dialog.
    QString openedAt;
    ModalAnswers answers;
    answers.answer([&](QWidget *modal) {
        ASSERT_EQ(modal, &frmSettings);
        TFeedPages &pages = *frmSettings.FeedPages();
        openedAt = pages.isVisible() ? pages.currentWidget()->objectName() : QString();
        QTest::mouseClick(pages.ui->btnAddFeed, Qt::LeftButton);  // returns when the new feed dialog closed

        // The new subscription is listed; the user selects it and shows it on the top band.
        QTreeWidget &pool = *pages.ui->lvFeedPool;
        const QList<QTreeWidgetItem *> rows = pool.findItems(ChannelTitle, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1);
        const QRect row = pool.visualItemRect(rows.front());
        QTest::mouseClick(pool.viewport(), Qt::LeftButton, {}, row.center());
        ASSERT_TRUE(pages.ui->btnShow->isEnabled());
        ClickInNextPopup(pages.miShowTop2);
        QTest::mouseClick(pages.ui->btnShow, Qt::LeftButton, {}, QPoint(pages.ui->btnShow->width() - 4, pages.ui->btnShow->height() / 2));
        QTest::mouseClick(frmSettings.ui->btnOK, Qt::LeftButton);
    });
    answers.answer([&](QWidget *modal) {
        auto *form = qobject_cast<TNewFeedForm *>(modal);
        ASSERT_TRUE(form);
        QTest::keyClicks(form->ui->URLedit, address);
        // The name from the feed document itself.
        QTest::mouseClick(form->ui->ExtractTitleButton, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->ui->TitleEdit->text() == ChannelTitle; }, Patience))
            << form->ui->TitleEdit->text().toStdString();
        QTest::mouseClick(form->ui->OKButton, Qt::LeftButton);
    });

    // The user clicks the notice on the bar.
    e2e::Pointer({{"mousemove", QString::number(notice->x()), QString::number(notice->y())}, {"click", "1"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.pending() == 0 && !frmSettings.isVisible(); }, 3 * Patience));
    EXPECT_EQ(openedAt, QStringLiteral("tsFeeds"));
    EXPECT_EQ(answers.titles(), (QStringList{"Einstellungen", "Neuen RSS Feed anlegen"}));

    // "OK" stored the subscription on the top band ...
    ASSERT_EQ(FeedPool.size(), 1);
    EXPECT_EQ(FeedPool[0].Link, address);
    EXPECT_EQ(FeedPool[0].Ticker, fbTop);
    QSettings stored(ProgramSettingsStore().FilePath(), QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("Feeds/") + ChannelTitle + QStringLiteral("/Ticker")).toString(), QStringLiteral("1"));

    // ... and the bar loads it: the top band's items are the feed's headlines ...
    ASSERT_TRUE(QTest::qWaitFor([&] { return TitlesOf(frmMain.TopItems()) == Headlines; }, Patience))
        << TitlesOf(frmMain.TopItems()).join(" | ").toStdString();

    // ... which scroll across the screen.
    const QRect band(frmMain.Ticker->mapToGlobal(QPoint(0, 0)), QSize(frmMain.Ticker->width(), frmMain.Ticker->height() / 2));
    const QImage before = Screenshot(band);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Screenshot(band) != before; }, Patience)) << "the top band stands still";
    frmMain.close();
}

} // namespace
