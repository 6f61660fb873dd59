// The settings dialog opened from the main window: its menu entries open it at their pages, a
// band without items at the feed pages, and "OK" saves through the main window's services and
// applies to the bar.

#include "../mainwindow/MainWindowFixture.h"
#include "../support/ModalAnswers.h"

#include "l10n/Translations.h"
#include "mainwindow/ProgramWindows.h"
#include "message/MessageForm.h"
#include "newfeed/NewFeedForm.h"
#include "settingsdialog/FeedPages.h"
#include "settingsdialog/SettingsDialog.h"
#include "ticker/Ticker.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>

#include <optional>

namespace {

class MainWindowSettings : public MainWindowTest {
protected:
    void TearDown() override
    {
        frmMain.reset();
        frmSettings.reset();
        MainWindowTest::TearDown();
    }

    // As the program starts: the main window, then the dialog, then the first showing.
    TfrmMain &ShowWithDialog()
    {
        frmMain = std::make_unique<TfrmMain>(Services());
        frmSettings = std::make_unique<TfrmSettings>();
        frmMain->SetSettingsDialog(frmSettings.get());
        frmMain->Refresh().setCacheFolder(cacheFolder.path() + QLatin1Char('/'));
        frmMain->show();
        WaitForRefresh();
        return *frmMain;
    }

    struct Shown {
        QString entry;
        QWidget *page = nullptr;
    };

    // Runs `open`, notes where the dialog opened, and lets `act` end it.
    Shown OpenedBy(const std::function<void()> &open,
                   const std::function<void(TfrmSettings &)> &act = [](TfrmSettings &d) { d.reject(); })
    {
        Shown shown;
        ModalAnswers answers;
        answers.answer([&](QWidget *modal) {
            auto *dialog = qobject_cast<TfrmSettings *>(modal);
            if (!dialog)
                return;
            shown.entry = dialog->findChild<QTreeWidget *>(QStringLiteral("TreeView1"))->currentItem()->text(0);
            shown.page = dialog->findChild<QStackedWidget *>(QStringLiteral("PageControl"))->currentWidget();
            act(*dialog);
        });
        open();
        EXPECT_EQ(answers.pending(), 0);
        return shown;
    }

    std::unique_ptr<TfrmSettings> frmSettings;
};

TEST_F(MainWindowSettings, MenuEntriesAndThePlaceholderOpenTheDialogAtTheirPages)
{
    TfrmMain &f = ShowWithDialog();
    ASSERT_EQ(f.SettingsDialog(), frmSettings.get());

    const Shown general = OpenedBy([&] { f.miSettings->trigger(); });
    EXPECT_EQ(general.entry, QStringLiteral("Allgemein"));
    EXPECT_EQ(general.page->objectName(), QStringLiteral("tsGeneral"));

    const Shown about = OpenedBy([&] { f.miAbout->trigger(); });
    EXPECT_EQ(about.entry, QStringLiteral("Über"));
    EXPECT_EQ(about.page->objectName(), QStringLiteral("tsAbout"));

    ASSERT_TRUE(f.TopItems().isEmpty());
    const Shown feeds = OpenedBy([&] { f.TickerTickerTextClick(TTickerItem{BandTop, 0}); });
    EXPECT_EQ(feeds.entry, QStringLiteral("Feeds"));
    EXPECT_EQ(feeds.page, frmSettings->FeedPages());
    EXPECT_FALSE(frmSettings->isVisible());
    EXPECT_EQ(saves, 0);
}

// Made while the program speaks English: the bar's menu, its notice and the dialog the notice
// opens are English, and the notice still leads to the feed pages.
TEST_F(MainWindowSettings, EnglishMenuNoticeAndDialog)
{
    std::optional<TProgramTranslations> english(std::in_place, TUiLanguage::English);
    TfrmMain &f = ShowWithDialog();
    QStringList entries;
    for (const QAction *action : f.MainContextMenu->actions()) {
        if (!action->isSeparator())
            entries << action->text();
    }
    EXPECT_EQ(entries, (QStringList{"Settings ...", "Ticker position", "Pause ticker", "Fix ticker (height)", "Tools",
                                    "About...", "Exit"}));
    EXPECT_EQ(f.miTop->text(), QStringLiteral("Top"));
    EXPECT_EQ(f.miFloat->text(), QStringLiteral("Floating"));
    EXPECT_EQ(f.miSetAppsInPosition->text(), QStringLiteral("Reposition covered applications"));
    EXPECT_EQ(f.Ticker->TopText(), QStringList{QStringLiteral("No feeds are selected at the moment!")});

    QString title;
    const Shown feeds = OpenedBy([&] { f.TickerTickerTextClick(TTickerItem{BandTop, 0}); }, [&](TfrmSettings &dialog) {
        title = dialog.windowTitle();
        dialog.reject();
    });
    EXPECT_EQ(title, QStringLiteral("Settings"));
    EXPECT_EQ(feeds.entry, QStringLiteral("Feeds"));
    EXPECT_EQ(feeds.page, frmSettings->FeedPages());
}

TEST_F(MainWindowSettings, OkSavesThroughTheMainWindowAndAppliesToTheBar)
{
    monitors.Rects.push_back(QRect(1920, 0, 1280, 1024));
    TfrmMain &f = ShowWithDialog();
    ASSERT_TRUE(f.ButtonPanel->isVisible());
    int offeredMonitors = 0;
    OpenedBy([&] { f.miSettings->trigger(); }, [&](TfrmSettings &dialog) {
        offeredMonitors = dialog.findChild<QComboBox *>(QStringLiteral("cbMonitor"))->count();
        dialog.findChild<QCheckBox *>(QStringLiteral("cbShowButtons"))->click();
        dialog.findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
    });
    EXPECT_EQ(offeredMonitors, 2);
    EXPECT_FALSE(Settings.ShowButtons);
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(f.ButtonPanel->isVisible());
}

// The program's windows make the settings dialog and the message window when they are first
// needed: the dialog then lists the categories loaded before it, the message window takes the
// settings applied before it.
TEST_F(MainWindowSettings, TheProgramsDialogAndMessageWindowAreMadeAtTheirFirstUseAndCatchUp)
{
    const auto shown = [](const char *className) {
        int count = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            count += w->inherits(className) ? 1 : 0;
        return count;
    };
    settings.MsgAlwaysOnTop = !settings.MsgAlwaysOnTop;
    CategoryList = {QStringLiteral("Allgemein"), QStringLiteral("Sport")};
    TopFeeds = {subscriptionOf(QStringLiteral("Oben"), LocalFeed(QStringLiteral("oben.xml"), {"t1", "t2"}))};
    TProgramWindows windows(Services());
    TfrmMain &f = windows.frmMain();
    f.Refresh().setCacheFolder(cacheFolder.path() + QLatin1Char('/'));
    f.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.Refresh().isRunning() && f.TopItems().size() == 2; }, 30'000));
    EXPECT_EQ(shown("TfrmSettings"), 0);
    EXPECT_EQ(shown("TfrmMessage"), 0);

    f.TickerTickerTextClick(TTickerItem{BandTop, 1});
    ASSERT_EQ(shown("TfrmMessage"), 1);
    TfrmMessage &message = windows.frmMessage();
    EXPECT_TRUE(message.isVisible());
    EXPECT_EQ(message.CurrentFeedItem.Title, QStringLiteral("t2"));
    EXPECT_EQ(message.miAlwaysOnTop->isChecked(), settings.MsgAlwaysOnTop) << Settings.MsgAlwaysOnTop;
    EXPECT_EQ(shown("TfrmSettings"), 0);

    QStringList filter;
    OpenedBy([&] { f.miSettings->trigger(); }, [&](TfrmSettings &dialog) {
        const auto *categories = dialog.findChild<QComboBox *>(QStringLiteral("cbFeedPoolFilter"));
        for (int i = 0; i < categories->count(); ++i)
            filter << categories->itemText(i);
        dialog.reject();
    });
    EXPECT_TRUE(filter.contains(QStringLiteral("Sport"))) << filter.join(u',').toStdString();
    EXPECT_EQ(f.SettingsDialog(), &windows.frmSettings());
    EXPECT_EQ(shown("TfrmSettings"), 1);
}

} // namespace

// A link dragged onto the bar: dropped, it opens the feed pages and on them the new feed dialog
// with the address; under the lock-down that hides the feed pages the bar takes no drop.
TEST_F(MainWindowSettings, ALinkDroppedOnTheBarOpensTheNewFeedDialogWithIt)
{
    const struct {
        const char *what;
        std::function<void(QMimeData &)> fill;
        bool locked;
        QString address;  // empty: the drop is refused
    } cases[] = {
        {"a link", [](QMimeData &m) { m.setUrls({QUrl("http://127.0.0.1:1/seite.html")}); }, false,
         "http://127.0.0.1:1/seite.html"},
        {"a browser's feed link as text", [](QMimeData &m) { m.setText("feed://127.0.0.1:1/feed.xml\nTitel"); }, false,
         "http://127.0.0.1:1/feed.xml"},
        {"words", [](QMimeData &m) { m.setText("Schlagzeilen von heute"); }, false, ""},
        {"a link under the lock-down", [](QMimeData &m) { m.setUrls({QUrl("http://127.0.0.1:1/seite.html")}); }, true, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        settings.Active = c.locked;
        settings.ShowFeedConfig = !c.locked;
        TfrmMain &f = ShowWithDialog();
        QMimeData data;
        c.fill(data);
        // Over the headlines: the bar's child passes the drag on to the bar.
        const QPoint at = f.Ticker->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.Ticker, &enter);
        EXPECT_EQ(enter.isAccepted(), !c.address.isEmpty());

        // The settings dialog opens and within it the new feed dialog: both are noted and closed.
        bool onFeedPages = false;
        QString address;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *form = qobject_cast<TNewFeedForm *>(modal); form && address.isEmpty()) {
                address = form->findChild<QLineEdit *>("URLedit")->text();
                onFeedPages = frmSettings->isVisible()
                    && frmSettings->findChild<QStackedWidget *>("PageControl")->currentWidget() == frmSettings->FeedPages();
                form->reject();
            } else if (!address.isEmpty() && modal == frmSettings.get()) {
                frmSettings->reject();
                poll.stop();
            }
        });
        poll.start();
        QDropEvent drop(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.Ticker, &drop);
        if (c.address.isEmpty()) {
            QTest::qWait(500);
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !poll.isActive(); }, 20'000));
        }
        poll.stop();
        EXPECT_EQ(address, c.address);
        EXPECT_EQ(onFeedPages, !c.address.isEmpty());
        EXPECT_FALSE(frmSettings->isVisible());
        frmMain.reset();
        frmSettings.reset();
    }
}
