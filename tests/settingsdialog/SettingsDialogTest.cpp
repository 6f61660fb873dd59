// The settings dialog's frame and general pages: the transfer between Settings and the controls
// both ways, the buttons with what they save and apply, the conversions that stop an
// acceptance, the lock-down, the navigation and the behaviour of single controls.

#include "../settings/WithoutPermissionOverride.h"
#include "../support/FileDialogName.h"
#include "SettingsDialogFixture.h"

#include "colors/ResolvedColor.h"
#include "platform/SecretProtector.h"
#include "settingsdialog/FeedPages.h"
#include "settingsdialog/FontPreviewPanel.h"
#include "shell/ResourceLibrary.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrlQuery>

#include <cerrno>
#include <cstring>
#include <functional>

namespace {

// Records the addresses the dialog hands to the desktop to open.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    // Registers this object as the handler for the "https" and "mailto" schemes, so
    // QDesktopServices::openUrl for those schemes calls the slot named by the string "open" and
    // opens no program. That string must match the slot below, which needs Q_OBJECT and the moc
    // include at the end of the file.
    OpenedUrls()
    {
        for (const char *scheme : {"https", "mailto"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    // Removes the handlers for both schemes, so no openUrl call made after this object is gone can
    // still reach it.
    ~OpenedUrls() override
    {
        for (const char *scheme : {"https", "mailto"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    // Every address opened while this object lives, in the order opened; the About page test reads
    // them by position.
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls << url; }
};

// The dialog fills its controls from the global Settings when shown, so every value is set before
// Show. Each check pairs one setting with the control that shows it.
TEST_F(SettingsDialogTest, ShowingFillsTheControlsFromSettings)
{
    // MonitorCount in the fixture's services returns this field, so the monitor list gets the
    // entries "1", "2" and "3".
    monitorCount = 3;
    Settings.Position = abeBottom;
    // Monitor counts from zero: 1 selects the entry "2".
    Settings.Monitor = 1;
    Settings.ShowSubTicker = false;
    Settings.SoundFile = QStringLiteral("/home/u/ding.wav");
    Settings.PlaySoundOnNotify = false;
    // The slider position is 6 minus the amount of the speed: TopSpeed 1 gives 5, BottomSpeed -2
    // gives 4, and speed 4 gives position 2 in the next test.
    Settings.TopSpeed = 1;
    Settings.BottomSpeed = -2;  // the slider shows the amount
    Settings.DrawingStyle = 1;
    Settings.FadeAlignment = 1;
    Settings.ProxyHost = QStringLiteral("proxy.local");
    Settings.ProxyPort = 3128;
    Settings.ProxyPassword = QStringLiteral("geheim");
    // The warnings box shows the opposite of Warnings: false here leaves it ticked.
    Settings.Warnings = false;
    Settings.Update = QStringLiteral("Minute");
    // 900000 ms is 15 minutes, which the minute field shows; without NoUpdateLimit 15 is also its
    // floor.
    Settings.UpdateInterval = 900000;
    Show();

    EXPECT_EQ(control<QComboBox>("cbPosition")->currentText(), QStringLiteral("Unten"));
    const QComboBox *monitors = control<QComboBox>("cbMonitor");
    EXPECT_EQ(monitors->count(), 3);
    EXPECT_EQ(monitors->itemText(0), QStringLiteral("1"));
    EXPECT_EQ(monitors->currentText(), QStringLiteral("2"));
    EXPECT_FALSE(control<QCheckBox>("cbShowTickerBottom")->isChecked());
    EXPECT_EQ(control<QComboBox>("cbSound")->currentIndex(), 1);
    EXPECT_FALSE(control<QComboBox>("cbSound")->isEnabled());
    EXPECT_EQ(dialog->SoundFileName(), Settings.SoundFile);
    EXPECT_EQ(control<QSlider>("tbTopSpeed")->value(), 5);
    EXPECT_EQ(control<QSlider>("tbBottomSpeed")->value(), 4);
    EXPECT_EQ(control<QComboBox>("cbDrawingStyle")->currentIndex(), 1);
    EXPECT_EQ(control<QComboBox>("cbFadeAlignment")->currentIndex(), 1);
    EXPECT_TRUE(control<QComboBox>("cbFadeAlignment")->isEnabled());
    EXPECT_EQ(control<QLineEdit>("editProxyHost")->text(), QStringLiteral("proxy.local"));
    EXPECT_EQ(control<QLineEdit>("editProxyPort")->text(), QStringLiteral("3128"));
    EXPECT_EQ(control<QLineEdit>("editProxyPassword")->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(control<QCheckBox>("cbWarnings")->isChecked());
    EXPECT_TRUE(control<QRadioButton>("UpdateOnMinute")->isChecked());
    EXPECT_EQ(control<QSpinBox>("MinuteEdit")->value(), 15);
    EXPECT_EQ(control<QSpinBox>("MinuteEdit")->minimum(), 15);
    // Without the lock-down the presentation group is hidden. isVisibleTo asks about the dialog
    // itself, not the screen.
    EXPECT_FALSE(control<QWidget>("gbPresentationMode")->isVisibleTo(dialog.get()));

    // A monitor that is gone selects none.
    dialog->hide();
    // Monitor 5 lies past the three monitors, so the list selects no entry (index -1). 7200000 ms
    // is 2 hours for the hour field.
    Settings.Monitor = 5;
    Settings.Update = QStringLiteral("Hour");
    Settings.UpdateInterval = 7200000;
    Show();
    EXPECT_EQ(monitors->currentIndex(), -1);
    EXPECT_TRUE(control<QRadioButton>("UpdateOnHour")->isChecked());
    EXPECT_EQ(control<QSpinBox>("HourEdit")->value(), 2);
}

// Slider position -> speed and fade interval, for both bands.
TEST_F(SettingsDialogTest, SpeedSlidersGiveSpeedAndFadeInterval)
{
    // One row: the key pressed on both sliders, how often, and the speed and fade interval that
    // "OK" must then store for both bands.
    struct Case {
        Qt::Key key;
        int presses;
        int speed;
        int fade;
    };
    // Traced from position 2: Right once is position 3, speed 3, fade 20; End is the last
    // position, speed 1, fade 50; Home is the first, speed 5, fade 10; Left once is position 1,
    // speed 5.
    const Case cases[] = {{Qt::Key_End, 1, 1, 50}, {Qt::Key_Home, 1, 5, 10}, {Qt::Key_Right, 1, 3, 20},
                          {Qt::Key_Right, 2, 2, 33}, {Qt::Key_Right, 3, 1, 50}, {Qt::Key_Left, 1, 5, 10}};
    Settings.TopSpeed = 4;     // position 2
    Settings.BottomSpeed = 4;
    // Each case shows the dialog again because "OK" closed it; showing refills the sliders from
    // the reset speeds.
    for (const Case &c : cases) {
        Show();
        for (const char *name : {"tbTopSpeed", "tbBottomSpeed"})
            for (int i = 0; i < c.presses; ++i)
                QTest::keyClick(control<QSlider>(name), c.key);
        control<QPushButton>("btnOK")->click();
        EXPECT_EQ(Settings.TopSpeed, c.speed) << c.key << " x" << c.presses;
        EXPECT_EQ(Settings.FadeTopSpeed, c.fade) << c.key << " x" << c.presses;
        EXPECT_EQ(Settings.BottomSpeed, c.speed);
        EXPECT_EQ(Settings.FadeBottomSpeed, c.fade);
        // "OK" wrote the new speeds into Settings, so they go back to 4 and the next case starts
        // at position 2 again.
        Settings.TopSpeed = Settings.BottomSpeed = 4;
    }
}

TEST_F(SettingsDialogTest, OkWritesTheControlsSavesAppliesAndCloses)
{
    Show();
    // Down on a closed list moves one entry on, choosing without opening a popup.
    QTest::keyClick(control<QComboBox>("cbPosition"), Qt::Key_Down);  // "Unten"
    QTest::keyClick(control<QComboBox>("cbMonitor"), Qt::Key_Down);    // "2"
    control<QCheckBox>("cbShowButtons")->click();
    control<QCheckBox>("cbAutoHide")->click();
    QTest::keyClick(control<QComboBox>("cbDrawingStyle"), Qt::Key_Down);  // "Einblenden"
    // Home chooses the first entry, stored as FadeAlignment 0.
    QTest::keyClick(control<QComboBox>("cbFadeAlignment"), Qt::Key_Home);  // "Links"
    control<QCheckBox>("cbUseProxy")->click();
    QTest::keyClicks(control<QLineEdit>("editProxyHost"), QStringLiteral("proxy.local"));
    // The port field shows "0" when empty, so the text is selected first and the typed digits
    // replace it instead of adding to it.
    control<QLineEdit>("editProxyPort")->selectAll();
    QTest::keyClicks(control<QLineEdit>("editProxyPort"), QStringLiteral("8080"));
    QTest::keyClicks(control<QLineEdit>("editProxyUserName"), QStringLiteral("anna"));
    control<QCheckBox>("cbWarnings")->click();
    control<QRadioButton>("UpdateOnHour")->click();
    QSpinBox *hours = control<QSpinBox>("HourEdit");
    // Selected so "3" replaces the shown value; 3 hours are stored as 3 * 3600000 ms.
    hours->selectAll();
    QTest::keyClicks(hours, QStringLiteral("3"));

    // "OK" writes every control into Settings, calls the save service once (counted, then the real
    // SaveSettings) and the apply service once, then closes.
    control<QPushButton>("btnOK")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Settings.Position, abeBottom);
    EXPECT_EQ(Settings.Monitor, 1);
    EXPECT_FALSE(Settings.ShowButtons);
    EXPECT_TRUE(Settings.AutoHide);
    EXPECT_EQ(Settings.DrawingStyle, 1);
    EXPECT_EQ(Settings.FadeAlignment, 0);
    EXPECT_TRUE(Settings.ProxyUse);
    EXPECT_EQ(Settings.ProxyHost, QStringLiteral("proxy.local"));
    EXPECT_EQ(Settings.ProxyPort, 8080);
    EXPECT_EQ(Settings.ProxyUsername, QStringLiteral("anna"));
    EXPECT_FALSE(Settings.Warnings);
    EXPECT_EQ(Settings.Update, QStringLiteral("Hour"));
    EXPECT_EQ(Settings.UpdateInterval, 3 * 3600000);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(applies, 1);
    // Read from the real settings file, this shows the save went through SaveSettings and not only
    // into memory.
    EXPECT_TRUE(SettingsFile().contains("Host=proxy.local"));

    // "Übernehmen" does the same and stays open.
    Show();
    // On-start updates are stored as "Start" with interval 0, whatever the hour field still holds.
    control<QRadioButton>("UpdateOnStart")->click();
    control<QPushButton>("btnApply")->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Settings.Update, QStringLiteral("Start"));
    EXPECT_EQ(Settings.UpdateInterval, 0);
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(applies, 2);
}

// With the lock-down active and NoUpdateLimit set, the minute field's floor drops from 15 to 1;
// one minute is stored as 60000 ms.
TEST_F(SettingsDialogTest, NoUpdateLimitLowersTheMinuteFloorToOne)
{
    Settings.Active = true;
    Settings.NoUpdateLimit = true;
    Show();
    QSpinBox *minutes = control<QSpinBox>("MinuteEdit");
    EXPECT_EQ(minutes->minimum(), 1);
    control<QRadioButton>("UpdateOnMinute")->click();
    minutes->selectAll();
    QTest::keyClicks(minutes, QStringLiteral("1"));
    control<QPushButton>("btnOK")->click();
    EXPECT_EQ(Settings.Update, QStringLiteral("Minute"));
    EXPECT_EQ(Settings.UpdateInterval, 60000);
}

// A port text that is not a number (pasted) ends the acceptance at its row: the rows before it
// are in Settings, none after it; nothing is saved or applied, and the dialog stays open.
TEST_F(SettingsDialogTest, APortThatIsNoNumberStopsTheAcceptance)
{
    // The whole settings object is compared afterwards, so any row taken before the failing port
    // would show up as a difference.
    const TSettings before = Settings;
    Show();
    control<QCheckBox>("cbShowButtons")->click();
    QTest::keyClicks(control<QLineEdit>("editProxyHost"), QStringLiteral("proxy.local"));
    control<QLineEdit>("editProxyPort")->selectAll();
    // insert puts the text in without the key filtering that typing goes through (see the port
    // field test), as a pasted text would arrive.
    control<QLineEdit>("editProxyPort")->insert(QStringLiteral("80 80"));
    control<QCheckBox>("cbWarnings")->click();
    control<QRadioButton>("UpdateOnStart")->click();

    // The expected error box is closed with its "Abbrechen" button; its title and text are
    // recorded for the checks below.
    ModalAnswers answers;
    answers.clickButton(QStringLiteral("Abbrechen"));
    control<QPushButton>("btnOK")->click();
    EXPECT_EQ(answers.titles(), QStringList{QStringLiteral("Fehler")});
    ASSERT_EQ(answers.texts().size(), 1);
    // The message quotes the text that failed to convert.
    EXPECT_TRUE(answers.texts()[0].contains(QStringLiteral("80 80")));
    EXPECT_TRUE(dialog->isVisible());
    // Nothing is half taken: not even the rows before the port.
    EXPECT_EQ(Settings, before);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(applies, 0);
    // SetUp removed the settings file and nothing wrote it, so reading it yields an empty array.
    EXPECT_TRUE(SettingsFile().isEmpty());
}

TEST_F(SettingsDialogTest, AnEmptyMonitorChoiceStopsTheAcceptance)
{
    // The fixture reports two monitors, so index 4 matches no entry and the monitor list shows
    // none.
    Settings.Monitor = 4;  // that monitor is gone
    const TSettings before = Settings;
    Show();
    ASSERT_EQ(control<QComboBox>("cbMonitor")->currentIndex(), -1);
    QTest::keyClick(control<QComboBox>("cbPosition"), Qt::Key_Down);  // "Unten"
    control<QCheckBox>("cbShowButtons")->click();

    ModalAnswers answers;
    answers.clickButton(QStringLiteral("Abbrechen"));
    // "Übernehmen" converts the same rows as "OK", and the empty monitor choice stops it the same
    // way.
    control<QPushButton>("btnApply")->click();
    EXPECT_EQ(answers.titles(), QStringList{QStringLiteral("Fehler")});
    EXPECT_EQ(Settings, before);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(applies, 0);
    EXPECT_TRUE(SettingsFile().isEmpty());
}

// Even with changed feeds, "Abbrechen" saves the feeds and never the general controls, and the
// failed acceptance left nothing of them in Settings to be saved.
TEST_F(SettingsDialogTest, CancelWithChangedFeedsAfterAFailedAcceptanceKeepsTheGeneralChangesOut)
{
    const TSettings before = Settings;
    Show();
    QTest::keyClick(control<QComboBox>("cbPosition"), Qt::Key_Down);  // "Unten"
    control<QLineEdit>("editProxyPort")->selectAll();
    control<QLineEdit>("editProxyPort")->insert(QStringLiteral("80 80"));
    // FeedsChanged is global state the fixture resets; "Abbrechen" saves and applies only when it
    // is set.
    FeedsChanged = true;  // as a band command of the feed pages does

    ModalAnswers answers;
    answers.clickButton(QStringLiteral("Abbrechen"));
    control<QPushButton>("btnOK")->click();
    ASSERT_EQ(answers.titles(), QStringList{QStringLiteral("Fehler")});
    // This is the one save counted below, caused by FeedsChanged; Position and every other row
    // must still equal the snapshot.
    control<QPushButton>("btnCancel")->click();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Settings.Position, before.Position);
    EXPECT_EQ(Settings, before);
}

TEST_F(SettingsDialogTest, CancelAfterGeneralChangesLeavesSettingsAndFileAlone)
{
    // Saved first so the file exists and its bytes can be compared after "Abbrechen".
    ASSERT_TRUE(SaveSettings());
    const QByteArray file = SettingsFile();
    const TSettings before = Settings;
    Show();
    control<QCheckBox>("cbShowButtons")->click();
    control<QCheckBox>("cbFixTicker")->click();
    QTest::keyClick(control<QComboBox>("cbPosition"), Qt::Key_Down);
    QTest::keyClicks(control<QLineEdit>("editProxyHost"), QStringLiteral("proxy.local"));
    control<QRadioButton>("UpdateOnStart")->click();

    // "Abbrechen" takes no control into Settings and, with no feed change, neither saves nor
    // applies.
    control<QPushButton>("btnCancel")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Settings, before);
    EXPECT_EQ(SettingsFile(), file);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(applies, 0);

    // The next showing starts again from Settings.
    Show();
    // Settings.ShowButtons is still true (the click in the OK test turns it false), so the box is
    // ticked again: the discarded click is gone.
    EXPECT_TRUE(control<QCheckBox>("cbShowButtons")->isChecked());
    EXPECT_TRUE(control<QLineEdit>("editProxyHost")->text().isEmpty());
}

// Changed subscriptions reach the bands on "Abbrechen" (saved and applied), but not the general
// pages' controls; Escape and the window's close button discard the same way.
TEST_F(SettingsDialogTest, CancelEscapeAndTheCloseButtonWithChangedFeedsSaveAndApply)
{
    // A feed for the top band, added to the subscriptions later to stand for what a band command
    // would change.
    TFeedClass feed;
    feed.Title = QStringLiteral("Nachrichten");
    feed.Link = QStringLiteral("http://127.0.0.1:1/n.xml");
    feed.Category = DefaultCategory();
    feed.Ticker = fbTop;
    // Each way of discarding, with a label that goes into every failure message.
    const struct {
        const char *how;
        std::function<void(TfrmSettings &)> discard;
    } ways[] = {
        {"Abbrechen", [this](TfrmSettings &) { control<QPushButton>("btnCancel")->click(); }},
        {"Escape", [](TfrmSettings &d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close button", [](TfrmSettings &d) { d.close(); }},
    };
    for (const auto &way : ways) {
        // Each way starts from the same state: counters at zero, default settings, no
        // subscriptions, and a written file to compare with.
        saves = applies = 0;
        Settings = DefaultSettings;
        Subscriptions = TSubscriptions();
        ASSERT_TRUE(SaveSettings());

        // Only the general pages changed: nothing is saved or applied.
        Show();
        control<QCheckBox>("cbShowButtons")->click();
        way.discard(*dialog);
        EXPECT_FALSE(dialog->isVisible()) << way.how;
        EXPECT_EQ(saves, 0) << way.how;
        EXPECT_EQ(applies, 0) << way.how;

        // A band command changed the subscriptions: they reach the file and the bands.
        Subscriptions.FeedPool << feed;
        FeedsChanged = true;
        Show();
        control<QCheckBox>("cbShowButtons")->click();
        way.discard(*dialog);
        EXPECT_FALSE(dialog->isVisible()) << way.how;
        EXPECT_EQ(saves, 1) << way.how;
        EXPECT_EQ(applies, 1) << way.how;
        // The save and apply happened, yet the unticked "cbShowButtons" did not reach Settings.
        EXPECT_TRUE(Settings.ShowButtons) << way.how << ": the general pages are not taken over";
        EXPECT_TRUE(SettingsFile().contains("Nachrichten")) << way.how;
        // Cleared so the next way's first round again has no feed change.
        FeedsChanged = false;
    }
}

// A font colour chosen and then discarded, by "Abbrechen" or Escape, leaves the ticker's colours:
// nothing is taken, saved or applied, and the next showing shows the colour of the settings.
TEST_F(SettingsDialogTest, AFontColourDiscardedLeavesTheTickersColours)
{
    // A colour unlike the default, so the checks below can tell it from what the settings hold.
    const TColor chosen = RGBToColor(0x12, 0x34, 0x56);
    ASSERT_NE(Settings.TopFont.Color, chosen);
    const TSettings before = Settings;
    // Looked up with findChild and checked by ASSERT rather than control<>, so a missing widget
    // ends the test before its pointer is used.
    auto *panel = dialog->findChild<TFontPreviewPanel *>(QStringLiteral("TopStandardFontPanel"));
    auto *button = dialog->findChild<QToolButton *>(QStringLiteral("ChooseTopFontColor"));
    ASSERT_TRUE(panel && button);
    // The two discards under test: the "Abbrechen" button and Escape on the dialog.
    const std::function<void()> discards[] = {
        [this] { control<QPushButton>("btnCancel")->click(); },
        [this] { QTest::keyClick(dialog.get(), Qt::Key_Escape); },
    };
    for (const auto &discard : discards) {
        Show();
        ModalAnswers answers;
        // The colour dialog is answered by setting the chosen colour and accepting, as if the user
        // picked it.
        answers.answer([&](QWidget *modal) {
            auto *colours = qobject_cast<QColorDialog *>(modal);
            ASSERT_NE(colours, nullptr);
            colours->setCurrentColor(ToQColor(chosen));
            colours->accept();
        });
        button->click();
        // The preview has taken the colour, so the discard below has something to throw away.
        ASSERT_EQ(panel->PreviewFont().Color, chosen);
        discard();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(Settings, before);
        EXPECT_EQ(saves, 0);
        EXPECT_EQ(applies, 0);
        Show();
        // Shown again, the preview is refilled from Settings and no longer shows the discarded
        // colour.
        EXPECT_EQ(panel->PreviewFont().Color, before.TopFont.Color);
        dialog->hide();
    }
}

// A settings file that cannot be written is reported with the system's reason; the change
// still holds for this run.
TEST_F(SettingsDialogTest, ASettingsFileThatCannotBeWrittenIsReported)
{
    ASSERT_TRUE(SaveSettings());
    const QByteArray stored = SettingsFile();
    // Read-only for everyone, so the save that "OK" triggers cannot write the file.
    ASSERT_TRUE(QFile::setPermissions(SettingsFilePath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    Show();
    control<QCheckBox>("cbShowButtons")->click();
    ModalAnswers answers;
    QStringList buttons;
    // The error box's button captions are recorded and the box is rejected, which lets the
    // acceptance go on.
    answers.answer([&buttons](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        for (QAbstractButton *button : box->buttons())
            buttons << button->text();
        box->reject();
    });
    {
        // Lives only for the click; its scope ends before the permissions are restored below.
        const WithoutPermissionOverride asAnyUser;
        control<QPushButton>("btnOK")->click();
    }
    // Owner write access comes back so the second round, SetUp's removal and later tests can write
    // the file.
    QFile::setPermissions(SettingsFilePath(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(answers.titles(), QStringList{QStringLiteral("Fehler")});
    EXPECT_EQ(buttons, QStringList{QStringLiteral("Abbrechen")});
    ASSERT_EQ(answers.texts().size(), 1);
    // The message is the file path, ": " and the system text for EACCES, the error a write to a
    // read-only file gives.
    EXPECT_TRUE(answers.texts()[0].contains(SettingsFilePath() + QStringLiteral(": ")
                                            + QString::fromLocal8Bit(std::strerror(EACCES))))
        << answers.texts()[0].toStdString();
    // ShowButtons was true by default; false here means the change stays in memory and was applied
    // though not written.
    EXPECT_FALSE(Settings.ShowButtons) << "applied for this run";
    EXPECT_EQ(applies, 1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(SettingsFile(), stored);

    // Written again: nothing to report.
    Show();
    control<QCheckBox>("cbShowButtons")->click();
    // BoxesDuring closes and counts any modal box; none opens because the file can be written
    // again.
    EXPECT_EQ(BoxesDuring([&] { control<QPushButton>("btnOK")->click(); }), 0);
    EXPECT_NE(SettingsFile(), stored);
}

TEST_F(SettingsDialogTest, APasswordThatCannotBeProtectedIsReported)
{
    // A key file that cannot be made: its folder would have to be where a file is.
    QTemporaryDir scratch;
    // A plain file named "file", so the key file path below needs a folder where that file is and
    // cannot be created.
    QFile blocker(scratch.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    SecretProtector::Options noKey;
    noKey.keyFilePath = scratch.filePath(QStringLiteral("file/2.0.key"));
    // With the keyring off, the key file is the protector's only means to protect the password.
    noKey.useKeyring = false;
    const SettingsStore store(SettingsFilePath(), SecretProtector(noKey));
    TfrmSettings::TServices services;
    services.SaveSettings = [&store] { return store.Save(Settings, Subscriptions); };
    services.ApplySettings = [this] { ++applies; };
    // These services replace the fixture's, so saves are no longer counted in this test and every
    // save goes through this store.
    dialog->SetServices(services);

    Show();
    control<QCheckBox>("cbUseBasicAuth")->click();
    QTest::keyClicks(control<QLineEdit>("editProxyPassword"), QStringLiteral("geheim"));
    ModalAnswers answers;
    answers.clickButton(QStringLiteral("Abbrechen"));
    control<QPushButton>("btnOK")->click();
    EXPECT_EQ(answers.titles(), QStringList{QStringLiteral("Fehler")});
    ASSERT_EQ(answers.texts().size(), 1);
    // The error names the proxy password as what could not be protected.
    EXPECT_TRUE(answers.texts()[0].contains(QStringLiteral("Proxy-Passwort")));
    EXPECT_EQ(applies, 1);
    EXPECT_FALSE(dialog->isVisible());
    // The password stays in memory; the file holds the other rows but not the password text.
    EXPECT_EQ(Settings.ProxyPassword, QStringLiteral("geheim"));
    EXPECT_TRUE(SettingsFile().contains("BasicAuthentication=1"));
    EXPECT_FALSE(SettingsFile().contains("geheim"));

    // Without a password there is nothing to report.
    Show();
    // With the password cleared there is nothing to protect, so the save reports nothing.
    control<QLineEdit>("editProxyPassword")->clear();
    EXPECT_EQ(BoxesDuring([&] { control<QPushButton>("btnOK")->click(); }), 0);
    EXPECT_EQ(applies, 2);
}

TEST_F(SettingsDialogTest, NavigationShowsThePageOfTheChosenEntry)
{
    Show();
    // Six entries in this order; the lock-down test removes some of them.
    EXPECT_EQ(EntryTexts(), (QStringList{"Allgemein", "Feeds", "Verbindung", "Design", "Hilfe", "Über"}));
    QTreeWidget *tree = control<QTreeWidget>("TreeView1");
    EXPECT_EQ(tree->iconSize(), QSize(32, 32));
    EXPECT_TRUE(tree->font().bold());
    EXPECT_EQ(dialog->NavigationImages().size(), 6);
    // The page each entry must show; the feeds entry has no name here and is compared with
    // FeedPages() by pointer.
    const char *pages[] = {"tsGeneral", nullptr, "tsConnection", "tsDesign", "tsHelp", "tsAbout"};
    for (int i = 0; i < 6; ++i) {
        QTreeWidgetItem *item = tree->topLevelItem(i);
        EXPECT_FALSE(item->icon(0).isNull());
        const QRect row = tree->visualItemRect(item);
        // The click lands on the centre of the entry's row, in the coordinates of the tree's
        // viewport.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, row.center());
        EXPECT_EQ(tree->currentItem(), item);
        if (pages[i])
            EXPECT_EQ(CurrentPage()->objectName(), QLatin1String(pages[i]));
        else
            EXPECT_EQ(CurrentPage(), dialog->FeedPages());
    }
    // The entries' pictures by their image indices: "Über" 0, "Verbindung" 1, "Design" 2,
    // "Feeds" 3, "Allgemein" 4, "Hilfe" 5.
    const int imageOf[] = {4, 3, 1, 2, 5, 0};
    // Equal cache keys mean the icon is made from that very image of the list, not from one that
    // merely looks alike.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(tree->topLevelItem(i)->icon(0).cacheKey(), dialog->NavigationImages()[imageOf[i]].cacheKey());
}

// The lock-down removes entries by their pages, for the rest of the run; "Über" is found by its
// page, now at position 2.
TEST_F(SettingsDialogTest, LockDownRemovesEntriesAndAboutIsStillFound)
{
    // With the lock-down active these three switches remove "Feeds", "Verbindung" and "Design".
    Settings.Active = true;
    Settings.ShowFeedConfig = false;
    Settings.ShowConnectionConfig = false;
    Settings.ShowDesignConfig = false;

    ModalAnswers answers;
    int aboutRow = -1;
    QString shownPage;
    // OpenAt shows the dialog as a modal, so its state is read inside the answer while it is open,
    // then reject closes it.
    answers.answer([&](QWidget *modal) {
        auto *shown = qobject_cast<TfrmSettings *>(modal);
        ASSERT_NE(shown, nullptr);
        QTreeWidget *tree = shown->findChild<QTreeWidget *>(QStringLiteral("TreeView1"));
        aboutRow = tree->indexOfTopLevelItem(tree->currentItem());
        shownPage = shown->findChild<QStackedWidget *>(QStringLiteral("PageControl"))->currentWidget()->objectName();
        shown->reject();
    });
    // The text recorded for this modal is the dialog's caption, "Einstellungen".
    dialog->OpenAt(QStringLiteral("tsAbout"));
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("Einstellungen")});
    EXPECT_EQ(EntryTexts(), (QStringList{"Allgemein", "Hilfe", "Über"}));
    // With three entries removed, "Über" moved to position 2 and was still found by its page name.
    EXPECT_EQ(aboutRow, 2);
    EXPECT_EQ(shownPage, QStringLiteral("tsAbout"));
    // A removed page has no entry any more.
    EXPECT_EQ(dialog->EntryOfPage(QStringLiteral("tsConnection")), nullptr);

    // Even with the lock-down off, the removed entries stay out for the rest of the run.
    Settings.Active = false;
    Show();
    EXPECT_EQ(EntryTexts(), (QStringList{"Allgemein", "Hilfe", "Über"}));
}

TEST_F(SettingsDialogTest, ShowOnlyTopTickerDisablesTheBottomBandButShowsItsValues)
{
    // Only the top band: the bottom band's controls are disabled but still show their values,
    // speed 4 at position 2.
    Settings.Active = true;
    Settings.ShowOnlyTopTicker = true;
    Settings.ShowSubTicker = true;
    Settings.BottomSpeed = 4;
    Show();
    const QCheckBox *bottom = control<QCheckBox>("cbShowTickerBottom");
    const QSlider *speed = control<QSlider>("tbBottomSpeed");
    EXPECT_FALSE(bottom->isEnabled());
    EXPECT_TRUE(bottom->isChecked());
    EXPECT_FALSE(speed->isEnabled());
    EXPECT_EQ(speed->value(), 2);
    EXPECT_TRUE(control<QSlider>("tbTopSpeed")->isEnabled());
}

TEST_F(SettingsDialogTest, PresentationModeRowsOnlyWithTheLockDown)
{
    Settings.Active = true;
    Settings.PresentationMode = true;
    // The shortcut is given in German key names: "Strg" is Ctrl, "Umsch" is Shift.
    Settings.PMShortCut = TextToShortCut(QStringLiteral("Strg+Umsch+F9"));
    Settings.HideDesktop = true;
    Show();
    EXPECT_TRUE(control<QWidget>("gbPresentationMode")->isVisible());
    // The dialog grows with the page rather than squeezing its rows.
    EXPECT_GE(dialog->height(), dialog->sizeHint().height());
    EXPECT_GE(dialog->width(), dialog->sizeHint().width());
    EXPECT_TRUE(control<QCheckBox>("cbPresentationMode")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("cbHideDesktop")->isChecked());
    QKeySequenceEdit *keys = control<QKeySequenceEdit>("PMShortCut");
    EXPECT_EQ(keys->keySequence(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F9));

    // Every presentation control is changed, then read back by "OK".
    control<QCheckBox>("cbPresentationMode")->click();
    control<QCheckBox>("cbHideDesktop")->click();
    keys->setKeySequence(QKeySequence(Qt::ALT | Qt::Key_P));
    control<QPushButton>("btnOK")->click();
    EXPECT_FALSE(Settings.PresentationMode);
    EXPECT_FALSE(Settings.HideDesktop);
    EXPECT_EQ(ShortCutToText(Settings.PMShortCut), QStringLiteral("Alt+P"));

    // The administrator hides the group; the taskbar switch is neither filled nor read in
    // terminal compatibility.
    Settings.HidePMConfig = true;
    Settings.Terminal_Compatibility_Mode = true;
    Settings.HideDesktop = true;
    Show();
    EXPECT_FALSE(control<QWidget>("gbPresentationMode")->isVisible());
    EXPECT_FALSE(control<QCheckBox>("cbHideDesktop")->isChecked());
    control<QPushButton>("btnOK")->click();
    // Not read either: the unticked box did not overwrite HideDesktop.
    EXPECT_TRUE(Settings.HideDesktop);

    // Without the lock-down nothing of it is read back.
    Settings = DefaultSettings;
    Show();
    EXPECT_FALSE(control<QWidget>("gbPresentationMode")->isVisible());
    control<QCheckBox>("cbPresentationMode")->setChecked(true);
    control<QPushButton>("btnOK")->click();
    EXPECT_FALSE(Settings.PresentationMode);
}

// "Frei" and the presentation mode exclude each other: the position wins, with one box.
TEST_F(SettingsDialogTest, FreePositionAndPresentationModeExcludeEachOther)
{
    // The expected text of the information box, shown by both conflicting choices below.
    const QString text = QStringLiteral("Sie können die Position FREI nicht in Verbindung mit dem Präsentationsmodus auswählen!");
    Settings.Active = true;
    Settings.PresentationMode = true;
    Show();
    QCheckBox *presentation = control<QCheckBox>("cbPresentationMode");
    QComboBox *position = control<QComboBox>("cbPosition");

    ModalAnswers answers;
    // The information box is closed by its "OK" button.
    answers.clickButton(QStringLiteral("OK"));
    // End chooses the last entry, "Frei" at index 2; with the mode ticked, one box opens and the
    // mode is unticked, the position kept.
    QTest::keyClick(position, Qt::Key_End);  // "Frei"
    EXPECT_EQ(answers.texts(), QStringList{text});
    EXPECT_EQ(answers.titles(), QStringList{QStringLiteral("Informationen")});
    EXPECT_FALSE(presentation->isChecked());
    EXPECT_EQ(position->currentIndex(), 2);

    // Armed again for the box the next step opens.
    answers.clickButton(QStringLiteral("OK"));
    // Ticking the mode while "Frei" is chosen shows the same text again and leaves the box
    // unticked.
    presentation->click();
    EXPECT_EQ(answers.texts(), (QStringList{text, text}));
    EXPECT_FALSE(presentation->isChecked());
    EXPECT_EQ(position->currentIndex(), 2);

    // Docked, the mode may be ticked without a word.
    EXPECT_EQ(BoxesDuring([&] {
        QTest::keyClick(position, Qt::Key_Home);
        presentation->click();
    }), 0);
    EXPECT_TRUE(presentation->isChecked());
}

TEST_F(SettingsDialogTest, DrawingStyleEnablesTheAlignment)
{
    // Style 0 leaves the fade alignment and its label disabled; the next entry enables them and
    // going back disables them again.
    Settings.DrawingStyle = 0;
    Show();
    EXPECT_FALSE(control<QLabel>("lblFadeAlignment")->isEnabled());
    EXPECT_FALSE(control<QComboBox>("cbFadeAlignment")->isEnabled());
    QTest::keyClick(control<QComboBox>("cbDrawingStyle"), Qt::Key_Down);
    EXPECT_TRUE(control<QLabel>("lblFadeAlignment")->isEnabled());
    EXPECT_TRUE(control<QComboBox>("cbFadeAlignment")->isEnabled());
    QTest::keyClick(control<QComboBox>("cbDrawingStyle"), Qt::Key_Up);
    EXPECT_FALSE(control<QComboBox>("cbFadeAlignment")->isEnabled());
}

// Escape in the presentation hot key field is the dialog's Escape, as in every other field: it
// discards. Taken down as the hot key, it would be grabbed from every program on the desktop.
TEST_F(SettingsDialogTest, EscapeInTheHotKeyFieldDiscardsAndIsNoHotKey)
{
    // The starting hot key; each round must end with the same one stored.
    Settings.Active = true;
    Settings.PMShortCut = TextToShortCut(QStringLiteral("Strg+Umsch+F9"));
    TSettings before = Settings;
    QKeySequenceEdit *keys = control<QKeySequenceEdit>("PMShortCut");
    // The key as the focus brings it, and straight to the field.
    for (const bool toFocus : {true, false}) {
        Show();
        keys->setFocus();
        QCoreApplication::processEvents();
        QWidget *focused = QApplication::focusWidget();
        // QKeySequenceEdit may hand focus to an inner child, so the focused widget is either the
        // field itself or inside it.
        ASSERT_TRUE(focused == keys || keys->isAncestorOf(focused));
        QTest::keyClick(toFocus ? focused : keys, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible()) << toFocus;
        EXPECT_EQ(Settings, before) << toFocus;

        Show();
        EXPECT_EQ(keys->keySequence(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F9)) << toFocus;
        control<QPushButton>("btnOK")->click();
        EXPECT_EQ(ShortCutToText(Settings.PMShortCut), ShortCutToText(before.PMShortCut)) << toFocus;
        // The next round compares against what the last "OK" stored.
        before = Settings;
    }
}

// Backspace and Delete alone clear the hot key, which "OK" then stores as none.
TEST_F(SettingsDialogTest, BackspaceAndDeleteInTheHotKeyFieldLeaveNoHotKey)
{
    Settings.Active = true;
    QKeySequenceEdit *keys = control<QKeySequenceEdit>("PMShortCut");
    // Each key runs from the same hot key, set again before each showing.
    for (const Qt::Key clear : {Qt::Key_Backspace, Qt::Key_Delete}) {
        Settings.PMShortCut = TextToShortCut(QStringLiteral("Strg+Umsch+F9"));
        Show();
        keys->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), clear);
        // The field is empty and the dialog still open: the key cleared the field and did not
        // discard.
        EXPECT_TRUE(keys->keySequence().isEmpty()) << clear;
        EXPECT_TRUE(dialog->isVisible()) << clear;
        control<QPushButton>("btnOK")->click();
        // An empty hot key is stored as 0.
        EXPECT_EQ(Settings.PMShortCut, 0) << clear;
    }
}

// "Benutzerdefiniert..." asks for a WAVE file; a cancelled dialog keeps the file name it held.
TEST_F(SettingsDialogTest, OwnSoundIsChosenInTheFileDialog)
{
    QTemporaryDir folder;
    const QString wave = folder.filePath(QStringLiteral("ding.wav"));
    // An empty file is enough for the file dialog to accept an existing ".wav" name.
    QFile(wave).open(QIODevice::WriteOnly);
    Settings.PlaySoundOnNotify = false;
    Show();
    QComboBox *sound = control<QComboBox>("cbSound");
    EXPECT_FALSE(sound->isEnabled());
    // The sound list is enabled only while "cbPlaySound" is ticked.
    control<QCheckBox>("cbPlaySound")->click();
    EXPECT_TRUE(sound->isEnabled());

    ModalAnswers answers;
    QString filter;
    // The file dialog's filters are recorded, the file name typed in, and the dialog accepted.
    answers.answer([&](QWidget *modal) {
        auto *files = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(files, nullptr);
        filter = files->nameFilters().join(u';');
        EnterFileName(*files, wave);
        // accept is called through QDialog, where it is public; the call still runs QFileDialog's
        // override.
        static_cast<QDialog *>(files)->accept();
    });
    QTest::keyClick(sound, Qt::Key_Down);  // "Benutzerdefiniert..."
    // The text recorded for the file dialog is its caption.
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("Sound-Datei auswählen")});
    EXPECT_EQ(filter, QStringLiteral("WAVE-Dateien (*.wav)"));
    control<QPushButton>("btnApply")->click();
    EXPECT_TRUE(Settings.PlaySoundOnNotify);
    EXPECT_EQ(Settings.SoundFile, wave);

    // Chosen again and cancelled: the file stays.
    QTest::keyClick(sound, Qt::Key_Up);
    // BoxesDuring closes the file dialog without a file, which counts as cancelled; the file
    // chosen before stays.
    EXPECT_EQ(BoxesDuring([&] { QTest::keyClick(sound, Qt::Key_Down); }), 1);
    control<QPushButton>("btnApply")->click();
    EXPECT_EQ(Settings.SoundFile, wave);

    // "Standard" at index 0 stores the word "Standard" as the sound file.
    QTest::keyClick(sound, Qt::Key_Up);  // "Standard"
    control<QPushButton>("btnOK")->click();
    EXPECT_EQ(Settings.SoundFile, QStringLiteral("Standard"));
}

// "Benutzerdefiniert..." with the file dialog cancelled before any file was ever chosen has no
// sound to stand for: the choice goes back to "Standard".
TEST_F(SettingsDialogTest, OwnSoundCancelledWithoutAnyFileGoesBackToStandard)
{
    Settings.PlaySoundOnNotify = true;
    Show();
    QComboBox *sound = control<QComboBox>("cbSound");
    ASSERT_EQ(sound->currentIndex(), 0);
    // Cancelled before any file was ever chosen: the list goes back from index 1 to "Standard" at
    // index 0.
    EXPECT_EQ(BoxesDuring([&] { QTest::keyClick(sound, Qt::Key_Down); }), 1);
    EXPECT_EQ(sound->currentIndex(), 0);
    EXPECT_EQ(sound->currentText(), QStringLiteral("Standard"));
    control<QPushButton>("btnOK")->click();
    EXPECT_EQ(Settings.SoundFile, QStringLiteral("Standard"));
}

// A file chosen and then discarded with "Abbrechen" is no sound of the user's own at the next
// showing: "Benutzerdefiniert..." cancelled there goes back to "Standard" as it does for one
// never chosen.
TEST_F(SettingsDialogTest, OwnSoundDiscardedIsGoneAtTheNextShowing)
{
    QTemporaryDir folder;
    const QString wave = folder.filePath(QStringLiteral("ding.wav"));
    QFile(wave).open(QIODevice::WriteOnly);
    Settings.PlaySoundOnNotify = true;
    Show();
    QComboBox *sound = control<QComboBox>("cbSound");
    ModalAnswers answers;
    answers.answer([&](QWidget *modal) {
        auto *files = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(files, nullptr);
        EnterFileName(*files, wave);
        static_cast<QDialog *>(files)->accept();
    });
    QTest::keyClick(sound, Qt::Key_Down);  // "Benutzerdefiniert...", the file taken
    ASSERT_EQ(sound->currentIndex(), 1);
    // "Abbrechen" discards the chosen file; SoundFile still holds "Standard".
    control<QPushButton>("btnCancel")->click();
    ASSERT_EQ(Settings.SoundFile, QStringLiteral("Standard"));

    Show();
    ASSERT_EQ(sound->currentIndex(), 0);
    // Shown again, the discarded file no longer counts as chosen, so cancelling goes back to
    // "Standard".
    EXPECT_EQ(BoxesDuring([&] { QTest::keyClick(sound, Qt::Key_Down); }), 1);  // cancelled
    EXPECT_EQ(sound->currentIndex(), 0);
    control<QPushButton>("btnOK")->click();
    EXPECT_EQ(Settings.SoundFile, QStringLiteral("Standard"));
}

// Only digits, Backspace and Enter reach the port field; emptied, it shows "0".
TEST_F(SettingsDialogTest, PortFieldTakesDigitsOnly)
{
    Show();
    QLineEdit *port = control<QLineEdit>("editProxyPort");
    EXPECT_EQ(port->text(), QStringLiteral("0"));
    port->selectAll();
    // Only 8, 0 and 8 get through; letters, space and minus are dropped.
    QTest::keyClicks(port, QStringLiteral("8a0 8-x"));
    EXPECT_EQ(port->text(), QStringLiteral("808"));
    // Ctrl+V is blocked too, so a paste cannot bring other characters in.
    QTest::keyClick(port, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(port->text(), QStringLiteral("808"));

    // Enter is let through: the field still emits returnPressed.
    QSignalSpy entered(port, &QLineEdit::returnPressed);
    QTest::keyClick(port, Qt::Key_Return);
    EXPECT_EQ(entered.count(), 1);

    // Three Backspaces remove the three digits; emptied, the field shows "0", and "OK" stores port
    // 0.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(port, Qt::Key_Backspace);
    EXPECT_EQ(port->text(), QStringLiteral("0"));
    control<QPushButton>("btnOK")->click();
    EXPECT_EQ(Settings.ProxyPort, 0);
}

TEST_F(SettingsDialogTest, ClearFeedCacheDeletesTheCacheFilesAfterAYes)
{
    // CachePath is joined with bare file names below, so its value ends in a separator.
    ASSERT_TRUE(QDir().mkpath(CachePath()));
    for (const char *name : {"a.cache", "b.cache", "notes.txt"})
        QFile(CachePath() + QLatin1String(name)).open(QIODevice::WriteOnly);
    const QStringList cacheFiles{QStringLiteral("*.cache")};
    Show();
    ModalAnswers answers;
    // The first warning is answered "&Nein": both ".cache" files stay.
    answers.clickButton(QStringLiteral("&Nein"));
    control<QPushButton>("btnClearFeedCache")->click();
    EXPECT_EQ(QDir(CachePath()).entryList(cacheFiles, QDir::Files).size(), 2);

    // Answered "&Ja", the second warning deletes the ".cache" files only; "notes.txt" stays and
    // the dialog remains open.
    answers.clickButton(QStringLiteral("&Ja"));
    control<QPushButton>("btnClearFeedCache")->click();
    EXPECT_EQ(answers.titles(), (QStringList{QStringLiteral("Warnung"), QStringLiteral("Warnung")}));
    EXPECT_TRUE(QDir(CachePath()).entryList(cacheFiles, QDir::Files).isEmpty());
    EXPECT_TRUE(QFile::exists(CachePath() + QStringLiteral("notes.txt")));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(SettingsDialogTest, HelpPageComesFromTheResourceLibrary)
{
    Show();
    QTextBrowser *help = control<QTextBrowser>("HelpBrowser");
    // Without the resource library the help page shows a message that help cannot be shown.
    EXPECT_TRUE(help->toPlainText().contains(QStringLiteral("Die Hilfe kann nicht angezeigt werden")));
    dialog->hide();

    // Loading the resource library from STRANDLINE_DATA_RCC; the dialog is shown again so the help
    // page is filled anew.
    const TResourceLibrary library{QStringLiteral(STRANDLINE_DATA_RCC)};
    ASSERT_TRUE(library.Loaded());
    Show();
    EXPECT_EQ(help->source(), QUrl(QStringLiteral("qrc:/HTML/Help")));
    EXPECT_TRUE(help->toPlainText().contains(QStringLiteral("Strandline – Hilfe")));
}

TEST_F(SettingsDialogTest, AboutPageShowsTheBuildAndOpensItsLinks)
{
    // Registered before any click, so every link opened below is recorded.
    OpenedUrls opened;
    Show();
    const QString version = control<QLabel>("lblVersion")->text();
    // The version label reads "2.0.0 (Build: N)", N being digits only.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^2\\.0\\.0 \\(Build: \\d+\\)$")).match(version).hasMatch()) << version.toStdString();

    QLabel *web = control<QLabel>("lblWeb");
    QLabel *info = control<QLabel>("lblInfoMail");
    QLabel *support = control<QLabel>("lblSupportMail");
    // Each link label shows a hand cursor and underlining, and a click opens its address.
    for (QLabel *link : {web, info, support}) {
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_TRUE(link->styleSheet().contains(QStringLiteral("underline")));
        QTest::mouseClick(link, Qt::LeftButton);
    }
    control<QPushButton>("UpdateButton")->click();
    ASSERT_EQ(opened.urls.size(), 4);
    EXPECT_EQ(opened.urls[0], QUrl(web->text()));
    EXPECT_EQ(opened.urls[1], QUrl(QStringLiteral("mailto:") + info->text()));
    EXPECT_EQ(opened.urls[2], QUrl(QStringLiteral("mailto:") + support->text()));
    const QUrlQuery query(opened.urls[3]);
    // The build number is what follows "Build: " with the closing parenthesis cut off: "2.0.0
    // (Build: 123)" gives "123".
    const QString build = version.section(QStringLiteral("Build: "), 1).chopped(1);
    // The update page gets the version as "2.0.0." plus the build number, and the language "de".
    EXPECT_EQ(query.queryItemValue(QStringLiteral("version")), QStringLiteral("2.0.0.") + build);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("lang")), QStringLiteral("de"));
}

TEST_F(SettingsDialogTest, FrameHasItsCaptionSizeAndButtons)
{
    Show();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Einstellungen"));
    EXPECT_GE(dialog->width(), 545);
    EXPECT_GE(dialog->height(), 521);
    // Equal minimum and maximum sizes fix the size; there is no maximise or minimise button, only
    // close.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(control<QPushButton>("btnOK")->text(), QStringLiteral("OK"));
    EXPECT_EQ(control<QPushButton>("btnCancel")->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(control<QPushButton>("btnApply")->text(), QStringLiteral("Übernehmen"));
    EXPECT_EQ(control<QPushButton>("btnClearFeedCache")->text(), QStringLiteral("Cache-Ordner leeren..."));
    // The cache button has an icon besides its text.
    EXPECT_FALSE(control<QPushButton>("btnClearFeedCache")->icon().isNull());
}

} // namespace

#include "SettingsDialogTest.moc"
